/*
 * Keeps the list of subcommands that each command file adds from a static initializer. Also
 * provides the UTF-8 output helpers and the argument-taking helpers that the commands share.
 */
#include "cli/CliCommand.h"

#include <cstdio>

namespace cashbook::cli {

namespace {
QList<CliCommandInfo> &registry()
{
    // A function-local static is built on first use, so registering from another file's static
    // initializer works in whatever order the files initialise.
    static QList<CliCommandInfo> commands;
    return commands;
}
} // namespace

bool registerCommand(CliCommandInfo info)
{
    registry().append(std::move(info));
    // Always true, so that the call can initialise a static bool.
    return true;
}

const QList<CliCommandInfo> &registeredCommands()
{
    return registry();
}

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

void printUtf8(QByteArrayView bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printError(const QString &line)
{
    QString flat = line;
    // Line breaks become spaces, so each error stays on a single stderr line.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = flat.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

QString takeOption(QStringList &args, const QString &name)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return QString();
    if (i + 1 >= args.size())
        throw CliError{QStringLiteral("option %1 needs a value").arg(name)};
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

bool takeFlag(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

} // namespace cashbook::cli

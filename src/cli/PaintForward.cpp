/*
 * Registers each painting command under its own name. cashbook-cli runs such a command by starting
 * the paint program in its own folder with the command name and the original arguments.
 */
#include "cli/CliCommand.h"
#include "cli/PaintCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace cashbook::cli {

namespace {

// Runs the painting command in the sibling program with the same arguments;
// its output and exit status are this command's.
int forwardToPaintProgram(const QString &name, const QStringList &args)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kPaintProgramName));
    if (!QFileInfo(program).isExecutable())
        throw CliError{QStringLiteral("cannot find %1 beside cashbook-cli").arg(QString::fromLatin1(kPaintProgramName))};
    QProcess process;
    // ForwardedChannels passes the child's stdout and stderr straight through to this process's.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, QStringList{name} + args);
    // A timeout of -1 waits without limit, both for the start and for the finish.
    if (!process.waitForStarted(-1))
        throw CliError{QStringLiteral("cannot start %1").arg(program)};
    process.waitForFinished(-1);
    // A crash counts as an error here; a normal exit with a nonzero code is returned as it is.
    if (process.exitStatus() != QProcess::NormalExit)
        throw CliError{QStringLiteral("%1 ended abnormally").arg(QString::fromLatin1(kPaintProgramName))};
    return process.exitCode();
}

bool registerForwards()
{
    for (const PaintCommand &c : kPaintCommands) {
        const QString name = QString::fromLatin1(c.name);
        // The name is captured by value, so each lambda forwards its own command.
        registerCommand({name, QString::fromUtf8(c.usage), [name](const QStringList &args) {
                             return forwardToPaintProgram(name, args);
                         }});
    }
    return true;
}

const bool registered = registerForwards();

} // namespace

} // namespace cashbook::cli

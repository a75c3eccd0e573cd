#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace cashbook::cli {

// Thrown by a subcommand to end with a one-line message on stderr and exit 1.
struct CliError
{
    QString message;
    int exitCode = 1;
};

// A subcommand gets its arguments (the words after its name) and writes UTF-8
// to stdout; it returns the exit status or throws CliError.
using CliHandler = std::function<int(const QStringList &args)>;

struct CliCommandInfo
{
    QString name;
    QString usage;
    CliHandler handler;
    // Fonts and painters need a GUI application; the other commands start
    // without one.
    bool needsGui = false;
};

// Each subcommand registers itself from its own file:
//   static const bool registered = registerCommand({"date", "date [options] TEXT", &runDate});
bool registerCommand(CliCommandInfo info);
const QList<CliCommandInfo> &registeredCommands();

// Output helpers: UTF-8, LF line ends.
void printLine(const QString &line);
void printError(const QString &line);
// Bytes already in UTF-8, written to stdout as they are.
void printUtf8(QByteArrayView bytes);

// Option parsing shared by the subcommands: takes "--name VALUE" out of args.
// Throws CliError when the option is present without a value.
QString takeOption(QStringList &args, const QString &name);
bool takeFlag(QStringList &args, const QString &name);

} // namespace cashbook::cli

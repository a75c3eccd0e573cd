/*
 * Entry point of the command-line tool: the first argument selects a registered command, which
 * runs with the remaining arguments. A CliError thrown by a handler has its message printed and
 * its exit code returned. A missing or unknown command returns 2, and help or --help prints the
 * usage list and returns 0.
 */
#include "cli/CliCommand.h"
#include "util/MemoryReuse.h"

#include <QCoreApplication>
#ifdef CASHBOOK_CLI_PAINTS
#include <QGuiApplication>
#endif

#include <memory>


using namespace cashbook::cli;

int main(int argc, char **argv)
{
    cashbook::keepFreedMemoryForReuse();
    std::unique_ptr<QCoreApplication> app;
#ifdef CASHBOOK_CLI_PAINTS
    // Only with painting support is the command looked up before the application exists, so that a
    // needsGui command gets a QGuiApplication; the loop keeps the last registration with a
    // matching name.
    const CliCommandInfo *command = nullptr;
    if (argc > 1) {
        const QString first = QString::fromLocal8Bit(argv[1]);
        for (const CliCommandInfo &c : registeredCommands())
            if (c.name == first)
                command = &c;
    }
    if (command && command->needsGui) {
        // Without a display the painters draw offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    // Dropping the program name leaves the command name first in args.
    QStringList args = app->arguments().mid(1);
    auto usage = [] {
        QString text = QStringLiteral("usage: cashbook-cli COMMAND [ARGS]\ncommands:");
        for (const CliCommandInfo &c : registeredCommands())
            text += QStringLiteral("\n  ") + c.usage;
        return text;
    };
    if (args.isEmpty()) {
        printError(QStringLiteral("no command given"));
        printLine(usage());
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("help")) {
        printLine(usage());
        return 0;
    }
    // Unlike the lookup above, the first matching registration handles the command.
    for (const CliCommandInfo &c : registeredCommands()) {
        if (c.name != name)
            continue;
        try {
            return c.handler(args);
        } catch (const CliError &e) {
            printError(e.message);
            return e.exitCode;
        }
    }
    printError(QStringLiteral("unknown command: %1").arg(name));
    return 2;
}

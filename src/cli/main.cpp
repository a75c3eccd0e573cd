#include "cli/CliCommand.h"

#include <QCoreApplication>

using namespace cashbook::cli;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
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

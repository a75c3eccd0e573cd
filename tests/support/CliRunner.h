#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace cashbook::test {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built command line program and collects its output.
inline CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(CASHBOOK_CLI_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace cashbook::test

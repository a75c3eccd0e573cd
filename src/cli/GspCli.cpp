/*
 * Shared helpers for commands that read a cash book. They supply a clock value in days for the
 * read context, escape a value so it prints on one line, and read a book so that a failed read
 * becomes a CliError while its warnings are printed.
 */
#include "cli/GspCli.h"

#include "cli/CliCommand.h"

#include <QDateTime>
#include <QDir>

namespace cashbook::cli {

double nowAsDays()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Days are counted from 1899-12-30, so 1899-12-31 gives 1, and the time of day adds a
    // fraction: noon adds 43200000 / 86400000 = 0.5.
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return double(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

QString oneLine(const QString &text)
{
    QString out = text;
    // Backslashes already in the text are left as they are, so a literal backslash-n in the input
    // prints the same as an escaped line feed.
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return out;
}

GspBook readGspForCli(QStringList &args, const QString &path)
{
    GspReadContext ctx;
    ctx.sysDpi = 96;
    ctx.now = nowAsDays();
    const QString root = takeOption(args, QStringLiteral("--root"));
    if (!root.isEmpty())
        ctx.workingRoot = QDir(root).absolutePath();
    GspReadResult read = readGspFile(path, ctx);
    // On failure every message is joined into the one error; otherwise the messages are only
    // printed and the book is returned.
    if (read.failed()) {
        QStringList texts;
        for (const GspMessage &m : read.messages)
            texts.append(m.text);
        throw CliError{texts.join(QLatin1Char(' '))};
    }
    for (const GspMessage &m : read.messages)
        printError(m.text);
    // This is reached only when failed() is false, and the book is moved out of the result.
    return std::move(*read.book);
}

} // namespace cashbook::cli

/*
 * Runs the command-line program's date subcommand as a child process and checks what it prints. An
 * accepted entry gives one line on stdout, the cell text, a tab and the year code, with exit code
 * 0. A refused entry gives its message on stderr and nothing on stdout, with exit code 1. Bad
 * options give a nonzero exit and some text on stderr.
 */
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct CliRun
{
    // Stays -1 when the process does not finish, so the exit-code checks fail instead of passing
    // on an empty run.
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runDate(const QStringList &args)
{
    QProcess process;
    // CASHBOOK_CLI_PATH is a macro that must be defined for this test to build.
    process.start(QStringLiteral(CASHBOOK_CLI_PATH), QStringList{QStringLiteral("date")} + args);
    CliRun run;
    // Waits up to 20 seconds; on a timeout the empty run is returned.
    if (!process.waitForFinished(20000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList words(const char *text)
{
    // Options are split on spaces, so no option value in these tables may contain one.
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(DateCommand, PrintsCellAndYearCode)
{
    struct Case { const char *options; const char *text; const char *output; };
    const Case cases[] = {
        {"--western --year-box 2024 --picker-month 07", "5", "2024.07.05\t20240705\n"},
        {"--western --year-box 2020", "240315", "2024.03.15\t20240315\n"},
        {"--western --month-day --year-box 2024", "0315", "03.15\t20240315\n"},
        {"--era --era-box 平成 --year-box 06", "280229", "28.02.29\t20160229\n"},
        {"--era --year-box 02", "060315", "06.03.15\t20240315\n"},
        {"--era --row-year-code 20190430", "31.04.30", "31.04.30\t20190430\n"},
        {"--era --jp-seireki 2017 --jp-today 20180101 --era-box 令和 --year-box 06", "0315", "06.03.15\t20230315\n"},
        // Without a year box the year is this year's, in the ledger's calendar.
        {"--era --today 2024-06-10", "0315", "06.03.15\t20240315\n"},
        {"--western --row-year-code 20240210", "0", "\t20240210\n"},
    };
    for (const Case &c : cases) {
        const CliRun run = runDate(words(c.options) + QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(run.exitCode, 0) << c.options << " " << c.text << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromUtf8(c.output)) << c.options << " " << c.text;
    }
}

TEST(DateCommand, RefusalsGoToStderr)
{
    struct Case { const char *options; const char *text; const char *message; };
    const Case cases[] = {
        {"--era --era-box 平成 --year-box 06", "300229", "年月日が間違っています。"},
        {"--era --era-box 令和 --year-box 06", "280229", "年月日が間違っています。"},
        {"--western", "2024.02.30", "ドット無しの連続数字で入力して下さい。"},
        {"--era", "06031500", "年月日の文字数は１文字、２文字、４文字、６文字のどれかです。"},
    };
    for (const Case &c : cases) {
        const CliRun run = runDate(words(c.options) + QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(run.exitCode, 1) << c.text;
        EXPECT_TRUE(run.out.isEmpty()) << c.text;
        EXPECT_EQ(run.err, QString::fromUtf8(c.message) + QLatin1Char('\n')) << c.text;
    }
}

TEST(DateCommand, RejectsBadOptions)
{
    const QStringList bad[] = {
        words("--western --era 0315"),
        words("--era-box 昭和 0315"),
        words("--picker-month 13 5"),
        words("--today 2024-02-30 5"),
        words("--bogus 5"),
        words("0315 0316"),
    };
    for (const QStringList &args : bad) {
        const CliRun run = runDate(args);
        EXPECT_NE(run.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << args.join(QLatin1Char(' ')).toStdString();
    }
}

/*
 * Implements the "date" subcommand. Options set up the same context a ledger row's date cell would
 * have. The one remaining word is committed as if Enter were pressed, and the resulting cell text
 * and year code are printed.
 */
#include "cli/CliCommand.h"

#include "calendar/DateEntry.h"

#include <QDate>

namespace cashbook::cli {

namespace {

int numberOption(QStringList &args, const QString &name, int fallback, int digits)
{
    const QString text = takeOption(args, name);
    // A null string means the option was absent; a digits value of 0 accepts any length. Example:
    // "--jp-today 2019050" has seven digits and throws.
    if (text.isNull())
        return fallback;
    if (!isAsciiNumber(text) || (digits > 0 && text.size() != digits))
        throw CliError{QStringLiteral("%1 needs %2 digits: %3").arg(name).arg(digits).arg(text)};
    return text.toInt();
}

PickerDate todayOption(QStringList &args)
{
    const QString text = takeOption(args, QStringLiteral("--today"));
    // An empty or malformed value gives an invalid date, which is refused rather than replaced by
    // today.
    const QDate date = text.isNull() ? QDate::currentDate() : QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw CliError{QStringLiteral("--today needs a date YYYY-MM-DD: %1").arg(text)};
    return PickerDate{date.year(), date.month(), date.day()};
}

// One date entry as typed into a row and committed with Enter: prints the
// date cell and the year code, tab-separated.
int runDate(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool western = takeFlag(args, QStringLiteral("--western"));
    const bool era = takeFlag(args, QStringLiteral("--era"));
    // --western matters only in this check: modes.era is set from the --era flag alone, so without
    // --era the context is Western anyway.
    if (western && era)
        throw CliError{QStringLiteral("--western and --era exclude each other")};

    DateContext ctx;
    ctx.modes.era = era;
    ctx.modes.monthDayOnly = takeFlag(args, QStringLiteral("--month-day"));
    ctx.era.jpToday = numberOption(args, QStringLiteral("--jp-today"), ctx.era.jpToday, 8);
    ctx.era.jpSeireki = numberOption(args, QStringLiteral("--jp-seireki"), ctx.era.jpSeireki, 4);
    const PickerDate today = todayOption(args);
    ctx.picker = today;
    // The picker month defaults to the month of --today and is range-checked afterwards, because
    // numberOption checks only digits here.
    ctx.picker.month = numberOption(args, QStringLiteral("--picker-month"), today.month, 0);
    if (ctx.picker.month < 1 || ctx.picker.month > 12)
        throw CliError{QStringLiteral("--picker-month needs a month 01 to 12")};

    YearEraBoxes boxes;
    const QString yearBox = takeOption(args, QStringLiteral("--year-box"));
    boxes.yearBox = yearBox.isNull() ? initialYearBox(QString(), ctx.modes.era, today.year, ctx.era) : yearBox;
    const QString eraBox = takeOption(args, QStringLiteral("--era-box"));
    if (!eraBox.isNull()) {
        boxes.eraBox = eraBoxFromText(eraBox);
        // An empty --era-box value is accepted as an empty box; other text that maps to no era is
        // refused.
        if (boxes.eraBox == EraBox::Empty && !eraBox.isEmpty())
            throw CliError{QStringLiteral("--era-box takes 令和 or 平成: %1").arg(eraBox)};
    }
    const QString rowYearCode = takeOption(args, QStringLiteral("--row-year-code"));

    // Flags and options were removed above, so any word still starting with "--" is unknown.
    for (const QString &arg : std::as_const(args)) {
        if (arg.startsWith(QLatin1String("--")))
            throw CliError{QStringLiteral("unknown option: %1").arg(arg)};
    }
    if (args.size() != 1)
        throw CliError{QStringLiteral("usage: cashbook-cli date [options] TEXT")};

    const DateCommit commit = commitDateEntry(args.first(), rowYearCode, boxes, ctx, datekey::Enter);
    // A refused entry ends the command with its message on stderr and exit status 1.
    if (commit.status == DateStatus::Refused)
        throw CliError{commit.message};
    printLine(commit.cellText + QLatin1Char('\t') + commit.yearCode);
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("date"),
     QStringLiteral("date [--western|--era] [--month-day] [--year-box Y] [--era-box 令和|平成] "
                    "[--row-year-code YYYYMMDD] [--picker-month MM] [--jp-today YYYYMMDD] "
                    "[--jp-seireki YYYY] [--today YYYY-MM-DD] TEXT"),
     &runDate});

} // namespace

} // namespace cashbook::cli

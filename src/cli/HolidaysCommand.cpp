/*
 * Registers the holidays subcommand, which takes exactly one year argument and prints that year's
 * holidays one per line.
 */
#include "cli/CliCommand.h"

#include "calendar/Holidays.h"

namespace cashbook::cli {

namespace {

// Every holiday of a year, "YYYY-MM-DD<TAB>name" in date order.
int runHolidays(const QStringList &args)
{
    if (args.size() != 1)
        throw CliError{QStringLiteral("usage: holidays YEAR")};
    bool ok = false;
    const int year = args.first().toInt(&ok);
    // A non-number such as "20x4" and years such as 0 or 10000 are refused before any holiday is
    // computed.
    if (!ok || year < 1 || year > 9999)
        throw CliError{QStringLiteral("holidays needs a year 1 to 9999: %1").arg(args.first())};
    for (const Holiday &h : holidaysOfYear(year))
        printLine(h.date.toString(Qt::ISODate) + QLatin1Char('\t') + h.name);
    return 0;
}

const bool registered = registerCommand({QStringLiteral("holidays"), QStringLiteral("holidays YEAR"), &runHolidays});

} // namespace

} // namespace cashbook::cli

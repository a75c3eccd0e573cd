/*
 * Implements the info subcommand, which reads a cash book through readGspForCli and prints every
 * stored property as one tab-separated name and value line. readGspForCli consumes --root from the
 * arguments before the rest are checked. Book-level values come first, then the board fields, the
 * five per-column format groups and the main frame number. Last come each frame's fields, prefixed
 * with frame[k]. Values pass through oneLine, so each property stays on one output line.
 */
#include "cli/CliCommand.h"
#include "cli/GspCli.h"
#include "util/NumberText.h"

#include <algorithm>

namespace cashbook::cli {

namespace {

// Only the value is escaped; the name is printed as given.
void field(const QString &name, const QString &value)
{
    printLine(name + QLatin1Char('\t') + oneLine(value));
}

// A format group as the file stores it.
QString formatGroup(const GspBook &book, int group)
{
    // There is one item per column key, in key order. Switches go through storedColumnSwitch with
    // the column index, and decimals print as the raw count.
    QStringList items;
    for (int c = 0; c < book.keys.size(); ++c) {
        switch (group) {
        case 0: items.append(QString::number(storedColumnSwitch(book.formats.isNumber(c), c))); break;
        case 1: items.append(QString::number(storedColumnSwitch(book.formats.comma(c), c))); break;
        case 2: items.append(QString::number(storedColumnSwitch(book.formats.minus(c), c))); break;
        case 3: items.append(QString::number(book.formats.decimals(c))); break;
        // Any group other than 0 to 3 prints the show-zero switches, so 4 and any other value land
        // here.
        default: items.append(QString::number(storedColumnSwitch(book.formats.showZero(c), c))); break;
        }
    }
    return items.join(QLatin1Char(','));
}

// The page properties and every frame record, one "name<TAB>value" line each.
int runInfo(const QStringList &arguments)
{
    QStringList args = arguments;
    if (args.isEmpty())
        throw CliError{QStringLiteral("usage: info [--root DIR] FILE")};
    // The file is the last argument. The rest go to readGspForCli so it can take --root, and
    // anything left after that is refused.
    const QString path = args.takeLast();
    const GspBook book = readGspForCli(args, path);
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};

    field(QStringLiteral("version"), book.versionText);
    field(QStringLiteral("title"), book.title);
    field(QStringLiteral("accountListPath"), book.accountListPath);
    field(QStringLiteral("descriptionListPath"), book.descriptionListPath);
    field(QStringLiteral("frameCount"), QString::number(book.frames.count));
    field(QStringLiteral("rowCount"), QString::number(book.table.rowCount()));
    field(QStringLiteral("keys"), book.keys.join(QLatin1Char(',')));
    field(QStringLiteral("widths"), book.widths.join(QLatin1Char(',')));
    field(QStringLiteral("printSwitches"), book.printSwitches.join(QLatin1Char(',')));
    field(QStringLiteral("colors"), book.colors.join(QLatin1Char(',')));
    field(QStringLiteral("colors2"), book.colors2.join(QLatin1Char(',')));
    for (const BoardField &f : boardFields(book.board))
        field(f.name, f.value);
    field(QStringLiteral("numberSwitches"), formatGroup(book, 0));
    field(QStringLiteral("commaSwitches"), formatGroup(book, 1));
    field(QStringLiteral("minusSwitches"), formatGroup(book, 2));
    field(QStringLiteral("decimalPlaces"), formatGroup(book, 3));
    field(QStringLiteral("showZeroSwitches"), formatGroup(book, 4));
    field(QStringLiteral("mainFrame"), QString::number(book.frames.mainFrame));

    for (int k = 0; k < book.frames.count; ++k) {
        const FrameRecord &w = book.frames[k];
        // Frame indices start at 0, so the first frame's lines read frame[0].name.
        const QString prefix = QStringLiteral("frame[%1].").arg(k);
        for (const FrameField &f : frameFields(w))
            field(prefix + f.name, f.value);
        QStringList widths;
        // The count is clamped to 0..kPicwperCount, so a negative or oversized stored MLineMax2
        // never indexes outside picwper; a value of 0 prints an empty list.
        for (int i = 0; i < std::clamp(w.MLineMax2, 0, kPicwperCount); ++i)
            widths.append(w.picwper[size_t(i)].toPlainString());
        field(prefix + QStringLiteral("picwper"), widths.join(QLatin1Char(',')));
        field(prefix + QStringLiteral("MojiStr"), w.MojiStr);
        // wkPointMax is clamped the same way to kFramePointCount. Each point prints five lines:
        // its x,y pair and four doubles in shortestDouble form.
        for (int i = 0; i < std::clamp(w.wkPointMax, 0, kFramePointCount); ++i) {
            const size_t p = size_t(i);
            field(prefix + QStringLiteral("wakuPoint[%1]").arg(i),
                  QStringLiteral("%1,%2").arg(w.wakuPoint[p].x).arg(w.wakuPoint[p].y));
            field(prefix + QStringLiteral("wakuPPcX[%1]").arg(i), shortestDouble(w.wakuPPcX[p]));
            field(prefix + QStringLiteral("wakuPPcY[%1]").arg(i), shortestDouble(w.wakuPPcY[p]));
            field(prefix + QStringLiteral("dpiChengeX[%1]").arg(i), shortestDouble(w.dpiChengeX[p]));
            field(prefix + QStringLiteral("dpiChengeY[%1]").arg(i), shortestDouble(w.dpiChengeY[p]));
        }
    }
    return 0;
}

const bool registered = registerCommand({QStringLiteral("info"), QStringLiteral("info [--root DIR] FILE"), &runInfo});

} // namespace

} // namespace cashbook::cli

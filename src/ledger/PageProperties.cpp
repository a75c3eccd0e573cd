/*
 * Converts the page record between its stored form, a fixed run of text lines, and the PageRecord
 * struct, and answers questions about paper kinds. boardFields gives each field its stored name
 * and text in line order. readBoardLines reads the same order back by position, applying a
 * fallback and read-time corrections per field, so the two functions must list the fields in the
 * same sequence. defaultPageRecord and rowsPerPrintedPage work only from the record they are given
 * and keep no state.
 */
#include "ledger/PageProperties.h"

#include "util/NumberText.h"

namespace cashbook {

QString paperKindName(int paperKind)
{
    // Indexed by PaperKind; the bounds check below makes a value outside the table give an empty
    // name instead of reading past it.
    static const char16_t *const names[kPaperKindCount] = {
        u"Ａ４普通紙", u"Ｂ５普通紙", u"Ｂ４普通紙", u"Ａ４普通紙ヨコ法人", u"ヒサゴGB773",
        u"ヒサゴGB607", u"OCR用紙JDL461・471", u"OCR用紙JDL577", u"OCR用紙JDL465",
    };
    if (paperKind < 0 || paperKind >= kPaperKindCount)
        return QString();
    return QString::fromUtf16(names[paperKind]);
}

QString paneScaleText(Amount scale)
{
    return scale.toPlainString();
}

// The order of this list is the stored line order. readBoardLines reads by the same positions, for
// example selLineColor at 37 + i, so adding or moving a field means changing both functions.
QList<BoardField> boardFields(const PageRecord &b)
{
    auto n = [](qint64 v) { return QString::number(v); };
    QList<BoardField> f = {
        {QStringLiteral("usePrinter"), b.usePrinter},
        {QStringLiteral("usePaper"), b.usePaper},
        {QStringLiteral("PaperIndex"), n(b.PaperIndex)},
        {QStringLiteral("PapSize"), n(b.PapSize)},
        {QStringLiteral("PapOrnt"), n(b.PapOrnt)},
        {QStringLiteral("prPaperWidth"), n(b.prPaperWidth)},
        {QStringLiteral("prPaperHeight"), n(b.prPaperHeight)},
        {QStringLiteral("monoColor"), n(b.monoColor)},
        {QStringLiteral("prtIndex"), n(b.prtIndex)},
        {QStringLiteral("pXmove"), n(b.pXmove)},
        {QStringLiteral("pYmove"), n(b.pYmove)},
        {QStringLiteral("gColCount"), n(b.gColCount)},
        {QStringLiteral("gRowCount"), n(b.gRowCount)},
        {QStringLiteral("PaneGridH"), n(b.PaneGridH)},
        {QStringLiteral("PaneGridW"), n(b.PaneGridW)},
        {QStringLiteral("PaneGridShow"), n(b.PaneGridShow)},
        {QStringLiteral("PaneSaveMode"), n(b.PaneSaveMode)},
        {QStringLiteral("outLineWidth"), n(b.outLineWidth)},
        {QStringLiteral("inLineWidth"), n(b.inLineWidth)},
        {QStringLiteral("outLineColor"), n(b.outLineColor)},
        {QStringLiteral("inLineColor"), n(b.inLineColor)},
        {QStringLiteral("gRectMode"), n(b.gRectMode)},
        {QStringLiteral("PaneScale"), paneScaleText(b.PaneScale)},
        {QStringLiteral("pageRowMax"), n(b.pageRowMax)},
        {QStringLiteral("RowPixels"), n(b.RowPixels)},
        {QStringLiteral("userNumber"), n(b.userNumber)},
        {QStringLiteral("PaperKind"), n(b.PaperKind)},
        {QStringLiteral("noteCode"), shortestDouble(b.noteCode)},
        {QStringLiteral("pxpInch"), n(b.pxpInch)},
        {QStringLiteral("intDmy6"), n(b.intDmy6)},
        {QStringLiteral("pageList"), b.pageList},
        {QStringLiteral("tmpStr1"), b.tmpStr1},
        {QStringLiteral("userPaper"), b.userPaper},
        {QStringLiteral("Byte2Cell"), b.Byte2Cell},
        {QStringLiteral("saveFyear"), b.saveFyear},
        {QStringLiteral("kamokuPath"), b.kamokuPath},
        {QStringLiteral("tekiyouPath"), b.tekiyouPath},
    };
    // The colour list follows the fixed fields, one entry per colour, each named with its index:
    // "selLineColor[0]" up to "selLineColor[16]".
    for (int i = 0; i < kSelLineColorCount; ++i)
        f.append({QStringLiteral("selLineColor[%1]").arg(i), n(b.selLineColor[size_t(i)])});
    return f;
}

BoardReadResult readBoardLines(const QStringList &lines, const BoardReadContext &ctx)
{
    BoardReadResult r;
    PageRecord &b = r.board;
    // Lines past the end of the list read as empty text, so a short list falls back field by field
    // instead of reading out of range.
    auto at = [&](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    // Each numeric field has its own fallback, used when its text does not give a number.
    auto num = [&](int i, int fallback) { return intOr(at(i), fallback); };

    b.usePrinter = at(0);
    b.usePaper = at(1);
    b.PaperIndex = num(2, 0);
    b.PapSize = num(3, 9);
    b.PapOrnt = num(4, 1);
    b.prPaperWidth = num(5, 210);
    b.prPaperHeight = num(6, 297);
    b.monoColor = num(7, 2);
    b.prtIndex = num(8, -1);
    b.pXmove = num(9, 0);
    b.pYmove = num(10, 0);
    b.gColCount = num(11, 0);
    b.gRowCount = num(12, 0);
    b.PaneGridH = num(13, 10);
    b.PaneGridW = num(14, 10);
    b.PaneGridShow = num(15, 0);
    b.PaneSaveMode = num(16, 0);
    b.outLineWidth = num(17, 2);
    b.inLineWidth = num(18, 1);
    b.outLineColor = num(19, 0);
    b.inLineColor = num(20, 0);
    b.gRectMode = byteOr(at(21), 0);
    // The zoom is read as a whole number; anything else, or 0, is 100 %.
    const std::optional<qint32> scale = parseInt32(at(22));
    // Traced: "150" gives 150 units; "0", an empty line or a non-number gives 100.
    b.PaneScale = Amount::fromUnits(scale && *scale != 0 ? *scale : 100);
    b.pageRowMax = num(23, 0);
    b.RowPixels = num(24, 24);
    b.userNumber = num(25, 9);
    // The paper kind indexes the paper table of the print: a value outside
    // it would address paper that does not exist.
    b.PaperKind = num(26, 0);
    // A stored -1 or 9 is replaced by 0 and flagged in the result. The caller decides how to tell
    // the user, for example with kPaperKindInvalidMessage.
    if (b.PaperKind < 0 || b.PaperKind >= kPaperKindCount) {
        r.paperKindInvalid = true;
        b.PaperKind = 0;
    }
    b.noteCode = doubleOr(at(27), 0);
    // A zero or unreadable identity takes ctx.now, so a ledger stored without one gets the read
    // time as its identity.
    if (b.noteCode == 0)
        b.noteCode = ctx.now;
    b.pxpInch = num(28, 0);
    // A zero or unreadable dpi takes the system dpi from the context.
    if (b.pxpInch == 0)
        b.pxpInch = ctx.sysDpi;
    b.intDmy6 = num(29, 0);
    b.pageList = at(30);
    // Only the length is checked: a flag string shorter than 36 characters is replaced whole with
    // the new-ledger flags, and a longer one is kept as it is.
    if (b.pageList.size() < kPageListLength)
        b.pageList = kNewPageList;
    b.tmpStr1 = at(31);
    b.userPaper = at(32);
    b.Byte2Cell = at(33);
    // A switch string shorter than 32 characters becomes kShortByte2CellFallback, which is not the
    // same as the new-ledger string kNewByte2Cell.
    if (b.Byte2Cell.size() < kByte2CellLength)
        b.Byte2Cell = kShortByte2CellFallback;
    b.saveFyear = at(34);
    b.kamokuPath = at(35);
    b.tekiyouPath = at(36);
    for (int i = 0; i < kSelLineColorCount; ++i)
        b.selLineColor[size_t(i)] = num(37 + i, -1);
    return r;
}

PageRecord defaultPageRecord(int sysDpi, const QString &saveYear)
{
    // Starts from the member defaults, so only the dpi and the save year differ from a
    // default-constructed record.
    PageRecord b;
    b.pxpInch = sysDpi;
    b.saveFyear = saveYear;
    return b;
}

int rowsPerPrintedPage(const PageRecord &page)
{
    // Kinds 4 to 8 have fixed row counts. Kinds 0 to 3 fall to the default, which returns
    // pageRowMax and can be 0.
    switch (page.PaperKind) {
    case 4:
        return 26; // ヒサゴGB773
    case 5:
        return 25; // ヒサゴGB607
    case 6:
    case 8:
        return 27; // OCR用紙JDL461・471, JDL465
    case 7:
        return 16; // OCR用紙JDL577
    default:
        return page.pageRowMax;
    }
}

} // namespace cashbook

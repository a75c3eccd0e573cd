/*
 * Builds the ledger's standard frames (main table, title, page number, month label) on a page, or
 * refreshes them in place. replaceStandardFrames edits existing records: it swaps in the current
 * title and month texts, re-centres the title, and pulls back frames lying wholly off the page.
 * restoreInitialLayout copies the user frames aside, rebuilds the standard frames, and writes both
 * back with the standard ones first. Geometry goes through placeBox and texts through textFrame,
 * and every record written back passes through refreshPlacement so its stored sizes and grid
 * placement follow its points.
 */
#include "layout/InitialLayout.h"

#include <cmath>

namespace cashbook {

namespace {

// Truncates toward zero, so 2.7 gives 2 and -2.7 gives -2.
int trunc(double v)
{
    return int(std::trunc(v));
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundAway(double v)
{
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// A record whose control bounds are exactly `b`.
void placeBox(FrameRecord &r, const FrameBounds &b)
{
    // Writes a closed outline of five points, the last repeating the top-left corner, then
    // refreshes the ratios so setFrameBounds reads bounds that agree with the new points before
    // stretching them to exactly b.
    r.wkPointMax = kFramePointCount;
    // rr and bb are edge coordinates, not sizes: left 50 with width 600 gives rr 650.
    const int l = b.left, t = b.top, rr = b.left + b.width, bb = b.top + b.height;
    const FramePoint points[kFramePointCount] = {{l, t}, {rr, t}, {rr, bb}, {l, bb}, {l, t}};
    for (int i = 0; i < kFramePointCount; ++i)
        r.wakuPoint[size_t(i)] = points[i];
    pointToRatio(r, pointToImage(r));
    setFrameBounds(r, b);
}

QSize measured(const InitialLayoutInput &in, const QString &text, int size)
{
    // Without a measure callback the size is estimated: width is the character count times the
    // point size and height is the size plus a third, so 5 characters at 12 give 60 by 16.
    return in.measure ? in.measure(text, in.printFont, size) : QSize(int(text.size()) * size, size + size / 3);
}

// Bounds are left unset here; the caller places the record with placeBox. An empty printFont keeps
// the face that initFrameRecord set.
FrameRecord textFrame(const InitialLayoutInput &in, int role, int size, const QString &text)
{
    FrameRecord r;
    initFrameRecord(r, in.font);
    r.BmpKind = bmpkind::Text;
    r.wakuKind = quint8(role);
    r.FontPname = in.printFont.isEmpty() ? r.FontPname : in.printFont;
    r.FontSize100 = size;
    r.dispFont = size;
    r.sParent = 1; // no outline
    r.tParent = 1; // transparent
    (void)setFrameText(r, {text});
    return r;
}

} // namespace

int replaceStandardFrames(FrameTable &frames, const InitialLayoutInput &in)
{
    int rescued = 0;
    for (int i = 0; i < frames.count; ++i) {
        FrameRecord &r = frames[i];
        // Bounds are read before the text changes so the title can be re-centred on its old
        // middle.
        const FrameBounds b = pointToImage(r);
        if (r.wakuKind == wakukind::Title && r.BmpKind == bmpkind::Text && !in.title.isEmpty()) {
            (void)setFrameText(r, {in.title});
            // dispFont is preferred, and FontSize100 is the fallback when it is zero or negative.
            const int size = r.dispFont > 0 ? r.dispFont : r.FontSize100;
            const int width = measured(in, in.title, size).width() + trunc(10 * in.scale);
            // The centre is kept: old left 100 and width 200 put the middle at 200, so a new width
            // of 120 gives left 140. Top and height are unchanged.
            setFrameBounds(r, {b.left + b.width / 2 - width / 2, b.top, width, b.height});
        } else if (r.wakuKind == wakukind::MonthLabel && r.BmpKind == bmpkind::Text && !in.monthCaption.isEmpty()) {
            (void)setFrameText(r, {in.monthCaption});
        }
        const FrameBounds now = pointToImage(r);
        // Off means wholly outside: right edge at or left of 0, bottom at or above 0, or left/top
        // at or past the page size. On an 800-wide page, a frame at left 800 is off.
        const bool off = now.left + now.width <= 0 || now.top + now.height <= 0 || now.left >= in.page.width
            || now.top >= in.page.height;
        if (off) {
            // Moves the top-left corner onto the margins, so left -300 with marginLeft 20 gives dx
            // 320.
            moveFrame(r, in.page.marginLeft - now.left, in.page.marginTop - now.top);
            ++rescued;
        }
        // Every frame is refreshed, including ones this loop did not change.
        refreshPlacement(r, in.page);
    }
    return rescued;
}

FrameBounds initialTableBounds(const InitialLayoutInput &in)
{
    const double s = in.scale, z = in.zoom;
    const int h = in.page.height;
    switch (in.paperKind) {
    // Form papers use fixed scaled offsets. Only GB773 also applies zoom, and the JDL kinds use a
    // fixed width instead of tableWidth.
    case paperkind::GB773: return {trunc(z * 106 * s), trunc(z * 16 * s), in.tableWidth, h - trunc(z * 70 * s)};
    case paperkind::GB607: return {trunc(125 * s), trunc(20 * s), in.tableWidth, h - trunc(70 * s)};
    case paperkind::JDL577: return {trunc(100 * s), trunc(25 * s), trunc(736 * s), h - trunc(120 * s)};
    case paperkind::JDL461: return {trunc(99 * s), trunc(22 * s), trunc(670 * s), h - trunc(109 * s)};
    case paperkind::JDL465: return {trunc(66 * s), trunc(30 * s), trunc(690 * s), h - trunc(85 * s)};
    default: break;
    }
    const bool corporate = in.paperKind == paperkind::Corporate;
    const int top = roundAway((corporate ? 110 : 90) * s);
    const bool b5Portrait = in.paperKind == paperkind::B5 && !in.landscape;
    const bool b4Landscape = in.paperKind == paperkind::B4 && in.landscape;
    // The foot margin is 100 for Corporate, 60 for B5 portrait or B4 landscape, otherwise 50. For
    // A4 with scale 1 and page height 1100 this gives top 90, height 960.
    const int foot = roundAway((corporate ? 100 : (b5Portrait || b4Landscape) ? 60 : 50) * s);
    return {roundAway(50 * s), top, in.tableWidth, h - top - foot};
}

bool restoreInitialLayout(FrameTable &frames, const InitialLayoutInput &in)
{
    const double s = in.scale;
    const bool corporate = in.paperKind == paperkind::Corporate;
    std::vector<FrameRecord> users;
    std::optional<int> keptLeft;
    for (int i = 0; i < frames.count; ++i) {
        // When several main tables exist, the last one's left edge is kept. Users are copied, so
        // the later overwrite of the table cannot touch them.
        if (frames[i].wakuKind == wakukind::User)
            users.push_back(frames[i]);
        else if (frames[i].wakuKind == wakukind::MainTable)
            keptLeft = pointToImage(frames[i]).left;
    }
    std::vector<FrameRecord> standard;

    // The main table.
    FrameRecord table;
    initFrameRecord(table, in.font);
    table.BmpKind = bmpkind::Rectangle;
    table.wakuKind = wakukind::MainTable;
    table.FontSize100 = in.fontSize;
    table.dispFont = in.fontSize;
    table.FontPname = in.printFont.isEmpty() ? table.FontPname : in.printFont;
    FrameBounds tb = initialTableBounds(in);
    // Only kinds numbered up to Corporate (A4, B5, B4, Corporate) keep the old left; form papers
    // always take their fixed left.
    if (keptLeft && in.paperKind <= paperkind::Corporate)
        tb.left = *keptLeft;
    placeBox(table, tb);
    standard.push_back(table);

    // The title, centred at the top.
    const int titleSize = corporate ? 18 : 20;
    const QSize titleText = measured(in, in.title, titleSize);
    const QSize titleGlyph = measured(in, QStringLiteral("茨"), titleSize);
    FrameRecord title = textFrame(in, wakukind::Title, titleSize, in.title);
    title.MojiXset = 1;
    title.MojiYset = 1;
    const int titleWidth = titleText.width() + trunc(10 * s);
    // Centred horizontally on the page, 30 scaled pixels down, and 6 pixels taller than one glyph.
    placeBox(title, {(in.page.width - titleWidth) / 2, trunc(30 * s), titleWidth, titleGlyph.height() + 6});
    standard.push_back(title);

    // The page number over the table's right edge.
    const QString pageText = QStringLiteral("Page:1 ");
    const QSize pageSize = measured(in, pageText, 12);
    const int pageHeight = measured(in, QStringLiteral("茨"), 12).height();
    FrameRecord page = textFrame(in, wakukind::PageNumber, 12, pageText);
    // Corporate leaves room for one extra table row: tb.top 110, pageHeight 16 and rowHeight 21
    // give a top of 63.
    const int pageTop = corporate ? tb.top - pageHeight - in.rowHeight - 10 : tb.top - pageHeight - 5;
    const int pageWidth = pageSize.width() + trunc(10 * s);
    // Right-aligned to the table's right edge.
    placeBox(page, {tb.left + tb.width - pageWidth, pageTop, pageWidth, pageHeight + 4});
    standard.push_back(page);

    // The month label over the table's left edge.
    if (in.monthLabel) {
        const QSize monthSize = measured(in, in.monthCaption, 13);
        const int monthHeight = measured(in, QStringLiteral("茨"), 13).height();
        FrameRecord month = textFrame(in, wakukind::MonthLabel, 13, in.monthCaption);
        // Left-aligned to the table and sitting 6 pixels above it.
        placeBox(month, {tb.left, tb.top - monthHeight - 6, monthSize.width() + trunc(10 * s), monthHeight + 4});
        standard.push_back(month);
    }

    const int total = int(standard.size() + users.size());
    // Checked before any write, so a refusal leaves the table as it was; a total equal to
    // kMaxFrameCount is refused too.
    if (total >= kMaxFrameCount)
        return false;
    // Only slots past the new total are cleared; the lower ones are overwritten below. mainFrame 0
    // is the main table, pushed first.
    for (int i = total; i < frames.count; ++i)
        frames[i] = FrameRecord();
    frames.count = 0;
    frames.mainFrame = 0;
    for (FrameRecord &r : standard) {
        refreshPlacement(r, in.page);
        frames[frames.count++] = std::move(r);
    }
    // User frames go back unchanged, without another refreshPlacement.
    for (FrameRecord &r : users)
        frames[frames.count++] = std::move(r);
    return true;
}

} // namespace cashbook

/*
 * Editing operations for the designer's frame table: hit-testing frames and their eight resize
 * handles, resizing, moving, snapping, creating drawn and picture frames, editing text,
 * restacking, deleting, pasting and grouping. A record's geometry is its wakuPoint list. After
 * points change, pointToRatio re-derives the ratios and refreshPlacement the stored sizes and grid
 * placement; moveFrame and setFrameBounds leave the refresh to their callers. Table-wide
 * operations keep mainFrame on the same record as indexes shift, reset slots past count to default
 * records, and use the temporary slot only as scratch that ends empty.
 */
#include "layout/LayoutEditing.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace cashbook {

namespace {

int roundHalfAway(double v)
{
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

bool contains(const FrameBounds &b, int x, int y)
{
    // Half-open: the right and bottom edges are excluded, so left 0 with width 10 covers x 0
    // through 9.
    return x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height;
}

int pointCount(const FrameRecord &r)
{
    // Clamped so a bad wkPointMax never indexes past wakuPoint.
    return std::clamp(r.wkPointMax, 0, kFramePointCount);
}

// Distance from (x, y) to the segment a–b.
double segmentDistance(FramePoint a, FramePoint b, int x, int y)
{
    // Projects the point onto the segment; t is clamped to 0..1, so points beyond an end measure
    // to that end. A zero-length segment measures to a. For a(0,0), b(10,0) and point (4,3), t is
    // 0.4 and the distance is 3.
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double px = a.x + t * vx - x, py = a.y + t * vy - y;
    return std::sqrt(px * px + py * py);
}

void setCorners(FrameRecord &r, int left, int top, int right, int bottom)
{
    // Same closed five-point outline as placeBox, with the ratios refreshed but no bounds stretch.
    const FramePoint points[kFramePointCount] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    r.wkPointMax = kFramePointCount;
    for (int i = 0; i < kFramePointCount; ++i)
        r.wakuPoint[size_t(i)] = points[i];
    pointToRatio(r, pointToImage(r));
}

} // namespace

int snapToGrid(int v, int cell, int origin)
{
    // A cell of zero or less means no grid. With origin 10 and cell 8, v 37 gives 3.375 cells and
    // snaps to 34, while v 14 is exactly half a cell and rounds away to 18.
    if (cell <= 0)
        return v;
    const double cells = double(v - origin) / cell;
    return origin + roundHalfAway(cells) * cell;
}

std::array<FrameBounds, kHandleCount> handleRects(const FrameBounds &f, int scale)
{
    // Handles sit just outside the frame: the left and top ones end at the edge, and the right and
    // bottom ones start at the exclusive edge. A scale below 1 counts as 1.
    const int s = kHandleSize * std::max(1, scale);
    const int l = f.left - s, t = f.top - s;
    const int r = f.left + f.width, b = f.top + f.height;
    const int cx = f.left + f.width / 2 - s / 2, cy = f.top + f.height / 2 - s / 2;
    // The array order must follow Handle's numbering, because handleAt converts the index straight
    // to a Handle.
    return {{
        {l, t, s, s},  // top-left
        {cx, t, s, s}, // top
        {r, t, s, s},  // top-right
        {r, cy, s, s}, // right
        {r, b, s, s},  // bottom-right
        {cx, b, s, s}, // bottom
        {l, b, s, s},  // bottom-left
        {l, cy, s, s}, // left
    }};
}

Handle handleAt(const FrameBounds &frame, int x, int y, int scale)
{
    const auto rects = handleRects(frame, scale);
    // On a frame small enough for handles to overlap, the first in array order wins, starting with
    // top-left.
    for (int i = 0; i < kHandleCount; ++i) {
        if (contains(rects[size_t(i)], x, y))
            return Handle(i);
    }
    return Handle::None;
}

FrameBounds resizedBounds(const FrameBounds &b, Handle h, int dx, int dy)
{
    // Working on edge coordinates lets one edge move while the opposite one stays put.
    int left = b.left, top = b.top, right = b.left + b.width, bottom = b.top + b.height;
    switch (h) {
    case Handle::TopLeft: left += dx; top += dy; break;
    case Handle::Top: top += dy; break;
    case Handle::TopRight: right += dx; top += dy; break;
    case Handle::Right: right += dx; break;
    case Handle::BottomRight: right += dx; bottom += dy; break;
    case Handle::Bottom: bottom += dy; break;
    case Handle::BottomLeft: left += dx; bottom += dy; break;
    case Handle::Left: left += dx; break;
    case Handle::None: break;
    }
    // The dragged edge stops one pixel short of the opposite one.
    if (right - left < 1) {
        // The moved edge is found by comparing with the original. With left 100 and right 150, a
        // Left drag of 80 sets left to 149, leaving width 1.
        if (left != b.left)
            left = right - 1;
        else
            right = left + 1;
    }
    if (bottom - top < 1) {
        if (top != b.top)
            top = bottom - 1;
        else
            bottom = top + 1;
    }
    return {left, top, right - left, bottom - top};
}

Handle effectiveHandle(const FrameRecord &r, Handle h)
{
    if (r.BmpKind != bmpkind::VHLine)
        return h;
    // Only Level 1 counts as horizontal; the diagonal Level 0 is treated like vertical here.
    // Corners map to the end handle along the line, and handles across the line become None.
    const bool horizontal = r.Level == 1;
    switch (h) {
    case Handle::TopLeft:
    case Handle::BottomLeft: return horizontal ? Handle::Left : (h == Handle::TopLeft ? Handle::Top : Handle::Bottom);
    case Handle::TopRight:
    case Handle::BottomRight: return horizontal ? Handle::Right : (h == Handle::TopRight ? Handle::Top : Handle::Bottom);
    case Handle::Top:
    case Handle::Bottom: return horizontal ? Handle::None : h;
    case Handle::Left:
    case Handle::Right: return horizontal ? h : Handle::None;
    case Handle::None: break;
    }
    return Handle::None;
}

QString handleRefusal(const FrameRecord &r, Handle h, bool group, bool plainPaper)
{
    // Checks run in this order and the first refusal wins; an empty string means the handle may be
    // used.
    if (group)
        return QStringLiteral("グループの黒子は操作できません。");
    if (pointToImage(r).width < 1)
        return QStringLiteral("この枠は異常です。削除して下さい。");
    // The main table can only be stretched through Top or Bottom, and only on plain paper.
    if (r.wakuKind == wakukind::MainTable) {
        if (!plainPaper)
            return QStringLiteral("普通紙以外は拡縮できません。");
        if (h != Handle::Top && h != Handle::Bottom)
            return QStringLiteral("幅変更は入力表のセル幅を変更して下さい。");
    }
    return {};
}

bool boundsIntersect(const FrameBounds &a, const FrameBounds &b)
{
    // Strict comparisons, so frames that only share an edge do not intersect and a zero-size frame
    // intersects nothing.
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

int frameAt(const FrameTable &frames, int x, int y)
{
    // Scans from the highest index down, so a later record is found before an earlier one under
    // the same point. Capped at kMaxFrameCount in case count is larger.
    for (int i = std::min(frames.count, kMaxFrameCount) - 1; i >= 0; --i) {
        const FrameRecord &r = frames[i];
        if (!contains(pointToImage(r), x, y))
            continue;
        // The bounding box is too coarse for a diagonal, so only the first two points are tested.
        // The reach is at least 3 pixels, or half the line width plus 1: SenWidth 10 gives 6.
        if (r.BmpKind == bmpkind::Line && pointCount(r) >= 2) {
            const double reach = std::max(3.0, r.SenWidth / 2.0 + 1);
            if (segmentDistance(r.wakuPoint[0], r.wakuPoint[1], x, y) > reach)
                continue;
        }
        return i;
    }
    return -1;
}

void moveFrame(FrameRecord &r, int dx, int dy)
{
    // Only the points move; ratios and grid placement stay stale until the caller runs
    // refreshPlacement.
    for (int i = 0; i < pointCount(r); ++i) {
        r.wakuPoint[size_t(i)].x += dx;
        r.wakuPoint[size_t(i)].y += dy;
    }
}

void setFrameBounds(FrameRecord &r, const FrameBounds &nb)
{
    const int n = pointCount(r);
    if (n == 0)
        return;
    const FrameBounds old = pointToImage(r);
    int minX = r.wakuPoint[0].x, maxX = minX, minY = r.wakuPoint[0].y, maxY = minY;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, r.wakuPoint[size_t(i)].x);
        maxX = std::max(maxX, r.wakuPoint[size_t(i)].x);
        minY = std::min(minY, r.wakuPoint[size_t(i)].y);
        maxY = std::max(maxY, r.wakuPoint[size_t(i)].y);
    }
    // The points keep their distance from the edges of the bounds (the room
    // the line width takes) and stretch in between.
    const int insetL = minX - old.left, insetT = minY - old.top;
    const int insetR = old.left + old.width - maxX, insetB = old.top + old.height - maxY;
    const int nl = nb.left + insetL, nt = nb.top + insetT;
    // std::max keeps the far edge from crossing the near one when the new bounds are narrower than
    // the two insets.
    const int nr = std::max(nl, nb.left + nb.width - insetR), nbt = std::max(nt, nb.top + nb.height - insetB);
    for (int i = 0; i < n; ++i) {
        FramePoint &p = r.wakuPoint[size_t(i)];
        // When all points share one x (or one y), they collapse onto nl (or nt) instead of
        // dividing by zero.
        p.x = maxX > minX ? nl + roundHalfAway(double(p.x - minX) * (nr - nl) / (maxX - minX)) : nl;
        p.y = maxY > minY ? nt + roundHalfAway(double(p.y - minY) * (nbt - nt) / (maxY - minY)) : nt;
    }
    pointToRatio(r, pointToImage(r));
}

void refreshPlacement(FrameRecord &r, const DesignPage &page)
{
    const FrameBounds b = pointToImage(r);
    // Stored sizes come from the point bounds before the grid placement runs.
    r.Width100 = b.width;
    r.Height100 = b.height;
    placeOnDesignGrid(r, b, page.gridWidth, page.gridHeight, page.marginLeft, page.marginTop);
    if (r.wakuKind == wakukind::User) {
        // User frames are also placed relative to the page size.
        placeUserFrame(r, page.width, page.height, true);
        // The sizes stay those of the bounds, not of the fractions' rounding.
        r.Width100 = b.width;
        r.Height100 = b.height;
    }
}

std::pair<int, int> clampMoveToPage(const FrameBounds &b, int dx, int dy, const DesignPage &page)
{
    const int minDx = -b.left, maxDx = page.width - (b.left + b.width);
    const int minDy = -b.top, maxDy = page.height - (b.top + b.height);
    // A frame already off the page may still come back towards it.
    const int x = maxDx >= minDx ? std::clamp(dx, std::min(0, minDx), std::max(0, maxDx)) : 0;
    const int y = maxDy >= minDy ? std::clamp(dy, std::min(0, minDy), std::max(0, maxDy)) : 0;
    return {x, y};
}

std::optional<int> createDrawnFrame(FrameTable &frames, DrawTool tool, FramePoint a, FramePoint b,
                                    const FrameFontDefaults &font, const DesignPage &page)
{
    // Refused when no tool is chosen or the table has no free slot.
    if (tool == DrawTool::None || !frames.canCreate())
        return std::nullopt;
    int kind = bmpkind::Text;
    switch (tool) {
    case DrawTool::Text: kind = bmpkind::Text; break;
    case DrawTool::Rectangle: kind = bmpkind::Rectangle; break;
    case DrawTool::RoundedRectangle: kind = bmpkind::RoundedRectangle; break;
    case DrawTool::Circle: kind = bmpkind::Circle; break;
    case DrawTool::VHLine: kind = bmpkind::VHLine; break;
    case DrawTool::Line: kind = bmpkind::Line; break;
    case DrawTool::None: return std::nullopt;
    }
    const int w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    const int senWidth = 1;
    const bool line = kind == bmpkind::Line || kind == bmpkind::VHLine;
    // With a line width of 1, a line needs its longer extent to be at least 2 pixels, and a shape
    // needs both sides at least 2, so a 1-pixel drag creates nothing.
    if (line ? std::max(w, h) < senWidth + 1 : (w < senWidth + 1 || h < senWidth + 1))
        return std::nullopt;
    const auto index = frames.createFrame(kind, wakukind::User, font);
    if (!index)
        return std::nullopt;
    FrameRecord &r = frames[*index];
    // A drawn frame starts ungrouped, unselected and without text, with line width 1, colour 0 and
    // tParent 1.
    r.GroupeMark = 0;
    r.SelectChk = 0;
    r.StrRec.clear();
    r.SenWidth = 1;
    r.SenW100 = 1;
    r.SenColor = 0;
    r.tParent = 1;
    if (kind == bmpkind::Text)
        r.sParent = 1;
    if (kind == bmpkind::VHLine) {
        // The longer direction wins.
        if (w >= h)
            b.y = a.y;
        else
            b.x = a.x;
    }
    if (line) {
        r.wkPointMax = 2;
        r.wakuPoint[0] = a;
        r.wakuPoint[1] = b;
        // Level 1 is horizontal, 2 vertical and 0 diagonal; effectiveHandle reads Level 1 as
        // horizontal.
        r.Level = (a.y == b.y) ? 1 : (a.x == b.x ? 2 : 0);
        pointToRatio(r, pointToImage(r));
    } else {
        // Normalised corners, so dragging in any direction gives the same rectangle.
        setCorners(r, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
    refreshPlacement(r, page);
    return index;
}

std::optional<int> createPictureFrame(FrameTable &frames, const QString &path, const FrameBounds &bounds,
                                      const FrameFontDefaults &font, const DesignPage &page)
{
    // Only the path is stored here. Unlike drawn frames, picture frames get tParent 0 and have no
    // minimum drag size.
    const auto index = frames.createFrame(bmpkind::Picture, wakukind::User, font);
    if (!index)
        return std::nullopt;
    FrameRecord &r = frames[*index];
    r.GroupeMark = 0;
    r.SelectChk = 0;
    r.StrRec.clear();
    r.ImagePath = path;
    r.tParent = 0;
    // Width and height below 1 are raised to 1 so the outline never collapses.
    setCorners(r, bounds.left, bounds.top, bounds.left + std::max(1, bounds.width), bounds.top + std::max(1, bounds.height));
    refreshPlacement(r, page);
    return index;
}

QString textLineLimitMessage()
{
    return QStringLiteral("行数が %1 を越えました。行を削除して下さい。").arg(kMaxEditedTextLines);
}

bool setFrameText(FrameRecord &r, QStringList lines)
{
    // Extra lines are dropped and true is returned. MojiStr joins the lines with CRLF, and EndLine
    // is the last line's index, 0 for an empty list.
    const bool cut = lines.size() > kMaxEditedTextLines;
    if (cut)
        lines = lines.mid(0, kMaxEditedTextLines);
    r.StrRec = lines;
    r.MojiStr = lines.join(QStringLiteral("\r\n"));
    r.MLineMax = int(lines.size());
    r.EndLine = std::max(0, int(lines.size()) - 1);
    return cut;
}

QStringList frameTextLines(const FrameRecord &r)
{
    QString text = r.MojiStr;
    // CRLF and lone CR both become LF, and one trailing newline is dropped, so "a\r\n" gives
    // ["a"]. Empty text gives a single empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool isStandardFrame(const FrameRecord &r)
{
    // Every wakuKind from MainTable through MonthLabel counts as standard.
    return r.wakuKind >= wakukind::MainTable && r.wakuKind <= wakukind::MonthLabel;
}

void moveFrameToIndex(FrameTable &frames, int from, int to)
{
    // Equal or out-of-range indexes leave the table untouched.
    if (from == to || from < 0 || to < 0 || from >= frames.count || to >= frames.count)
        return;
    // Through the temporary slot, as the records themselves are shifted.
    frames[kTemporaryFrameSlot] = frames[from];
    if (from < to) {
        for (int i = from; i < to; ++i)
            frames[i] = frames[i + 1];
    } else {
        for (int i = from; i > to; --i)
            frames[i] = frames[i - 1];
    }
    frames[to] = frames[kTemporaryFrameSlot];
    // The scratch slot is reset, because isRestackOf requires it to be a default record.
    frames[kTemporaryFrameSlot] = FrameRecord();
    if (frames.mainFrame == from)
        frames.mainFrame = to;
    else if (frames.mainFrame >= 0) {
        // Example: moving 2 to 5 shifts records 3 to 5 down one, so a mainFrame of 4 becomes 3.
        if (from < to && frames.mainFrame > from && frames.mainFrame <= to)
            --frames.mainFrame;
        else if (from > to && frames.mainFrame >= to && frames.mainFrame < from)
            ++frames.mainFrame;
    }
}

bool isRestackOf(const FrameTable &before, const FrameTable &after)
{
    // Checks that after is a permutation of before, record by record.
    if (before.count != after.count || after.count < 0 || after.count > kMaxFrameCount)
        return false;
    if (after[kTemporaryFrameSlot] != FrameRecord())
        return false;
    std::vector<bool> used(size_t(before.count), false);
    for (int i = 0; i < after.count; ++i) {
        bool found = false;
        for (int k = 0; k < before.count && !found; ++k) {
            // Each before record can be matched only once, so duplicates must appear as often on
            // both sides.
            if (!used[size_t(k)] && before[k] == after[i]) {
                used[size_t(k)] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    // The record that was main before must still be the main one after; if there was no main frame
    // before, anything is accepted.
    if (before.mainFrame >= 0
        && (after.mainFrame < 0 || after.mainFrame >= after.count || after[after.mainFrame] != before[before.mainFrame]))
        return false;
    return true;
}

int backIndex(const FrameTable &frames, int index)
{
    // Returns the lowest index of any overlapping non-standard frame, or index itself when none
    // overlaps or all overlapping ones lie above.
    const FrameBounds b = pointToImage(frames[index]);
    for (int i = 0; i < frames.count; ++i) {
        if (i != index && !isStandardFrame(frames[i]) && boundsIntersect(b, pointToImage(frames[i])))
            return std::min(i, index);
    }
    return index;
}

int frontIndex(const FrameTable &frames, int index)
{
    // Mirrors backIndex: returns the highest overlapping non-standard index, or index itself.
    const FrameBounds b = pointToImage(frames[index]);
    for (int i = frames.count - 1; i >= 0; --i) {
        if (i != index && !isStandardFrame(frames[i]) && boundsIntersect(b, pointToImage(frames[i])))
            return std::max(i, index);
    }
    return index;
}

void deleteFrames(FrameTable &frames, QList<int> indexes)
{
    // Duplicates collapse and out-of-range indexes match nothing. Survivors keep their order.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::set<int> gone(indexes.begin(), indexes.end());
    int write = 0;
    int main = -1;
    for (int read = 0; read < frames.count; ++read) {
        if (gone.count(read))
            continue;
        // mainFrame follows its record to the compacted index, or becomes -1 if that record was
        // deleted.
        if (read == frames.mainFrame)
            main = write;
        if (write != read)
            frames[write] = frames[read];
        ++write;
    }
    for (int i = write; i < frames.count; ++i)
        frames[i] = FrameRecord();
    frames.count = write;
    frames.mainFrame = main;
}

std::optional<QList<int>> pasteFrames(FrameTable &frames, const std::vector<FrameRecord> &copies, int dx, int dy,
                                      const DesignPage &page)
{
    // Nothing to paste gives an empty list; a full table gives nullopt with nothing added.
    if (copies.empty())
        return QList<int>();
    if (frames.count + int(copies.size()) >= kMaxFrameCount)
        return std::nullopt;
    QList<int> added;
    for (const FrameRecord &copy : copies) {
        const int index = frames.count++;
        FrameRecord &r = frames[index];
        r = copy;
        r.GroupeMark = 0;
        r.SelectChk = 0;
        // A second title or table would confuse the print: a copy is the user's own frame.
        if (isStandardFrame(r) || r.wakuKind < wakukind::MainTable || r.wakuKind > wakukind::User)
            r.wakuKind = wakukind::User;
        moveFrame(r, dx, dy);
        refreshPlacement(r, page);
        added << index;
    }
    return added;
}

int nextGroupNumber(const FrameTable &frames)
{
    std::set<int> used;
    // Ungrouped frames add 0 to the set, so the smallest free positive number is found.
    for (int i = 0; i < frames.count; ++i)
        used.insert(frames[i].GroupeMark);
    for (int n = 1; n <= kFrameTableSize + 1; ++n) {
        if (!used.count(n))
            return n;
    }
    // 0 means every number up to kFrameTableSize + 1 is taken.
    return 0;
}

int groupFrames(FrameTable &frames, const QList<int> &indexes)
{
    const int number = nextGroupNumber(frames);
    if (number == 0)
        return 0;
    for (int i : indexes) {
        // Frames already in a group keep their number; invalid indexes are skipped. The number is
        // returned even if no frame took it.
        if (i >= 0 && i < frames.count && frames[i].GroupeMark == 0)
            frames[i].GroupeMark = number;
    }
    return number;
}

void ungroupFrames(FrameTable &frames, const QList<int> &indexes)
{
    for (int i : indexes) {
        if (i >= 0 && i < frames.count) {
            // Selection is cleared along with the group mark.
            frames[i].GroupeMark = 0;
            frames[i].SelectChk = 0;
        }
    }
}

QList<int> groupMembers(const FrameTable &frames, int index)
{
    if (index < 0 || index >= frames.count)
        return {};
    const int group = frames[index].GroupeMark;
    // An ungrouped frame forms a group of one.
    if (group == 0)
        return {index};
    QList<int> members;
    for (int i = 0; i < frames.count; ++i) {
        if (frames[i].GroupeMark == group)
            members << i;
    }
    return members;
}

void moveAllFrames(FrameTable &frames, int dx, int dy, const DesignPage &page)
{
    for (int i = 0; i < frames.count; ++i) {
        // Nothing clamps here, so frames can be moved off the page.
        moveFrame(frames[i], dx, dy);
        refreshPlacement(frames[i], page);
    }
}

} // namespace cashbook

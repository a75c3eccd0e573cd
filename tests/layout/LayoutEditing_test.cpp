/*
 * Tests the design-surface editing helpers: grid snapping, resize handles, drawing new frames,
 * moving, hit testing, restacking, deleting, pasting, grouping and frame text. Frames are made
 * with createDrawnFrame on a default DesignPage, which sets points, bounds, Width100/Height100,
 * grid cells and page fractions in one step. addBox tags each frame through SenColor, so tags can
 * show where a frame ended up after reordering. The reorder and delete tests expect mainFrame to
 * keep pointing at the table and kTemporaryFrameSlot to be empty afterwards. isRestackOf checks
 * that a changed table holds the same frames, each exactly once.
 */
#include "layout/LayoutEditing.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cashbook;

namespace {

// These defaults are passed to every createDrawnFrame call in this file.
FrameFontDefaults font()
{
    FrameFontDefaults f;
    f.FoName = QStringLiteral("IPAGothic");
    f.prtFoName = f.FoName;
    f.FoSize = 10;
    return f;
}

// A rectangle from (l, t) to (r, b) with a tag in SenColor to follow it through reorderings.
int addBox(FrameTable &frames, int l, int t, int r, int b, int tag, int role = wakukind::User)
{
    const DesignPage page;
    const auto index = createDrawnFrame(frames, DrawTool::Rectangle, {l, t}, {r, b}, font(), page);
    EXPECT_TRUE(index.has_value());
    // The tag and role are set after creation because createDrawnFrame makes a User frame. A
    // MainTable role also sets mainFrame, so the table-index tests start from a consistent table.
    frames[*index].SenColor = tag;
    frames[*index].wakuKind = quint8(role);
    if (role == wakukind::MainTable)
        frames.mainFrame = *index;
    return *index;
}

// Lists the tag of each live frame in index order, so a result like {0, 1, 2, 3, 4, 7, 5, …} shows
// that frame 7 moved to index 5.
QList<int> tags(const FrameTable &frames)
{
    QList<int> list;
    for (int i = 0; i < frames.count; ++i)
        list << frames[i].SenColor;
    return list;
}

} // namespace

TEST(LayoutEditing, SnapsToTheNearestGridLineFromTheMargin)
{
    struct Case
    {
        int v, cell, origin, expected;
    };
    // Each case snaps v to the nearest origin + k × cell. 44 is 0.8 of a cell past 36, so it goes
    // up to 46. 41 is exactly half and goes away from the origin. 30 lies left of the origin and
    // goes to 26. With cell 0, v is returned unchanged.
    const Case cases[] = {
        {44, 10, 36, 46}, // 0.8 of a cell: up
        {40, 10, 36, 36}, // 0.4: down
        {41, 10, 36, 46}, // half a cell: away from the origin
        {30, 10, 36, 26}, // left of the margin
        {36, 10, 36, 36},
        {17, 0, 36, 17}, // no grid
        {58, 8, 0, 56},
    };
    for (const Case &c : cases)
        EXPECT_EQ(snapToGrid(c.v, c.cell, c.origin), c.expected) << c.v << " " << c.cell;
}

TEST(LayoutEditing, HandlesSitJustOutsideTheFrame)
{
    const FrameBounds frame{100, 50, 40, 20};
    const auto h = handleRects(frame);
    // Handles run clockwise from TopLeft and are 6 pixels each, just outside the frame. Middle
    // handles are centred at left + (40 − 6) / 2 = 117 and top + (20 − 6) / 2 = 57.
    const FrameBounds expected[kHandleCount] = {
        {94, 44, 6, 6},  {117, 44, 6, 6}, {140, 44, 6, 6}, {140, 57, 6, 6},
        {140, 70, 6, 6}, {117, 70, 6, 6}, {94, 70, 6, 6},  {94, 57, 6, 6},
    };
    for (int i = 0; i < kHandleCount; ++i)
        EXPECT_EQ(h[size_t(i)], expected[i]) << i;
    EXPECT_EQ(handleAt(frame, 96, 46), Handle::TopLeft);
    EXPECT_EQ(handleAt(frame, 120, 72), Handle::Bottom);
    EXPECT_EQ(handleAt(frame, 145, 60), Handle::Right);
    // A point inside the frame but not on a handle gives None.
    EXPECT_EQ(handleAt(frame, 120, 60), Handle::None);
    // Doubled on a doubled screen scale.
    EXPECT_EQ(handleRects(frame, 2)[0], (FrameBounds{88, 38, 12, 12}));
}

TEST(LayoutEditing, ResizingByAHandleKeepsAtLeastOnePixel)
{
    const FrameBounds b{100, 50, 40, 20};
    struct Case
    {
        Handle handle;
        int dx, dy;
        FrameBounds expected;
    };
    // resizedBounds moves only the edges the handle owns: Right ignores dy, and TopLeft shifts
    // left and top while growing the size by the same amounts. Dragging the left edge 50 past a
    // width of 40 stops at width 1 with the right edge kept at 140. BottomLeft shifts the left
    // edge and adds dy to the height.
    const Case cases[] = {
        {Handle::Right, 5, 9, {100, 50, 45, 20}},
        {Handle::TopLeft, -3, -4, {97, 46, 43, 24}},
        {Handle::Bottom, 7, 6, {100, 50, 40, 26}},
        {Handle::Left, 50, 0, {139, 50, 1, 20}},
        {Handle::Bottom, 0, -30, {100, 50, 40, 1}},
        {Handle::BottomLeft, 10, 10, {110, 50, 30, 30}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resizedBounds(b, c.handle, c.dx, c.dy), c.expected) << int(c.handle);
}

TEST(LayoutEditing, HandleRulesForTheTableGroupsAndLines)
{
    FrameRecord table;
    table.wakuKind = wakukind::MainTable;
    table.wkPointMax = 2;
    table.wakuPoint[0] = {50, 100};
    table.wakuPoint[1] = {700, 1000};
    // For the main table, a Bottom drag is refused while the last flag is false, and a Left drag
    // is refused even when it is true. A Bottom drag is allowed, shown by the empty message, only
    // with the third flag false and the last true.
    EXPECT_EQ(handleRefusal(table, Handle::Bottom, false, false), QStringLiteral("普通紙以外は拡縮できません。"));
    EXPECT_EQ(handleRefusal(table, Handle::Left, false, true), QStringLiteral("幅変更は入力表のセル幅を変更して下さい。"));
    EXPECT_EQ(handleRefusal(table, Handle::Bottom, false, true), QString());
    EXPECT_EQ(handleRefusal(table, Handle::Bottom, true, true), QStringLiteral("グループの黒子は操作できません。"));

    FrameRecord line;
    line.BmpKind = bmpkind::VHLine;
    line.Level = 1;
    // A horizontal line (Level 1) maps corner handles to Left or Right and has no use for Top. A
    // vertical line (Level 2) maps them to Top or Bottom and has no use for Left.
    EXPECT_EQ(effectiveHandle(line, Handle::TopLeft), Handle::Left);
    EXPECT_EQ(effectiveHandle(line, Handle::Top), Handle::None);
    line.Level = 2;
    EXPECT_EQ(effectiveHandle(line, Handle::Left), Handle::None);
    EXPECT_EQ(effectiveHandle(line, Handle::BottomRight), Handle::Bottom);
}

TEST(LayoutEditing, DrawnFramesTakeTheirKindRoleAndBounds)
{
    FrameTable frames;
    const DesignPage page;
    const auto box = createDrawnFrame(frames, DrawTool::Rectangle, {150, 130}, {100, 100}, font(), page);
    ASSERT_TRUE(box);
    const FrameRecord &r = frames[*box];
    EXPECT_EQ(r.BmpKind, bmpkind::Rectangle);
    EXPECT_EQ(r.wakuKind, wakukind::User);
    EXPECT_EQ(r.tParent, 1);
    EXPECT_EQ(r.sParent, 0);
    // Points are ordered from the smaller corner whichever way the drag went: the drag from (150,
    // 130) to (100, 100) still puts point 0 at (100, 100).
    EXPECT_EQ(r.wakuPoint[0], (FramePoint{100, 100}));
    EXPECT_EQ(r.wakuPoint[2], (FramePoint{150, 130}));
    // Line width 1: one pixel of room on each side, as the bounds rule gives.
    EXPECT_EQ(pointToImage(r), (FrameBounds{99, 99, 52, 32}));
    // Width100 and Height100 match the bounds: a 50-pixel span plus one pixel on each side gives
    // 52.
    EXPECT_EQ(r.Width100, 52);
    EXPECT_EQ(r.Height100, 32);
    // Grid 10 from the margin 36: (99-36)/10 = 6 r 3, (99+52-36)/10 = 11 r 5.
    EXPECT_EQ(r.GridSXct, 6);
    EXPECT_EQ(r.GridSXpace, Amount::fromRaw(3000));
    EXPECT_EQ(r.GridEXct, 11);
    EXPECT_EQ(r.GridEXpace, Amount::fromRaw(5000));
    // A user frame keeps its place on the page as fractions: 100 / 794.
    EXPECT_DOUBLE_EQ(r.dpiChengeX[0], 100.0 / 794);

    const auto text = createDrawnFrame(frames, DrawTool::Text, {10, 10}, {60, 40}, font(), page);
    ASSERT_TRUE(text);
    EXPECT_EQ(frames[*text].BmpKind, bmpkind::Text);
    EXPECT_EQ(frames[*text].sParent, 1);

    const auto line = createDrawnFrame(frames, DrawTool::VHLine, {10, 10}, {50, 14}, font(), page);
    ASSERT_TRUE(line);
    // The drag (10, 10) to (50, 14) is wider than tall, so the line becomes horizontal, Level 1,
    // and its end takes the start's y of 10.
    EXPECT_EQ(frames[*line].Level, 1);
    EXPECT_EQ(frames[*line].wakuPoint[1], (FramePoint{50, 10}));
    const auto upright = createDrawnFrame(frames, DrawTool::VHLine, {10, 10}, {12, 60}, font(), page);
    ASSERT_TRUE(upright);
    EXPECT_EQ(frames[*upright].Level, 2);
    EXPECT_EQ(frames[*upright].wakuPoint[1], (FramePoint{10, 60}));

    // Smaller than the line width + 1: nothing is made.
    EXPECT_FALSE(createDrawnFrame(frames, DrawTool::Rectangle, {100, 100}, {101, 150}, font(), page));
    // A width of 1 is below line width 1 + 1, so nothing is made, even though the first rectangle
    // is 50 tall; the count stays at the four frames made above.
    EXPECT_FALSE(createDrawnFrame(frames, DrawTool::Line, {10, 10}, {11, 10}, font(), page));
    EXPECT_EQ(frames.count, 4);

    frames.count = kMaxFrameCount;
    // At the frame limit, drawing is refused like any other creation.
    EXPECT_FALSE(createDrawnFrame(frames, DrawTool::Rectangle, {100, 100}, {200, 200}, font(), page));
}

TEST(LayoutEditing, MovingAndStretchingFollowThePoints)
{
    FrameTable frames;
    const DesignPage page;
    const int i = addBox(frames, 100, 100, 150, 130, 1);
    FrameRecord &r = frames[i];
    // moveFrame shifts only the points. refreshPlacement then recomputes the bounds and grid cells
    // from them, which is why it follows every move.
    moveFrame(r, 7, -3);
    refreshPlacement(r, page);
    EXPECT_EQ(r.wakuPoint[0], (FramePoint{107, 97}));
    EXPECT_EQ(pointToImage(r), (FrameBounds{106, 96, 52, 32}));
    // (106-36)/10 = 7, (96-36)/10 = 6, (158-36)/10 = 12 r 2, (128-36)/10 = 9 r 2.
    EXPECT_EQ(r.GridSXct, 7);
    EXPECT_EQ(r.GridSYct, 6);
    EXPECT_EQ(r.GridEXct, 12);
    EXPECT_EQ(r.GridEYpace, Amount::fromRaw(2000));

    // The bottom-right corner 10 further: the points keep their pixel of room.
    setFrameBounds(r, {106, 96, 62, 42});
    EXPECT_EQ(r.wakuPoint[0], (FramePoint{107, 97}));
    EXPECT_EQ(r.wakuPoint[1], (FramePoint{167, 97}));
    EXPECT_EQ(r.wakuPoint[2], (FramePoint{167, 137}));
    EXPECT_EQ(r.wakuPoint[3], (FramePoint{107, 137}));
    EXPECT_EQ(pointToImage(r), (FrameBounds{106, 96, 62, 42}));
    EXPECT_DOUBLE_EQ(r.wakuPPcX[1], 61.0 / 62);
}

TEST(LayoutEditing, KeyboardMovesStayOnThePage)
{
    const DesignPage page; // 794 × 1123
    struct Case
    {
        FrameBounds b;
        int dx, dy;
        std::pair<int, int> expected;
    };
    // clampMoveToPage returns the allowed (dx, dy). A frame 10 wide at 780 can go only 4 right on
    // a 794-wide page, and one at top 1110 only 3 down, since 1110 + 10 + 3 = 1123. A move away
    // from the edge passes unchanged, and one past 0 becomes 0.
    const Case cases[] = {
        {{780, 100, 10, 10}, 10, 0, {4, 0}},
        {{780, 100, 10, 10}, -5, 0, {-5, 0}},
        {{0, 0, 10, 10}, -1, -1, {0, 0}},
        {{100, 1110, 10, 10}, 0, 5, {0, 3}},
        {{100, 100, 10, 10}, 1, 1, {1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clampMoveToPage(c.b, c.dx, c.dy, page), c.expected) << c.b.left << " " << c.dx;
}

TEST(LayoutEditing, TheTopmostFrameUnderThePointIsHit)
{
    FrameTable frames;
    addBox(frames, 100, 100, 200, 200, 10);
    addBox(frames, 150, 150, 250, 250, 11);
    const DesignPage page;
    const auto line = createDrawnFrame(frames, DrawTool::Line, {300, 300}, {400, 400}, font(), page);
    ASSERT_TRUE(line);
    // Where frames overlap, the higher index wins: at (175, 175) both boxes match and frame 1 is
    // returned. A point outside every frame gives −1.
    EXPECT_EQ(frameAt(frames, 120, 120), 0);
    EXPECT_EQ(frameAt(frames, 175, 175), 1);
    EXPECT_EQ(frameAt(frames, 260, 260), -1);
    // A line is hit by its stroke: (350, 351) is one pixel off the diagonal and counts.
    EXPECT_EQ(frameAt(frames, 350, 351), 2);
    // Inside the slanted line's bounds but far from its stroke.
    EXPECT_EQ(frameAt(frames, 390, 310), -1);
}

TEST(LayoutEditing, StackingMovesToTheLowestOrHighestOverlappingFrame)
{
    FrameTable frames;
    for (int k = 0; k < 10; ++k)
        addBox(frames, 1000 + k * 100, 0, 1050 + k * 100, 50, k); // apart from each other
    // Frame 7 is moved over frames 5 and 9.
    FrameRecord &seven = frames[7];
    // The three moves bring frames 5, 7 and 9 to x 10, 20 and 30 at y 500, so they overlap each
    // other and nothing else. backIndex then gives the lowest overlapping index below 7, and
    // frontIndex the highest above it.
    moveFrame(frames[5], -1500 + 10, 500);
    moveFrame(frames[9], -1900 + 30, 500);
    moveFrame(seven, -1700 + 20, 500);
    EXPECT_EQ(backIndex(frames, 7), 5);
    EXPECT_EQ(frontIndex(frames, 7), 9);

    // moveFrameToIndex takes the frame out of its slot and inserts it at the target, shifting the
    // frames in between by one.
    moveFrameToIndex(frames, 7, 5);
    EXPECT_EQ(tags(frames), (QList<int>{0, 1, 2, 3, 4, 7, 5, 6, 8, 9}));
    moveFrameToIndex(frames, 5, 9);
    EXPECT_EQ(tags(frames), (QList<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 7}));
    // The temporary slot is left empty.
    EXPECT_EQ(frames[kTemporaryFrameSlot], FrameRecord());
}

TEST(LayoutEditing, TheMainTableIndexFollowsReorderingAndDeleting)
{
    FrameTable frames;
    addBox(frames, 0, 0, 50, 50, 0);
    addBox(frames, 0, 0, 50, 50, 1, wakukind::MainTable);
    addBox(frames, 0, 0, 50, 50, 2);
    addBox(frames, 0, 0, 50, 50, 3);
    EXPECT_EQ(frames.mainFrame, 1);
    // The table's index is updated both when another frame is moved across it (1 to 2) and when
    // the table itself moves (2 to 3).
    moveFrameToIndex(frames, 3, 0);
    EXPECT_EQ(frames.mainFrame, 2);
    moveFrameToIndex(frames, 2, 3);
    EXPECT_EQ(frames.mainFrame, 3);
    // By now the tags are {3, 0, 2, 1}. Deleting indices 0 and 1 closes the gap and leaves {2, 1}
    // with the table at 1; deleting the table sets mainFrame to −1 and clears the freed slot.
    deleteFrames(frames, {0, 1});
    EXPECT_EQ(tags(frames), (QList<int>{2, 1}));
    EXPECT_EQ(frames.mainFrame, 1);
    deleteFrames(frames, {1});
    EXPECT_EQ(frames.mainFrame, -1);
    EXPECT_EQ(frames.count, 1);
    EXPECT_EQ(frames[1], FrameRecord());
}

TEST(LayoutEditing, PastingStaysBelowTheFrameLimit)
{
    FrameTable frames;
    const DesignPage page;
    addBox(frames, 100, 100, 150, 130, 5, wakukind::Title);
    frames[0].GroupeMark = 3;
    std::vector<FrameRecord> copies(10, frames[0]);

    frames.count = 250;
    // A paste is refused when the new count would reach kMaxFrameCount, as with 245 + 10 = 255,
    // and count is left as it was.
    EXPECT_FALSE(pasteFrames(frames, copies, 10, 10, page));
    EXPECT_EQ(frames.count, 250);
    frames.count = 245; // 255 after the paste: refused
    EXPECT_FALSE(pasteFrames(frames, copies, 10, 10, page));
    frames.count = 244; // 254 after the paste
    // Copies are appended from the old count, shifted by the given (10, 10) offset, made into User
    // frames and taken out of their group.
    const auto added = pasteFrames(frames, copies, 10, 10, page);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->size(), 10);
    EXPECT_EQ(added->first(), 244);
    EXPECT_EQ(frames.count, 254);
    const FrameRecord &p = frames[244];
    EXPECT_EQ(p.wakuPoint[0], (FramePoint{110, 110}));
    EXPECT_EQ(p.wakuKind, wakukind::User); // a copied title is the user's own frame
    EXPECT_EQ(p.GroupeMark, 0);
}

TEST(LayoutEditing, GroupsTakeTheSmallestFreeNumber)
{
    FrameTable frames;
    for (int k = 0; k < 5; ++k)
        addBox(frames, 0, 0, 50, 50, k);
    frames[0].GroupeMark = 1;
    frames[1].GroupeMark = 3;
    // nextGroupNumber gives the smallest mark above 0 that no frame uses: with marks 1 and 3
    // taken, that is 2.
    EXPECT_EQ(nextGroupNumber(frames), 2);
    // groupFrames gives that number only to the frames not already in a group, and returns it.
    EXPECT_EQ(groupFrames(frames, {1, 2, 3}), 2);
    EXPECT_EQ(frames[1].GroupeMark, 3); // already grouped: unchanged
    EXPECT_EQ(frames[2].GroupeMark, 2);
    EXPECT_EQ(frames[3].GroupeMark, 2);
    EXPECT_EQ(groupMembers(frames, 2), (QList<int>{2, 3}));
    // An ungrouped frame counts as its own single member.
    EXPECT_EQ(groupMembers(frames, 4), (QList<int>{4}));
    EXPECT_EQ(nextGroupNumber(frames), 4);
    frames[2].SelectChk = 1;
    // Ungrouping clears both the mark and the selection flag, so mark 2 becomes free again.
    ungroupFrames(frames, {2, 3});
    EXPECT_EQ(frames[2].GroupeMark, 0);
    EXPECT_EQ(frames[2].SelectChk, 0);
    EXPECT_EQ(nextGroupNumber(frames), 2);
}

TEST(LayoutEditing, TextIsCutAtNinetyNineLines)
{
    FrameRecord r;
    QStringList lines;
    for (int k = 1; k <= 100; ++k)
        lines << QString::number(k);
    // setFrameText keeps at most 99 lines, joins them with CR LF without a closing one, and
    // returns true when it had to cut.
    EXPECT_TRUE(setFrameText(r, lines));
    EXPECT_EQ(r.MLineMax, 99);
    EXPECT_EQ(r.StrRec.size(), 99);
    EXPECT_EQ(r.StrRec.last(), QStringLiteral("99"));
    EXPECT_TRUE(r.MojiStr.startsWith(QStringLiteral("1\r\n2\r\n")));
    EXPECT_TRUE(r.MojiStr.endsWith(QStringLiteral("98\r\n99")));
    EXPECT_EQ(textLineLimitMessage(), QStringLiteral("行数が 99 を越えました。行を削除して下さい。"));

    EXPECT_FALSE(setFrameText(r, {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(r.MojiStr, QStringLiteral("A\r\nB"));
    // frameTextLines splits MojiStr on CR LF and drops a trailing empty line, so "A\r\n" gives the
    // same single line as "A".
    EXPECT_EQ(frameTextLines(r), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    r.MojiStr = QStringLiteral("A\r\n"); // as a one-line text reads back
    EXPECT_EQ(frameTextLines(r), QStringList{QStringLiteral("A")});
}

TEST(LayoutEditing, MovingAllFramesShiftsEveryPoint)
{
    FrameTable frames;
    const DesignPage page;
    addBox(frames, 100, 100, 150, 130, 0);
    addBox(frames, 200, 300, 250, 330, 1);
    // moveAllFrames shifts every point of every frame by the same (dx, dy).
    moveAllFrames(frames, 3, 0, page);
    EXPECT_EQ(frames[0].wakuPoint[0], (FramePoint{103, 100}));
    EXPECT_EQ(frames[1].wakuPoint[2], (FramePoint{253, 330}));
}

TEST(LayoutEditing, ARestackKeepsEveryFrameOnce)
{
    FrameTable before;
    addBox(before, 100, 100, 200, 200, 1, wakukind::MainTable);
    addBox(before, 110, 110, 150, 150, 2);
    addBox(before, 120, 120, 160, 160, 3);
    addBox(before, 130, 130, 170, 170, 4);

    struct Case
    {
        const char *name;
        std::function<void(FrameTable &)> change;
        bool sound;
    };
    // A restack is sound only when every frame appears exactly once, mainFrame still points at the
    // table and the temporary slot is empty. Doubling or dropping a frame, a stale table index or
    // a filled slot each makes it unsound.
    const Case cases[] = {
        {"moved back", [](FrameTable &f) { moveFrameToIndex(f, 3, 1); }, true},
        {"moved front", [](FrameTable &f) { moveFrameToIndex(f, 1, 3); }, true},
        {"unchanged", [](FrameTable &) {}, true},
        {"a frame doubled", [](FrameTable &f) { f[2] = f[3]; }, false},
        {"a frame lost", [](FrameTable &f) { --f.count; }, false},
        {"the table lost track of", [](FrameTable &f) { f.mainFrame = 2; }, false},
        {"the temporary slot left filled", [](FrameTable &f) { f[kTemporaryFrameSlot] = f[1]; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FrameTable after = before;
        c.change(after);
        EXPECT_EQ(isRestackOf(before, after), c.sound);
    }
    FrameTable moved = before;
    moveFrameToIndex(moved, 3, 1);
    // Moving index 3 to 1 puts tag 4 second and pushes tags 2 and 3 up by one.
    EXPECT_EQ(tags(moved), (QList<int>{1, 4, 2, 3}));
}

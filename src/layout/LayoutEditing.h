#pragma once

#include "layout/FrameRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace cashbook {

// The rules the layout designer edits frames by. Every coordinate is a
// designer pixel at 100 % zoom (a page pixel); the designer scales only its
// view, so the records never depend on the zoom.

// The page the frames are designed on.
struct DesignPage
{
    int width = 794;
    int height = 1123;
    int marginLeft = 36, marginTop = 36, marginRight = 36, marginBottom = 36;
    int gridWidth = 10, gridHeight = 10; // design grid cell; 0 switches it off
    bool plainPaper = true;              // the main table may be resized
};

// The nearest grid line to v (cells counted from `origin`); v itself while the cell is 0.
int snapToGrid(int v, int cell, int origin);

// --- Grab handles ---

enum class Handle { None = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
inline constexpr int kHandleCount = 8;
inline constexpr int kHandleSize = 6;

// The eight squares (kHandleSize × scale) just outside the frame, touching
// its corners and the middles of its sides, in Handle order.
std::array<FrameBounds, kHandleCount> handleRects(const FrameBounds &frame, int scale = 1);
// The handle under a point, or None.
Handle handleAt(const FrameBounds &frame, int x, int y, int scale = 1);
// The bounds after dragging a handle by (dx, dy); never narrower or lower than 1.
FrameBounds resizedBounds(const FrameBounds &bounds, Handle handle, int dx, int dy);

// Why a handle may not be dragged; empty when it may. `group` is the group handle.
QString handleRefusal(const FrameRecord &record, Handle handle, bool group, bool plainPaper);
// Vertical/horizontal lines stretch only along their direction.
Handle effectiveHandle(const FrameRecord &record, Handle handle);

// --- Geometry of one frame ---

// The frame under a point: the highest index whose bounds hold it (a
// slanted line only near its stroke); −1 for none.
int frameAt(const FrameTable &frames, int x, int y);

bool boundsIntersect(const FrameBounds &a, const FrameBounds &b);

void moveFrame(FrameRecord &record, int dx, int dy);
// Stretches the points so that the frame's bounds become `bounds`; the
// fractions follow.
void setFrameBounds(FrameRecord &record, const FrameBounds &bounds);
// After a move or resize: sizes at 100 %, grid position and, for user
// frames, page fractions follow the points.
void refreshPlacement(FrameRecord &record, const DesignPage &page);

// (dx, dy) cut so that the frame stays on the page.
std::pair<int, int> clampMoveToPage(const FrameBounds &bounds, int dx, int dy, const DesignPage &page);

// --- Creating ---

enum class DrawTool { None, Text, Rectangle, RoundedRectangle, Circle, VHLine, Line };

// A frame drawn from a to b as the tool makes it: a user frame, transparent,
// line width 1 in black, text frames without an outline. Nothing when the
// table is full or the frame is smaller than its line width + 1.
std::optional<int> createDrawnFrame(FrameTable &frames, DrawTool tool, FramePoint a, FramePoint b,
                                    const FrameFontDefaults &font, const DesignPage &page);
// A picture frame at a rectangle.
std::optional<int> createPictureFrame(FrameTable &frames, const QString &path, const FrameBounds &bounds,
                                      const FrameFontDefaults &font, const DesignPage &page);

// --- Text ---

inline constexpr int kMaxEditedTextLines = 99;
QString textLineLimitMessage();
// The lines become the frame text; more than kMaxEditedTextLines are cut. Returns
// whether lines were cut.
bool setFrameText(FrameRecord &record, QStringList lines);
QStringList frameTextLines(const FrameRecord &record);

// --- Stacking, deleting, pasting, grouping ---

// The title, page number, month label and main table frames keep their place.
bool isStandardFrame(const FrameRecord &record);
inline const QString kStandardFrameMoveMessage = QStringLiteral("この枠は正しい位置にありますので移動できません。");

// Moves the frame at `from` to `to`; the frames in between shift by one.
void moveFrameToIndex(FrameTable &frames, int from, int to);
// Whether `after` holds the frames of `before` once each, only in another
// order, with the main table still known; a restack that fails this lost or
// doubled a frame.
bool isRestackOf(const FrameTable &before, const FrameTable &after);
inline const QString kIndexDuplicatedMessage = QStringLiteral("Indexが重複しました。保存をしないで終了して下さい。");
// The index "背面に移動" / "前面に移動" takes the frame to: the lowest / highest
// index of the other frames whose bounds meet it; the frame's own when none.
int backIndex(const FrameTable &frames, int index);
int frontIndex(const FrameTable &frames, int index);

// Removes the frames, closing the gaps.
void deleteFrames(FrameTable &frames, QList<int> indexes);

inline QString pasteLimitMessage()
{
    return QStringLiteral("枠の最大数 %1を越えます。コピーできません。").arg(kAnnouncedFrameLimit);
}
// Appends copies moved by (dx, dy): ungrouped, and standard frames become
// user frames. Nothing when the count would reach the limit.
std::optional<QList<int>> pasteFrames(FrameTable &frames, const std::vector<FrameRecord> &copies, int dx, int dy,
                                      const DesignPage &page);

// The smallest positive group number no frame in use holds; 0 when none is free.
int nextGroupNumber(const FrameTable &frames);
// Gives the ungrouped ones of the frames a new group number; returns it (0: none free).
int groupFrames(FrameTable &frames, const QList<int> &indexes);
void ungroupFrames(FrameTable &frames, const QList<int> &indexes);
// The frames sharing the frame's group (the frame alone when ungrouped).
QList<int> groupMembers(const FrameTable &frames, int index);

// Moves every frame in use.
void moveAllFrames(FrameTable &frames, int dx, int dy, const DesignPage &page);

// --- Values typed into the settings ---

// The colour and width of the rules inside the printed table (kept with the page).
struct TableRules
{
    static constexpr int minWidth = -1, maxWidth = 5;
    int colour = 0;
    int width = 1;
    bool operator==(const TableRules &) const = default;
};

// Sizes and counts are cut to what a frame record and the painters hold.
struct FrameLimits
{
    static constexpr int minLineWidth = 1, maxLineWidth = 300;
    static constexpr int minFontSize = 5, maxFontSize = 58;
    static constexpr int minMargin = -100, maxMargin = 1000;
    static constexpr int minRound = 1, maxRound = 100;
};

} // namespace cashbook

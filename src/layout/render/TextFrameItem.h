#pragma once

#include "layout/render/BoxItem.h"

#include <QImage>
#include <QList>
#include <QRawFont>
#include <QString>

#include <optional>

namespace cashbook {

enum class WritingMode { Horizontal, Vertical };
enum class TextXAlign { Left, Center, Right, Balance };
enum class TextYAlign { Top, Center, Bottom };
enum class TextShadow { None, Single, Gradation, Transparent, Fog };
enum class CharacterFill { Plain, Gradation, Picture };
enum class GradeOutline { Normal, Single, Double };

// Limits of one text frame: lines beyond them are not printed.
inline constexpr int kMaxTextLines = 256;
inline constexpr int kMaxLineCharacters = 256;
inline constexpr int kMaxShadowDepth = 63;
inline constexpr int kMaxOutlineWidth = 20;

// A line's own font; empty or zero values keep the frame's font.
struct LineFont
{
    QString family;
    double pointSize = 0;
    std::optional<QColor> color;
};

// Characters first..last (indexes into the text with CR LF line breaks) get
// a colour and a style: "2" bold, "3" underline, "5" strike-out. The first
// matching range wins.
struct ColorRange
{
    int first = 0;
    int last = 0;
    QColor color;
    QString kind;
};

// One character placed by the layout, in page pixels.
struct PlacedChar
{
    QString text;      // one character (two UTF-16 units for a surrogate pair)
    QPointF origin;    // baseline origin; for a rotated character the top of its cell
    double advance = 0;
    int line = 0;
    bool rotated = false; // turned a quarter clockwise in vertical writing
    QColor color;
    bool bold = false, underline = false, strikeOut = false;
};

struct TextLayout
{
    QList<PlacedChar> chars;
    int lineCount = 0;
    QStringList lines; // after wrapping
};

// A text frame: a box with text in horizontal or vertical writing.
class TextFrameItem final : public BoxItem
{
public:
    TextFrameItem() { transparent = true; }

    QString text; // lines separated by CR LF or LF
    QString fontFamily = QStringLiteral("IPAGothic");
    double pointSize = 10;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    QColor fontColor = Qt::black;
    WritingMode writing = WritingMode::Horizontal;
    TextXAlign xAlign = TextXAlign::Left;
    TextYAlign yAlign = TextYAlign::Top;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    double charPitch = 0;
    int linePitch = 0;
    bool wordWrap = false;
    QList<LineFont> lineFonts;
    QList<ColorRange> colorRanges;

    bool outlined = false;
    QColor outlineColor = QColor(255, 255, 0);
    int outlineWidth = 2;
    bool doubleOutline = false;
    QColor doubleOutlineColor = Qt::black;
    int doubleOutlineWidth = 2;

    TextShadow shadow = TextShadow::None;
    int shadowX = 3, shadowY = 3; // only the signs give the direction
    int shadowDepth = 0;          // copies beyond the first
    QColor shadowColor = Qt::black;
    QColor shadowEndColor = Qt::white;

    CharacterFill fill = CharacterFill::Plain;
    GradeOutline gradeOutline = GradeOutline::Single;
    GradationSpec charGradation;
    QImage fillPicture; // picture characters and picture backgrounds

    // The resolution whose font metrics place the characters: the printer's,
    // so that preview and paper break at the same characters.
    double metricsDpi = 600;

    // The characters placed in the item rectangle (page pixels).
    TextLayout layout(const QRectF &rect) const;

    void print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const override;

private:
    void printCharacters(QPainter &painter, const TextLayout &layout, const QRect &device, double scale,
                         QPointF shift) const;
};

// The font file for a family at a pixel size; Japanese characters missing
// from it come from the IPA fonts.
QRawFont rawFontFor(const QString &family, bool bold, bool italic, double pixelSize);
QRawFont fallbackRawFont(const QString &family, double pixelSize);

} // namespace cashbook

/*
 * Turns stored frame records into layout items and gathers them into a page layer. itemForFrame
 * chooses the item: the main-table kind becomes a transparent outline box, and other records are
 * sorted by BmpKind into picture, box, text or line items. Each item gets the clamped frame
 * rectangle as its bounds. The helpers copy record fields into item fields and clamp each number
 * to the header's limits. wrappedFrameLines builds the same text item to break a frame's text. It
 * falls back to frameTextLines when there is no text item, no text, or no lines from the layout.
 */
#include "layout/render/FrameItems.h"

#include "layout/LayoutEditing.h"
#include "layout/PageNumberText.h"
#include "layout/render/BoxItem.h"
#include "layout/render/LineItem.h"
#include "layout/render/PictureItem.h"
#include "layout/render/TextFrameItem.h"

namespace cashbook {

namespace {

int clampCoordinate(int v)
{
    return std::clamp(v, -kMaxFrameCoordinate, kMaxFrameCoordinate);
}

QRect frameRect(const FrameRecord &r)
{
    // Left and top are clamped to ±kMaxFrameCoordinate, and width and height to
    // 0..kMaxFrameCoordinate; a negative width gives an empty rectangle.
    const FrameBounds b = pointToImage(r);
    const int left = clampCoordinate(b.left), top = clampCoordinate(b.top);
    return QRect(left, top, std::clamp(b.width, 0, kMaxFrameCoordinate), std::clamp(b.height, 0, kMaxFrameCoordinate));
}

void applyLine(LayoutItem &item, const FrameRecord &r)
{
    // An sParent of 1 turns the line off through width 0; otherwise SenWidth is clamped to 0–100.
    item.lineWidth = r.sParent == 1 ? 0 : std::clamp(r.SenWidth, 0, kMaxFrameLineWidth);
    item.lineColor = colorFromBgr(r.SenColor);
    item.lineStyle = lineStyleFromInt(r.SenStyle);
}

GradationSpec gradationOf(const FrameRecord &r)
{
    GradationSpec g;
    g.start = colorFromBgr(r.GrdColor);
    g.end = colorFromBgr(r.GrdEndColor);
    // The middle colour is set only when useGradeMid is 1; otherwise the gradation runs straight
    // from start to end.
    if (r.useGradeMid == 1)
        g.middle = colorFromBgr(r.GrdMidColor);
    g.angle = std::clamp(int(r.GrdButton), 0, 3);
    g.figure = GradeFigure(std::clamp(int(r.GradeType), 0, 4));
    // A non-positive area means the centre (50); anything else is clamped to 1–99.
    g.area = r.GrdMidErea > 0 ? std::clamp(r.GrdMidErea, 1, 99) : 50;
    return g;
}

void applyBox(BoxItem &box, const FrameRecord &r, BoxShape shape)
{
    applyLine(box, r);
    box.shape = shape;
    box.transparent = r.tParent == 1;
    // A transparent frame has no fill; any other frame is filled with BackColor.
    box.brushType = box.transparent ? BrushType::Clear : BrushType::Color;
    box.brushColor = colorFromBgr(r.BackColor);
    if (shape == BoxShape::Rounded) {
        box.setRoundSync(true);
        // Sync is set first so the radius is copied to all four corners. It is at least 1, so the
        // box counts as rounded even when SmaruAngleH is 0.
        box.setRoundTopLeft(std::max(1, std::clamp(r.SmaruAngleH, 0, 100)));
    }
}

BoxShape shapeOfSubKind(int subKind)
{
    // SubKind 1 is rounded and 2 a circle; any other value is square.
    return subKind == 1 ? BoxShape::Rounded : subKind == 2 ? BoxShape::Circle : BoxShape::Angle;
}

QColor shadowColorOf(const FrameRecord &r)
{
    return colorFromBgr(r.ShadowColor);
}

std::unique_ptr<LayoutItem> textItem(const FrameRecord &r, const FrameItemOptions &options)
{
    auto t = std::make_unique<TextFrameItem>();
    applyBox(*t, r, shapeOfSubKind(r.SubKind));
    t->text = r.MojiStr;
    // A page-number frame gets the page's number only when one is supplied; pageNumber 0 keeps the
    // stored text.
    if (r.wakuKind == wakukind::PageNumber && options.pageNumber > 0)
        t->text = pageNumberText(r.MojiStr, options.pageNumber);
    t->metricsDpi = options.metricsDpi;
    // FontPname wins when it holds more than whitespace. A blank family leaves the item's default
    // font.
    const QString family = !r.FontPname.trimmed().isEmpty() ? r.FontPname : r.FontName;
    if (!family.trimmed().isEmpty())
        t->fontFamily = family;
    // A positive dispFont overrides FontSize100; either is clamped to 1–500.
    t->pointSize = std::clamp(r.dispFont > 0 ? r.dispFont : r.FontSize100, 1, 500);
    // FontStyle is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out. A value of 5 gives bold
    // underlined text.
    t->bold = r.FontStyle & 1;
    t->italic = r.FontStyle & 2;
    t->underline = r.FontStyle & 4;
    t->strikeOut = r.FontStyle & 8;
    t->fontColor = colorFromBgr(r.FontColor);
    t->writing = r.MojiOrient == 1 ? WritingMode::Vertical : WritingMode::Horizontal;
    // A NaN or infinite pitch becomes 0 first, because std::clamp passes a NaN through unchanged.
    t->charPitch = std::isfinite(r.MojiPitch) ? std::clamp(r.MojiPitch, -1000.0, 1000.0) : 0.0;
    t->linePitch = std::clamp(r.LinePitch, -1000, 1000);
    // Margins may go down to −100, so text can start outside the frame's inner edge.
    t->marginLeft = std::clamp(r.MojiLmg, kMinFrameMargin, kMaxFrameMargin);
    t->marginRight = std::clamp(r.MojiRmg, kMinFrameMargin, kMaxFrameMargin);
    t->marginTop = std::clamp(r.MojiTmg, kMinFrameMargin, kMaxFrameMargin);
    t->marginBottom = std::clamp(r.MojiBmg, kMinFrameMargin, kMaxFrameMargin);
    t->xAlign = TextXAlign(std::clamp(r.MojiXset, 0, 3));
    t->yAlign = TextYAlign(std::clamp(r.MojiYset, 0, 2));

    // ShadowTP 1–4 pick a shadow; any other value gives none.
    switch (r.ShadowTP) {
    case 1: t->shadow = TextShadow::Transparent; break;
    case 2: t->shadow = TextShadow::Single; break;
    case 3: t->shadow = TextShadow::Fog; break;
    case 4: t->shadow = TextShadow::Gradation; break;
    default: t->shadow = TextShadow::None; break;
    }
    t->shadowX = r.ShadowmmX;
    t->shadowY = r.ShadowmmY;
    t->shadowColor = shadowColorOf(r);
    t->shadowEndColor = colorFromBgr(r.ShadowEndColor);
    t->shadowDepth = std::clamp(r.ShadowWidth, 0, kMaxShadowDepth);

    t->outlined = r.FukuroMj == 1;
    t->outlineColor = colorFromBgr(r.FukuroColor);
    t->outlineWidth = std::clamp(int(r.FukuroWidth), 0, kMaxOutlineWidth);
    t->doubleOutline = r.wFukuroMj == 1;
    t->doubleOutlineColor = colorFromBgr(r.wFukuroColor);
    t->doubleOutlineWidth = std::clamp(int(r.wFukuroWidth), 0, kMaxOutlineWidth);

    // The background and the characters start from the same gradation; effect 4 reverses the
    // characters' copy.
    const GradationSpec gradation = gradationOf(r);
    t->gradation = gradation;
    t->charGradation = gradation;
    // Sub2Kind sets the effect. 1 fills the characters with the picture, and 2 also makes the
    // background that picture. 4 and 8 give a gradation background, and 4 also gives gradation
    // characters with a single outline. Above 15 the characters get a gradation, with a single
    // outline for 17, double for 18 and normal otherwise. −3 gives only a gradation background.
    const int effect = r.Sub2Kind;
    if (effect == 1 || effect == 2) {
        t->fill = CharacterFill::Picture;
        t->fillPicture = loadPicture(r.ImagePath);
        if (effect == 2)
            t->brushType = BrushType::Image;
    } else if (effect == 4 || effect == 8) {
        t->brushType = BrushType::Grade;
        if (effect == 4) {
            t->fill = CharacterFill::Gradation;
            t->gradeOutline = GradeOutline::Single;
            // On a gradation background the characters run the other way.
            std::swap(t->charGradation.start, t->charGradation.end);
        }
    } else if (effect > 15) {
        t->fill = CharacterFill::Gradation;
        t->gradeOutline = effect == 17 ? GradeOutline::Single : effect == 18 ? GradeOutline::Double : GradeOutline::Normal;
    } else if (effect == -3) {
        t->brushType = BrushType::Grade;
    }
    return t;
}

} // namespace

std::unique_ptr<LayoutItem> itemForFrame(const FrameRecord &r, const FrameItemOptions &options)
{
    const QRect rect = frameRect(r);
    std::unique_ptr<LayoutItem> item;
    if (r.wakuKind == wakukind::MainTable) {
        // The ledger rows fill it when the book is printed; here it is its outline.
        auto box = std::make_unique<BoxItem>();
        applyLine(*box, r);
        // At least 1, so the table outline shows even when the record's width is 0 or sParent
        // turns the line off.
        box->lineWidth = std::max(1, box->lineWidth);
        box->transparent = true;
        item = std::move(box);
    } else {
        switch (r.BmpKind) {
        case bmpkind::Picture: {
            auto picture = std::make_unique<PictureItem>();
            applyLine(*picture, r);
            picture->shape = shapeOfSubKind(r.SubKind);
            if (picture->shape == BoxShape::Rounded) {
                picture->setRoundSync(true);
                picture->setRoundTopLeft(std::max(1, std::clamp(r.SmaruAngleH, 0, 100)));
            }
            picture->picture = loadPicture(r.ImagePath);
            // The transparent colour applies when tParent is 1 or the picture is rounded or
            // circular.
            picture->transparentPicture = r.tParent == 1 || r.SubKind == 1 || r.SubKind == 2;
            picture->transparentColor = colorFromBgr(int(r.ImgParColor));
            item = std::move(picture);
            break;
        }
        case bmpkind::Rectangle:
        case bmpkind::Circle:
        case bmpkind::RoundedRectangle: {
            auto box = std::make_unique<BoxItem>();
            // The Circle kind wins; then either the rounded kind or SubKind 1 gives rounded;
            // everything else is square.
            const BoxShape shape = r.BmpKind == bmpkind::Circle ? BoxShape::Circle
                : (r.BmpKind == bmpkind::RoundedRectangle || r.SubKind == 1) ? BoxShape::Rounded
                                                                             : BoxShape::Angle;
            applyBox(*box, r, shape);
            // Sub2Kind −3 replaces the colour fill with the record's gradation.
            if (r.Sub2Kind == -3) {
                box->brushType = BrushType::Grade;
                box->gradation = gradationOf(r);
            }
            item = std::move(box);
            break;
        }
        case bmpkind::Text: item = textItem(r, options); break;
        case bmpkind::Line:
        case bmpkind::VHLine: {
            auto line = std::make_unique<LineItem>();
            applyLine(*line, r);
            // The stored point count is clamped to the array size before indexing, and at most the
            // first two points are used.
            const int count = std::clamp(r.wkPointMax, 0, kFramePointCount);
            // A line runs through its two end points.
            for (int i = 0; i < std::min(count, 2); ++i) {
                const FramePoint &p = r.wakuPoint[size_t(i)];
                // Points become relative to the frame: (150,80) in a frame at (100,50) becomes
                // (50,30).
                line->points.append(QPoint(clampCoordinate(p.x) - rect.left(), clampCoordinate(p.y) - rect.top()));
            }
            item = std::move(line);
            break;
        }
        // Unknown kinds return null before any bounds are set.
        default: return nullptr;
        }
    }
    // The bounds are set last, for every kind, so they override any bounds the item's constructor
    // gave.
    item->bounds = rect;
    return item;
}

LayoutLayer layerForFrames(const FrameTable &frames, QSize page, const FrameItemOptions &options)
{
    LayoutLayer layer;
    layer.bounds = QRect(QPoint(0, 0), page);
    // The count is clamped to kMaxFrameCount, and null items are skipped, so the layer can hold
    // fewer items than frames.
    const int count = std::clamp(frames.count, 0, kMaxFrameCount);
    for (int i = 0; i < count; ++i) {
        if (auto item = itemForFrame(frames[i], options))
            layer.items.push_back(std::move(item));
    }
    return layer;
}

} // namespace cashbook

namespace cashbook {

QStringList wrappedFrameLines(const FrameRecord &record, const FrameItemOptions &options)
{
    // A main-table frame skips the item, so its stored lines are returned.
    std::unique_ptr<LayoutItem> item = record.wakuKind == wakukind::MainTable ? nullptr : itemForFrame(record, options);
    auto *text = dynamic_cast<TextFrameItem *>(item.get());
    if (!text || text->text.isEmpty())
        return frameTextLines(record);
    // Word wrap is turned on only on this temporary item; the record is only read.
    text->wordWrap = true;
    // The text is laid out in a rectangle of the frame's size at the origin.
    const QStringList lines = text->layout(QRectF(QPointF(0, 0), QSizeF(item->bounds.size()))).lines;
    return lines.isEmpty() ? frameTextLines(record) : lines;
}

} // namespace cashbook

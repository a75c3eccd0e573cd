/*
 * Builds the frames of a sample print layout in a FrameTable. Helpers turn a rectangle or two end
 * points into the point arrays, in-frame fractions and page fractions that a frame record stores.
 * addSampleLayout creates the frames in order: the four standard frames first (main table, title,
 * page number and month label). The graphic style then restyles the title and adds two rules, a
 * vertical book name, a stamp and a foot note. A frame whose creation gives no key is skipped, and
 * the frames after it are still created.
 */
#include "ledger/SampleLayouts.h"

namespace cashbook {

namespace {

constexpr int kMincho = 0;
constexpr int kGothic = 1;

// kMincho selects IPAMincho and any other family IPAGothic. The print font is set to the same name
// as the screen font.
FrameFontDefaults fontOf(int family, int size)
{
    FrameFontDefaults f;
    f.FoName = family == kMincho ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic");
    f.prtFoName = f.FoName;
    f.FoSize = size;
    return f;
}

// The corners of a frame as its five defining points, with their fractions
// of the frame and of the page.
void setCorners(FrameRecord &r, int left, int top, int right, int bottom, int pageWidth, int pageHeight)
{
    // The outline is closed: the fifth point repeats the first.
    const FramePoint points[kFramePointCount] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    r.wkPointMax = kFramePointCount;
    for (int i = 0; i < kFramePointCount; ++i) {
        const size_t k = size_t(i);
        r.wakuPoint[k] = points[i];
        // Within the frame, a point on the left or top edge gets 0 and any other point gets 1. The
        // page fraction divides by the page size: x 36 on a 794-pixel page gives about 0.045.
        r.wakuPPcX[k] = points[i].x == left ? 0.0 : 1.0;
        r.wakuPPcY[k] = points[i].y == top ? 0.0 : 1.0;
        r.dpiChengeX[k] = double(points[i].x) / pageWidth;
        r.dpiChengeY[k] = double(points[i].y) / pageHeight;
    }
    // Width and height are in page pixels, the same units as the corners.
    r.Width100 = right - left;
    r.Height100 = bottom - top;
}

void setEnds(FrameRecord &r, FramePoint a, FramePoint b, int pageWidth, int pageHeight)
{
    // A line keeps only two points. X fractions are 0 and 1; Y fractions are 0 for both ends when
    // the line is horizontal, otherwise 0 and 1.
    r.wkPointMax = 2;
    r.wakuPoint[0] = a;
    r.wakuPoint[1] = b;
    for (int i = 0; i < 2; ++i) {
        const size_t k = size_t(i);
        r.wakuPPcX[k] = i;
        r.wakuPPcY[k] = a.y == b.y ? 0.0 : i;
        r.dpiChengeX[k] = double(r.wakuPoint[k].x) / pageWidth;
        r.dpiChengeY[k] = double(r.wakuPoint[k].y) / pageHeight;
    }
    // Level is 1 when the ends share a y, 2 when they share an x, and 0 for a slanted line.
    r.Level = a.y == b.y ? 1 : (a.x == b.x ? 2 : 0);
}

// Returns null when createFrame gives no key; each caller then skips that frame's settings.
FrameRecord *textFrame(FrameTable &frames, int role, int family, int size, const QString &text)
{
    const auto k = frames.createFrame(bmpkind::Text, role, fontOf(family, size));
    if (!k)
        return nullptr;
    FrameRecord &r = frames[*k];
    r.MojiStr = text;
    // The line count is the number of CRLF-separated parts: the foot note's text gives 2 and a
    // one-line title gives 1.
    r.MLineMax = int(text.split(QStringLiteral("\r\n")).size());
    r.sParent = 1; // no outline
    return &r;
}

} // namespace

void addSampleLayout(FrameTable &frames, const QString &title, int pageWidth, int pageHeight, SampleLayoutStyle style)
{
    const bool graphic = style == SampleLayoutStyle::Graphic;
    // Traced on a portrait page of 794 × 1123: right 758, bottom 1087, and the table's left edge
    // 36 in the plain style or 96 in the graphic one.
    const int margin = 36;
    const int right = pageWidth - margin;
    const int bottom = pageHeight - margin;
    const int tableLeft = graphic ? margin + 60 : margin;

    // The standard frames first, at their fixed indexes: table, title, page
    // number, month label.
    if (const auto k = frames.createFrame(bmpkind::Rectangle, wakukind::MainTable, fontOf(kGothic, 10))) {
        FrameRecord &r = frames[*k];
        // The graphic style leaves 40 pixels at the foot for the dash-dot rule and the note, so
        // the portrait table ends at 1047 instead of 1087.
        setCorners(r, tableLeft, margin + 64, right, bottom - (graphic ? 40 : 0), pageWidth, pageHeight);
        r.SenWidth = 2;
    }
    if (FrameRecord *t = textFrame(frames, wakukind::Title, kMincho, graphic ? 24 : 20, title)) {
        // A 360-pixel box centred on the page: x 217 to 577 on a portrait page.
        setCorners(*t, pageWidth / 2 - 180, margin, pageWidth / 2 + 180, margin + 48, pageWidth, pageHeight);
        t->MojiXset = 1; // centred
        t->MojiYset = 1;
        if (graphic) {
            t->Sub2Kind = 17; // gradated characters with a drop shadow
            t->GrdColor = 0x8B0000;    // dark blue
            t->GrdEndColor = 0xFFBF00; // sky blue
            t->GrdButton = 1;
            t->FontStyle = 1;
            // Its own pale band with a dashed rounded outline: nothing can lie
            // under the title, which prints second.
            setCorners(*t, pageWidth / 2 - 200, margin - 6, pageWidth / 2 + 200, margin + 54, pageWidth, pageHeight);
            t->SubKind = 1; // rounded
            t->SmaruAngleH = 16;
            t->tParent = 0;
            t->BackColor = 0xFFF0E0; // pale blue
            t->sParent = 0;
            t->SenColor = 0xB08040;
            t->SenStyle = 1; // dashed
        }
    }
    if (FrameRecord *p = textFrame(frames, wakukind::PageNumber, kGothic, 10, QStringLiteral("No. 1"))) {
        setCorners(*p, right - 120, margin + 14, right, margin + 34, pageWidth, pageHeight);
        p->MojiXset = 2; // right
    }
    if (FrameRecord *m = textFrame(frames, wakukind::MonthLabel, kMincho, 11, QStringLiteral("　４月分"))) {
        setCorners(*m, tableLeft, margin + 14, tableLeft + 120, margin + 34, pageWidth, pageHeight);
    }
    // The plain style ends here, with the four standard frames only.
    if (!graphic)
        return;

    // A dashed rule under the title and a dash-dot rule above the foot.
    if (const auto k = frames.createFrame(bmpkind::VHLine, wakukind::User, fontOf(kGothic, 10))) {
        FrameRecord &r = frames[*k];
        // The rule lies 6 pixels above the table's top edge at margin + 64.
        setEnds(r, {tableLeft, margin + 58}, {right, margin + 58}, pageWidth, pageHeight);
        r.SenColor = 0x808080;
        r.SenStyle = 1;
    }
    if (const auto k = frames.createFrame(bmpkind::Line, wakukind::User, fontOf(kGothic, 10))) {
        FrameRecord &r = frames[*k];
        // The rule lies 34 pixels above the bottom edge, just above the note, which starts at
        // bottom - 28.
        setEnds(r, {tableLeft, bottom - 34}, {right, bottom - 34}, pageWidth, pageHeight);
        r.SenColor = 0x2E8B57;
        r.SenStyle = 3;
        r.SenWidth = 2;
    }
    // The book's name down the left margin, outlined and shadowed.
    if (FrameRecord *v = textFrame(frames, wakukind::User, kMincho, 16, QStringLiteral("令和８年度　現金出納帳"))) {
        // A strip 44 pixels wide and 356 tall in the left margin, starting at the table's top. In
        // the graphic style the table begins 60 pixels further right.
        setCorners(*v, margin, margin + 64, margin + 44, margin + 420, pageWidth, pageHeight);
        v->MojiOrient = 1;
        v->MojiXset = 0;
        v->MojiYset = 1;
        v->FontColor = 0x000080; // dark red
        v->FukuroMj = 1;
        v->FukuroColor = 0x00FFFF; // yellow
        v->FukuroWidth = 2;
        v->ShadowTP = 2;
        v->ShadowmmX = 3;
        v->ShadowmmY = 3;
        v->ShadowWidth = 2;
        v->ShadowColor = 0x808080;
    }
    // The approval stamp: a circular text frame with a red line.
    if (FrameRecord *s = textFrame(frames, wakukind::User, kMincho, 12, QStringLiteral("検印"))) {
        // A 50 × 50 box to the left of the page number, rising 14 pixels into the top margin.
        setCorners(*s, right - 190, margin - 14, right - 140, margin + 36, pageWidth, pageHeight);
        s->SubKind = 2;
        s->sParent = 0;
        s->SenColor = 0x0000CC;
        s->SenWidth = 2;
        s->FontColor = 0x0000CC;
        s->MojiXset = 1;
        s->MojiYset = 1;
        s->MojiTmg = 0;
    }
    // A note at the foot.
    if (FrameRecord *n = textFrame(frames, wakukind::User, kGothic, 9,
                                   QStringLiteral("現金残高は毎日確認し、\r\n月末に預金残高と照合すること。"))) {
        // A 360-pixel box filling the 28 pixels between the dash-dot rule and the page's bottom
        // edge.
        setCorners(*n, tableLeft, bottom - 28, tableLeft + 360, bottom, pageWidth, pageHeight);
        n->FontColor = 0x404040;
        n->tParent = 0;
        n->BackColor = 0xF0FAFF; // cream
        n->sParent = 0;
        n->SenColor = 0xC0C0C0;
        n->SubKind = 1;
        n->SmaruAngleH = 6;
        n->MojiLmg = 6;
        n->MojiTmg = 1;
    }
}

} // namespace cashbook

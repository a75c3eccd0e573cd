/*
 * Lays out a text frame's characters and paints them with fonts, shadows, outline rings and fills.
 * layout splits the stored text into source lines and measures each character with per-font-line
 * LineMetrics built from cached QRawFonts. It then wraps by the available length and places every
 * character as a PlacedChar, with an origin in page pixels, a colour and a style. print draws the
 * box, calls layout, and hands the result to printCharacters. printCharacters groups neighbouring
 * compatible characters into QGlyphRun pieces and draws them in passes: shadow copies first,
 * outline rings next, the characters last. On non-raster devices glyphOutlines paths take the
 * runs' place for shadows and rings, and every raw font comes through rawFontFor's process-wide
 * cache, which DeviceFonts memoises again per paint.
 */
#include "layout/render/TextFrameItem.h"

#include "util/LineBreaking.h"

#include <QCoreApplication>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace cashbook {

namespace {

// Matches the family against a Japanese and a Latin spelling, the Latin one case-insensitively;
// the answer picks which fixed family fallbackRawFont opens.
bool isMinchoFamily(const QString &family)
{
    return family.contains(QStringLiteral("明朝")) || family.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive);
}

QString cacheKey(const QString &family, bool bold, bool italic, double pixelSize)
{
    // The size is quantised to 1/64 pixel, so sizes closer than that share an entry: 13.3333 px
    // gives lround(853.33) = 853. Bold and italic take one character each between the pipe
    // separators.
    return family + QLatin1Char('|') + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(italic ? 'i' : '-')
        + QLatin1Char('|') + QString::number(std::lround(pixelSize * 64));
}

// Characters turned a quarter in vertical writing: Western letters and
// digits, half-width forms, and the marks whose shape runs along the line.
bool turnsInVerticalWriting(char32_t c)
{
    // Every code point below this bound turns, including all ASCII letters, digits and spaces.
    if (c < 0x1100)
        return true;
    if (c >= 0xFF61 && c <= 0xFF9F)
        return true;
    switch (c) {
    case 0x30FC: case 0x2015: case 0x2014: case 0x2500: case 0xFF5E: case 0x301C: case 0x2026:
    case 0xFF08: case 0xFF09: case 0xFF3B: case 0xFF3D: case 0xFF5B: case 0xFF5D: case 0xFF1D: case 0xFF0D:
        return true;
    // Besides the listed marks, only the closed range tested here turns; everything else stays
    // upright.
    default: return c >= 0x3008 && c <= 0x3011;
    }
}

// Fonts and measures of one font line in page pixels: the raw fonts are opened at the metrics dpi,
// and each measure is divided by ratio to come back to page scale.
struct LineMetrics
{
    QRawFont main, fallback;
    double ratio = 1; // device pixels per page pixel of the metrics fonts
    double ascent = 0, descent = 0, em = 0;
    QString family;
    double pointSize = 10;
    QColor color;

    const QRawFont &fontFor(char32_t c) const
    {
        // The main font wins whenever it is valid and has the character, and also when no valid
        // fallback exists, even if main itself is invalid.
        return (main.isValid() && main.supportsCharacter(c)) || !fallback.isValid() ? main : fallback;
    }
    double advance(const QString &ch) const
    {
        // Only the first code point chooses the font, but the whole string is shaped; an empty
        // string gives code point 0.
        const QRawFont &f = fontFor(ch.toUcs4().value(0));
        const QList<quint32> glyphs = f.glyphIndexesForString(ch);
        // A character the font cannot map adds nothing to the line's length.
        if (glyphs.isEmpty())
            return 0;
        const QList<QPointF> adv = f.advancesForGlyphIndexes(glyphs);
        double sum = 0;
        for (const QPointF &a : adv)
            sum += a.x();
        // Example: a 40 device-pixel advance at ratio 2 is 20 page pixels.
        return sum / ratio;
    }
};

LineMetrics metricsFor(const TextFrameItem &item, int line, double dpi)
{
    LineMetrics m;
    // A lineFonts entry overrides the frame's family, size and colour only where it sets them;
    // lines past the list's end use the frame's values entirely.
    const LineFont own = line < item.lineFonts.size() ? item.lineFonts.at(line) : LineFont{};
    m.family = own.family.isEmpty() ? item.fontFamily : own.family;
    m.pointSize = own.pointSize > 0 ? own.pointSize : item.pointSize;
    // Keeping the size in 1..500 points keeps the pixel size below positive and bounded.
    m.pointSize = std::clamp(m.pointSize, 1.0, 500.0);
    m.color = own.color.value_or(item.fontColor);
    // Example: 10 pt at 144 dpi is 20 device pixels.
    const double pixel = m.pointSize * dpi / 72.0;
    m.ratio = dpi / kPageDpi;
    m.main = rawFontFor(m.family, item.bold, item.italic, pixel);
    m.fallback = fallbackRawFont(m.family, pixel);
    // Ascent and descent come from whichever font has this fixed reference character, so a main
    // font lacking it takes its line height from the fallback.
    const QRawFont &ref = m.main.isValid() && m.main.supportsCharacter(char32_t(0x8328)) ? m.main : m.fallback;
    m.ascent = ref.ascent() / m.ratio;
    m.descent = ref.descent() / m.ratio;
    // em is the advance of a fixed full-width character; upright characters in vertical writing
    // step by this amount.
    m.em = m.advance(QStringLiteral("茨"));
    // If neither font shapes that character, ascent plus descent stands in as the em.
    if (m.em <= 0)
        m.em = m.ascent + m.descent;
    return m;
}

// A valid surrogate pair stays together as one two-unit string; a lone surrogate becomes an entry
// of its own. Combining marks are not joined to their base.
QStringList splitCharacters(const QString &line)
{
    QStringList out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            out.append(line.mid(i, 2));
            ++i;
        } else {
            out.append(QString(line.at(i)));
        }
    }
    return out;
}

// One stored line before wrapping.
struct SourceLine
{
    QStringList chars;
    QList<int> indexes; // of each character in the whole text
    // The lineFonts entry that governs this line; every wrapped piece keeps its source line's
    // number.
    int fontLine = 0;
};

QBrush gradationBrush(const QRectF &r, const GradationSpec &spec, bool reversed)
{
    // Angles 2 and 3 swap the start and end colours, and reversed swaps them once more, so the two
    // together cancel.
    const bool swap = (spec.angle == 2 || spec.angle == 3) != reversed;
    const QColor start = swap ? spec.end : spec.start;
    const QColor end = swap ? spec.start : spec.end;
    // area places the middle stop and is clamped to 1..99 percent, so an area of 150 acts as 0.99.
    const double mid = std::clamp(spec.area, 1, 99) / 100.0;
    // Bands runs top to bottom for angles 0 and 2 and left to right otherwise; Diagonal runs from
    // the top-left to the bottom-right corner.
    if (spec.figure == GradeFigure::Bands || spec.figure == GradeFigure::Diagonal) {
        QLinearGradient g;
        if (spec.figure == GradeFigure::Diagonal)
            g = QLinearGradient(r.topLeft(), r.bottomRight());
        else if (spec.angle == 0 || spec.angle == 2)
            g = QLinearGradient(r.left(), r.top(), r.left(), r.bottom());
        else
            g = QLinearGradient(r.left(), r.top(), r.right(), r.top());
        g.setColorAt(0, start);
        if (spec.middle)
            g.setColorAt(mid, *spec.middle);
        g.setColorAt(1, end);
        return QBrush(g);
    }
    // Any other figure is radial, reaching half the larger side with end at the centre; the middle
    // stop sits at 1 - mid so that it lies the same fraction from the start colour as in the
    // linear case.
    QRadialGradient g(r.center(), std::max(r.width(), r.height()) / 2.0);
    g.setColorAt(0, end);
    if (spec.middle)
        g.setColorAt(1 - mid, *spec.middle);
    g.setColorAt(1, start);
    return QBrush(g);
}

// 3 × 3 smoothing of the alpha channel: 0.2 for the centre, 0.1 for each neighbour.
void smoothAlpha(QImage &image, int passes)
{
    // The image must hold 32-bit pixels, since its scanlines are read as QRgb. Alpha values are
    // copied into two buffers that swap after each pass, so a pass reads only the previous pass's
    // result.
    const int w = image.width(), h = image.height();
    std::vector<int> a(size_t(w) * size_t(h)), b(a.size());
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[size_t(y) * size_t(w) + size_t(x)] = qAlpha(line[x]);
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The weights sum to 0.2 + 8 × 0.1 = 1.0, so a uniform area keeps its alpha; at
                // the image edges missing neighbours add nothing, so alpha fades there. Example: a
                // 255 pixel with all neighbours 0 becomes 51.
                double sum = 0.2 * a[size_t(y) * size_t(w) + size_t(x)];
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 && dy == 0)
                            continue;
                        const int xx = x + dx, yy = y + dy;
                        if (xx >= 0 && yy >= 0 && xx < w && yy < h)
                            sum += 0.1 * a[size_t(yy) * size_t(w) + size_t(xx)];
                    }
                // Truncation and the 255 cap keep every value a valid alpha.
                b[size_t(y) * size_t(w) + size_t(x)] = std::min(255, int(sum));
            }
        a.swap(b);
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int alpha = a[size_t(y) * size_t(w) + size_t(x)];
            line[x] = qPremultiply(qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha));
        }
    }
}

} // namespace

namespace {
// Font files opened for a size, kept while the application lives (painting
// happens on the GUI thread only).
QHash<QString, QRawFont> &rawFontCache()
{
    // The hash is allocated once and never deleted; a post routine empties it when the application
    // object is torn down.
    static QHash<QString, QRawFont> *cache = [] {
        auto *c = new QHash<QString, QRawFont>;
        // The fonts go before the application's font database does.
        qAddPostRoutine([] { rawFontCache().clear(); });
        return c;
    }();
    return *cache;
}
} // namespace

// QFont is opened at a rounded integer pixel size, then the exact fractional size is set on the
// raw font. Invalid results are cached too, so a family that cannot be found is looked up only
// once per key.
QRawFont rawFontFor(const QString &family, bool bold, bool italic, double pixelSize)
{
    QHash<QString, QRawFont> &cache = rawFontCache();
    const QString key = cacheKey(family, bold, italic, pixelSize);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont font(family);
    font.setBold(bold);
    font.setItalic(italic);
    // QFont needs a whole pixel size of at least 1; a 0.4 px request becomes 1 here, and is then
    // resized to 0.4 if the raw font is valid.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    // Past 512 entries the whole cache is dropped rather than trimmed; fonts already returned stay
    // with their callers.
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, raw);
    return raw;
}

QRawFont fallbackRawFont(const QString &family, double pixelSize)
{
    // Always regular weight and upright, at the requested pixel size.
    return rawFontFor(isMinchoFamily(family) ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic"), false, false,
                      pixelSize);
}

TextLayout TextFrameItem::layout(const QRectF &rect) const
{
    TextLayout out;
    // Empty text gives an empty layout with a zero line count.
    if (text.isEmpty())
        return out;
    // The lines of the text, with each character's index in the stored text.
    QList<SourceLine> source;
    {
        int index = 0;
        SourceLine current;
        const QStringList chars = splitCharacters(text);
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const QString &c = chars.at(i);
            if (c == QLatin1String("\r") || c == QLatin1String("\n")) {
                // CR, LF and CRLF each end one line; a CRLF pair moves the stored index by two so
                // that indexes still match the text's code units.
                const bool crlf = c == QLatin1String("\r") && i + 1 < chars.size() && chars.at(i + 1) == QLatin1String("\n");
                source.append(current);
                current = SourceLine{};
                // fontLine counts stored lines, so the n-th stored line uses lineFonts entry n.
                current.fontLine = int(source.size());
                index += crlf ? 2 : 1;
                if (crlf)
                    ++i;
                // Only kMaxTextLines stored lines are read; the rest of the text is dropped.
                if (source.size() >= kMaxTextLines)
                    break;
                continue;
            }
            current.chars.append(c);
            current.indexes.append(index);
            // index counts UTF-16 units, so a surrogate pair moves it by 2.
            index += int(c.size());
        }
        // A trailing empty line after a final line break is not added; empty lines in the middle
        // are.
        if (!current.chars.isEmpty() && source.size() < kMaxTextLines)
            source.append(current);
    }

    // inner is the text area inside the margins; wrapping measures along its height in vertical
    // writing and along its width otherwise.
    const QRectF inner = rect.adjusted(marginLeft, marginTop, -marginRight, -marginBottom);
    const bool vertical = writing == WritingMode::Vertical;
    const double available = vertical ? inner.height() : inner.width();

    struct Line
    {
        SourceLine src;
        // Each character's length along the line, parallel to src.chars.
        QList<double> steps;
        bool rotatedAny = false;
    };
    QList<Line> lines;
    QList<LineMetrics> metrics;
    // Metrics are built once per font line and shared by all of its wrapped pieces.
    QHash<int, int> metricIndexOfFontLine;
    for (const SourceLine &s : source) {
        if (!metricIndexOfFontLine.contains(s.fontLine)) {
            metricIndexOfFontLine.insert(s.fontLine, int(metrics.size()));
            metrics.append(metricsFor(*this, s.fontLine, metricsDpi));
        }
        const LineMetrics &m = metrics.at(metricIndexOfFontLine.value(s.fontLine));
        Line line;
        line.src.fontLine = s.fontLine;
        double used = 0;
        bool stop = false;
        for (qsizetype i = 0; i < s.chars.size(); ++i) {
            const QString &c = s.chars.at(i);
            const bool turned = vertical && turnsInVerticalWriting(c.toUcs4().value(0));
            // Upright characters in vertical writing step one em; turned ones and all horizontal
            // ones step their font advance.
            const double step = vertical && !turned ? m.em : m.advance(c);
            const double pitch = line.steps.isEmpty() ? 0 : charPitch;
            const bool full = line.steps.size() >= kMaxLineCharacters;
            // A break needs at least one character already on the line, so a character wider than
            // the available length still gets a line of its own. Example: available 100, used 90,
            // pitch 2 and step 10 give 102 > 100, so this character starts the next line.
            if (!line.steps.isEmpty() && (full || (wordWrap && used + pitch + step > available))) {
                // Without wrapping a line ends at the character limit.
                if (!wordWrap)
                    break;
                // A line never begins with 。、？）」: the last character of the line goes down with it.
                Line carried;
                carried.src.fontLine = s.fontLine;
                // A line ended by the character limit carries nothing; carrying also needs two or
                // more characters, so the ended line never becomes empty.
                if (!full && c.size() == 1 && isLineStartForbidden(c.at(0)) && line.steps.size() > 1) {
                    carried.src.chars.append(line.src.chars.takeLast());
                    carried.src.indexes.append(line.src.indexes.takeLast());
                    carried.steps.append(line.steps.takeLast());
                }
                lines.append(line);
                // The kMaxTextLines cap counts wrapped lines, not stored ones.
                if (lines.size() >= kMaxTextLines) {
                    stop = true;
                    break;
                }
                line = carried;
                // used restarts at the carried character's step, because the first character on a
                // line has no pitch before it.
                used = line.steps.isEmpty() ? 0 : line.steps.front();
            }
            used += (line.steps.isEmpty() ? 0 : charPitch) + step;
            line.src.chars.append(c);
            line.src.indexes.append(s.indexes.at(i));
            line.steps.append(step);
        }
        if (stop)
            break;
        lines.append(line);
        if (lines.size() >= kMaxTextLines)
            break;
    }
    if (lines.size() > kMaxTextLines)
        lines.resize(kMaxTextLines);

    // Returns the first colour range whose inclusive bounds hold the stored-text index, so earlier
    // ranges win where ranges overlap.
    auto rangeOf = [&](int index) -> const ColorRange * {
        for (const ColorRange &r : colorRanges)
            if (r.first <= index && index <= r.last)
                return &r;
        return nullptr;
    };

    // Line heights across the writing direction.
    QList<double> heights;
    double block = 0;
    for (const Line &l : lines) {
        const LineMetrics &m = metrics.at(metricIndexOfFontLine.value(l.src.fontLine));
        // Line height is ascent + descent + linePitch, rounded half away from zero to whole page
        // pixels: 13.4 + 3.1 + 2 = 18.5 becomes 19.
        const double h = double(roundHalfAway(m.ascent + m.descent + linePitch));
        heights.append(h);
        block += h;
    }
    const double across = vertical ? inner.width() : inner.height();
    double offset = 0;
    // The whole block moves across lines only in horizontal writing; in vertical writing yAlign
    // acts along each line below. A block taller than the area gives a negative offset for Center
    // and Bottom.
    if (yAlign == TextYAlign::Center && !vertical)
        offset = (across - block) / 2;
    else if (yAlign == TextYAlign::Bottom && !vertical)
        offset = across - block;

    double position = offset;
    for (qsizetype li = 0; li < lines.size(); ++li) {
        const Line &l = lines.at(li);
        const LineMetrics &m = metrics.at(metricIndexOfFontLine.value(l.src.fontLine));
        const int n = int(l.steps.size());
        double length = 0;
        for (double s : l.steps)
            length += s;
        // Pitch goes only between characters: n characters have n - 1 gaps.
        length += charPitch * std::max(0, n - 1);
        double start = 0, extra = 0;
        // In vertical writing the line's top follows the vertical alignment;
        // in horizontal writing its start follows the horizontal one.
        if (vertical) {
            if (yAlign == TextYAlign::Center)
                start = (available - length) / 2;
            else if (yAlign == TextYAlign::Bottom)
                start = available - length;
        } else {
            switch (xAlign) {
            case TextXAlign::Left: break;
            case TextXAlign::Center: start = (available - length) / 2; break;
            case TextXAlign::Right: start = available - length; break;
            // Balance spreads the spare length over the gaps: available 100, length 70 and 4
            // characters give 10 extra per gap. A single character or an overfull line stays at
            // start 0.
            case TextXAlign::Balance:
                if (n > 1 && available > length)
                    extra = (available - length) / (n - 1);
                break;
            }
        }
        double along = start;
        for (int i = 0; i < n; ++i) {
            PlacedChar pc;
            pc.text = l.src.chars.at(i);
            pc.advance = l.steps.at(i);
            pc.line = l.src.fontLine;
            pc.color = m.color;
            pc.bold = bold;
            pc.underline = underline;
            pc.strikeOut = strikeOut;
            // A colour range replaces the colour but can only add bold, underline or strike-out,
            // never remove what the frame sets.
            if (const ColorRange *r = rangeOf(l.src.indexes.at(i))) {
                pc.color = r->color;
                pc.bold = pc.bold || r->kind == QLatin1String("2");
                pc.underline = pc.underline || r->kind == QLatin1String("3");
                pc.strikeOut = pc.strikeOut || r->kind == QLatin1String("5");
            }
            const char32_t code = pc.text.toUcs4().value(0);
            if (vertical) {
                // Vertical lines run from right to left: position counts from the inner right
                // edge, and each character is centred across its line's height.
                const double right = inner.right() - position;
                const double centre = right - heights.at(li) / 2;
                const double top = inner.top() + along;
                pc.rotated = turnsInVerticalWriting(code);
                if (pc.rotated) {
                    // A turned character is drawn rotated 90 degrees about its origin, so its
                    // ascent lies to the right; moving left by half of ascent minus descent
                    // centres the glyph across the line.
                    pc.origin = QPointF(centre - (m.ascent - m.descent) / 2, top);
                } else {
                    const double adv = m.advance(pc.text);
                    // Upright characters are centred by their own advance and put one ascent below
                    // the cell top, where the baseline lies.
                    pc.origin = QPointF(centre - adv / 2, top + m.ascent);
                    // Commas and full stops sit in the upper right of their cell.
                    if (code == 0x3001 || code == 0x3002 || code == 0xFF0C || code == 0xFF0E)
                        pc.origin += QPointF(m.em * 0.6, -m.em * 0.6);
                }
            } else {
                // Horizontal origins are baseline points: the line's top plus the line's ascent.
                pc.origin = QPointF(inner.left() + along, inner.top() + position + m.ascent);
            }
            out.chars.append(pc);
            // extra is non-zero only for Balance.
            along += l.steps.at(i) + charPitch + extra;
        }
        QString joined = l.src.chars.join(QString());
        out.lines.append(joined);
        position += heights.at(li);
    }
    out.lineCount = int(lines.size());
    return out;
}

namespace {

// A per-paint memo of device-size raw fonts, keyed like the global cache, with each key's fallback
// font stored under a prefixed key. get reports through fallback whether the main font lacks the
// character's first code point.
struct DeviceFonts
{
    QHash<QString, QRawFont> fonts;
    const QRawFont &get(const TextFrameItem &item, const PlacedChar &pc, double scale, bool &fallback)
    {
        const LineFont own = pc.line < item.lineFonts.size() ? item.lineFonts.at(pc.line) : LineFont{};
        const QString family = own.family.isEmpty() ? item.fontFamily : own.family;
        const double pt = std::clamp(own.pointSize > 0 ? own.pointSize : item.pointSize, 1.0, 500.0);
        // The same size rule as metricsFor, but at kPageDpi times the device scale instead of at
        // the metrics dpi.
        const double pixel = pt * kPageDpi / 72.0 * scale;
        const QString key = cacheKey(family, item.bold, item.italic, pixel);
        auto it = fonts.find(key);
        if (it == fonts.end())
            it = fonts.insert(key, rawFontFor(family, item.bold, item.italic, pixel));
        const char32_t c = pc.text.toUcs4().value(0);
        fallback = !(it->isValid() && it->supportsCharacter(c));
        if (!fallback)
            return *it;
        const QString fkey = QStringLiteral("fallback|") + key;
        auto ft = fonts.find(fkey);
        if (ft == fonts.end())
            ft = fonts.insert(fkey, fallbackRawFont(family, pixel));
        return *ft;
    }
};

QTransform charTransform(const PlacedChar &pc, double scale, QPointF shift)
{
    // Glyph coordinates go to device space by the scaled origin plus shift, and a rotated
    // character also turns 90 degrees about that point.
    QTransform t;
    t.translate(pc.origin.x() * scale + shift.x(), pc.origin.y() * scale + shift.y());
    if (pc.rotated)
        t.rotate(90);
    return t;
}

} // namespace

// The outlines of the characters in device pixels.
static QPainterPath glyphOutlines(const TextFrameItem &item, const TextLayout &layout, double scale, QPointF shift,
                                  DeviceFonts &fonts)
{
    // Each glyph of a character is placed by the advances before it and added to one path.
    QPainterPath all;
    for (const PlacedChar &pc : layout.chars) {
        bool fallback = false;
        const QRawFont &f = fonts.get(item, pc, scale, fallback);
        const QList<quint32> glyphs = f.glyphIndexesForString(pc.text);
        const QTransform t = charTransform(pc, scale, shift);
        double x = 0;
        const QList<QPointF> adv = f.advancesForGlyphIndexes(glyphs);
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            QPainterPath p = f.pathForGlyph(glyphs.at(g));
            p.translate(x, 0);
            all.addPath(t.map(p));
            x += adv.value(g).x();
        }
        // Bold is imitated by adding the first glyph again, moved right in device space by 0.6 ×
        // scale and at least one pixel.
        if (pc.bold) {
            QPainterPath p = t.map(f.pathForGlyph(glyphs.value(0)));
            p.translate(std::max(1.0, scale * 0.6), 0);
            all.addPath(p);
        }
    }
    // Winding fill keeps overlapping glyphs and bold copies solid where they cross.
    all.setFillRule(Qt::WindingFill);
    return all;
}

namespace {

// A run of characters of one font, colour and style, ready to draw.
struct GlyphRunPiece
{
    QGlyphRun run;
    QColor color;
    // A rotated piece holds one character, whose glyph positions are relative to transform.
    bool rotated = false;
    QTransform transform; // of a rotated character
    QList<QPainterPath> boldStamps; // second stamps of bold characters
};

} // namespace

void TextFrameItem::printCharacters(QPainter &painter, const TextLayout &layout, const QRect &device, double scale,
                                    QPointF shift) const
{
    DeviceFonts fonts;
    // On an image, outlines and shadows are stamped with the cached glyphs;
    // on vector devices they are drawn as outlines so that each character
    // stays one piece of text.
    const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    // Outline paths are built only when a vector device must draw shadows or rings with them.
    const bool needOutlines = !raster && (outlined || shadow == TextShadow::Single || shadow == TextShadow::Gradation);
    const QPainterPath outlines = needOutlines ? glyphOutlines(*this, layout, scale, shift, fonts) : QPainterPath();

    std::vector<GlyphRunPiece> pieces;
    qsizetype i = 0;
    const qsizetype n = layout.chars.size();
    while (i < n) {
        const PlacedChar &first = layout.chars.at(i);
        bool fallback = false;
        // The run uses its first character's font; later characters join only with the same
        // fallback choice and font line, which gives the same font.
        const QRawFont font = fonts.get(*this, first, scale, fallback);
        GlyphRunPiece piece;
        piece.color = first.color;
        piece.rotated = first.rotated;
        if (first.rotated)
            piece.transform = charTransform(first, scale, shift);
        QList<quint32> glyphs;
        QList<QPointF> positions;
        qsizetype j = i;
        for (; j < n; ++j) {
            const PlacedChar &pc = layout.chars.at(j);
            // A run ends at a change of colour, underline, strike-out or font line, and at any
            // rotated character; bold does not split runs.
            if (j > i && (pc.rotated || first.rotated || pc.color != first.color || pc.underline != first.underline
                          || pc.strikeOut != first.strikeOut || pc.line != first.line))
                break;
            bool fb = false;
            const QRawFont &f = fonts.get(*this, pc, scale, fb);
            if (j > i && fb != fallback)
                break;
            const QList<quint32> g = f.glyphIndexesForString(pc.text);
            const QList<QPointF> adv = f.advancesForGlyphIndexes(g);
            double x = 0;
            for (qsizetype k = 0; k < g.size(); ++k) {
                glyphs.append(g.at(k));
                // Upright glyphs get absolute device positions; rotated ones get positions
                // relative to the piece's transform.
                positions.append(pc.rotated ? QPointF(x, 0) : pc.origin * scale + shift + QPointF(x, 0));
                x += adv.value(k).x();
            }
            if (pc.bold && !g.isEmpty())
                piece.boldStamps.append(charTransform(pc, scale, shift)
                                            .map(f.pathForGlyph(g.first()))
                                            .translated(std::max(1.0, scale * 0.6), 0));
            if (first.rotated) {
                ++j;
                break;
            }
        }
        piece.run.setRawFont(font);
        piece.run.setGlyphIndexes(glyphs);
        piece.run.setPositions(positions);
        piece.run.setUnderline(first.underline);
        piece.run.setStrikeOut(first.strikeOut);
        pieces.push_back(std::move(piece));
        // The next run starts where this one stopped, at least one character on.
        i = std::max(j, i + 1);
    }

    // Every run once, moved by an offset, in its own pen or in one brush.
    auto drawRuns = [&](QPointF offset, const QBrush *brush) {
        for (const GlyphRunPiece &piece : pieces) {
            painter.setPen(brush ? QPen(*brush, 0) : QPen(piece.color));
            if (piece.rotated) {
                painter.save();
                // A rotated piece combines its own transform and the offset with the painter's
                // transform, which is restored afterwards.
                painter.setTransform(piece.transform * QTransform::fromTranslate(offset.x(), offset.y()), true);
                painter.drawGlyphRun(QPointF(0, 0), piece.run);
                painter.restore();
            } else {
                painter.drawGlyphRun(offset, piece.run);
            }
            if (!piece.boldStamps.isEmpty()) {
                const QBrush b = brush ? *brush : QBrush(piece.color);
                for (const QPainterPath &stamp : piece.boldStamps)
                    painter.fillPath(stamp.translated(offset), b);
            }
        }
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (shadow == TextShadow::Single || shadow == TextShadow::Gradation) {
        const int depth = std::clamp(shadowDepth, 0, kMaxShadowDepth);
        // Copies step 2 device units per level for bold text and 1.2 otherwise, times scale; only
        // the signs of shadowX and shadowY set the direction. Example: scale 2, not bold, depth 2
        // and shadowX 5 put copies at x = 7.2, 4.8 and 2.4.
        const double step = scale * (bold ? 2.0 : 1.2);
        const double sx = shadowX > 0 ? 1 : (shadowX < 0 ? -1 : 0);
        const double sy = shadowY > 0 ? 1 : (shadowY < 0 ? -1 : 0);
        painter.setPen(Qt::NoPen);
        // The farthest copy first, so that nearer ones lie on top.
        for (int k = depth + 1; k >= 1; --k) {
            const QBrush c(shadow == TextShadow::Gradation ? colorStep(shadowColor, shadowEndColor, k - 1, depth + 1)
                                                           : shadowColor);
            const QPointF offset(sx * step * k, sy * step * k);
            if (raster)
                drawRuns(offset, &c);
            else
                painter.fillPath(outlines.translated(offset), c);
        }
    }
    if (outlined) {
        // Widths are clamped to 0..kMaxOutlineWidth and scaled; the double ring spans both widths
        // and is drawn first, so the inner ring lies on top of it.
        const double h1 = std::clamp(outlineWidth, 0, kMaxOutlineWidth) * scale;
        const double h2 = doubleOutline ? std::clamp(doubleOutlineWidth, 0, kMaxOutlineWidth) * scale : 0;
        // The character stamped at every offset on the border of a square;
        // on vector devices the same shape is the outline stroked with a
        // square pen twice the half-side wide.
        auto ring = [&](double half, const QColor &color) {
            if (half <= 0)
                return;
            if (!raster) {
                painter.setPen(QPen(color, 2 * half, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.setBrush(color);
                painter.drawPath(outlines);
                return;
            }
            const QBrush brush(color);
            // On an image the runs are stamped at every integer offset on the border of a square
            // with half-side h, at least 1: h = 2 gives 16 stamps.
            const int h = std::max(1, int(std::lround(half)));
            for (int d = -h; d <= h; ++d) {
                drawRuns(QPointF(d, -h), &brush);
                drawRuns(QPointF(d, h), &brush);
                if (d != -h && d != h) {
                    drawRuns(QPointF(-h, d), &brush);
                    drawRuns(QPointF(h, d), &brush);
                }
            }
        };
        if (h2 > 0)
            ring(h1 + h2, doubleOutlineColor);
        ring(h1, outlineColor);
    }
    // The characters themselves as text.
    if (fill == CharacterFill::Gradation) {
        // Gradation and picture brushes span the frame's whole device rectangle, not each
        // character.
        const QBrush brush = gradationBrush(QRectF(device), charGradation, false);
        drawRuns(QPointF(), &brush);
    } else if (fill == CharacterFill::Picture && !fillPicture.isNull()) {
        QBrush picture(fillPicture);
        // The picture is stretched over the device rectangle and moved to its corner, so each
        // character shows the part of the picture beneath it.
        picture.setTransform(QTransform::fromScale(double(device.width()) / fillPicture.width(),
                                                   double(device.height()) / fillPicture.height())
                             * QTransform::fromTranslate(device.left(), device.top()));
        drawRuns(QPointF(), &picture);
    } else {
        drawRuns(QPointF(), nullptr);
    }
    painter.restore();
}

void TextFrameItem::print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const
{
    // Only the Normal status draws anything.
    if (status != PrintStatus::Normal)
        return;
    const QRect device = scaleRect(rect, scale);
    // An empty device rectangle draws nothing, neither box nor text.
    if (device.width() <= 0 || device.height() <= 0)
        return;
    // An image brush is drawn clipped to the box shape, then the box line is drawn over it; any
    // other brush goes through printBox.
    if (brushType == BrushType::Image && !fillPicture.isNull()) {
        painter.save();
        painter.setClipPath(shapePath(device, scale), Qt::IntersectClip);
        painter.drawImage(QRectF(device), fillPicture);
        painter.restore();
        printOutline(painter, device, scale);
    } else {
        printBox(painter, device, scale);
    }
    // Layout works in page coordinates; scale turns them into device pixels while drawing.
    const TextLayout placed = layout(QRectF(rect));
    if (!placed.chars.isEmpty()) {
        painter.save();
        // Text never paints outside the frame's device rectangle.
        painter.setClipRect(device, Qt::IntersectClip);
        if (shadow == TextShadow::Transparent || shadow == TextShadow::Fog) {
            const double sx = shadowX > 0 ? 1 : (shadowX < 0 ? -1 : 0);
            const double sy = shadowY > 0 ? 1 : (shadowY < 0 ? -1 : 0);
            // Transparent and Fog shadows lie one whole depth away: depth 3 at scale 1 is 1.2 × 4
            // = 4.8 pixels in each signed direction.
            const double step = scale * 1.2 * (std::clamp(shadowDepth, 0, kMaxShadowDepth) + 1);
            DeviceFonts fonts;
            const QPainterPath outlines = glyphOutlines(*this, placed, scale, QPointF(sx * step, sy * step), fonts);
            if (shadow == TextShadow::Transparent) {
                painter.setOpacity(0.5);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.fillPath(outlines, shadowColor);
                painter.setOpacity(1.0);
            } else {
                // A soft shadow: the outlines smoothed in a bitmap of the frame's size.
                const QRect area = device.adjusted(-4, -4, 4, 4);
                // The soft bitmap is made only up to 16 Mi pixels; a larger frame draws no fog,
                // while its characters are still drawn.
                if (qint64(area.width()) * area.height() <= 16LL * 1024 * 1024) {
                    QImage soft(area.size(), QImage::Format_ARGB32_Premultiplied);
                    soft.fill(Qt::transparent);
                    {
                        QPainter sp(&soft);
                        sp.setRenderHint(QPainter::Antialiasing, true);
                        sp.fillPath(outlines.translated(-area.topLeft()), shadowColor);
                    }
                    // Four smoothing passes spread the shadow's edge by up to four pixels, which
                    // the four-pixel border of area makes room for.
                    smoothAlpha(soft, 4);
                    painter.drawImage(area.topLeft(), soft);
                }
            }
            printCharacters(painter, placed, device, scale, QPointF());
        } else if (fill == CharacterFill::Gradation || fill == CharacterFill::Picture) {
            // The characters move up and left to leave room for their drop shadow.
            const double lift = scale != 1.0 ? double(roundHalfAway(1.133 * scale)) : 1.0;
            const QPointF shift(-lift, scale != 1.0 ? -lift * 0.8 : -1.0);
            DeviceFonts fonts;
            if (brushType == BrushType::Grade) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                // Grade boxes get a fixed pale fill of the characters at their unlifted place.
                painter.fillPath(glyphOutlines(*this, placed, scale, QPointF(), fonts), QColor(0xF7, 0xFF, 0xFF));
            }
            if (gradeOutline == GradeOutline::Single) {
                // The drop is trunc(1.5 × scale), so scale 3 gives 4, and 2 at scale 1; the dark
                // copy lies below and right of the lifted characters.
                const double drop = scale != 1.0 ? std::trunc(1.5 * scale) : 2.0;
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.fillPath(glyphOutlines(*this, placed, scale, shift + QPointF(drop, drop), fonts), QColor(64, 64, 64));
            }
            printCharacters(painter, placed, device, scale, shift);
            if (gradeOutline == GradeOutline::Double) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                // The double outline strokes the lifted characters in the frame's font colour, at
                // least one pixel wide.
                painter.strokePath(glyphOutlines(*this, placed, scale, shift, fonts), QPen(fontColor, std::max(1.0, scale * 0.5)));
            }
        } else {
            printCharacters(painter, placed, device, scale, QPointF());
        }
        painter.restore();
    }
    // A transparent box's line lies above its text.
    if (transparent && lineWidth > 0 && brushType != BrushType::Grade && fill != CharacterFill::Picture)
        printOutline(painter, device, scale);
}

} // namespace cashbook

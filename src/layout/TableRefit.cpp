/*
 * Fits the ledger's columns and the table frame's left edge to the page. Column widths come first
 * from content or title, then the room left on the panel is evened out one step per column, and
 * what remains goes to the description column. refitTableLeft then places the frame from the
 * resulting table width.
 */
#include "layout/TableRefit.h"

#include "layout/InitialLayout.h"

#include <algorithm>

namespace cashbook {

namespace {

int scaled(double scale, int v)
{
    // Truncates toward zero, so 13 at scale 1.5 gives 19.
    return int(v * scale);
}

int tableWidthOf(const QList<int> &widths, const QList<bool> &hidden)
{
    int sum = 0;
    for (int c = 0; c < widths.size(); ++c) {
        // A column missing from `hidden` counts as shown, and a negative width adds nothing.
        if (!hidden.value(c, false))
            sum += std::max(0, widths[c]);
    }
    return sum;
}

} // namespace

TableRefit refitTableColumns(const TableRefitInput &in)
{
    TableRefit out;
    out.widths = in.widths;
    const int last = int(in.widths.size()) - 3; // the mark and year-code columns keep their widths
    const int gap = in.perInch > 143 ? scaled(in.scale, 20) : scaled(in.scale, 13);
    QList<int> withContent;
    for (int c = 1; c <= last; ++c) {
        if (in.hidden.value(c, false))
            continue;
        const int content = in.contentWidths.value(c, 0);
        if (content > 0) {
            // Column 7 takes 20 scaled pixels whatever the system dots per inch.
            out.widths[c] = content + (c == 7 ? scaled(in.scale, 20) : gap);
            withContent << c;
        } else {
            out.widths[c] = std::max(1, in.titleWidths.value(c, 0));
        }
    }
    const int margin = in.graphicSample ? scaled(in.scale, 230) : scaled(in.scale, 50);
    // Negative when the columns already overrun the panel.
    int spare = in.panelWidth - margin - tableWidthOf(out.widths, in.hidden);
    out.spare = spare;
    const int step = std::max(1, scaled(in.scale, 4));
    // At scale 1 (step 4) with spare 10 and three content columns, the first two grow by 4,
    // leaving 2, which no longer exceeds the step, so the third is untouched and the 2 goes on.
    for (int c : std::as_const(withContent)) {
        if (spare > step) {
            out.widths[c] += step;
            spare -= step;
        } else if (spare < -step) {
            out.widths[c] = std::max(1, out.widths[c] - step);
            spare += step;
        }
    }
    // Halved once only: a spare of 300 gives the description column 150.
    if (spare > 200)
        spare /= 2;
    const int d = in.descriptionColumn;
    if (d > 0 && d < out.widths.size() && !in.hidden.value(d, false))
        // Never narrower than its title: a page too small for the ledger does not swallow the column.
        out.widths[d] = std::max({out.widths[d] + spare, in.titleWidths.value(d, 0), 1});
    return out;
}

std::optional<int> refitTableLeft(int paperKind, bool graphicSample, int panelWidth, int tableWidth, int currentLeft,
                                  double scale, int sysDpi)
{
    if (graphicSample) {
        const int left = scaled(scale, 158);
        return left < currentLeft ? std::optional<int>(left) : std::nullopt;
    }
    const int centred = (panelWidth - tableWidth) / 2;
    if (paperKind != paperkind::Corporate)
        return centred;
    const int limit = scaled(scale, 60);
    if (currentLeft >= centred && currentLeft <= limit)
        return std::nullopt;
    int left = centred;
    if (limit > 0) {
        // At scale 1 the limit is 60, so 96 dots per inch give 96 and the edge sits at most at 96.
        const int nearEdge = int(double(sysDpi) / limit * 60);
        left = std::min(left, nearEdge);
    }
    return left;
}

} // namespace cashbook

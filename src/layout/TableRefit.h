#pragma once

#include <QList>

#include <optional>

namespace cashbook {

// The ledger's columns as "初期配置に戻す" fits them to the page.
struct TableRefitInput
{
    QList<int> widths;        // the grid's widths by column (column 0 the row numbers)
    QList<int> contentWidths; // the widest content of each column; 0 for an empty column
    QList<int> titleWidths;   // the width of each column's title
    QList<bool> hidden;       // hidden columns count nothing
    int descriptionColumn = -1;
    double scale = 1.0; // display scale
    int perInch = 96;   // system dots per inch
    int panelWidth = 794;
    bool graphicSample = false; // the graphic sample ledger keeps a wider margin
};

struct TableRefit
{
    QList<int> widths;
    int spare = 0; // page room left before the columns were evened out
};

// Columns 1 up to the third-last take their content plus a gap (an empty
// column its title); what is left of the page is then spread a few pixels
// per column and the rest goes to the description column.
TableRefit refitTableColumns(const TableRefitInput &input);

// The table frame's new left edge after the refit, if it moves.
std::optional<int> refitTableLeft(int paperKind, bool graphicSample, int panelWidth, int tableWidth, int currentLeft,
                                  double scale, int sysDpi);

} // namespace cashbook

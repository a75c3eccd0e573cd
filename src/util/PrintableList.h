#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace cashbook {

// The four list windows printed without a layout: their kind as the print
// window's caption names it.
enum class ListPrintKind { Accounts = 0, Descriptions = 1, Matrix = 2, DenominationCount = 3 };

// A list window's grid as it is printed: titles, column widths, the rows.
struct PrintableList
{
    ListPrintKind kind = ListPrintKind::Accounts;
    QStringList columnTitles;  // row 0 of the grid; column 0 the row titles or numbers
    QList<int> columnWidths;   // screen pixels; empty or 0: as wide as the texts need
    QList<bool> rightAligned;  // numbers and amounts
    QList<int> hiddenColumns;  // not printed
    QList<QStringList> rows;   // the grid rows under the titles
    QList<int> shadedRows;     // indexes into rows, drawn light blue (the matrix's totals)
    QList<int> shadedColumns;  // drawn light blue (the matrix's half-year totals)
    int rowHeight = 24;        // the grid's default row height, screen pixels
    QString fontFamily;        // the grid's font; empty: the program's
    double pointSize = 10;
};

// Opens the list print window for a list: the caption names the list and
// whether it is a preview; `parent` is the list window.
using ListPrintHandler = std::function<void(const QString &caption, const PrintableList &list, QWidget *parent)>;

// The print window's caption: "科目リスト…", "摘要リスト…", "科目マトリックス…" or
// "金種計算…" name the list; "プレビュー" in it means preview, else print.
std::optional<ListPrintKind> listPrintKindOfCaption(const QString &caption);
inline bool isPreviewCaption(const QString &caption)
{
    return caption.contains(QStringLiteral("プレビュー"));
}
// The caption a window opens the print window with.
QString listPrintCaption(ListPrintKind kind, bool preview);
// The title printed on each page.
QString listPrintTitle(ListPrintKind kind);

} // namespace cashbook

#pragma once

#include "layout/render/PagePanel.h"
#include "util/PrintableList.h"

#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace cashbook {

// The list print: a list window's grid on plain paper without a layout. Each
// page has the list's title, a page label and a ruled table of the page's
// rows under the grid's column titles. The account and description lists
// run over (rows ÷ rows per page) + 1 pages; the matrix and the denomination
// count have one page, a wide matrix printed in horizontal parts that repeat
// the row titles.
class ListPrintJob final
{
public:
    // `screenScale` is the display's scale (1 at 96 dpi), which the rows per
    // page follow as the grid's rows do.
    explicit ListPrintJob(PrintableList list, double screenScale = 1.0);

    const PrintableList &list() const { return m_list; }
    QString title() const { return listPrintTitle(m_list.kind); }
    int pageCount() const { return m_pages; }
    // Horizontal parts of each page (a matrix wider than the paper).
    int partCount() const { return int(m_parts.size()); }
    int rowsPerPage() const { return m_rowsPerPage; }
    // The columns of part `part` (1-based), column 0 first.
    QList<int> partColumns(int part) const;
    // The printed width of each column, page pixels (0: not printed).
    int columnWidth(int column) const { return m_widths.value(column); }

    const PagePanel &paper() const { return m_paper; }
    QSizeF paperMillimetres() const;
    // The page with its items: page `page`, horizontal part `part` (1-based).
    PagePanel pagePanel(int page, int part = 1) const;
    // Draws it at a scale (device pixels per page pixel). A painter that
    // stops painting ends the page with the message of the item's kind.
    [[nodiscard]] std::optional<QString> paintPage(QPainter &painter, int page, int part, double scale) const;

private:
    PrintableList m_list;
    PagePanel m_paper;
    QList<int> m_widths;
    QList<QList<int>> m_parts;
    int m_rowsPerPage = 1;
    int m_pages = 1;
};

// Every sheet (each page's parts in order) as one PDF through a temporary file.
[[nodiscard]] std::optional<QString> writeListPdf(const ListPrintJob &job, const QString &path);
// Every sheet as a PNG, page-NNN.png (or page-NNN-P.png for the parts of a wide matrix).
[[nodiscard]] std::optional<QString> writeListPngs(const ListPrintJob &job, const QString &folder, double dpi);

} // namespace cashbook

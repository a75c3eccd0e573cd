#pragma once

#include "layout/FrameRecords.h"
#include "layout/render/PagePanel.h"
#include "ledger/ColumnLists.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/PageProperties.h"
#include "print/PrintPagination.h"

#include <QColor>
#include <QString>

#include <optional>

class QPainter;

namespace cashbook {

class LedgerTable;

inline const QString kBoxPrintFailed = QStringLiteral("四角形の印刷に失敗しました。");
inline const QString kLinePrintFailed = QStringLiteral("線の印刷に失敗しました。");
inline const QString kTextPrintFailed = QStringLiteral("文字枠の印刷に失敗しました。");
inline const QString kPicturePrintFailed = QStringLiteral("画像の印刷に失敗しました。");

// Everything a printed ledger is made of. The table is only read and must
// outlive the job.
struct LedgerPrintSetup
{
    const LedgerTable *table = nullptr; // row 0 titles, column 0 row numbers
    ColumnLists columns;                // widths, print switches and colours of the grid columns
    GridColumnFormats formats;
    PageRecord page;
    FrameTable frames;
    QString ledgerTitle;
    int firstPageNumber = 1;
    double screenScale = 1.0; // of the display, for the rows the table frame holds
    bool sorted = false;
    // The header band of the OCR forms.
    QString companyName;
    QString accountCode;
    QString accountName = QStringLiteral("現金");
    QString subAccountCode;
    QString sectionCode;
    int ocrTextSize = 12;   // descriptions and account names on JDL461・471 and JDL465
    int gb773TextSize = 12; // the GB773 table
    QColor emphasis = QColor(0xDD, 0xE6, 0xF4); // the corporate table's header band
};

// A ledger laid out into printed pages on its paper kind; pages are drawn on
// demand, so a preview turns a page without composing the others.
class LedgerPrintJob final
{
public:
    explicit LedgerPrintJob(LedgerPrintSetup setup);

    // Why the ledger cannot be printed (rows per page below 2); no pages then.
    const std::optional<QString> &error() const { return m_error; }
    int pageCount() const { return int(m_pagination.pages.size()); }
    const PrintPagination &pagination() const { return m_pagination; }
    const LedgerPrintSetup &setup() const { return m_setup; }

    // The paper as oriented, without layers.
    const PagePanel &paper() const { return m_paper; }
    QSizeF paperMillimetres() const;
    // The page panel of page `page` (1-based) with its items.
    PagePanel pagePanel(int page) const;
    // Draws page `page` at a scale (device pixels per page pixel). A painter
    // that stops painting (the printer or the file went away) ends the page
    // at that item, with the message naming the kind of item.
    [[nodiscard]] std::optional<QString> paintPage(QPainter &painter, int page, double scale) const;

    // The title printed on the pages.
    QString title() const { return m_title; }

private:
    LayoutLayer tableLayer(int page) const;
    LayoutLayer fixedFormLayer(int page) const;

    LedgerPrintSetup m_setup;
    PrintPagination m_pagination;
    PagePanel m_paper;
    std::optional<QString> m_error;
    QString m_title;
    int m_mainFrame = -1;
};

// Writes pages from..to (1-based, clamped) as one PDF, one page per printed
// page, through a temporary file that replaces `path` only when complete.
[[nodiscard]] std::optional<QString> writeLedgerPdf(const LedgerPrintJob &job, int from, int to, const QString &path);
// Writes the same pages as PNG files page-NNN.png into a folder.
[[nodiscard]] std::optional<QString> writeLedgerPngs(const LedgerPrintJob &job, int from, int to, const QString &folder,
                                                     double dpi);

} // namespace cashbook

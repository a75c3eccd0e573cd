#pragma once

#include "ledger/ColumnKeys.h"
#include "ledger/PageProperties.h"
#include "util/Amount.h"

#include <QList>
#include <QString>

#include <optional>

namespace cashbook {

class LedgerTable;

// Paper kinds of the page record (PaperKind), as the print names them.
namespace printpaper {
inline constexpr int A4 = 0;
inline constexpr int B5 = 1;
inline constexpr int B4 = 2;
inline constexpr int Corporate = 3;
inline constexpr int GB773 = 4;
inline constexpr int GB607 = 5;
inline constexpr int JDL461 = 6; // also 471
inline constexpr int JDL577 = 7;
inline constexpr int JDL465 = 8;
} // namespace printpaper

// Kinds composed through the layout frames (plain and corporate paper).
inline bool isLayoutPaper(int paperKind) { return paperKind >= 0 && paperKind <= 3; }
inline bool isHisagoPaper(int paperKind) { return paperKind == 4 || paperKind == 5; }
inline bool isOcrPaper(int paperKind) { return paperKind >= 6 && paperKind <= 8; }
// Corporate and OCR pages follow the month rule: one month never shares a page.
inline bool usesMonthRule(int paperKind) { return paperKind == 3 || isOcrPaper(paperKind); }

inline const QString kCarryFromPreviousPage = QStringLiteral("前ページより繰越");
inline const QString kPageSubtotal = QStringLiteral("ページ小計");
inline const QString kCarryToNextPage = QStringLiteral("次ページへ繰越");
inline const QString kTooFewRowsMessage = QStringLiteral(
    "1ページの行数が2行未満のため印刷できません。\r印刷レイアウトで表の枠を高くするか、1ページの行数を2行以上にして下さい。");

// Rows of the ledger on a printed page. The pre-printed and OCR kinds fix
// the count; otherwise a stored count (pageRowMax above 0) is used, else the
// main table frame's height `tableHeight` (page pixels) is divided by the row
// height plus trunc(4 × screen scale), and a data row at the bottom (page
// flag 14 '0') takes one more line.
int printRowsPerPage(const PageRecord &page, int tableHeight, double screenScale);

enum class PrintLineKind {
    Empty,        // a position left blank
    Row,          // a grid row
    Carry,        // "前ページより繰越" with the totals brought forward
    PageSubtotal, // "ページ小計" with the page's own sums
    CarryNext,    // "次ページへ繰越" with the running totals
};

struct PrintLine
{
    PrintLineKind kind = PrintLineKind::Empty;
    int gridRow = -1;   // for Row
    int lineNumber = 0; // running line number of an ordinary dated row; 0 none

    bool operator==(const PrintLine &) const = default;
};

struct PrintTotals
{
    Amount received;
    Amount paid;
    Amount balance;

    bool operator==(const PrintTotals &) const = default;
};

// One printed page: the lines at positions 1, 2, … below the header line
// (position 0), the totals its carry row brings and its bottom row shows.
struct PrintedPage
{
    int number = 1;        // 1-based page of the job
    int firstGridRow = -1; // −1 for a page without rows
    int lastGridRow = -1;
    QList<PrintLine> lines;
    PrintTotals broughtForward; // up to the previous page (page 1: the first row's balance)
    PrintTotals pageSums;       // this page's own rows; balance = received − paid
    PrintTotals runningTotals;  // up to the end of this page
    int month = 0;              // of the first dated row, 0 unknown
    QString yearDigits;         // two digits of the first row's year as its date cell shows them
};

struct PrintSource
{
    const LedgerTable *table = nullptr; // row 0 titles
    ColumnMap columns;
    QString pageList;
    int paperKind = 0;
    int rowsPerPage = 0;
    // A sorted view is shown: special rows before the first month still print on month-rule paper.
    bool sorted = false;
};

struct [[nodiscard]] PrintPagination
{
    QList<PrintedPage> pages;
    std::optional<QString> error; // rows per page below 2
    int rowsPerPage = 0;
    bool bottomRow = false; // position rowsPerPage + 1 holds a subtotal or carry row
};

PrintPagination paginateLedger(const PrintSource &source);

// The number printed on a page of the job: page + first − 1 when a first page number of 2 or more was given.
int printedPageNumber(int page, int firstPageNumber);

// The month label of a page: "　N月分".
QString monthCaption(int month);

// The month of the ledger's first dated row (1–12) as page 1's month label
// shows it; 0 when no row has a readable date.
int firstPrintedMonth(const LedgerTable &table, const ColumnMap &columns);

// The print title. With page flag 6 '1' the title as the user made it (the
// title frame's text, or the ledger's title without one); with '0' the
// ledger's name after the year of its first dated row: era years
// ("令和08年度") with page flag 1 '1', else the Western year ("2026年度").
// A name already led by a year keeps it.
QString printTitle(const QString &frameText, const QString &ledgerTitle, const QString &pageList,
                   const QString &firstYearCode);

} // namespace cashbook

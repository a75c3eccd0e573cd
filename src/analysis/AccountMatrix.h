#pragma once

#include "analysis/SummaryViews.h"
#include "calendar/Era.h"
#include "editing/DividendTax.h"
#include "ledger/ColumnKeys.h"
#include "util/Amount.h"
#include "util/PrintableList.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// The account × month table: every account's receipts and payments by month
// over at most twelve months, with half-year totals, the two section totals
// and their difference. Built from the cash book's rows; never written back.

inline constexpr int kMatrixColumns = 16;    // the row title, 12 months, 2 half-year totals, the total
inline constexpr int kFirstHalfTotalColumn = 7;
inline constexpr int kSecondHalfTotalColumn = 14;
inline constexpr int kMatrixTotalColumn = 15;

inline const QString kMatrixDifferenceTitle = QStringLiteral("(A-B)合計");
inline const QString kMatrixEmptyMessage =
    QStringLiteral("開始・終了年月日が間違っていませんか？\r正しく変更してから「再作成」ボタンを押して下さい。");
inline const QString kMatrixRowLockedMessage = QStringLiteral("この行は操作できません。");
inline const QString kMatrixRowLimitMessage = QStringLiteral("最大行に達しました。これ以上行を増やせません。");
inline const QString kMatrixPasteColumnMessage = QStringLiteral("左端のセル（桁）を指定して下さい。");
inline const QString kMatrixPasteDigitsMessage = QStringLiteral("数字以外の文字が貼り付けられました。");
// A period longer than twelve months would put two years' months into one column.
inline const QString kMatrixPeriodTooLongMessage =
    QStringLiteral("集計期間が１２か月を超えています。\r終了年月日は開始年月日から１年以内として下さい。");
inline const QString kMatrixPeriodReversedMessage =
    QStringLiteral("終了年月日が開始年月日より前になっています。");
inline const QString kMatrixStartDateMessage = QStringLiteral("開始年月日が間違っています。");
inline const QString kMatrixEndDateMessage = QStringLiteral("終了年月日が間違っています。");
// The two settings hold this while no period was stored.
inline const QString kMatrixPeriodUnset = QStringLiteral("00.00.00");

enum class MatrixRowKind { Receipts, ReceiptsTotal, Payments, PaymentsTotal, Difference, Other };

struct MatrixPeriod
{
    QDate from, to; // both included
};

// The period the dialog opens with: from the Western date of the ledger's row
// 1 to one year later less one day; nothing when row 1 has no valid date.
std::optional<MatrixPeriod> defaultMatrixPeriod(const QString &firstRowYearCode);
// Why a period cannot be tabulated (reversed, or longer than twelve months).
std::optional<QString> matrixPeriodRefusal(const MatrixPeriod &period);

// The date texts of the period dialog.
struct MatrixDateForm
{
    bool era = false; // "yy.mm.dd" with an era selector; else "yyyy.mm.dd"
    EraSettings eras;
};
// A date as the dialog's box shows it, with the era it takes in era form.
QString matrixDateText(const QDate &date, const MatrixDateForm &form, QString *eraName = nullptr);
// The date of a box: "yyyy.mm.dd" in Western form, "yy.mm.dd" with the era's
// base year in era form. Invalid when the text is no date.
QDate matrixBoxDate(const QString &text, const MatrixDateForm &form, const QString &eraName);
// Enter in a date box: completes "yymmdd", "mmdd" (this year) and "dd" / "d"
// (this month) as the ledger's date entry does; the refusal message otherwise.
struct MatrixDateEntry
{
    QString text;    // the completed box text
    QString message; // non-empty: refused
};
MatrixDateEntry completeMatrixDate(const QString &typed, const MatrixDateForm &form, const QDate &today);

// The month titles of the columns for a period start: "4月" … wrapping after "12月".
QStringList matrixColumnTitles(const QDate &start);

struct MatrixRow
{
    QString title;
    MatrixRowKind kind = MatrixRowKind::Other;
    QList<Amount> cells; // columns 1–15
};

struct AccountMatrix
{
    QStringList titles; // 16 column titles, column 0 empty
    QList<MatrixRow> rows;
    int decimals = 0; // amounts are shown with this many decimals

    int receiptsTotalRow() const;
    int paymentsTotalRow() const;
    // Row texts as the window shows them: the title, then amounts with
    // thousands separators and zeros shown.
    QList<QStringList> texts() const;
};

struct MatrixInput
{
    ViewRowList rows;            // the ledger's rows from row 1
    ColumnMap columns;
    QList<AccountEntry> accounts; // the account list in its order
    MatrixPeriod period;
    QString receiptsTitle = QStringLiteral("収入金額"); // the ledger's column titles
    QString paymentsTitle = QStringLiteral("支出金額");
    int decimals = 0;
};

struct MatrixBuild
{
    AccountMatrix matrix;
    QStringList messages; // duplicate account names, broken year codes: told, building goes on
};

// 再作成: the table from the ledger rows. A row counts for an account when
// its account code and name both equal the account's; its receipts go to the
// account's receipts row and its payments to the payments row, so a row with
// both counts on both sides.
MatrixBuild buildAccountMatrix(const MatrixInput &input);

// 再計算: the half-year and row totals of every row, the section totals at
// the (A) and (B) rows and the last row (A) − (B).
void recalculateMatrix(AccountMatrix &matrix);

// The same over texts as the window holds them after edits; rows are
// recognised by their titles ("(A)…", "(B)…", the last row).
void recalculateMatrixTexts(QList<QStringList> &rows, int decimals);

// True for the rows the window never cuts or deletes (their title holds "A" or "B").
bool matrixRowLocked(const QString &title);

// Tab-separated lines of the table: the titles, then every row.
QStringList matrixTsvLines(const AccountMatrix &matrix);

// The table as the list print takes it: the window's titles and rows, the
// (A) and (B) rows and the half-year columns shaded.
PrintableList printableMatrix(const QStringList &titles, const QList<QStringList> &rows);

} // namespace cashbook

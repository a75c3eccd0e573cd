#pragma once

#include "calendar/DateEntry.h"
#include "calendar/Era.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"
#include "util/Amount.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>


namespace cashbook {

// A bank's statement file (the CSV a bank lets its customers download) read
// into a deposit book: 預金 › 銀行明細の取り込み and `cashbook-cli
// import-statement`. Banks write CP932 or UTF-8, commas or tabs, heading
// lines above the table and notes below it; the reader keeps the table.

// The largest amount a row may carry: the program is used within 2,000,000,000.
inline constexpr Amount kStatementAmountLimit = Amount::fromUnits(2000000000);

// The text of a statement file; nothing (and `refusal` set) for a binary
// file or one in neither encoding. A UTF-8 byte order mark is dropped.
std::optional<QString> decodeStatementBytes(const QByteArray &bytes, QString *refusal);

// The fields of one line: comma- or tab-separated, a quoted field may hold
// the separator and doubled quotes.
QStringList splitStatementLine(QStringView line, QChar separator);

struct StatementDate
{
    int yearCode = 0; // yyyymmdd; 0 when unreadable
    QString problem;  // why it is unreadable
    bool ok() const { return yearCode != 0; }
};
// 2024/04/01, 2024-04-01, 2024.4.1, 20240401, 2024年4月1日, R6.4.1, R06/04/01,
// 令和6年4月1日, H31.4.30 (full-width digits too); era years through the
// calendar's own era bases. Dates outside 1900–2099 are refused.
StatementDate readStatementDate(const QString &text, const EraSettings &era);

struct StatementAmount
{
    std::optional<Amount> value; // an empty cell reads as zero
    QString problem;
    bool ok() const { return value.has_value(); }
};
// "12,345", "１２３４５", "￥12,345", "12,345円", "-500", "△500"; above the
// program's limit is refused.
StatementAmount readStatementAmount(const QString &text);

// Columns of the file counted from 0; -1 for none.
struct StatementMapping
{
    int date = -1;
    int description = -1;
    int in = -1;      // お預り / 入金
    int out = -1;     // お引出し / 出金
    int amount = -1;  // one signed column instead of in and out
    int balance = -1; // 残高

    bool operator==(const StatementMapping &) const = default;
    // "date=1,desc=2,in=3,out=4,balance=5" with columns counted from 1.
    QString toText() const;
    // Nothing (and `error` set) for an unknown name or a column that is no number.
    static std::optional<StatementMapping> fromText(const QString &text, QString *error);
};

// Why a mapping cannot be used with a file `width` columns wide; empty when it can.
QString statementMappingProblem(const StatementMapping &mapping, int width);

struct StatementRow
{
    int line = 0; // line number in the file, from 1
    QStringList fields;
    int yearCode = 0;
    QString description;
    Amount in;
    Amount out;
    std::optional<Amount> balance;
    QString problem; // empty when the row was read
    bool excluded = false;
};

// The statement as read: every line's fields and which lines form the table.
struct BankStatement
{
    QList<QStringList> lines;
    QChar separator = u',';
    int width = 0;      // fields of a table line
    int firstData = -1; // line index of the first table row; -1 when none was found
    int lastData = -1;
    int headingLine = -1; // the column titles above the table; -1 when none
    StatementMapping guessed; // from the titles, or the first column of dates

    bool isData(int lineIndex) const { return firstData >= 0 && lineIndex >= firstData && lineIndex <= lastData; }
};

// Splits the text and finds the table: the lines from the first to the last
// whose date column reads as a date and whose field count is the table's.
BankStatement parseStatementText(const QString &text, const EraSettings &era);

// The table rows read with `mapping`; rows with an unreadable date or amount
// carry their problem. Blank lines inside the table are left out.
QList<StatementRow> statementRows(const BankStatement &statement, const StatementMapping &mapping,
                                  const EraSettings &era);
// Reads one row again (after its fields were fixed in the preview).
void readStatementRow(StatementRow &row, const StatementMapping &mapping, const EraSettings &era);

// "3行目: 日付が読めません" for the first row that is neither read nor excluded.
std::optional<QString> firstUnreadableRow(const QList<StatementRow> &rows);

struct StatementImportInput
{
    const QList<StatementRow> *rows = nullptr;
    DateModes modes;
    EraSettings era;
    BalanceFormats formats = BalanceFormats::forPageList(kNewLedgerPageList); // of the new amount cells
};

struct [[nodiscard]] StatementImportResult
{
    QString refusal; // set when nothing was imported because of it
    int imported = 0;
    int skipped = 0;
    // With a mapped balance: the book's balance after the statement's last
    // row against the statement's own figure (after recalculation).
    bool balanceChecked = false;
    Amount bookBalance;
    Amount statementBalance;
    int balanceRow = -1; // the book row the comparison was made at
    bool balanceDiffers() const { return balanceChecked && bookBalance != statementBalance; }
    bool ok() const { return refusal.isEmpty(); }
};

// Puts the statement's rows that the book does not hold yet into `table`
// in date order, before the grand total row. A row counts as held when the
// book has a row with the same date, amounts and description; equal rows
// are counted, so two equal payments on a day stay two. The table must hold
// the deposit columns; the caller recalculates and then calls
// checkStatementBalance.
StatementImportResult placeStatementRows(LedgerTable &table, const ColumnMap &columns,
                                         const StatementImportInput &input);
// Compares the book's balance at the statement's last row with the statement.
void checkStatementBalance(StatementImportResult &result, const LedgerTable &table, const ColumnMap &columns);

// The column mapping last used for each account, kept in the program's own
// file BankBox/statementColumns.txt: one line an account, its name, a tab and
// the mapping's text. A missing or damaged file remembers nothing.
inline const QString kStatementColumnsFileName = QStringLiteral("statementColumns.txt");
std::optional<StatementMapping> rememberedStatementMapping(const QString &bankBox, const QString &account);
// Replaces the account's line; the file is written anew through a temporary file.
std::optional<QString> rememberStatementMapping(const QString &bankBox, const QString &account,
                                                const StatementMapping &mapping);

QString statementBalanceMessage(const StatementImportResult &result);
QString statementImportedMessage(const StatementImportResult &result);

} // namespace cashbook

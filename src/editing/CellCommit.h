#pragma once

#include "ledger/ColumnKeys.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/LedgerTable.h"
#include "util/Amount.h"

#include <QString>

#include <optional>

namespace cashbook {

// Standard input mode: whether a committed text empties its cell. In the
// receipts and payments columns, and in the date column when the text has no
// "." and is not "0", "00" or "000", a text that reads as zero once the
// thousands separators are removed leaves the cell empty.
bool standardModeEmptiesCell(const QString &columnKey, const QString &text);

// The tax-included flag column (wsz): a value above 1 becomes "1", the text
// is otherwise written as a number of the column; on a special row (a mark of
// exactly three characters) the cell is emptied.
QString taxIncludedFlagText(const QString &text, const QString &mark, const ColumnFormat &format);

// Receipts typed into row 1: the carry-forward balance follows them. Writes
// the receipts amount, formatted for the balance column, into row 1's balance
// cell when it is not zero; returns whether the cell changed.
bool carryTypedReceiptsToBalance(LedgerTable &table, const ColumnMap &columns, const ColumnFormat &balanceFormat);

// The quantity formula's operator (settings multiMark) and target (calcOutput).
enum class QuantityOperator { Times = 0, Divide = 1, Plus = 2, Minus = 3 };

struct [[nodiscard]] QuantityOutcome
{
    enum class Status {
        NotApplicable, // no unit price or quantity column, or an empty cell
        Written,       // the result is in `column` of the row
        Refused,       // division by a zero quantity: `message` tells the user
    };
    Status status = Status::NotApplicable;
    int column = -1;
    Amount value;
    QString message;
};

inline const QString kZeroQuantityMessage = QStringLiteral("数量が0のため、単価を数量で割ることができません。");
inline const QString kQuantityOverflowMessage = QStringLiteral("計算結果が大きすぎます。");

// Applies unit price (wte) op quantity (wsr) of `row` in exact decimals (the
// quantity keeps five places) and writes the result, rounded once, half away
// from zero, to the target column's decimal places, into payments
// (calcOutput 0) or receipts (calcOutput 1). An operator outside 0..3 gives 0.
// A result out of the amount range writes nothing and is refused.
QuantityOutcome applyQuantityFormula(LedgerTable &table, const ColumnMap &columns, int row, int multiMark,
                                     int calcOutput, const GridColumnFormats &formats);

// Whole units of `amount` × `percent` / 100, truncated toward zero (the tax
// of a dividend: 10,000 at 20.315 % is 2,031); nullopt on overflow.
std::optional<Amount> wholePercentOf(Amount amount, Amount percent);

} // namespace cashbook

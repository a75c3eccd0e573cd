#pragma once

#include "ledger/GridColumnFormats.h"
#include "util/Amount.h"

#include <QString>

namespace cashbook {

// Cell text of an amount: leading blanks and every "," removed.
QString removeSeparators(const QString &text);

// Display form of an amount for a cell of the given column.
// - empty or blank text: empty; "-": "-";
// - a zero amount in a column that does not show zeros: empty;
// - withSeparators false, or a "," in text that reads as an amount: unchanged;
// - otherwise the text is read as an amount (the whole 64-bit range, with
//   decimals, full-width digits accepted) and written with separators and at
//   least the column's decimal places; more decimals are kept rather than
//   rounded away, so a cell never loses part of its value. Unreadable text
//   (with a "," whatever withSeparators says) sets Err, giving an empty result.
QString formatNumberCell(const ColumnFormat &format, const QString &S, bool withSeparators, bool &Err);
QString formatNumberCell(const GridColumnFormats &formats, int ACol, const QString &S, bool withSeparators, bool &Err);

// Writes an amount for a cell: the column's decimals (more when the value has
// them), separators when the column shows them, empty for zero unless shown.
QString formatAmountForColumn(const ColumnFormat &format, Amount value);

// A number text while it is typed: optional "-", integer digits, optional "."
// and decimals.
struct NumberParts
{
    bool negative = false;
    QString integerPart;
    bool point = false;
    QString decimals;
};

NumberParts splitNumber(const QString &text);
// "1234567" -> "1,234,567".
QString groupDigits(const QString &digits);
// Drops leading zeros of the integer part, keeps a single "0" before a point
// or when only zeros were typed, keeps a leading "-".
QString normalizeNumber(const QString &text);
// Sign, integer part (grouped when comma is set), then "." and the decimals
// as typed.
QString displayNumber(const QString &text, bool comma);
// The completion of Enter in a column with decimal places: pads the decimals
// with zeros up to the column's places ("15." -> "15.00"). Texts without a
// digit are left as they are.
QString completeDecimals(const QString &text, int decimals);

// Full-width digits, minus and point as typed with a Japanese input method.
QChar halfWidthNumberChar(QChar c);

// Length of a text in the Windows Japanese code page: one byte for ASCII and
// half-width katakana, two for everything else.
int ansiByteLength(const QString &text);

} // namespace cashbook

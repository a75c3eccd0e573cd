#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace cashbook {

// Number lines of the ledger and layout blocks. Integers are read like the
// program always read them: leading blanks, an optional sign, decimal digits
// or "$" and hexadecimal digits, nothing after them, inside the 32-bit range.
std::optional<qint32> parseInt32(const QString &text);
inline qint32 intOr(const QString &text, qint32 fallback) { return parseInt32(text).value_or(fallback); }

// The same for unsigned 32-bit values (colours written as unsigned decimals).
std::optional<quint32> parseUInt32(const QString &text);

// A byte field: a number outside 0..255 is not a byte and takes the fallback.
quint8 byteOr(const QString &text, quint8 fallback);

// Shortest decimal text that reads back to the same double; "0" for zero.
QString shortestDouble(double value);
// A finite double, or the fallback.
double doubleOr(const QString &text, double fallback);

} // namespace cashbook

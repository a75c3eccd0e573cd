#pragma once

#include "ledger/LedgerTable.h"

#include <QString>
#include <QStringList>

namespace cashbook {

// A ledger as tab-separated text: the first line holds the column keys, every
// further line one grid row from row 1, its cells in key order.
struct TsvLedger
{
    QStringList keys;
    LedgerTable table; // row 0 holds the keys as titles
};

// Reads the text; on failure returns false with a one-line reason in error.
[[nodiscard]] bool parseTsvLedger(const QString &text, TsvLedger &out, QString &error);
// Rows 1 onward, LF line ends, a final LF.
QString formatTsvLedger(const QStringList &keys, const LedgerTable &table);

} // namespace cashbook

#pragma once

#include "ledger/LedgerTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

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
// The same text in UTF-8 (a lone surrogate becomes '?' as in
// QString::toUtf8), handed to `write` a piece of some kilobytes at a time.
void writeTsvLedgerUtf8(const QStringList &keys, const LedgerTable &table,
                        const std::function<void(QByteArrayView piece)> &write);
// All of it in one array.
QByteArray formatTsvLedgerUtf8(const QStringList &keys, const LedgerTable &table);

} // namespace cashbook

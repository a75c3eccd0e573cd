#pragma once

#include "ledger/LedgerTable.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace cashbook::cli {

// A ledger read by a subcommand: its column keys and grid, and what the file
// itself says about page flags (empty when it carries none).
struct CliLedger
{
    QStringList keys;
    LedgerTable table;
    QString pageList;
};

// Reads one ledger file; throws CliError when it cannot.
using LedgerReader = std::function<CliLedger(const QString &path)>;

// Readers are chosen by file extension (lower case, without the dot). Each
// file format registers itself from its own source file:
//   static const bool registered = registerLedgerReader("gsp", &readGsp);
bool registerLedgerReader(const QString &extension, LedgerReader reader);
// Throws CliError for an extension nobody reads.
CliLedger readLedgerFile(const QString &path);

} // namespace cashbook::cli

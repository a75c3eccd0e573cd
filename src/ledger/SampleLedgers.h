#pragma once

#include "ledger/DepositFile.h"
#include "ledger/GspFile.h"

#include <QList>
#include <QString>

namespace cashbook {

// The sample cash books the first run installs: general and corporate forms,
// monthly and yearly closing, with a few weeks of plausible entries.
struct SampleLedger
{
    QString fileName;
    GspBook book;
};

QList<SampleLedger> sampleLedgers();

// Writes every sample into a folder; returns the first failure, if any.
std::optional<QString> writeSampleLedgers(const QString &folder);

// The deposit books the first run installs beside the samples, one for each
// account of the default bank account list: its name (the file name without
// ".csv"), K code, deposit kind and the closing balance the list stores.
struct SampleDepositBook
{
    QString accountName;
    QString depositCode;
    QString depositKind;
    QString closingBalance; // digits without separators, as the list keeps it
    DepositBook book;
};

QList<SampleDepositBook> sampleDepositBooks();

// Writes the deposit books with their column files (cellListY.ini and
// cellProp.ini) into a folder; returns the first failure, if any.
std::optional<QString> writeSampleDepositBooks(const QString &folder);

} // namespace cashbook

#pragma once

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

} // namespace cashbook

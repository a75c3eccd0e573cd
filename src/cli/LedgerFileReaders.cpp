/*
 * Keeps a table from lower-case file extensions to ledger reader functions and sends each path to
 * the reader for its suffix. The tab-separated reader registers itself here.
 */
#include "cli/LedgerFileReaders.h"

#include "cli/CliCommand.h"
#include "ledger/TsvLedger.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace cashbook::cli {

namespace {

QHash<QString, LedgerReader> &readers()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initializers find it ready whatever order they run in.
    static QHash<QString, LedgerReader> map;
    return map;
}

CliLedger readTsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CliError{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    const QString text = QString::fromUtf8(file.readAll());
    TsvLedger tsv;
    QString error;
    if (!parseTsvLedger(text, tsv, error))
        throw CliError{QStringLiteral("%1: %2").arg(path, error)};
    return CliLedger{tsv.keys, tsv.table, QString()};
}

const bool tsvRegistered = registerLedgerReader(QStringLiteral("tsv"), &readTsv);

} // namespace

bool registerLedgerReader(const QString &extension, LedgerReader reader)
{
    // A second registration for the same extension replaces the first.
    readers().insert(extension.toLower(), std::move(reader));
    return true;
}

CliLedger readLedgerFile(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    const auto it = readers().constFind(ext);
    if (it == readers().constEnd())
        throw CliError{QStringLiteral("no reader for .%1 files: %2").arg(ext, path)};
    (void)tsvRegistered;
    return it.value()(path);
}

} // namespace cashbook::cli

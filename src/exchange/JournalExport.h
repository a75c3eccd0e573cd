#pragma once

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"
#include "lists/ListFile.h"
#include "util/Amount.h"
#include "util/FileIo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// The two accounting packages' journal import files.
enum class JournalKind { Bugyo, Yayoi };

// What the journal lines take from the common settings.
struct JournalSettings
{
    QString sectionCode; // pSectCode
    QString sectionName; // pSectionName
    QString cashSubCode; // nHojyoCode
    int taxRate = 10;    // shZei, percent
    int rounding = 1;    // szType: 0 up, 1 half away from zero, 2 down
};

// The account that stands for cash on the other side of each line.
struct CashAccount
{
    QString code;
    QString name;
    bool found = false;
};
inline const QString kDefaultCashCode = QStringLiteral("111");
inline const QString kDefaultCashName = QStringLiteral("現金");
// The first account whose name (ideographic spaces as two blanks, trimmed)
// contains 現金; otherwise code 111, name 現金, not found.
CashAccount findCashAccount(const QList<ListRow> &accounts);

// The tax-exclusive part of a tax-included amount, in whole yen: amount × 100
// / (100 + rate), rounded by `rounding` (0 away from zero, 1 half away from
// zero, 2 toward zero). Integer arithmetic throughout.
qint64 taxExclusivePart(Amount amount, int rate, int rounding);

struct JournalInput
{
    const LedgerTable *table = nullptr;
    ColumnMap columns;
    JournalSettings settings;
    CashAccount cash;
    // The rows to look at: the selection when it covers more than one row,
    // otherwise every row (lastRow -1: to the last).
    int firstRow = 1;
    int lastRow = -1;
};

struct JournalOutput
{
    QStringList lines;
    int cuts = 0;           // fields cut to their width
    QString stopMessage;    // not empty: the export stopped at a row
};
JournalOutput journalLines(JournalKind kind, const JournalInput &input);

// The messages of the commands.
QString journalQuestion(JournalKind kind, int selectionTop, int selectionBottom);
QString journalCashMissingMessage(JournalKind kind, const QString &accountListName);
inline const QString kJournalNoSubCodeMessage = QStringLiteral("補助科目コード未表示のため補助コードは作成されません。");
inline const QString kJournalNoTaxColumnMessage = QStringLiteral("消費税区分セルが無いため税金額は作成されません。");
QString journalCutMessage(int cuts);
QString journalDoneMessage(JournalKind kind, bool anyLine);
// The notices shown before the file is written, in order.
QStringList journalNotices(JournalKind kind, const ColumnMap &columns, const JournalSettings &settings,
                           const CashAccount &cash, const QString &accountListName);

// Writes the lines in the code page through a temporary file and a rename.
std::optional<FileError> writeJournalFile(const QString &path, const QStringList &lines);

} // namespace cashbook

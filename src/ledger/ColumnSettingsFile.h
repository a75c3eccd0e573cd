#pragma once

#include "ledger/ColumnLists.h"
#include "util/FileIo.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

class LedgerTable;
struct ComSettings;

inline const QString kCashColumnFileName = QStringLiteral("CellList.ini");
inline const QString kDepositColumnFileName = QStringLiteral("cellListY.ini");
inline const QString kDepositColumnOldName = QStringLiteral("cellListY.old");
inline const QString kDepositPropertyFileName = QStringLiteral("cellProp.ini");
inline const QString kRestoreDepositColumnsCommand = QStringLiteral("列設定ファイルの復元（預金）");

// The six lines of a column settings file.
QStringList columnFileLines(const ColumnLists &lists);
// nullopt for a damaged file: fewer than six lines, lists of unequal length,
// fewer than 10 or more than 126 columns.
std::optional<ColumnLists> parseColumnFile(const QStringList &lines);

struct ColumnFileContext
{
    qint64 dpiScale = 10000;
    bool saveError = false; // the last ledger save failed: column files are left alone
};

struct [[nodiscard]] ColumnWriteResult
{
    enum class Outcome { Written, RefusedShortKeyList, SkippedSaveError, SkippedNoWidths, Failed };
    Outcome outcome = Outcome::Written;
    bool yearColumnAdded = false; // the ledger is modified
    bool clearModified = false;   // a refused deposit file also drops the modified mark
    std::optional<ColumnMessage> message;
    std::optional<FileError> error;
};

struct [[nodiscard]] ColumnReadResult
{
    enum class Outcome {
        Loaded,            // the file's lists replace the current ones
        Created,           // no file: written from the current lists (see `written`)
        KeptLedgerColumns, // cash file not matching the ledger: rewritten from the ledger
        Damaged,           // not loaded, current lists untouched
        Failed,            // could not be read, current lists untouched
    };
    Outcome outcome = Outcome::Loaded;
    bool yearColumnAdded = false;
    std::optional<ColumnMessage> message;
    std::optional<ColumnWriteResult> written;
};

struct [[nodiscard]] DefaultBuildResult
{
    ColumnIndex index;
    bool fromFile = false; // the settings file was read instead of the defaults
    bool readError = false;
    std::optional<ColumnMessage> message;
    std::optional<ColumnWriteResult> written;
};

struct DepositFileColumns
{
    int count = 10;
    std::optional<ColumnMessage> message; // the deposit book is missing
};

// Fields in the first line of a deposit book; 10 with a message when the book
// cannot be read.
DepositFileColumns depositFileColumnCount(const QString &depositBookPath);

struct [[nodiscard]] DepositStartResult
{
    bool rebuilt = false; // the program must end after showing `message`
    std::optional<ColumnMessage> message;
    std::optional<ColumnWriteResult> written;
};

struct [[nodiscard]] PropertyReadResult
{
    bool created = false;  // no file: written from the current copies
    bool damaged = false;  // unreadable numbers or too few lines; the rest was read
    std::optional<FileError> error;
};

struct [[nodiscard]] OldCopyResult
{
    bool copied = false;
    std::optional<FileError> error;
};

struct [[nodiscard]] RestoreResult
{
    bool restored = false;
    bool closeProgram = false;
    std::optional<ColumnMessage> message;
};

// The lines of cellProp.ini: per deposit column 0..count-1 five lines (see
// ColumnSettingsFiles::writeDepositProperties).
QStringList depositPropertyLines(const GridColumnFormats &formats, int columnCount);

// The column settings files of a working data root: CashBox\CellList.ini,
// BankBox\cellListY.ini with its old copy, BankBox\cellProp.ini.
class ColumnSettingsFiles final
{
public:
    explicit ColumnSettingsFiles(QString workingRoot);

    QString path(LedgerKind kind) const;
    QString depositOldPath() const;
    QString propertyPath() const;

    // Rewrites the six lines after the year column is ensured; refusals and
    // skips write nothing.
    ColumnWriteResult write(LedgerKind kind, ColumnLists &lists, const ColumnFileContext &ctx) const;

    // Cash: a file whose titles or keys differ from the ledger just read is rewritten
    // from the ledger (ShowList position 8 := '0'); otherwise its lists replace
    // the current ones. `grid`, when given, receives the titles in row 0.
    ColumnReadResult readCash(ColumnLists &cash, LedgerTable *grid, ComSettings &settings,
                              const ColumnFileContext &ctx) const;
    ColumnReadResult readDeposit(ColumnLists &deposit, LedgerTable *grid, const ColumnFileContext &ctx) const;

    // Builds the default columns of a ledger kind: the settings file when it
    // exists and is sound, else the defaults (then stored). For deposit books
    // `depositColumnCount` is the field count of the books
    // (depositFileColumnCount, or the current count with the keep-count flag).
    // `formats` gets the default number switches. The caller then applies
    // the lists with layoutColumns.
    DefaultBuildResult buildDefaultColumns(LedgerKind kind, ColumnLists &lists, const QStringList &depositKeys,
                                           int depositColumnCount, bool westernDates, LedgerTable *grid,
                                           ComSettings &settings, GridColumnFormats *formats,
                                           const ColumnFileContext &ctx) const;

    // Start-up check of cellListY.ini against the deposit books' field count:
    // a missing or mismatching file is rebuilt and the program must end.
    DepositStartResult checkDepositColumnsAtStart(ColumnLists &deposit, const QStringList &depositKeys,
                                                  int depositFileColumns, bool westernDates,
                                                  const ColumnFileContext &ctx) const;

    // cellProp.ini: per deposit column 0..count-1 five lines: number, comma,
    // decimal places, show zero, minus. A switch is stored as the column's
    // index when on, 0 when off; reading follows indexSwitchIsOn for the
    // number and comma switches and flagSwitchIsOn for the others.
    PropertyReadResult readDepositProperties(GridColumnFormats &formats, int columnCount) const;
    std::optional<FileError> writeDepositProperties(const GridColumnFormats &formats, int columnCount) const;

    // cellListY.ini is copied to cellListY.old when more than 4 whole days
    // newer than it, or when there is no old copy.
    OldCopyResult rotateDepositOldCopy() const;
    static ColumnMessage restoreDepositQuestion(); // Yes / No
    RestoreResult restoreDepositFromOld() const;

private:
    QString m_root;
};

} // namespace cashbook

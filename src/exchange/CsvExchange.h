#pragma once

#include "calendar/DateEntry.h"
#include "calendar/Era.h"
#include "layout/FrameRecords.h"
#include "ledger/ColumnKeys.h"
#include "ledger/PageProperties.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/LedgerTable.h"
#include "util/FileIo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

inline const QString kCsvExportQuestion = QStringLiteral("CSVファイルとして保存します。");
inline const QString kCsvSavedSuffix = QStringLiteral(" が正常に保存されました。");
inline const QString kCsvFullDatesNote =
    QStringLiteral("年月日が月日のみの場合、エクセルでの読込が正しく行えませんのでフル年月日で保存しました。");
inline const QString kCsvImportAddQuestion = QStringLiteral("ディスクにあるCSVファイルを画面の出納帳の最後に追加します。");
inline const QString kCsvImportNewQuestion =
    QStringLiteral("ディスクにあるCSVファイルを画面の出納帳に１行目から表示させます。");
inline const QString kCsvImportFailedMessage = QStringLiteral("ファイル読込時にエラーが発生しました。");

// The information given once for each grid column the file has no title for.
QString csvMissingColumnMessage(const QString &title);

// The lines of the CSV export of a ledger (title row, then rows 1 to the last,
// the totals row included), in the program's CSV line form. The three amount
// columns lose their separators. In month-day mode the dates are written in
// full from the year codes; the table itself is never touched: the export
// works on a copy.
struct CsvExportInput
{
    const LedgerTable *table = nullptr;
    ColumnMap columns;
    DateModes modes;
    EraSettings era;
};
QStringList csvExportLines(const CsvExportInput &input);
// The same written to `path` in the code page through a temporary file.
std::optional<FileError> writeCsvExport(const QString &path, const CsvExportInput &input);

enum class CsvImportMode { New, Add };

struct CsvImportInput
{
    CsvImportMode mode = CsvImportMode::New;
    const LedgerTable *table = nullptr; // the ledger as it is
    ColumnMap columns;
    GridColumnFormats formats;
    int rowsPerPage = 0; // below 2: appended rows follow the last dated row
    QStringList lines;   // the file's lines, decoded
};

// What an import would make of the ledger. Nothing is applied here: the
// caller replaces rows 1 on with `rows` in one step (one undo snapshot), or,
// when `refusal` is set, shows it and leaves the ledger alone.
struct CsvImportResult
{
    QString refusal;           // not empty: the import is refused with this message
    QList<QStringList> rows;   // the new rows 1 to the last
    QStringList missingTitles; // grid titles the file lacks, in grid order
    bool ok() const { return refusal.isEmpty(); }
};
CsvImportResult planCsvImport(const CsvImportInput &input);

// Reads the file for an import: a file that cannot be read or that holds
// bytes the code page does not know gives nullopt and the refusal.
std::optional<QStringList> readCsvImportFile(const QString &path, QString *refusal);

// The first grid row of 追加読込: with r the last row from 2 on that has a
// date and g the rows per page, the first row of the page after the one
// holding r; 2 when no such row has a date.
int csvAppendStartRow(const LedgerTable &table, const ColumnMap &columns, int rowsPerPage);

// The ledger's rows per printed page: the page record's, or, while the
// layout has not set it, what the main table frame holds.
int importRowsPerPage(const PageRecord &page, const FrameTable &frames, qint64 dpiScale);

// The message of a file an export could not write; nothing was left behind.
QString exchangeWriteErrorMessage(const FileError &error);

// A title as the import compares it: ideographic spaces turned into two
// blanks, blanks trimmed at both ends.
QString csvComparableTitle(const QString &title);

} // namespace cashbook

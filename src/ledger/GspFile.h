#pragma once

#include "calendar/Era.h"
#include "layout/FrameRecords.h"
#include "ledger/ColumnLists.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/LedgerTable.h"
#include "ledger/PageProperties.h"
#include "util/FileIo.h"
#include "util/MessageLayout.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cashbook {

// The version number this program stores in its files (3.03 → 303).
int programVersionNumber();

// A message for the caller to show through the program's message box.
struct GspMessage
{
    MsgKind kind = MsgKind::Error;
    QString text;
    bool operator==(const GspMessage &) const = default;
};

QString gspCannotOpenMessage(const QString &path);
inline const QString kGspBrokenPageMessage = QStringLiteral("TSTRtoPgptr()現金出納帳のデータファイルが壊れています。");
inline const QString kGspReadFailedMessage = QStringLiteral(
    "ReadGspFile() 現金出納帳のgspファイル読み込みに失敗しました。\r"
    "「ファイル．．．バックアップの読込」で gs~ファイル または oldファイル を開いて下さい。");
inline const QString kGspYearCodeNotice =
    QStringLiteral("西暦符号が間違っていたなら「表示．．．西暦符号を作り直す」で修正して下さい。");
QString gspHeiseiQuestion(const QString &fileName); // Yes / No
inline const QString kGspSavePageMessage = QStringLiteral("SaveInitPropaty() 保存エラーです。");
inline const QString kGspSaveRowsMessage = QStringLiteral("SaveCsvPropaty() 保存エラーです。");
inline const QString kGspSaveFramesMessage = QStringLiteral("SaveWakuPropaty() 保存エラーです。");

// Everything one cash book file holds.
struct GspBook
{
    QString versionText; // line 0 as read ("303kiv"); rewritten on save
    QString title;       // the ledger title (CashTitle)
    QString accountListPath;
    QString descriptionListPath;
    // The column lists as stored: key, width, print switch, colour and
    // second colour of each grid column. Titles live in row 0 of the table.
    QStringList keys, widths, printSwitches, colors, colors2;
    PageRecord board;
    GridColumnFormats formats;
    LedgerTable table; // row 0 titles, column 0 row numbers
    FrameTable frames;     // GazP with the frame count and the main table frame

    // The column lists in the form of the column files, titles from row 0.
    ColumnLists columnLists() const;
    // Replaces the columns: the table gets one column per key and the titles
    // in row 0; cells of kept column positions stay.
    void setColumns(const ColumnLists &lists);

    // Appends a row after the last one and fills it by column key; keys the
    // ledger does not have are ignored. Returns the row index.
    int appendRow(const QHash<QString, QString> &cellsByKey);

    bool operator==(const GspBook &other) const
    {
        return versionText == other.versionText && title == other.title
            && accountListPath == other.accountListPath && descriptionListPath == other.descriptionListPath
            && keys == other.keys && widths == other.widths && printSwitches == other.printSwitches
            && colors == other.colors && colors2 == other.colors2 && board == other.board
            && table == other.table && frames == other.frames;
    }
};

// A new ledger: defaultPageRecord, no frames (the layout designer builds the
// standard frames), the default cash columns with their number switches and
// just the title row. Add rows with appendRow.
struct NewLedgerOptions
{
    QString title;
    int sysDpi = 96;
    qint64 dpiScale = 10000;
    bool westernDates = false; // page flag 1 '0'
    QString saveYear = QStringLiteral("0");
    double noteCode = 0; // creation time, days since 1899-12-30
};
GspBook newLedger(const NewLedgerOptions &options);

// The window font the ledger asks for after reading.
struct DisplayFont
{
    QString name;
    int size = 10;
    quint8 style = 0;
    int color = 0;
    bool operator==(const DisplayFont &) const = default;
};

// What the font correction after reading needs of the window.
struct WindowFontContext
{
    QString windowFontName; // the window's current font
    QString systemFont;     // replaces a font that is not installed
    std::function<bool(const QString &family)> isInstalled;
};

struct GspReadContext
{
    int sysDpi = 96;
    double now = 0; // identity given to a ledger stored without one
    // The working data root: list paths are followed only inside its
    // CashCode folder; sample pictures are looked for in its ImageBox.
    QString workingRoot;
    QString kamokuName;  // current account list
    QString tekiyouName; // current description list
    FrameFontDefaults font;
    // Year codes of rows stored without one.
    EraSettings era;
    QString yearBox;     // year of "mm.dd" dates; empty: the ledger's own year (saveFyear)
    bool depositShown = false; // the era box is then left as it is
    EraBox eraBox = EraBox::Empty;
    // Asked when an era-year ledger's first row has no year code: true for
    // "Yes" (the rows are 平成 dates). Unset: "No".
    std::function<bool(const QString &question)> askHeisei;
    // The font correction of the main table frame; unset: fonts kept as stored.
    std::optional<WindowFontContext> fonts;
};

struct [[nodiscard]] GspReadResult
{
    // Present only when the read succeeded; a failed read gives nothing, so
    // the caller's ledger stays as it was.
    std::optional<GspBook> book;
    // The file was opened but is damaged: the caller must never save over it.
    bool readError = false;
    QList<GspMessage> messages; // in the order they arose
    bool modified = false;      // year codes were made: the ledger needs saving
    int lastDatedRow = 1;
    EraBox eraBox = EraBox::Empty;
    // List files named by the ledger inside the data root's CashCode folder
    // that differ from the current ones: to be reloaded.
    std::optional<QString> reloadAccountList;
    std::optional<QString> reloadDescriptionList;
    std::optional<DisplayFont> windowFont;

    bool failed() const { return !book.has_value(); }
};

GspReadResult readGspFile(const QString &path, const GspReadContext &ctx);
// The same on the bytes of a file; `path` names it in messages.
GspReadResult readGspBytes(const QByteArray &bytes, const QString &path, const GspReadContext &ctx);

// Which view the grid shows when it is saved.
enum class SavedView { Ledger, AccountSummary, AllAccountSummary, OtherSummary };

struct GspWriteContext
{
    int sysDpi = 96;
    int version = programVersionNumber();
    SavedView view = SavedView::Ledger;
};

struct [[nodiscard]] GspWriteResult
{
    bool failed = false; // SaveError
    QList<GspMessage> messages;
    std::optional<FileError> error;
};

// Builds the file's bytes; nothing when a block cannot be stored (a text
// outside the code page, a line break inside a single-line value, too many
// frames): `messages` then says which block. The book takes what saving
// changes (pxpInch, page flag 31, trimmed title cells, frame versions).
std::optional<QByteArray> gspBytes(GspBook &book, const GspWriteContext &ctx, QList<GspMessage> &messages);
// Writes the file anew through a temporary file; a failure leaves the old
// file as it was.
GspWriteResult writeGspFile(const QString &path, GspBook &book, const GspWriteContext &ctx);

// Whether a list path named by a ledger lies inside <root>/CashCode.
bool isInsideCodeFolder(const QString &path, const QString &workingRoot);

} // namespace cashbook

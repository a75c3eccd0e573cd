#pragma once

#include "settings/FlagStrings.h"
#include "util/Amount.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cashbook {

// The page flag string: one option per character, positions counted from 1.
inline const QString kNewPageList = QStringLiteral("110000010000020000001000000000000000");
inline constexpr int kPageListLength = 36;
// Input-method switch per grid column.
inline constexpr int kByte2CellLength = 32;
inline const QString kNewByte2Cell = QString(kByte2CellLength, QLatin1Char('0'));
// What a stored switch string too short to be real is replaced with.
inline const QString kShortByte2CellFallback = QStringLiteral("00010000000000000000000000000000");
inline constexpr int kSelLineColorCount = 17;

// Paper types of the ledger print; PaperKind indexes this list.
inline constexpr int kPaperKindCount = 9;
QString paperKindName(int paperKind); // empty outside 0..8


// The page record of a cash book: printer, paper, layout grid, print options
// and the page flags. Member defaults are the values of a new ledger.
struct PageRecord
{
    QString usePrinter;
    QString usePaper = QStringLiteral("A4");
    int PaperIndex = 0;
    int PapSize = 9; // A4
    int PapOrnt = 1; // 1 portrait, 2 landscape
    int prPaperWidth = 210;
    int prPaperHeight = 297;
    int monoColor = 2; // 1 monochrome, 2 colour
    int prtIndex = -1; // −1 the default printer
    int pXmove = 0, pYmove = 0;
    int gColCount = 0, gRowCount = 0;
    int PaneGridH = 10, PaneGridW = 10;
    int PaneGridShow = 0;
    int PaneSaveMode = 0;
    int outLineWidth = 2, inLineWidth = 1;
    int outLineColor = 0, inLineColor = 0;
    quint8 gRectMode = 0;
    Amount PaneScale = Amount::fromUnits(100); // designer zoom in percent
    int pageRowMax = 0;
    int RowPixels = 21;
    int userNumber = 9;
    int PaperKind = 0;
    // Identity of the cash book: its creation time in days since 1899-12-30.
    // A time stamp, not money.
    double noteCode = 0;
    int pxpInch = 96;
    int intDmy6 = 0;
    QString pageList = kNewPageList;
    QString tmpStr1 = QStringLiteral("0");
    QString userPaper = QStringLiteral("*");
    QString Byte2Cell = kNewByte2Cell;
    QString saveFyear = QStringLiteral("0");
    QString kamokuPath = QStringLiteral("0");
    QString tekiyouPath = QStringLiteral("0");
    std::array<int, kSelLineColorCount> selLineColor = filledColours();

    // A position past the end reads '0'; writing past the end pads with '0'.
    QChar pageFlag(PageFlag flag) const { return flagOf(pageList, flag); }
    void setPageFlag(PageFlag flag, QChar value) { setFlagOf(pageList, flag, value); }

    bool operator==(const PageRecord &) const = default;

private:
    static std::array<int, kSelLineColorCount> filledColours()
    {
        std::array<int, kSelLineColorCount> a{};
        a.fill(-1);
        return a;
    }
};

// Rows of the ledger on one printed page: fixed by the pre-printed and OCR
// paper kinds, otherwise the page record's stored row count (0 while the
// print layout has not set it).
int rowsPerPrintedPage(const PageRecord &page);

// The fields of the record in stored order (lines 11 to 64 of the page
// block), each with its name and its stored text.
struct BoardField
{
    QString name;
    QString value;
};
QList<BoardField> boardFields(const PageRecord &board);
inline constexpr int kBoardLineCount = 54;

// PaneScale and noteCode as written: the shortest decimal text.
QString paneScaleText(Amount scale);

// What reading the record depends on.
struct BoardReadContext
{
    int sysDpi = 96;
    double now = 0; // identity given to a ledger stored without one
};

struct [[nodiscard]] BoardReadResult
{
    PageRecord board;
    bool paperKindInvalid = false; // the user must be told; 0 was taken
};

inline const QString kPaperKindInvalidMessage =
    QStringLiteral("ファイル読み込み異常です。\r「ファイル．．．初期設定に戻す」を行って下さい。");

// Reads the 54 record lines with every read-time correction. The caller
// checks that there are enough lines.
BoardReadResult readBoardLines(const QStringList &lines, const BoardReadContext &ctx);

// defaultPageRecord: the record of a new ledger (the frame count is reset by
// the caller's frame table).
PageRecord defaultPageRecord(int sysDpi, const QString &saveYear);

} // namespace cashbook

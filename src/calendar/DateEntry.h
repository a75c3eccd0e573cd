#pragma once

#include "calendar/Era.h"

#include <QString>

#include <optional>

namespace cashbook {


// The ledger's calendar options, from its page flags.
struct DateModes
{
    bool era = false;          // page flag 1: '1' era years, '0' Western years
    bool monthDayOnly = false; // page flag 16: '1' the date column shows "mm.dd"

    // Positions counted from 1; a missing position reads '0'.
    static DateModes fromPageFlags(const QString &pageList);
};

// The toolbar's working year and era, read and written by date entry.
struct YearEraBoxes
{
    QString yearBox;
    EraBox eraBox = EraBox::Reiwa;

    bool operator==(const YearEraBoxes &) const = default;
};

// Everything date entry reads besides the typed text and the row.
struct DateContext
{
    DateModes modes;
    EraSettings era;
    PickerDate picker; // the calendar picker's current date; day-only entries take its month
};

// Keys that trigger a date entry and change which messages are shown.
namespace datekey {
inline constexpr int Quiet = 1; // no format messages
inline constexpr int Enter = 13;
inline constexpr int Left = 37; // arrows: no invalid-date message
inline constexpr int Right = 39;
} // namespace datekey

inline const QString kDotInputMessage = QStringLiteral("ドット無しの連続数字で入力して下さい。");
inline const QString kEraProcessingMessage = QStringLiteral("和暦処理で問題が発生しました。");
inline const QString kDateLengthMessage =
    QStringLiteral("年月日の文字数は１文字、２文字、４文字、６文字のどれかです。");
inline const QString kInvalidDateMessage = QStringLiteral("年月日が間違っています。");
inline const QString kYearCodeFailedMessage = QStringLiteral("makeSeirekiCell() 西暦符号の変換に失敗しました。");

enum class DateStatus {
    Accepted, // a date was built
    Blank,    // empty, "0" or "00": nothing to do, no message
    Refused,  // the text is no date; see message
};

// Result of parsing one date entry.
struct [[nodiscard]] DateParse
{
    DateStatus status = DateStatus::Blank;
    QString cellText;      // what the date cell shows; empty unless accepted
    QString entryYear;       // year the date was built with; "0" when refused, empty when blank
    QString yearCode;      // the yyyymmdd the row will store (accepted only)
    YearEraBoxes boxes;    // the boxes after the entry; the given ones unless accepted
    QString message;       // refusal text
    bool showMessage = false; // whether the key asks for the message to be shown
};

// Parses date text typed into a row whose year-code cell holds
// `rowYearCode`. Pure: the boxes the entry would change come back in the
// result, and only with an accepted date; a refused entry leaves them alone.
DateParse parseDateEntry(const QString &text, const QString &rowYearCode, const YearEraBoxes &boxes,
                    const DateContext &ctx, int key);

// The year code of a date cell: `entryYear` supplies the year of an "mm.dd"
// cell; era dates are converted with the base of the era box. Nothing when
// the cell is shorter than five characters or the result is no eight-digit
// number.
std::optional<QString> buildYearCode(const QString &dateCell, const QString &entryYear, const DateModes &modes,
                                       EraBox eraBox, const EraSettings &era);

// Whether a year code is eight digits that form a real calendar date.
bool isValidYearCode(const QString &code);

// Result of committing a date entry into a row.
struct [[nodiscard]] DateCommit
{
    DateStatus status = DateStatus::Blank;
    QString cellText; // date cell after the commit (empty when blank or refused)
    QString yearCode; // year-code cell after the commit (unchanged unless accepted)
    YearEraBoxes boxes;
    QString message;
    bool showMessage = false;
};

// Commits a date entry for a row: parses, builds the year code and sets the
// era box to the era of the stored date. Blank and refused entries leave the
// year code and both boxes as they were.
DateCommit commitDateEntry(const QString &text, const QString &rowYearCode, const YearEraBoxes &boxes,
                           const DateContext &ctx, int key);

} // namespace cashbook

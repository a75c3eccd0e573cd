#pragma once

#include <QString>

#include <optional>

namespace cashbook {

struct ComSettings;

// The era box of the toolbar. Empty only before anything has filled it.
enum class EraBox { Empty, Heisei, Reiwa };

QString eraBoxText(EraBox box);
// "平成" and "令和" give their entries; anything else is Empty.
EraBox eraBoxFromText(const QString &text);

// The older era always counts from this Western year.
inline constexpr int kHeiseiBase = 1988;
// What an empty or non-numeric year code stands for wherever it is compared.
inline constexpr qint64 kUnreadableYearCode = 20210405;

inline const QString kHeiseiName = QStringLiteral("平成");
inline const QString kReiwaName = QStringLiteral("令和");

// The program-wide era settings the date handling depends on.
struct EraSettings
{
    QString jpNengou = kReiwaName;
    int jpSeireki = 2018;   // Western year of era year 0 of the current era
    int jpToday = 20190501; // first day of the current era, yyyymmdd

    // Western year of era year 0 of the era after 平成, taken from jpToday.
    int newEraStartYear() const;

    static EraSettings fromCom(const ComSettings &settings);
};

// A year code as a number for comparisons; empty or not a number reads as
// kUnreadableYearCode.
qint64 yearCodeNumber(const QString &code);

// Whether a year code belongs to the era that starts on jpToday.
bool isNewEra(const QString &yearCode, const EraSettings &era);

// The era box that goes with a year code.
EraBox eraBoxForYearCode(const QString &yearCode, const EraSettings &era);

// Western year of era year 0 for what the era box shows: 平成 1988, the new
// era newEraStartYear, and jpSeireki while the box is empty.
int eraBoxBase(EraBox box, const EraSettings &era);

// At least two digits: "6" -> "06"; wider numbers are kept whole.
QString twoDigits(int value);

// Strictly digits (ASCII) and not empty.
bool isAsciiNumber(const QString &text);

// A calendar date, plain numbers so that a picker on the 31st can show a
// 30-day month without becoming invalid.
struct PickerDate
{
    int year = 2000;
    int month = 1;
    int day = 1;
};

// Today's date as "yyyy.mm.dd"; with `nengou` the era form "ee.mm.dd" (this
// year − jpSeireki); else with `cut2` the Western year cut to two digits.
// The date is passed in, never read from the clock here.
QString todayDateText(bool nengou, bool cut2, const PickerDate &today, const EraSettings &era);

// A full date from a year, the picker's month and the picker's day. The
// year is the year box text unchanged, or with `fromPicker` the picker's year
// (era year in era form). Without era form, `twoDigit` drops the first two
// characters of the year.
QString dateTemplate(bool eraForm, bool twoDigit, bool fromPicker, const QString &yearBox,
                    const PickerDate &picker, const EraSettings &era);

// Leaving the year box with a single character adds a leading "0".
QString yearBoxOnExit(const QString &text);

// The year box at start-up: saveYear when set, else this year (Western) or
// this year − jpSeireki (era).
QString initialYearBox(const QString &saveYear, bool eraMode, int thisYear, const EraSettings &era);

// The start-up notice while the settings still name 平成 after the new era began.
std::optional<QString> newEraStartedMessage(const EraSettings &era, const PickerDate &today);

inline const QString kYearBoxBrokenMessage = QStringLiteral(
    "画面左上の「年ボックス」が異常です。出納帳の年を入力し、Enterキーを押して下さい。\r"
    "入力例：　和暦使用なら【01】　　西暦使用なら【2019】　半角数字を入れEnter");
// What the year box gets after that message.
QString brokenYearBoxFallback(bool eraMode);

} // namespace cashbook

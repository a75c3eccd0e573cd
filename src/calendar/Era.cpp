/*
 * Converts between the toolbar's era box, Western years and yyyymmdd year codes, with EraSettings
 * as the shared input. jpToday splits 平成 from the era after it, and newEraStartYear and
 * kHeiseiBase give each era its year 0. jpSeireki serves the current era's today and picker texts.
 * Every function here is pure, and dates come in as arguments.
 */
#include "calendar/Era.h"

#include "settings/CommonSettings.h"

namespace cashbook {

QString eraBoxText(EraBox box)
{
    switch (box) {
    case EraBox::Heisei:
        return kHeiseiName;
    case EraBox::Reiwa:
        return kReiwaName;
    case EraBox::Empty:
        break;
    }
    return QString();
}

EraBox eraBoxFromText(const QString &text)
{
    if (text == kHeiseiName)
        return EraBox::Heisei;
    if (text == kReiwaName)
        return EraBox::Reiwa;
    return EraBox::Empty;
}

int EraSettings::newEraStartYear() const
{
    // The first four digits of jpToday are its year, and fewer than four digits fall back to 2019;
    // the default 20190501 gives 2019 − 1 = 2018.
    const QString head = QString::number(jpToday).left(4);
    bool ok = false;
    const int year = head.toInt(&ok);
    return (ok && head.size() == 4 ? year : 2019) - 1;
}

EraSettings EraSettings::fromCom(const ComSettings &settings)
{
    EraSettings era;
    era.jpNengou = settings.jpNengou;
    era.jpSeireki = settings.jpSeireki;
    era.jpToday = settings.jpToday;
    return era;
}

bool isAsciiNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

qint64 yearCodeNumber(const QString &code)
{
    // Eighteen digits always fit in 64 bits; anything longer is no year code.
    if (!isAsciiNumber(code) || code.size() > 18)
        return kUnreadableYearCode;
    return code.toLongLong();
}

bool isNewEra(const QString &yearCode, const EraSettings &era)
{
    // An unreadable code compares as kUnreadableYearCode, so with the default jpToday it counts as
    // the new era.
    return yearCodeNumber(yearCode) >= era.jpToday;
}

EraBox eraBoxForYearCode(const QString &yearCode, const EraSettings &era)
{
    return isNewEra(yearCode, era) ? EraBox::Reiwa : EraBox::Heisei;
}

int eraBoxBase(EraBox box, const EraSettings &era)
{
    switch (box) {
    case EraBox::Heisei:
        return kHeiseiBase;
    case EraBox::Reiwa:
        return era.newEraStartYear();
    case EraBox::Empty:
        break;
    }
    // An empty box falls back to jpSeireki, the current era's base.
    return era.jpSeireki;
}

QString twoDigits(int value)
{
    // Negative numbers are not padded: -3 stays "-3".
    if (value >= 0 && value < 10)
        return QLatin1Char('0') + QString::number(value);
    return QString::number(value);
}

QString todayDateText(bool nengou, bool cut2, const PickerDate &today, const EraSettings &era)
{
    const QString monthDay = QLatin1Char('.') + twoDigits(today.month) + QLatin1Char('.') + twoDigits(today.day);
    if (nengou)
        return twoDigits(today.year - era.jpSeireki) + monthDay;
    const QString year = QStringLiteral("%1").arg(today.year, 4, 10, QLatin1Char('0'));
    return (cut2 ? year.right(2) : year) + monthDay;
}

QString dateTemplate(bool eraForm, bool twoDigit, bool fromPicker, const QString &yearBox,
                    const PickerDate &picker, const EraSettings &era)
{
    QString year = yearBox;
    if (fromPicker)
        year = eraForm ? twoDigits(picker.year - era.jpSeireki) : QString::number(picker.year);
    // twoDigit is ignored in era form; in Western form "2024" becomes "24".
    if (!eraForm && twoDigit)
        year = year.mid(2);
    return year + QLatin1Char('.') + twoDigits(picker.month) + QLatin1Char('.') + twoDigits(picker.day);
}

QString yearBoxOnExit(const QString &text)
{
    // An empty text stays empty.
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

QString initialYearBox(const QString &saveYear, bool eraMode, int thisYear, const EraSettings &era)
{
    if (!saveYear.isEmpty())
        return saveYear;
    return eraMode ? twoDigits(thisYear - era.jpSeireki) : QString::number(thisYear);
}

std::optional<QString> newEraStartedMessage(const EraSettings &era, const PickerDate &today)
{
    const qint64 todayCode = qint64(today.year) * 10000 + today.month * 100 + today.day;
    // Shown only while the settings still name 平成 and today has reached jpToday.
    if (era.jpNengou == kHeiseiName && todayCode >= era.jpToday)
        return QStringLiteral("新元号が始まりました。「設定．．．詳細設定」で和暦元号を書き換えて下さい。");
    return std::nullopt;
}

QString brokenYearBoxFallback(bool eraMode)
{
    return eraMode ? QStringLiteral("29") : QStringLiteral("2017");
}

} // namespace cashbook

#pragma once

#include <QDate>
#include <QString>

namespace cashbook {

// What this run of the program works with, fixed at start: the data roots,
// the display scale and today.
struct Session
{
    QString localRoot;   // holds the settings file
    QString workingRoot; // holds the ledgers and lists (the shared folder when sharing)
    qint64 dpiScale = 10000;
    int sysDpi = 96;
    QDate today;
    QString windowFontName;
    int windowFontSize = 10;

    QDate todayOrNow() const { return today.isValid() ? today : QDate::currentDate(); }
};

} // namespace cashbook

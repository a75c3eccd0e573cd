#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace cashbook {

enum class LedgerKind { Cash, Deposit };

// One key of the fixed column catalogue with its defaults. Widths are pixels
// at 96 DPI; scale them with scaledPixels() before use.
struct ColumnCatalogueEntry
{
    QString key;
    QString title;          // default title (cash book)
    QString depositTitle;   // differs for receipts and payments only
    QString alternateTitle; // whc "補助ｺｰﾄﾞ"; wbc "部門ｺｰﾄﾞ" with the corporate paper
    int width = 0;
    int alternateWidth = 0; // wmd era dates 71, wkc added later 41, wbc corporate 60; 0 none
    bool number = false;    // receipts, payments, balance
    bool printed = true;    // the year code is never printed
    int pageFlag = 0;       // page flag position of the option that adds the column; 0 none
    QChar pageFlagPresent;  // that flag's value while the column is present
};

// The 21 keys in catalogue order.
const QList<ColumnCatalogueEntry> &columnCatalogue();
// nullptr for a key outside the catalogue.
const ColumnCatalogueEntry *catalogueEntry(const QString &key);
bool isCatalogueKey(const QString &key);

// Default title of a key for a ledger kind; empty outside the catalogue.
QString defaultColumnTitle(const QString &key, LedgerKind kind);
// Default width at 96 DPI of the date column.
inline int dateColumnWidth(bool westernDates) { return westernDates ? 91 : 71; }

inline const QString kColorWhite = QStringLiteral("clWhite");
inline const QString kYearCodeTitle = QStringLiteral("西暦符号");
inline constexpr int kYearCodeWidth = 90;
inline constexpr int kMaxLedgerColumns = 126;
// Key lists shorter than this are never stored.
inline constexpr int kMinStoredColumns = 10;

} // namespace cashbook

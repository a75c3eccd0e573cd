#pragma once

#include "ledger/PageProperties.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace cashbook {

// What a print job writes into the printer from the book's page record.
struct PrinterPaper
{
    int paperCode = 9;               // the printer's paper code (9 A4, 12 B4, 13 B5)
    QSizeF millimetres{210.0, 297.0}; // portrait width × height
    bool landscape = false;
    bool monochrome = false;
    bool operator==(const PrinterPaper &) const = default;
};

// The paper of the book's paper kind: plain paper A4, B5 or B4, the
// corporate and OCR forms A4, the Hisago forms the printer paper stored with
// the book (its code, or its millimetres for a paper without a fixed size);
// oriented as PapOrnt says; monochrome when monoColor is 1 (or 0, a
// printer without colour).
PrinterPaper printerPaperOf(const PageRecord &page);

// The portrait millimetres of a printer paper code; empty for codes without a fixed size.
QSizeF paperCodeMillimetres(int code);

// The printer a job uses.
struct PrinterChoice
{
    QString name;
    int index = -1; // in the printer list, −1 when the list does not hold it
    bool operator==(const PrinterChoice &) const = default;
};

// The stored printer (device names compared without case); without a name,
// or when no printer has it, the default printer.
PrinterChoice choosePrinter(const QStringList &printers, const QString &wanted, const QString &defaultName);

// A stored printer index beyond the printer list becomes −1 (the default printer).
int validPrinterIndex(int stored, int printerCount);

// The paper list of the settings: the printer's paper code at a chosen
// position of its list, 9 (A4) when the printer reports none there.
int paperCodeAt(const QList<int> &codes, int position);

} // namespace cashbook

#pragma once

#include "print/PrinterPaper.h"

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace cashbook {

// Writes the book's paper (size, orientation, colour mode) into a printer,
// the page filling the paper without margins. The printer's name goes into
// usePrinter; a printer that prints no colour makes monoColor 0. A book
// without a design grid gets one of 10 × 10.
void writePaperIntoPrinter(QPrinter &printer, PageRecord &page);

// The papers a printer offers ("プリンタ用紙一覧"), with the paper code of
// each (0 where the system knows none; paperCodeAt makes that A4).
struct PrinterPaperList
{
    QStringList names;
    QList<int> codes;
};
PrinterPaperList printerPapers(const QString &printerName);

// Whether the system says the printer prints in grey only.
bool printerIsMonochrome(const QString &printerName);

// The system's printer dialog for "プリンター設定": the chosen printer's
// name, nothing when cancelled. Tests answer it without a modal loop: the
// responder gets the printer as the dialog would show it.
using PrinterDialogResponder = std::function<std::optional<QString>(QPrinter &)>;
PrinterDialogResponder setPrinterDialogResponder(PrinterDialogResponder responder);
std::optional<QString> runPrinterDialog(QPrinter &printer, QWidget *parent);

} // namespace cashbook

/*
 * Asks the system about printers and applies a book's page record to a QPrinter. printerPapers and
 * printerIsMonochrome read QPrinterInfo. writePaperIntoPrinter both configures the printer and
 * updates the page record. runPrinterDialog goes to a test responder when one is set, and
 * otherwise shows QPrintDialog.
 */
#include "print/gui/PrinterSettings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace cashbook {

namespace {
PrinterDialogResponder &responder()
{
    static PrinterDialogResponder r;
    return r;
}
} // namespace

// An unknown printer name gives empty lists. names and codes stay parallel, with one entry per
// supported page size.
PrinterPaperList printerPapers(const QString &printerName)
{
    PrinterPaperList list;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return list;
    for (const QPageSize &size : info.supportedPageSizes()) {
        list.names << size.name();
        list.codes << size.windowsId();
    }
    return list;
}

// An empty name, an unknown printer and a printer that reports no colour modes all count as
// colour.
bool printerIsMonochrome(const QString &printerName)
{
    if (printerName.isEmpty())
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return false;
    const QList<QPrinter::ColorMode> modes = info.supportedColorModes();
    return !modes.isEmpty() && !modes.contains(QPrinter::Color);
}

// usePrinter and monoColor are updated before printerPaperOf reads the record.
void writePaperIntoPrinter(QPrinter &printer, PageRecord &page)
{
    const QString name = printer.printerName();
    if (!name.isEmpty()) {
        page.usePrinter = name;
        if (printerIsMonochrome(name))
            page.monoColor = 0;
    }
    const PrinterPaper paper = printerPaperOf(page);
    // FuzzyMatch lets a size that is close to a standard paper be taken as that paper.
    const QPageSize size(paper.millimetres, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setColorMode(paper.monochrome ? QPrinter::GrayScale : QPrinter::Color);
    // A book without a design grid gets the standard one.
    if (page.PaneGridW == 0) {
        page.PaneGridW = 10;
        page.PaneGridH = 10;
    }
}

// Returns the previous responder so the caller can restore it.
PrinterDialogResponder setPrinterDialogResponder(PrinterDialogResponder r)
{
    PrinterDialogResponder old = std::move(responder());
    responder() = std::move(r);
    return old;
}

// Cancel gives nullopt. Otherwise the result is the printer name as the dialog left it in the
// printer.
std::optional<QString> runPrinterDialog(QPrinter &printer, QWidget *parent)
{
    if (responder())
        return responder()(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("プリンター設定"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.printerName();
}

} // namespace cashbook

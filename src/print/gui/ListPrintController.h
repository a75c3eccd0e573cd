#pragma once

#include "print/gui/ListPrintWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace cashbook {

class WindowServices;

// The list print window of the list editors, the account matrix and the
// denomination count: the caption names the list and whether it is a
// preview; printing asks for the printer and the pages first.
class ListPrintController final : public QObject
{
    Q_OBJECT
public:
    explicit ListPrintController(WindowServices &window, QObject *parent = nullptr);

    // Opens the print window for a list as its window shows it.
    void open(const QString &caption, const PrintableList &list, QWidget *parent);
    ListPrintWindow *previewWindow() const { return m_preview; }

    // The printers offered besides "PDF".
    std::function<QStringList()> printerNames;
    std::function<QString()> defaultPrinterName;

private:
    void print(std::shared_ptr<const ListPrintJob> job, int fromPage, int toPage, QWidget *parent);

    WindowServices &m_window;
    QPointer<ListPrintWindow> m_preview;
};

} // namespace cashbook

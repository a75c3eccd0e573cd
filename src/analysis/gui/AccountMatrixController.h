#pragma once

#include "util/PrintableList.h"

#include <QObject>
#include <QPointer>

namespace cashbook {

class AccountMatrixWindow;
class WindowServices;

// 科目別マトリックス表 of the データ menu: the matrix window over the rows on
// screen and the account list in use; the period is kept in the settings.
class AccountMatrixController final : public QObject
{
    Q_OBJECT
public:
    explicit AccountMatrixController(WindowServices &window, QObject *parent = nullptr);

    void openMatrix();
    // Where the window's 印刷 and 印刷プレビュー go.
    void setListPrinter(ListPrintHandler printer) { m_printer = std::move(printer); }
    // The window while it is open (for tests).
    AccountMatrixWindow *window() const;

private:
    WindowServices &m_window;
    ListPrintHandler m_printer;
    QPointer<AccountMatrixWindow> m_open;
};

} // namespace cashbook

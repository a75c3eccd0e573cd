/*
 * Binds the AccountMatrix command to a modal matrix window. openMatrix commits any pending grid
 * edit and gathers a setup: the rows from row 1, the column map, the account list found for the
 * current setting, the receipts and payments titles, the larger decimal count, the date form and
 * the stored period. It then runs the window with exec(). While the window runs, m_open points at
 * it, so a second call returns at once. After it closes, the period it reports is written back to
 * the common settings, which are marked changed.
 */
#include "analysis/gui/AccountMatrixController.h"

#include "analysis/gui/AccountMatrixWindow.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "lists/CodeList.h"
#include "lists/ListLocations.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"

namespace cashbook {

AccountMatrixController::AccountMatrixController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    window.commands().bind(Command::AccountMatrix, [this](const QString &) { openMatrix(); });
}

AccountMatrixWindow *AccountMatrixController::window() const
{
    return m_open;
}

void AccountMatrixController::openMatrix()
{
    if (m_open)
        return;
    // Committing first makes the copied rows include the cell being edited.
    m_window.grid()->commitPendingEdit();
    Book &book = m_window.book();
    const ColumnMap &c = book.columns();
    AccountMatrixSetup setup;
    setup.rows = book.table().rowsFrom(1);
    setup.columns = c;
    const PickerListPath where = pickerListPath(ListKind::Accounts, com().KamokuName, m_window.session().workingRoot);
    // When no list file is found, setup.accounts stays empty.
    if (where.found())
        setup.accounts = loadList(ListKind::Accounts, where.path).list.offeredAccountEntries();
    // Row 0 holds the column titles.
    setup.receiptsTitle = c.wnk() > 0 ? book.table().cell(c.wnk(), 0) : QString();
    setup.paymentsTitle = c.wsk() > 0 ? book.table().cell(c.wsk(), 0) : QString();
    const BalanceFormats formats = BalanceFormats::forPageList(book.pageList());
    // Receipts with 0 decimals and payments with 2 give 2.
    setup.decimals = std::max(formats.receipts.decimals, formats.payments.decimals);
    setup.dateForm.era = book.pageFlag(PageFlag::EraDates) == u'1';
    setup.dateForm.eras = EraSettings::fromCom(com());
    setup.storedFrom = com().MatrixYmd1;
    setup.storedTo = com().MatrixYmd2;
    setup.today = m_window.session().todayOrNow();
    setup.printList = m_printer;
    AccountMatrixWindow window(std::move(setup), m_window.dialogParent());
    // m_open is a QPointer, so it turns null when this stack window is destroyed at the end of the
    // call, and the next call can open the window again.
    m_open = &window;
    window.exec();
    // The period of the last closing comes back at the next opening.
    com().MatrixYmd1 = window.storedFrom();
    com().MatrixYmd2 = window.storedTo();
    com().changed = true;
}

} // namespace cashbook

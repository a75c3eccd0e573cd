/*
 * Opens the month calendar for a ledger row and hands the picked date to EditingController. An
 * event filter on the grid viewport catches left double clicks on the wmd column's data cells. It
 * commits any pending edit, moves the cursor to the cell and runs the dialog modally. The dialog
 * is created once and reused. m_jumpToToday makes the first pick, and the first after each
 * bookReplaced, start at today; later picks open on whatever the dialog last showed.
 */
#include "editing/gui/CalendarController.h"

#include "calendar/gui/CalendarDialog.h"
#include "editing/gui/EditingController.h"
#include "ledger/Book.h"
#include "ledger/ColumnKeys.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"

#include <QMouseEvent>

namespace cashbook {

CalendarController::CalendarController(WindowServices &window, EditingController &editing, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_editing(editing)
{
    m_dialog = new CalendarDialog(window.dialogParent());
    if (LedgerGrid *grid = window.grid())
        grid->viewport()->installEventFilter(this);
    // A book opened anew starts the calendar at today again.
    connect(&window.book(), &Book::bookReplaced, this, [this] { m_jumpToToday = true; });
}

CalendarController::~CalendarController() = default;

bool CalendarController::pickForRow(int row)
{
    Book &book = m_window.book();
    const DateModes modes = DateModes::fromPageFlags(book.pageList());
    m_dialog->setEraMode(modes.era, EraSettings::fromCom(com()));
    if (m_jumpToToday) {
        m_dialog->showDate(m_window.session().todayOrNow());
        m_jumpToToday = false;
    }
    if (m_dialog->exec() != QDialog::Accepted)
        return false;
    m_editing.commitCalendarPick(row, m_dialog->selectedDate());
    return true;
}

bool CalendarController::eventFilter(QObject *watched, QEvent *event)
{
    LedgerGrid *grid = m_window.grid();
    if (event->type() != QEvent::MouseButtonDblClick || !grid || watched != grid->viewport())
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Double clicks open the calendar only while the PickerOpening flag is '0'; otherwise the
    // event goes on unchanged.
    if (mouse->button() != Qt::LeftButton || com().comFlag(ComFlag::PickerOpening) != u'0')
        return QObject::eventFilter(watched, event);
    const QModelIndex index = grid->indexAt(mouse->position().toPoint());
    const int col = LedgerTableModel::tableColumn(index);
    const int row = LedgerTableModel::tableRow(index);
    const ColumnMap &columns = m_window.book().columns();
    if (!index.isValid() || row < 1 || col < 1 || !columns.has(key::wmd) || col != columns.wmd())
        return QObject::eventFilter(watched, event);
    // Any edit in progress is written before the cursor moves and the pick replaces the cell.
    grid->commitPendingEdit();
    grid->setCurrentCell(col, row);
    pickForRow(row);
    // Returning true stops the double click here, so it does not reach the viewport.
    return true;
}

} // namespace cashbook

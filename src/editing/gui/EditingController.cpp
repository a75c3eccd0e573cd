#include "editing/gui/EditingController.h"

#include "ledger/Book.h"
#include "ledger/DateColumn.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>

namespace cashbook {

namespace {

EditingController::EnterMove enterMoveOf(const QString &controlId)
{
    if (controlId.startsWith(QLatin1String("EnterDown")))
        return EditingController::EnterMove::Down;
    if (controlId.startsWith(QLatin1String("EnterStop")))
        return EditingController::EnterMove::Stop;
    return EditingController::EnterMove::Right;
}

} // namespace

EditingController::EditingController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    LedgerGrid *grid = window.grid();
    connect(grid, &LedgerGrid::cellCommitted, this, &EditingController::onCellCommitted);
    connect(grid, &LedgerGrid::enterPressed, this, &EditingController::onEnterPressed);
    connect(grid, &LedgerGrid::insertModeChanged, this, [this](bool insert) {
        m_window.insertIndicator()->setText(insert ? QStringLiteral("挿入") : QStringLiteral("上書"));
    });
    bindCommands();
}

void EditingController::bindCommands()
{
    CommandRegistry &c = m_window.commands();
    c.bind(Command::EnterMove, [this](const QString &id) { chooseEnterMove(id); });
    c.bind(Command::ToggleMarkColumn, [this](const QString &id) { toggleColumn(id); });
    c.bind(Command::ToggleYearCodeColumn, [this](const QString &id) { toggleColumn(id); });
    c.bind(Command::ToggleCursorPerAccount, [this](const QString &id) { toggleSetting(id); });
    c.bind(Command::ToggleFullDepositDates, [this](const QString &id) { toggleSetting(id); });
    c.bind(Command::RebuildYearCodes, [this](const QString &) { rebuildYearCodes(); });
    c.bind(Command::YearBoxEdited, [this](const QString &) {
        m_window.yearBox()->setEditText(yearBoxOnExit(m_window.yearBox()->currentText()));
    });
}

DateContext EditingController::dateContext() const
{
    const Book &book = const_cast<WindowServices &>(m_window).book();
    DateContext ctx;
    ctx.modes = DateModes::fromPageFlags(book.pageList());
    ctx.era = EraSettings::fromCom(com());
    const QDate today = m_window.session().todayOrNow();
    ctx.picker = PickerDate{today.year(), today.month(), today.day()};
    return ctx;
}

void EditingController::recalculate(int cursorRow)
{
    const CalculationResult result = m_window.book().recalculate(cursorRow);
    for (const QString &message : result.messages)
        showMessageBox(message, MsgKind::Warning);
    if (result.failed)
        showMessageBox(result.failureMessage, MsgKind::Error);
}

// A changed cell was left or committed: the ledger is modified and the
// balances follow. A date keeps its text until Enter commits it.
void EditingController::onCellCommitted(int, int row)
{
    if (row < 1)
        return;
    m_window.book().setModified(true);
    recalculate(row);
}

void EditingController::onEnterPressed(int col, int row)
{
    Book &book = m_window.book();
    if (row >= 1 && col == book.columns().wmd() && !book.table().cell(col, row).isEmpty()) {
        commitDateCell(row);
        book.setModified(true);
        recalculate(row);
    }
    moveAfterEnter(col, row);
}

void EditingController::commitDateCell(int row)
{
    QComboBox *yearBox = m_window.yearBox();
    QComboBox *eraBox = m_window.eraBox();
    YearEraBoxes boxes{yearBox->currentText(), eraBoxFromText(eraBox->currentText())};
    const DateCommit commit = m_window.book().commitDate(row, boxes, dateContext(), datekey::Enter);
    if (commit.status == DateStatus::Refused && commit.showMessage)
        showMessageBox(commit.message, MsgKind::Warning);
    if (commit.status == DateStatus::Accepted) {
        yearBox->setEditText(commit.boxes.yearBox);
        if (commit.boxes.eraBox != EraBox::Empty)
            eraBox->setCurrentText(eraBoxText(commit.boxes.eraBox));
    }
}

// Enter moves right (wrapping to the next row), down, or stays.
void EditingController::moveAfterEnter(int col, int row)
{
    LedgerGrid *grid = m_window.grid();
    const LedgerTable &table = m_window.book().table();
    switch (m_enterMove) {
    case EnterMove::Right: {
        int next = col + 1;
        while (next < table.columnCount() && grid->isColumnHidden(LedgerTableModel::toModelColumn(next)))
            ++next;
        if (next < table.columnCount())
            grid->setCurrentCell(next, row);
        else if (row + 1 < table.rowCount())
            grid->setCurrentCell(1, row + 1);
        break;
    }
    case EnterMove::Down:
        if (row + 1 < table.rowCount())
            grid->setCurrentCell(col, row + 1);
        break;
    case EnterMove::Stop:
        break;
    }
}

void EditingController::chooseEnterMove(const QString &controlId)
{
    m_enterMove = enterMoveOf(controlId);
    CommandRegistry &commands = m_window.commands();
    static const char *const menuIds[] = {"EnterRight", "EnterDown", "EnterStop"};
    for (const char *menuId : menuIds) {
        const QString id = QString::fromLatin1(menuId);
        const bool chosen = enterMoveOf(id) == m_enterMove;
        commands.action(id)->setChecked(chosen);
        commands.action(id + QStringLiteral("Btn"))->setChecked(chosen);
    }
}

// マークを表示する / 西暦符号を表示する: page flags 17 and 18 are '0' while
// the column is shown.
void EditingController::toggleColumn(const QString &controlId)
{
    // The action has already flipped its tick.
    const bool mark = controlId == QLatin1String("markShow");
    const bool shown = m_window.commands().action(controlId)->isChecked();
    if (!shown) {
        const QString what = mark ? QStringLiteral("マーク") : QStringLiteral("西暦符号");
        showMessageBox(QStringLiteral("初心者の方は%1を表示してご利用下さい。トラブルを防ぐことができます。").arg(what),
                       MsgKind::Information, {MsgButton::OK}, MsgButton::OK);
    }
    com().changed = true;
    Book &book = m_window.book();
    book.setPageFlag(mark ? PageFlag::HideMark : PageFlag::HideYearCode, shown ? u'0' : u'1');
    const int col = mark ? book.columns().wmk() : book.columns().wym();
    if (col > 0)
        m_window.grid()->setLedgerColumnHidden(col, !shown);
    book.setModified(true);
}

// 科目別カーソル位置 / 年月日をフル使用（預金）: settings flags.
void EditingController::toggleSetting(const QString &controlId)
{
    const bool on = m_window.commands().action(controlId)->isChecked();
    com().setComFlag(controlId == QLatin1String("kmkCurPos") ? ComFlag::CursorPerAccount : ComFlag::FullDepositDates,
                     on ? u'1' : u'0');
    com().changed = true;
}

void EditingController::rebuildYearCodes()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    if (book.columns().wmd() < 0 || book.columns().wym() < 0)
        return;
    const DateContext ctx = dateContext();
    const YearEraBoxes boxes{m_window.yearBox()->currentText(), eraBoxFromText(m_window.eraBox()->currentText())};
    const QModelIndexList selected = grid->selectionModel() ? grid->selectionModel()->selectedIndexes()
                                                             : QModelIndexList();
    int top = grid->currentRow(), bottom = grid->currentRow();
    for (const QModelIndex &i : selected) {
        top = qMin(top, LedgerTableModel::tableRow(i));
        bottom = qMax(bottom, LedgerTableModel::tableRow(i));
    }
    LedgerTable &table = book.table();
    const RowRange rows = rebuildRowRange(top, bottom, grid->currentRow(), table.rowCount());
    if (showMessageBox(rebuildConfirmationText(table, book.columns(), ctx.modes, boxes, rows), MsgKind::Confirmation,
                       {MsgButton::OK, MsgButton::Cancel}, MsgButton::Cancel) != msgresult::OK)
        return;
    table.beginBulkChange();
    const bool done = cashbook::rebuildYearCodes(table, book.columns(), ctx.modes, boxes, ctx.era, rows);
    table.endBulkChange();
    if (!done) {
        showMessageBox(kYearBoxBrokenMessage, MsgKind::Warning);
        return;
    }
    book.setModified(true);
    recalculate(-1);
}

} // namespace cashbook

/*
 * Runs the search-and-replace commands on the ledger. run takes the selected cell text as the
 * start of the search, picks the columns from the control id, shows ReplaceDialog and then walks
 * the hits with nextHit. At each hit it marks the cell with SearchHitMarker and asks Yes, No,
 * Cancel or All, unless All was already chosen. The first replacement takes a single undo
 * snapshot. Afterwards the book is marked modified, any replacement is followed by a recalculation
 * and a cell refresh, and command availability is refreshed.
 */
#include "analysis/gui/SearchReplaceController.h"

#include "analysis/SearchReplace.h"
#include "analysis/gui/ReplaceDialog.h"
#include "analysis/gui/SearchHitMarker.h"
#include "analysis/gui/ViewDialogs.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QLineEdit>

namespace cashbook {

SearchReplaceController::SearchReplaceController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    // The marker sits over the grid for the controller's lifetime. Both commands go to run with
    // their control id.
    m_marker = new SearchHitMarker(window.grid());
    window.commands().bind(Command::SearchReplace, [this](const QString &id) { run(id); });
    window.commands().bind(Command::ReplaceAll, [this](const QString &id) { run(id); });
}

void SearchReplaceController::run(const QString &controlId)
{
    LedgerGrid *grid = m_window.grid();
    Book &book = m_window.book();
    // The selected text of the cursor cell starts the search box.
    QString selected;
    // A visible inline editor's selection comes first, and the grid editor's selection is the
    // fallback.
    if (auto *editor = grid->findChild<QLineEdit *>(); editor && editor->isVisible() && editor->hasSelectedText())
        selected = editor->selectedText();
    else if (grid->editor().hasSelection())
        selected = grid->editor().selectedText();
    // The pending edit is committed first so the search sees the cell's current text.
    grid->commitPendingEdit();

    ReplaceScope scope;
    QString caption;
    // "AllReplace" searches every column from 1, "KamokuRep" the wkm column, and any other id the
    // wtn column. A column of 0 or less ends the command silently.
    if (controlId == QLatin1String("AllReplace")) {
        caption = QStringLiteral("全ての検索・置換");
        for (int c = 1; c < book.table().columnCount(); ++c)
            scope.columns.append(c);
    } else {
        const bool accounts = controlId == QLatin1String("KamokuRep");
        caption = accounts ? QStringLiteral("科目の検索・置換") : QStringLiteral("摘要の検索・置換");
        const int col = accounts ? book.columns().wkm() : book.columns().wtn();
        if (col <= 0)
            return;
        scope.columns = {col};
    }

    ReplaceDialog dialog(caption, m_window.session().localRoot, selected, m_window.dialogParent());
    if (runViewDialog(dialog) != QDialog::Accepted)
        return;
    const QString find = dialog.searchText();
    const QString replacement = dialog.replacementText();
    if (find.isEmpty())
        return;
    // The scan starts at row 1, or at the current row when starting from the cursor, and never
    // above row 1.
    scope.firstRow = dialog.fromTop() ? 1 : std::max(1, grid->currentRow());

    LedgerTable &table = book.table();
    bool anyHit = false, all = false, replaced = false;
    CellPosition at{scope.firstRow, 0};
    while (const std::optional<CellPosition> hit = nextHit(table, scope, find, at)) {
        anyHit = true;
        // The next search resumes one column to the right of this hit in the same row.
        at = {hit->row, hit->col + 1};
        // After All, the remaining hits are replaced without asking or moving the cursor.
        if (!all) {
            grid->setCurrentCell(hit->col, hit->row);
            m_marker->mark(hit->col, hit->row, find);
            const int answer = showMessageBox(kReplaceQuestion, MsgKind::Confirmation,
                                              {MsgButton::Yes, MsgButton::No, MsgButton::Cancel, MsgButton::All},
                                              MsgButton::Yes);
            // Cancel stops the scan and keeps the replacements already made.
            if (answer == msgresult::Cancel)
                break;
            if (answer == msgresult::No)
                continue;
            if (answer == msgresult::All)
                all = true;
        }
        if (!replaced) {
            // One 元に戻す takes every replacement of the command back.
            book.takeUndoSnapshot(1);
            replaced = true;
        }
        // Every occurrence in the cell is replaced, not just the first.
        table.setCell(hit->col, hit->row, replaceOccurrences(table.cell(hit->col, hit->row), find, replacement));
    }
    m_marker->clear();
    if (!anyHit) {
        showMessageBox(kReplaceNotFoundMessage, MsgKind::Information);
        return;
    }
    // Any hit sets the modified flag, even when every answer was No.
    book.setModified(true);
    if (replaced) {
        // Replaced amounts change the balances below them.
        const CalculationResult result = book.recalculate();
        for (const QString &message : result.messages)
            showMessageBox(message, MsgKind::Warning);
        if (result.failed)
            showMessageBox(result.failureMessage, MsgKind::Error);
        grid->updateCell();
    }
    m_window.commands().refreshAvailability();
}

} // namespace cashbook

#pragma once

#include "ledger/ColumnMapping.h"
#include "util/Result.h"

#include <QObject>
#include <QPointer>

#include <QLineEdit>

namespace cashbook {

class DepositColumnBooks;
class LedgerFileController;
class WindowServices;

// The width rule over every column of the ledger on screen, after the
// display font changed: a column narrower than its widest text becomes that
// text plus the grid's margin; the widths go into the column lists and the
// column settings file, and the balances are recalculated.
void fitColumnWidthsToText(WindowServices &window);

// The column commands of the ledger: insert, delete and clear a column, move
// a column by dragging its title (cash book), retitle it by double-clicking
// the title, the column-width rule after a drag of a border and after a font
// change, and the dialogs "列の設定" and "行の設定".
class ColumnCommandsController final : public QObject
{
    Q_OBJECT
public:
    ColumnCommandsController(WindowServices &window, LedgerFileController &files, QObject *parent = nullptr);

    // The deposit side, which stores a deposit column change in every book.
    void setDepositColumnBooks(DepositColumnBooks *books) { m_depositBooks = books; }

    // A column change of the ledger on screen (a column added or removed by
    // a setting, a new order): the book takes it, and for a deposit book
    // every deposit book file takes it too, all or nothing. The book changes
    // only when the files did. `fresh`: what a new column holds.
    Result changeColumns(const ColumnMapping &mapping, const ColumnEntry &fresh);

    // The title editor shown by a double click on a title (null while none).
    QLineEdit *titleEditor() const { return m_titleEditor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindCommands();
    void insertColumn();
    void deleteColumn();
    void clearColumnText();
    void openColumnSettings();
    void openRowSettings();
    void resetCellWidths();
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onBorderReleased();
    void editTitle(int col);
    void finishTitleEdit();
    void afterColumnChange();
    bool refusedWhileViewShown();
    void updateDragging();
    int charWidth() const;

    WindowServices &m_window;
    LedgerFileController &m_files;
    DepositColumnBooks *m_depositBooks = nullptr;
    QPointer<QLineEdit> m_titleEditor;
    int m_titleColumn = -1;
    bool m_moving = false;
    bool m_pressed = false;
    bool m_resizedWhilePressed = false;
};

} // namespace cashbook

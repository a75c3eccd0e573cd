#pragma once

#include "editing/PeriodRows.h"
#include "editing/RowOperations.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

class QLabel;

namespace cashbook {

class Book;
class LedgerFileController;
class LinkedRowRemover;
class TypedEditUndo;
class WindowServices;

// The row commands of the ledger: insert, add and delete rows, the subtotal
// row, continuous column copy, cut / copy / paste through the system
// clipboard, undo, the return to the opened state, the period rows, and the
// availability of these commands.
class RowCommandsController final : public QObject
{
    Q_OBJECT
public:
    RowCommandsController(WindowServices &window, LedgerFileController &files, QObject *parent = nullptr);
    ~RowCommandsController() override;

    // The calendar's day, which dates a daily total; today when unset.
    void setPickerDate(std::function<QDate()> pickerDate) { m_pickerDate = std::move(pickerDate); }

    // The deposit side's removal of linked rows; null: none.
    void setLinkedRowRemover(LinkedRowRemover *remover) { m_linkedRows = remover; }
    bool columnCopyOn() const { return m_columnCopy; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindCommands();
    void refreshAvailability();
    CellRange selectedRange() const;
    void afterRowsChanged(int row, int col = -1);
    void recalculate();

    void undo();
    void insertRow();
    void insertAtCursor(const std::function<Result(Book &, int row)> &insert);
    void addRow();
    void insertSubtotal();
    void removeRows(bool deleteCommand);
    void copy();
    void paste();
    void toggleColumnCopy();
    void endColumnCopy();
    void onCellEntered(int col, int row);
    void showStart();
    void insertCarryForward(const QString &controlId);
    void insertPeriodTotals(const QString &controlId);
    void makeNextPage();
    PeriodContext periodContext();
    void showOutcome(const PeriodOutcome &outcome);

    WindowServices &m_window;
    LedgerFileController &m_files;
    TypedEditUndo *m_typedEdits = nullptr;
    LinkedRowRemover *m_linkedRows = nullptr;
    QLabel *m_columnCopyLabel = nullptr;
    ClipboardCopy m_lastCopy;
    bool m_copiedHere = false; // the clipboard was last filled by this window
    bool m_columnCopy = false;
    QString m_columnText;
    std::function<QDate()> m_pickerDate;
};

} // namespace cashbook

#pragma once

#include <QObject>

namespace cashbook {

class CalendarDialog;
class EditingController;
class WindowServices;

// The month calendar of the date column: a double click on a date cell
// (with the pickers set to open on a double click) opens it, and the
// picked day goes into the cell through the date grammar.
class CalendarController final : public QObject
{
    Q_OBJECT
public:
    CalendarController(WindowServices &window, EditingController &editing, QObject *parent = nullptr);
    ~CalendarController() override;

    // Opens the calendar for the date cell of `row`; true when a day was picked.
    bool pickForRow(int row);
    CalendarDialog *dialog() const { return m_dialog; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowServices &m_window;
    EditingController &m_editing;
    CalendarDialog *m_dialog = nullptr;
    bool m_jumpToToday = true;
};

} // namespace cashbook

#pragma once

#include "calendar/Era.h"

#include <QDate>
#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace cashbook {

// One month, Sunday first, under a navy header of day names: Saturdays in
// blue, Sundays and holidays in red, the days of neighbouring months empty.
// The selected day is filled with its colour.
class MonthView final : public QWidget
{
    Q_OBJECT
public:
    explicit MonthView(QWidget *parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    void setSelectedDate(const QDate &date);

    // The rectangle of a day of the shown month (empty for other days).
    QRect dayRect(const QDate &date) const;
    // Weeks shown: the 1st never sits in the first cell, so a month may need six rows.
    int weekRows() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged(const QDate &date);
    // A click anywhere in the view takes the selected day.
    void clicked(const QDate &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDate firstCell() const;
    QRect cellRect(int column, int row) const;

    QDate m_selected = QDate::currentDate();
};

// "カレンダー": the month view with 前月 and 翌月, the year and the month box.
// Accepted when a day is clicked.
class CalendarDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget *parent = nullptr);

    void setEraMode(bool eraMode, const EraSettings &era);
    void showDate(const QDate &date);
    QDate selectedDate() const;
    MonthView *monthView() const { return m_view; }

    void moveMonth(int months);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refreshLabels();

    MonthView *m_view = nullptr;
    QLabel *m_yearLabel = nullptr;
    QLineEdit *m_monthBox = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    bool m_eraMode = false;
    EraSettings m_era;
};

} // namespace cashbook

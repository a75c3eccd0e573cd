/*
 * Draws one month as a grid and lets the user move a single selected date, held by MonthView, with
 * the mouse, the arrow keys and the page keys. Row 0 of the grid holds day names and the later
 * rows hold weeks that start on Sunday. Every change of the date goes through setSelectedDate,
 * which repaints and emits selectionChanged. CalendarDialog listens to that signal to refresh its
 * year label and month box, and it closes as accepted when the view emits clicked. Cell geometry
 * is worked out afresh from the selected month and the widget size each time.
 */
#include "calendar/gui/CalendarDialog.h"

#include "calendar/CalendarPick.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace cashbook {

namespace {

const QColor kHeaderBackground(0, 0, 128);

// Holiday, substitute and Sunday flags are tested before Saturday, so a Saturday holiday is drawn
// red, not blue.
QColor colourOfDay(const QDate &date)
{
    const int type = dayTypeOf(date);
    if (type & (daytype::Holiday | daytype::Substitute | daytype::Sunday))
        return Qt::red;
    if (type & daytype::Saturday)
        return Qt::blue;
    return Qt::black;
}

// Column of a weekday in a Sunday-first week.
int columnOf(const QDate &date)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so the remainder puts Sunday in column 0 and
    // Saturday in column 6.
    return date.dayOfWeek() % 7;
}

} // namespace

MonthView::MonthView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize MonthView::sizeHint() const
{
    // Each cell is two text lines high; the hint is 7.5 cells wide and 7 rows tall, a header plus
    // six weeks.
    const int cell = fontMetrics().height() * 2;
    return {cell * 7 + cell / 2, cell * 7};
}

void MonthView::setSelectedDate(const QDate &date)
{
    // Invalid dates and the date already shown are ignored, so selectionChanged fires only for a
    // real change.
    if (!date.isValid() || date == m_selected)
        return;
    m_selected = date;
    update();
    Q_EMIT selectionChanged(date);
}

QDate MonthView::firstCell() const
{
    const QDate first(m_selected.year(), m_selected.month(), 1);
    // The 1st is moved back by its weekday column, and by a further week when it falls on Sunday.
    // Example: a 1st on Wednesday (column 3) gives the Sunday three days earlier; a 1st on Sunday
    // gives the Sunday seven days earlier.
    return first.addDays(-columnOf(first) - (columnOf(first) == 0 ? 7 : 0));
}

int MonthView::weekRows() const
{
    const QDate first(m_selected.year(), m_selected.month(), 1);
    const QDate last(m_selected.year(), m_selected.month(), first.daysInMonth());
    const qint64 span = firstCell().daysTo(last);
    // span is the cell index of the last day; the rows are span/7 + 1, plus one when that index
    // lands in the Saturday column. Example: a 28-day month starting on Sunday has span 7 + 27 =
    // 34, giving 4 + 1 = 5, and because 35 is a multiple of 7 the result is 6.
    return static_cast<int>(span / 7 + 1 + ((span + 1) % 7 == 0 ? 1 : 0));
}

QRect MonthView::cellRect(int column, int row) const
{
    const int rows = weekRows() + 1;
    // Multiplying before dividing makes neighbouring cells share an edge, so the columns fill the
    // width with no gaps even when it is not a multiple of 7.
    const int left = column * width() / 7, right = (column + 1) * width() / 7;
    const int top = row * height() / rows, bottom = (row + 1) * height() / rows;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect MonthView::dayRect(const QDate &date) const
{
    if (date.year() != m_selected.year() || date.month() != m_selected.month())
        return {};
    // The offset from the first cell gives column index % 7 and week index / 7, shifted one row
    // down past the header.
    const qint64 index = firstCell().daysTo(date);
    return cellRect(static_cast<int>(index % 7), static_cast<int>(index / 7) + 1);
}

void MonthView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Window);
    painter.fillRect(rect(), background);
    const QLocale locale;
    for (int column = 0; column < 7; ++column) {
        const QRect header = cellRect(column, 0);
        painter.fillRect(header, kHeaderBackground);
        painter.setPen(Qt::white);
        // Column 0 is Sunday, which QLocale numbers 7; the other columns match QLocale's
        // Monday-first numbering.
        const int weekday = column == 0 ? 7 : column;
        painter.drawText(header, Qt::AlignCenter, locale.dayName(weekday, QLocale::ShortFormat));
    }
    const QDate first(m_selected.year(), m_selected.month(), 1);
    for (QDate d = first; d.month() == first.month(); d = d.addDays(1)) {
        const QRect cell = dayRect(d);
        const QColor colour = colourOfDay(d);
        if (d == m_selected) {
            painter.fillRect(cell, colour);
            painter.setPen(background);
        } else {
            painter.setPen(colour);
        }
        painter.drawText(cell, Qt::AlignCenter, QString::number(d.day()));
    }
}

void MonthView::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    const QPoint at = event->position().toPoint();
    const int rows = weekRows() + 1;
    // qMax(1, ...) keeps a zero-sized widget from dividing by zero, and qBound keeps a press on
    // the last pixel inside the grid.
    const int column = qBound(0, at.x() * 7 / qMax(1, width()), 6);
    const int row = qBound(0, at.y() * rows / qMax(1, height()), rows - 1);
    // A press on the header row or on a neighbouring month's cell changes nothing, but a left
    // press there still emits clicked with the current selection.
    if (row >= 1) {
        const QDate day = firstCell().addDays(7 * (row - 1) + column);
        if (day.month() == m_selected.month() && day.year() == m_selected.year())
            setSelectedDate(day);
    }
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked(m_selected);
}

void MonthView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right: setSelectedDate(m_selected.addDays(1)); break;
    case Qt::Key_Left: setSelectedDate(m_selected.addDays(-1)); break;
    case Qt::Key_Down: setSelectedDate(m_selected.addDays(7)); break;
    case Qt::Key_Up: setSelectedDate(m_selected.addDays(-7)); break;
    case Qt::Key_PageDown: setSelectedDate(addMonthsKeepingDay(m_selected, 1)); break;
    case Qt::Key_PageUp: setSelectedDate(addMonthsKeepingDay(m_selected, -1)); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Q_EMIT clicked(m_selected); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

CalendarDialog::CalendarDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("カレンダー"));
    setObjectName(QStringLiteral("CalendarDialog"));
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("OldButton"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setToolTip(QStringLiteral("前月"));
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("NewButton"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(QStringLiteral("翌月"));
    m_yearLabel = new QLabel(this);
    m_yearLabel->setObjectName(QStringLiteral("YearLabel"));
    m_monthBox = new QLineEdit(this);
    m_monthBox->setObjectName(QStringLiteral("MonthBox"));
    m_monthBox->setAlignment(Qt::AlignRight);
    m_monthBox->setValidator(new QIntValidator(1, 12, m_monthBox));
    m_monthBox->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    m_view = new MonthView(this);
    m_view->setObjectName(QStringLiteral("MonthView"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_previous);
    top->addStretch();
    top->addWidget(m_yearLabel);
    top->addWidget(m_monthBox);
    top->addWidget(new QLabel(QStringLiteral("月"), this));
    top->addStretch();
    top->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);

    connect(m_previous, &QToolButton::clicked, this, [this] { moveMonth(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { moveMonth(1); });
    connect(m_view, &MonthView::selectionChanged, this, &CalendarDialog::refreshLabels);
    connect(m_view, &MonthView::clicked, this, &QDialog::accept);
    // textEdited fires only for user typing, not for the setText in refreshLabels, so refreshing
    // the box does not loop back here. Example: with 2024-05-20 selected, typing 8 moves by 8 - 5
    // = 3 months.
    connect(m_monthBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int month = text.toInt(&ok);
        if (!ok || month < 1 || month > 12)
            return;
        const QDate at = m_view->selectedDate();
        m_view->setSelectedDate(addMonthsKeepingDay(at, month - at.month()));
    });
    refreshLabels();
}

void CalendarDialog::setEraMode(bool eraMode, const EraSettings &era)
{
    m_eraMode = eraMode;
    m_era = era;
    refreshLabels();
}

void CalendarDialog::showDate(const QDate &date)
{
    m_view->setSelectedDate(date);
    // The labels are refreshed here as well, because setSelectedDate emits nothing when the date
    // is unchanged or invalid.
    refreshLabels();
}

QDate CalendarDialog::selectedDate() const
{
    return m_view->selectedDate();
}

void CalendarDialog::moveMonth(int months)
{
    m_view->setSelectedDate(addMonthsKeepingDay(m_view->selectedDate(), months));
    refreshLabels();
}

void CalendarDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter belongs to the month view (it picks); the dialog's default
    // button would close without a pick.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void CalendarDialog::refreshLabels()
{
    const QDate at = m_view->selectedDate();
    m_yearLabel->setText(calendarYearLabel(at, m_eraMode, m_era));
    // While the user is typing in the month box its text is left alone, so a partial entry is not
    // overwritten.
    if (!m_monthBox->hasFocus())
        m_monthBox->setText(QString::number(at.month()));
}

} // namespace cashbook

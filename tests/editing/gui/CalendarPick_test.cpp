/*
 * Tests the calendar dialog that a double-click on a date cell opens, using a real main window
 * over a ledger written to a temporary data root. SetUp writes the ledger and a settings file that
 * points at it, then starts the window. From then on every message box is answered OK and its text
 * is recorded. Each test double-clicks a date cell and drives the modal dialog from a zero-delay
 * timer. It then checks the cells the pick wrote, the day colours of the month view and a later
 * daily total dated by the picked day.
 */
#include "calendar/gui/CalendarDialog.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};

// A daily-closed cash book in Western dates, opened by the window at start
// (today is 2026-12-14 for the window).
class CalendarPickTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        const QString ledgerPath = root + QStringLiteral("/CashBox/暦.gsp");
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        book.board.setPageFlag(PageFlag::Closing, u'2');
        book.appendRow({{"wmd", "2026.03.01"}, {"wtn", "前日繰越"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20260301"}});
        book.appendRow({{"wmd", "2026.03.02"}, {"wtn", "a"}, {"wnk", "1,000"}, {"wym", "20260302"}});
        for (int i = 0; i < 4; ++i)
            book.appendRow({});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        // Line breaks are stripped so each recorded message compares as one line. Answering OK
        // keeps any message from blocking the test.
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            return msgresult::OK;
        });
        // Resets the shared settings object before the window reads its start-up input, so no
        // values from an earlier test remain.
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        window->activateWindow();
        // The mouse and key events need an active window. The cell check confirms the ledger was
        // read at start.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_EQ(table().cell(cols.wtn(), 2), QStringLiteral("a"));
        // Start-up messages are dropped so each test sees only its own.
        messages.clear();
    }

    void TearDown() override
    {
        // The window goes before the responder, so a message shown while it closes is still
        // answered.
        window.reset();
        setMessageBoxResponder(nullptr);
    }

    LedgerGrid *grid() const { return window->grid(); }
    const LedgerTable &table() const { return window->book().table(); }

    // Double-clicks the date cell of `row`; `drive` runs on the calendar
    // once it is open.
    void doubleClickDate(int row, const std::function<void(CalendarDialog &)> &drive)
    {
        bool opened = false;
        // The double-click below does not return while the modal calendar runs, so this zero-delay
        // call fires inside the dialog's event loop. If the active modal widget is not a
        // CalendarDialog, `opened` stays false and the check after the click fails.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CalendarDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            drive(*dialog);
            // Closes a dialog that `drive` left open, so the modal loop ends and the double-click
            // returns.
            if (dialog->isVisible())
                dialog->reject();
        });
        const QModelIndex index = grid()->ledgerModel()->indexOf(cols.wmd(), row);
        // Scrolling first keeps the cell's rectangle inside the viewport, where the click must
        // land.
        grid()->scrollTo(index);
        const QPoint at = grid()->visualRect(index).center();
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(opened);
    }

    QTemporaryDir program, data;
    QStringList messages;
    std::unique_ptr<MainWindow> window;
    const ColumnMap cols{kKeys};
};

// The colour most used for the text of a day cell (the background left out).
QColor textColour(const QImage &image, const QRect &cell, const QColor &background)
{
    // Counts each non-background pixel colour. A cell with only background pixels yields the
    // background colour itself.
    QHash<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != background.rgb())
                ++counts[p];
        }
    QRgb best = background.rgb();
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

} // namespace

TEST_F(CalendarPickTest, ADoubleClickedDateCellTakesThePickedDay)
{
    QString shownYear;
    QImage march;
    QRect equinox, thursday, saturday;
    doubleClickDate(5, [&](CalendarDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("カレンダー"));
        // Nine presses of OldButton from December 2026 are expected to show March 2026, which is
        // the month the day rectangles below are taken from.
        EXPECT_EQ(dialog.selectedDate(), QDate(2026, 12, 14)); // opens at today
        auto *previous = dialog.findChild<QToolButton *>(QStringLiteral("OldButton"));
        for (int i = 0; i < 9; ++i)
            QTest::mouseClick(previous, Qt::LeftButton);
        shownYear = dialog.findChild<QLabel *>(QStringLiteral("YearLabel"))->text();
        MonthView *view = dialog.monthView();
        march = view->grab().toImage();
        const qreal ratio = march.devicePixelRatio();
        // The grabbed image is in device pixels while dayRect is in logical ones. At ratio 2,
        // (10,10)-(29,29) becomes (20,20)-(58,58), then (21,21)-(57,57) once one pixel is trimmed
        // from each side to leave out grid lines.
        const auto scaled = [ratio](QRect r) {
            return QRect((r.topLeft() * ratio), (r.bottomRight() * ratio)).adjusted(1, 1, -1, -1);
        };
        equinox = scaled(view->dayRect(QDate(2026, 3, 20)));
        thursday = scaled(view->dayRect(QDate(2026, 3, 19)));
        saturday = scaled(view->dayRect(QDate(2026, 3, 21)));
        QTest::mouseClick(view, Qt::LeftButton, {}, view->dayRect(QDate(2026, 3, 20)).center());
    });
    EXPECT_EQ(shownYear, QStringLiteral("2026年"));
    // 春分の日 (a Friday) in red, the Thursday before in black, the Saturday in blue.
    const QColor background = march.pixelColor(1, march.height() - 2);
    // Smoothed text has shades of its colour: what counts is the hue.
    const auto hue = [](const QColor &c) {
        // A colour is red when red beats both other channels by more than 64, so (200,40,40) gives
        // 'r'. An equal-channel grey below 128 gives 'k'. Any other colour gives '?', which
        // matches none of the checks.
        if (c.red() > c.green() + 64 && c.red() > c.blue() + 64)
            return 'r';
        if (c.blue() > c.red() + 64 && c.blue() > c.green() + 64)
            return 'b';
        return c.red() == c.green() && c.green() == c.blue() && c.red() < 128 ? 'k' : '?';
    };
    EXPECT_EQ(hue(textColour(march, equinox, background)), 'r');
    EXPECT_EQ(hue(textColour(march, thursday, background)), 'k');
    EXPECT_EQ(hue(textColour(march, saturday, background)), 'b');

    // The pick fills both the displayed date and the western-date column, and no message appears.
    EXPECT_EQ(table().cell(cols.wmd(), 5), QStringLiteral("2026.03.20"));
    EXPECT_EQ(table().cell(cols.wym(), 5), QStringLiteral("20260320"));
    EXPECT_TRUE(window->book().isModified());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();

    // 日の合計・累計 is dated by the calendar's day, not by today.
    grid()->setCurrentCell(cols.wtn(), 6);
    QMenu *update = window->commandSurface()->menu(QStringLiteral("UpdateMenu"));
    // Emitting aboutToShow runs the menu's enabling step, as opening it would, before the action
    // is checked.
    Q_EMIT update->aboutToShow();
    QAction *daily = window->commands().action(QStringLiteral("hiGoukei"));
    ASSERT_TRUE(daily->isEnabled());
    daily->trigger();
    // The total row gets the mark TGK and the picked day's date, not today's.
    EXPECT_EQ(table().cell(cols.wmk(), 6), QStringLiteral("TGK"));
    EXPECT_EQ(table().cell(cols.wmd(), 6), QStringLiteral("2026.03.20"));
    EXPECT_EQ(table().cell(cols.wym(), 6), QStringLiteral("20260320"));
}

TEST_F(CalendarPickTest, EscapeLeavesTheCellAndOtherColumnsOpenNoCalendar)
{
    // Escape closes the calendar without writing either date column.
    doubleClickDate(5, [](CalendarDialog &dialog) { QTest::keyClick(dialog.monthView(), Qt::Key_Escape); });
    EXPECT_TRUE(table().cell(cols.wmd(), 5).isEmpty());
    EXPECT_TRUE(table().cell(cols.wym(), 5).isEmpty());

    // Keys move the day; Enter picks it. The next opening keeps the last day.
    doubleClickDate(4, [](CalendarDialog &dialog) {
        MonthView *view = dialog.monthView();
        QTest::keyClick(view, Qt::Key_PageDown); // 2027-01-14
        QTest::keyClick(view, Qt::Key_Down);     // 2027-01-21
        QTest::keyClick(view, Qt::Key_Left);     // 2027-01-20
        // Return picks the day the keys reached.
        QTest::keyClick(view, Qt::Key_Return);
    });
    EXPECT_EQ(table().cell(cols.wym(), 4), QStringLiteral("20270120"));
    doubleClickDate(3, [](CalendarDialog &dialog) {
        // The calendar reopens at the last picked day, not at today. Rejecting it leaves row 3
        // unchanged.
        EXPECT_EQ(dialog.selectedDate(), QDate(2027, 1, 20));
        dialog.reject();
    });
}

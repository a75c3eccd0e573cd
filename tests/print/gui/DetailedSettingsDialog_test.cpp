/*
 * Drives the detailed settings dialog through a real main window, clicking its controls as a user
 * would. Each fixture writes a ledger file and a settings file into a temporary data root, starts
 * MainWindow on them, and opens the dialog through its menu command with runFromMenu. Message
 * boxes go to a responder that records their text and answers with m_answer, so tests compare what
 * was shown. Results are checked first on the live Book and the global com() settings, then again
 * after saving through the menu and reading both files back from disk.
 */
#include "layout/FrameRecords.h"
#include "deposit/gui/DepositController.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/SampleLayouts.h"
#include "print/gui/DetailedSettingsController.h"
#include "print/gui/DetailedSettingsDialog.h"
#include "settings/CommonSettings.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace cashbook;

namespace {

// The responder strips both line-break characters from recorded messages; expected texts here are
// written with \r only, so removing it lets them compare equal.
QString flat(QString text)
{
    return text.remove(u'\r');
}


// A cash book with a layout, yearly closing, era dates and a TKR row, as
// the last ledger of a fresh data root.
class DetailedSettingsTest : public ::testing::Test
{
protected:
    // Both files must be on disk before MainWindow is built, because the settings' PathName is
    // what makes the window open this ledger, as the path check below confirms.
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_data.isValid());
        m_root = m_data.path();
        QDir().mkpath(m_root + QStringLiteral("/CashBox"));
        m_path = m_root + QStringLiteral("/CashBox/出納帳.gsp");
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("出納帳");
        addSampleLayout(book.frames, book.title, 794, 1123, SampleLayoutStyle::Plain);
        book.board.pageRowMax = 30;
        // In these tests '0' is the yearly closing and '1' the monthly one, as the closing test
        // reads back.
        book.board.setPageFlag(PageFlag::Closing, u'0');
        // Fills one ledger row from column codes to cell text; the last argument is the mark
        // column, where "NKR" and "TKR" flag the carry-forward rows the closing test moves
        // between.
        const auto row = [&](const char *date, const char *code, const char *description, const char *in,
                             const char *out, const char *mark) {
            book.appendRow({{"wmd", QString::fromUtf8(date)}, {"wym", QString::fromLatin1(code)},
                            {"wtn", QString::fromUtf8(description)}, {"wnk", QString::fromUtf8(in)},
                            {"wsk", QString::fromUtf8(out)}, {"wmk", QString::fromLatin1(mark)}});
        };
        // The first appended row lands at table row 1, the row the closing test reads the NKR or
        // TKR mark from.
        row("08.04.01", "20260401", "前年度繰越", "100,000", "", "NKR");
        row("08.04.05", "20260405", "売上", "5,000", "", "");
        row("08.05.01", "20260501", "前月繰越", "105,000", "", "TKR");
        row("08.05.10", "20260510", "文具", "", "2,000", "");
        ASSERT_FALSE(writeGspFile(m_path, book, GspWriteContext{}).failed);

        const SettingsContext ctx{m_root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings settings = ComSettings::defaults(ctx);
        settings.PathName = m_path;
        settings.FoSize = 10;
        settings.setShowFlag(ShowFlag::PrintTested, u'1');
        ASSERT_EQ(SettingsFile(m_root).write(settings), SettingsFile::WriteOutcome::Written);

        // Every message box is recorded and answered at once with m_answer, so no test blocks on a
        // modal box and each can compare the texts afterwards.
        setMessageBoxResponder([this](MessageDialog &d) {
            // Without the line breaks the message window wraps with.
            m_messages << QString(d.messageLayout().labelText).remove(u'\n').remove(u'\r');
            return m_answer;
        });
        // com() is global state shared across tests, so it is emptied before the window loads the
        // settings just written.
        com() = ComSettings();
        m_window = std::make_unique<MainWindow>(test::startupInput(m_program.path(), m_root));
        m_window->show();
        m_book = m_window->findChild<Book *>();
        m_controller = m_window->findChild<DetailedSettingsController *>();
        ASSERT_TRUE(m_book && m_controller);
        ASSERT_EQ(m_book->path(), m_path);
        // Messages raised while the window starts are dropped, so each test sees only those the
        // dialog caused.
        m_messages.clear();
    }

    void TearDown() override
    {
        // The window is destroyed before the responder is removed, so any box raised during
        // shutdown is still answered.
        m_window.reset();
        setMessageBoxResponder(nullptr);
    }

    // Runs 設定 › 詳細設定 and `whileOpen` on the dialog, which must close it.
    bool runFromMenu(const std::function<void(DetailedSettingsDialog &)> &whileOpen)
    {
        // Stays false when the menu command does not end in dialogOpened, which the caller asserts
        // on.
        bool opened = false;
        QMetaObject::Connection c = QObject::connect(m_controller, &DetailedSettingsController::dialogOpened,
                                                     [&](DetailedSettingsDialog *dialog) {
                                                         opened = true;
                                                         // The callback is queued on the dialog so it runs
                                                         // once the dialog is shown and its event loop is
                                                         // running; whileOpen is captured by reference, so
                                                         // the timer has to fire before trigger() returns.
                                                         QTimer::singleShot(0, dialog, [dialog, &whileOpen] {
                                                             whileOpen(*dialog);
                                                             // If the callback left the dialog open it is
                                                             // rejected here, so trigger() can return and the
                                                             // test go on.
                                                             if (dialog->isVisible())
                                                                 dialog->reject();
                                                         });
                                                     });
        QAction *item = m_window->commands().action(QStringLiteral("IinitAll"));
        EXPECT_TRUE(item && item->isEnabled());
        // EXPECT rather than ASSERT, so the connection below is still removed when the command is
        // missing or disabled.
        if (item && item->isEnabled())
            item->trigger();
        // Without this, a later dialog opened through the controller would run this callback again
        // after it has gone out of scope.
        QObject::disconnect(c);
        return opened;
    }

    template <typename T>
    static T *control(DetailedSettingsDialog &d, const char *name)
    {
        // Looked up by object name; the failure message names the control that was not found.
        T *w = d.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    // Clicks the radio button `index` of a radio group, as the user does.
    static void chooseRadio(DetailedSettingsDialog &d, const char *group, int index)
    {
        QGroupBox *box = control<QGroupBox>(d, group);
        const QList<QRadioButton *> buttons = box->findChildren<QRadioButton *>();
        ASSERT_LT(index, buttons.size());
        // The group's parent widget is taken as its tab page and made current, so the button is on
        // screen when the click arrives.
        d.tabs()->setCurrentWidget(box->parentWidget());
        // On the indicator: a button stretched by its group is not hit right of its text.
        QRadioButton *button = buttons.at(index);
        // The point is 6 pixels from the left edge and halfway down, on the indicator.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static void pressButton(DetailedSettingsDialog &d, const char *name)
    {
        QTest::mouseClick(control<QPushButton>(d, name), Qt::LeftButton);
    }

    void saveFromMenu()
    {
        QAction *save = m_window->commands().action(QStringLiteral("FileSaveItem"));
        ASSERT_TRUE(save && save->isEnabled());
        save->trigger();
        // A successful save must clear the modified flag; later reads of the file depend on the
        // save having happened.
        ASSERT_FALSE(m_book->isModified());
    }

    GspBook savedBook() const
    {
        GspReadContext ctx;
        ctx.workingRoot = m_root;
        // Read fresh from disk and independent of the live Book, so the checks see what was
        // written.
        GspReadResult r = readGspFile(m_path, ctx);
        EXPECT_TRUE(r.book.has_value());
        // On a failed read an empty book is returned, so the checks that follow fail instead of
        // crashing.
        return r.book.value_or(GspBook{});
    }

    ComSettings savedSettings() const
    {
        ComSettings read;
        (void)SettingsFile(m_root).read(read, SettingsContext{m_root, QStringLiteral("IPAGothic"), 10, 10000});
        return read;
    }

    int row(const char *mark) const
    {
        const int markCol = m_book->columns().wmk();
        // Scans from row 1 and returns the first row whose mark cell equals mark, or -1 if there
        // is none.
        for (int r = 1; r < m_book->table().rowCount(); ++r) {
            if (m_book->table().cell(markCol, r) == QLatin1String(mark))
                return r;
        }
        return -1;
    }

    // Both directories are deleted with the fixture; m_program is passed to startup as the program
    // path, m_data holds the data root.
    QTemporaryDir m_program, m_data;
    QString m_root, m_path;
    std::unique_ptr<MainWindow> m_window;
    Book *m_book = nullptr;
    DetailedSettingsController *m_controller = nullptr;
    QStringList m_messages;
    int m_answer = msgresult::OK;
};

} // namespace

// Switches a book with NKR and TKR rows from yearly to monthly closing and back, checking marks,
// amounts, command availability and the saved file at each step.
TEST_F(DetailedSettingsTest, ClosingYearlyToMonthlyAndBackOnABookWithTkrRows)
{
    const int tkr = row("TKR");
    // The TKR row must lie past row 1 so the two marks can be told apart.
    ASSERT_GT(tkr, 1);
    const int wnk = m_book->columns().wnk();
    ASSERT_EQ(m_book->table().cell(m_book->columns().wmk(), 1), QStringLiteral("NKR"));

    // Monthly, and the previous month's amount no longer shown by itself.
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) {
        // Index 1 is the monthly closing, as the flag check after OK shows.
        chooseRadio(d, "RadioGroup11", 1);
        d.tabs()->setCurrentWidget(control<QWidget>(d, "InitSheet1"));
        control<QCheckBox>(d, "KuriChkBox")->click();
        pressButton(d, "OKBtn");
    }));
    EXPECT_EQ(m_book->pageFlag(PageFlag::Closing), u'1');
    EXPECT_EQ(m_book->pageFlag(PageFlag::NoAutoCarryForward), u'1');
    // Row 1 carries the month's carry-forward code; the TKR row lost its amounts.
    EXPECT_EQ(m_book->table().cell(m_book->columns().wmk(), 1), QStringLiteral("TKR"));
    EXPECT_EQ(m_book->table().cell(wnk, tkr), QString());
    EXPECT_TRUE(m_book->isModified());
    // The monthly commands are live now, the yearly one not.
    m_window->commands().refreshAvailability();
    EXPECT_TRUE(m_window->commands().action(QStringLiteral("mTransfer"))->isEnabled());
    EXPECT_FALSE(m_window->commands().action(QStringLiteral("nKurikosi"))->isEnabled());
    saveFromMenu();
    EXPECT_EQ(savedBook().board.pageFlag(PageFlag::Closing), u'1');
    EXPECT_EQ(savedBook().table.cell(m_book->columns().wmk(), 1), QStringLiteral("TKR"));

    // Back to yearly: row 1 is the year's carry-forward again.
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) {
        chooseRadio(d, "RadioGroup11", 0);
        pressButton(d, "OKBtn");
    }));
    EXPECT_EQ(m_book->pageFlag(PageFlag::Closing), u'0');
    EXPECT_EQ(m_book->table().cell(m_book->columns().wmk(), 1), QStringLiteral("NKR"));
    // The TKR row keeps its mark on the way back even though its amount was cleared on the way in.
    EXPECT_EQ(m_book->table().cell(m_book->columns().wmk(), tkr), QStringLiteral("TKR"));
    saveFromMenu();
    const GspBook saved = savedBook();
    EXPECT_EQ(saved.board.pageFlag(PageFlag::Closing), u'0');
    EXPECT_EQ(saved.table.cell(m_book->columns().wmk(), 1), QStringLiteral("NKR"));
    // Saving also wrote the settings file, which now matches the live list.
    EXPECT_EQ(savedSettings().ComList, com().ComList);
}

// A preprinted form kind is refused on the printer's current paper, with explanations, while kind
// 7 is accepted and replaces the print font in the settings and in every frame.
TEST_F(DetailedSettingsTest, APreprintedFormChecksItsPrinterPaperAndFont)
{
    // Starting from a font that kind 7 does not accept forces the font change the test expects.
    com().prtFoName = QStringLiteral("IPAGothic");
    const QString ocrFont = QStringLiteral("印刷用紙が「JDL577」の場合、ＭＳ ＰゴシックとＭＳ Ｐ明朝が使用できます。\r"
                                           "とりあえずＭＳ Ｐゴシックに変更します。");
    QStringList afterHisagoOk;
    bool stayedOpen = false;
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) {
        // GB773 on the printer's A4 paper: OK explains and the dialog stays.
        control<QComboBox>(d, "ComboBox1"); // the printer's paper list is there
        chooseRadio(d, "PaperGroup", 4);
        EXPECT_EQ(d.values().paperKind, 4);
        pressButton(d, "OKBtn");
        // Visibility is read straight after OK, and the messages so far are stored and cleared, so
        // the second choice is judged only by its own messages.
        stayedOpen = d.isVisible();
        afterHisagoOk = m_messages;
        m_messages.clear();
        // JDL577 takes only the P fonts: the print font is changed with the message.
        chooseRadio(d, "PaperGroup", 7);
        pressButton(d, "OKBtn");
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(afterHisagoOk.contains(QStringLiteral("【プリンタ用紙一覧】から用紙を選んで下さい。")));
    EXPECT_TRUE(afterHisagoOk.contains(QStringLiteral("GB773でのフォントサイズは12ポイントになります。")));
    // value() returns an empty string on an empty list, so a missing message fails the comparison
    // rather than reading out of bounds.
    EXPECT_EQ(afterHisagoOk.value(afterHisagoOk.size() - 1), flat(QStringLiteral("「プリンター用紙一覧」がＡ４となっています。\r"
                                                   "ヒサゴ用紙を使う場合、ユーザー定義用紙への変更が必要です。詳細は「印刷用紙」でのヘルプをご覧下さい。")));
    EXPECT_TRUE(m_messages.contains(flat(ocrFont))) << qPrintable(m_messages.join(u'|'));
    EXPECT_EQ(m_book->page().PaperKind, 7);
    EXPECT_EQ(com().prtFoName, QStringLiteral("ＭＳ Ｐゴシック"));
    // Every frame prints in the new font; the layout was rebuilt for the paper.
    for (int i = 0; i < m_book->frames().count; ++i)
        EXPECT_EQ(m_book->frames()[i].FontPname, QStringLiteral("ＭＳ Ｐゴシック")) << i;
    EXPECT_EQ(com().showFlag(ShowFlag::LayoutRefit), u'2');
    saveFromMenu();
    EXPECT_EQ(savedBook().board.PaperKind, 7);
    EXPECT_EQ(savedSettings().prtFoName, QStringLiteral("ＭＳ Ｐゴシック"));
    // The font size is saved as 12, where the fixture had stored 10.
    EXPECT_EQ(savedSettings().FoSize, 12);
}

// Changes paper, closing, calendar, column and other options, then cancels; page record, settings,
// column order, table and modified flag must all be as before.
TEST_F(DetailedSettingsTest, CancelChangesNothing)
{
    const PageRecord page = m_book->page();
    const ComSettings before = com();
    const QStringList keys = m_book->columnLists().codeList;
    const LedgerTable table = m_book->table();
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) {
        chooseRadio(d, "PaperGroup", 1);
        chooseRadio(d, "RadioGroup9", 1);
        chooseRadio(d, "RadioGroup11", 2);
        chooseRadio(d, "RadioGroup1", 0);
        d.tabs()->setCurrentWidget(control<QWidget>(d, "InitSheet1"));
        control<QCheckBox>(d, "TekiChkBox")->click();
        control<QCheckBox>(d, "ClientNameBox")->click();
        pressButton(d, "CancelBtn");
    }));
    EXPECT_EQ(m_book->page(), page);
    EXPECT_EQ(com().ComList, before.ComList);
    EXPECT_EQ(com().FoSize, before.FoSize);
    EXPECT_EQ(m_book->columnLists().codeList, keys);
    EXPECT_EQ(m_book->table(), table);
    EXPECT_FALSE(m_book->isModified());
}

// Column options applied with the confirm button and then with OK must each appear once, and cells
// must move with their columns.
TEST_F(DetailedSettingsTest, ColumnOptionsAndCalendarAreAppliedOnceAndSaved)
{
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) {
        d.tabs()->setCurrentWidget(control<QWidget>(d, "InitSheet1"));
        control<QCheckBox>(d, "TekiChkBox")->click();
        control<QCheckBox>(d, "ClientNameBox")->click();
        control<QCheckBox>(d, "ClientCodBox")->click();
        // 確定 stores and keeps the dialog open; OK after it changes nothing twice.
        pressButton(d, "ConfirmButton");
        EXPECT_TRUE(d.isVisible());
        chooseRadio(d, "RadioGroup1", 0); // Western dates
        pressButton(d, "OKBtn");
    }));
    // Each code appears once; a second application would repeat the added columns.
    const QStringList expected = {"wno", "wmd", "wkc", "wkm", "wcc", "wcn", "wtc", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
    EXPECT_EQ(m_book->columnLists().codeList, expected);
    // Cells stayed with their columns.
    EXPECT_EQ(m_book->table().cell(m_book->columns().wtn(), 2), QStringLiteral("売上"));
    // Row 2's date is now shown as a Western date after the calendar switch.
    EXPECT_EQ(m_book->table().cell(m_book->columns().wmd(), 2), QStringLiteral("2026.04.05"));
    EXPECT_EQ(m_book->pageFlag(PageFlag::EraDates), u'0');
    // Era to Western: a deposit book is not shown before the cash book is saved.
    auto *deposit = m_window->findChild<DepositController *>();
    ASSERT_TRUE(deposit);
    // The deposit side keeps its calendar value of 2 until the cash book is saved, then reads 0.
    EXPECT_EQ(deposit->calendarSwitch(), 2);
    saveFromMenu();
    EXPECT_EQ(deposit->calendarSwitch(), 0);
    const GspBook saved = savedBook();
    EXPECT_EQ(saved.keys, expected);
    EXPECT_EQ(saved.board.pageFlag(PageFlag::NoDescriptionCode), u'0');
    EXPECT_EQ(saved.board.pageFlag(PageFlag::ClientName), u'1');
    EXPECT_EQ(saved.board.pageFlag(PageFlag::ClientCode), u'1');
    EXPECT_EQ(saved.board.pageFlag(PageFlag::EraDates), u'0');
}

// A typed tax rate, a tax type and two input options are applied, saved and shown again when the
// dialog is reopened.
TEST_F(DetailedSettingsTest, TaxRatesAndOptionsAreStoredAndShownAgain)
{
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) {
        d.tabs()->setCurrentWidget(control<QWidget>(d, "ZeiSheet"));
        QLineEdit *income = control<QLineEdit>(d, "sZeiEdit");
        income->selectAll();
        // Worked: 20.42 typed here is stored as raw 204200, ten thousand raw units per unit, and
        // shown again as 20.42.
        QTest::keyClicks(income, QStringLiteral("20.42"));
        chooseRadio(d, "ZeiGroup", 2);
        chooseRadio(d, "RadioGroup3", 1);  // リストの表示: 使用しない
        chooseRadio(d, "RadioGroup2", 1);  // 標準入力モード
        pressButton(d, "OKBtn");
    }));
    // Choosing the standard input mode raises exactly one warning, and no other message appears.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("標準入力モードでは負数(マイナス)金額が使用できなくなります。")});
    EXPECT_EQ(com().kabuSzei, Amount::fromRaw(204200));
    EXPECT_EQ(com().szType, 2);
    EXPECT_EQ(com().comFlag(ComFlag::PickerOpening), u'1');
    EXPECT_EQ(m_book->pageFlag(PageFlag::StandardEditing), u'1');
    saveFromMenu();
    const ComSettings saved = savedSettings();
    EXPECT_EQ(saved.kabuSzei, Amount::fromRaw(204200));
    EXPECT_EQ(saved.szType, 2);
    EXPECT_EQ(saved.comFlag(ComFlag::PickerOpening), u'1');
    QString shown;
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) { shown = control<QLineEdit>(d, "sZeiEdit")->text(); }));
    EXPECT_EQ(shown, QStringLiteral("20.42"));
}

// Two refusals while editing: the quantity option cannot join decimal amounts, and a 7-digit date
// in the new-era box is rejected once the box is left.
TEST_F(DetailedSettingsTest, RefusalsWhileEditing)
{
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) {
        d.tabs()->setCurrentWidget(control<QWidget>(d, "InitSheet1"));
        QCheckBox *decimals = control<QCheckBox>(d, "DotChkBox");
        QCheckBox *quantity = control<QCheckBox>(d, "KeisanChkBox");
        decimals->click();
        quantity->click();
        // The click is refused, so the box stays unchecked and a message is shown instead.
        EXPECT_FALSE(quantity->isChecked());
        d.tabs()->setCurrentWidget(control<QWidget>(d, "InpSheet"));
        QLineEdit *newEra = control<QLineEdit>(d, "newGenBox");
        // The dialog must be the active window, or the Tab press would not move focus and the
        // check on leaving the box would not run.
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        newEra->setFocus();
        newEra->selectAll();
        QTest::keyClicks(newEra, QStringLiteral("2019050"));
        QTest::keyClick(newEra, Qt::Key_Tab); // leaves the box
        pressButton(d, "CancelBtn");
    }));
    EXPECT_EQ(m_messages, (QStringList{QStringLiteral("「金額に小数点を使う」場合には使用できません。"),
                                       QStringLiteral("西暦の８桁（20190501）形式で入力して下さい。")}));
    // Cancel drops the decimals choice made in this session.
    EXPECT_EQ(m_book->pageFlag(PageFlag::Decimals), u'0');
}

// openSettings with a page's object name opens the dialog on that tab; the controller is called
// directly, without the menu.
TEST_F(DetailedSettingsTest, CallersOpenItOnAChosenPage)
{
    QString shown;
    const QMetaObject::Connection c =
        QObject::connect(m_controller, &DetailedSettingsController::dialogOpened, [&](DetailedSettingsDialog *d) {
            QTimer::singleShot(0, d, [d, &shown] {
                shown = d->tabs()->currentWidget()->objectName();
                d->reject();
            });
        });
    m_controller->openSettings(QStringLiteral("FontSheet"));
    QObject::disconnect(c);
    EXPECT_EQ(shown, QStringLiteral("FontSheet"));
}

// The pages as drawn, for the closing note (only when a folder is named).
TEST_F(DetailedSettingsTest, PagesAsDrawn)
{
    // Runs only when a folder is named in the environment, and then writes one image per tab into
    // it.
    const QString folder = qEnvironmentVariable("SETTINGS_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "SETTINGS_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    int saved = 0;
    ASSERT_TRUE(runFromMenu([&](DetailedSettingsDialog &d) {
        // A fixed size keeps every image the same size.
        d.resize(760, 560);
        for (int i = 0; i < d.tabs()->count(); ++i) {
            d.tabs()->setCurrentIndex(i);
            // Pending events are processed so the new tab is laid out before it is grabbed.
            QApplication::processEvents();
            // Tab indices are counted from 1 and zero-padded to two digits, so the first file is
            // named 01-<page>.png.
            const QString name = QStringLiteral("%1/%2-%3.png").arg(folder).arg(i + 1, 2, 10, QLatin1Char('0'))
                                     .arg(d.tabs()->widget(i)->objectName());
            if (d.grab().save(name))
                ++saved;
        }
    }));
    // Ten images expected: every tab grabbed and saved.
    EXPECT_EQ(saved, 10);
}

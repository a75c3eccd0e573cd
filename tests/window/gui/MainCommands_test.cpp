/*
 * Builds a real MainWindow on temporary program and data directories and checks the command
 * surface it exposes. The checks cover which routines are bound and enabled, the menu and toolbar
 * contents and order, unique keys, window keys taking priority over the grid, the Enter-move radio
 * sync, settings toggles, file history and the grid popup. The fixture replaces message boxes with
 * a responder that records each label as one line and answers with m_answer. The global settings
 * object is reset before every window is built. Startup messages are discarded, so each test sees
 * only its own.
 */
#include "editing/CommandAvailability.h"
#include "ledger/LedgerFileRules.h"
#include "window/CommandTable.h"
#include "settings/CommonSettings.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"
#include "editing/gui/EditingController.h"
#include "startup/gui/StartupController.h"
#include "ledger/Book.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QMap>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

using namespace cashbook;

namespace {

// A main window on a fresh data root whose messages are answered by `answer`
// and recorded.
class MainCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the window is built.
        qputenv("CASHBOOK_NO_MODAL", "1");
        ASSERT_TRUE(m_root.isValid() && m_program.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("CashBox"));
        // The previous responder is kept so TearDown can restore it; newlines are removed so
        // expected messages compare as single lines.
        m_previous = setMessageBoxResponder([this](MessageDialog &dialog) {
            m_messages << dialog.labelText().remove(u'\n');
            return m_answer;
        });
        // Global settings are reset so flags changed by one test do not carry into the next
        // window.
        com() = ComSettings{};
        StartupInput in;
        in.env.programDir = m_program.path();
        in.env.rootOverride = m_root.path();
        // A fixed date keeps startup the same on every run.
        in.today = QDate(2026, 5, 20);
        in.windowFontName = QString::fromLatin1(kWindowFontName);
        m_window = std::make_unique<MainWindow>(in);
        // The ASSERT stops the test here if startup failed, before any command checks run.
        ASSERT_FALSE(m_window->startup()->state().startFailed);
        m_commands = m_window->commandSurface();
        m_messages.clear();
    }

    void TearDown() override
    {
        // The window is destroyed before the responder is swapped back, so messages raised while
        // it closes still reach this fixture.
        m_window.reset();
        setMessageBoxResponder(m_previous);
    }

    void showActive()
    {
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // Messages raised by showing and activating the window are dropped.
        m_messages.clear();
    }

    QAction *act(const char *id) const
    {
        QAction *a = m_commands->action(QLatin1String(id));
        // A missing id is reported with its name, but the null result is still returned.
        EXPECT_NE(a, nullptr) << id;
        return a;
    }

    static QStringList widgetOrder(QToolBar *bar)
    {
        QStringList names;
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            auto *wa = qobject_cast<QWidgetAction *>(a);
            // Widget actions are listed by their embedded widget's object name and plain actions
            // by their own, so one list covers both kinds.
            names << (wa && wa->defaultWidget() ? wa->defaultWidget()->objectName() : a->objectName());
        }
        return names;
    }

    QTemporaryDir m_root;
    QTemporaryDir m_program;
    MessageBoxResponder m_previous;
    QStringList m_messages;
    int m_answer = msgresult::OK;
    std::unique_ptr<MainWindow> m_window;
    MainCommands *m_commands = nullptr;
};

} // namespace

TEST_F(MainCommandsTest, EveryControlRunsARoutineOrIsDisabled)
{
    // Controls whose availability follows the book and the view may be
    // disabled although bound; they are never enabled unbound.
    QSet<QString> governed;
    // Only the control ids matter here; a default state is enough to list every governed control.
    for (const ControlAvailability &a : commandAvailability(AvailabilityState{}))
        governed.insert(a.controlId);
    int live = 0;
    for (const CommandSpec &c : commandTable()) {
        if (c.command == Command::None)
            continue;
        QAction *a = m_commands->action(c.id);
        QWidget *w = m_commands->control(c.id);
        ASSERT_TRUE(a || w) << qPrintable(c.id);
        if (a && !a->isVisible())
            continue; // a hidden action reports itself disabled
        const bool enabled = a ? a->isEnabled() : w->isEnabled();
        // A governed control may be off while bound, but being on still requires a bound routine.
        if (governed.contains(c.id)) {
            if (enabled) {
                EXPECT_TRUE(m_commands->isBound(c.command)) << qPrintable(c.id);
            }
            continue;
        }
        // Every other control is enabled exactly when its routine is bound.
        EXPECT_EQ(enabled, m_commands->isBound(c.command)) << qPrintable(c.id);
        live += enabled ? 1 : 0;
    }
    // At least one live control guards against a run where every check was skipped.
    EXPECT_GT(live, 0);

    // Connecting a routine enables every control that shares it: any command
    // still unbound with several visible controls shows it.
    QMap<Command, QStringList> unbound;
    // Visible actions are grouped by unbound routine; QMap keeps commands in order, so the first
    // routine with two or more controls is picked.
    for (const CommandSpec &c : commandTable()) {
        QAction *a = m_commands->action(c.id);
        if (c.command != Command::None && a && a->isVisible() && !m_commands->isBound(c.command))
            unbound[c.command] << c.id;
    }
    QStringList shared;
    Command command = Command::None;
    for (auto it = unbound.cbegin(); it != unbound.cend(); ++it) {
        if (it.value().size() >= 2) {
            command = it.key();
            shared = it.value();
            break;
        }
    }
    if (command == Command::None) {
        // Every routine with several controls is bound now: the search and
        // replace pair stands for them, each control on and running the
        // routine bound last.
        command = Command::SearchReplace;
        shared = {QStringLiteral("KamokuRep"), QStringLiteral("TekiyouRep")};
        for (const QString &id : shared)
            EXPECT_TRUE(m_commands->action(id)->isEnabled()) << qPrintable(id);
    } else {
        // Before binding, every control that shares the unbound routine must be off.
        for (const QString &id : shared)
            EXPECT_FALSE(m_commands->action(id)->isEnabled()) << qPrintable(id);
    }
    QStringList ran;
    // One bind must enable all sharing controls, and the routine receives the triggering control's
    // id, so ran should equal shared in trigger order.
    m_commands->bind(command, [&ran](const QString &id) { ran << id; });
    for (const QString &id : shared) {
        ASSERT_TRUE(m_commands->action(id)->isEnabled()) << qPrintable(id);
        m_commands->action(id)->trigger();
    }
    EXPECT_EQ(ran, shared);
}

TEST_F(MainCommandsTest, TheBuiltCommandsAreLiveAndNoOthers)
{
    // Each subsystem binds these when the window starts; a routine left
    // unbound would leave its menu items dead.
    const QSet<Command> live = {
        Command::NewLedger,        Command::OpenLedger,        Command::SaveLedger,       Command::OpenBackup,
        Command::SaveLedgerAs,     Command::SaveToMedia,
        Command::OpenFromHistory,  Command::DeleteLedger,      Command::ClearFileHistory,
        Command::ExitWithoutSaving, Command::Exit,             Command::ResetCashSettings, Command::ResetSystemSettings,
        Command::EnterMove,        Command::ToggleMarkColumn,  Command::ToggleYearCodeColumn,
        Command::ToggleCursorPerAccount, Command::ToggleFullDepositDates, Command::RebuildYearCodes,
        Command::YearBoxEdited,    Command::JumpToFirstRow,     Command::JumpToLastRow,
        Command::SelectGridStyle,  Command::ToggleDividends,    Command::DividendTax, Command::FillAccountCodes,
        Command::PrintLayout,      Command::Print,              Command::PrinterSetup,     Command::EditBankAccounts,
        Command::ShowAccountList,  Command::ShowDescriptionList, Command::AddToDescriptionList,
        Command::EditAccountList,  Command::EditDescriptionList,
        Command::Undo,             Command::Cut,                Command::Copy,             Command::Paste,
        Command::InsertRow,        Command::AddRow,             Command::InsertSubtotal,   Command::FillColumnDown,
        Command::ShowStart,        Command::CarryForward,       Command::PeriodTotals,     Command::NextMonthPage,
        Command::SummariseByAccount, Command::SummariseByDescription, Command::SummariseByDate,
        Command::SearchSummary,    Command::AllAccountSummary,  Command::SummariseByColumn, Command::DeleteByColumn,
        Command::SortByAccount,    Command::SortBySubAccount,   Command::SortByColumn,     Command::SortByDate,
        Command::SortByAccountLinked, Command::AllAccountSummaryLinked,
        Command::AccountMatrix,    Command::SearchReplace,      Command::ReplaceAll,
        Command::ShowCashBook,     Command::ShowDepositBook,    Command::SelectBankAccount, Command::SelectDepositKind,
        Command::TransferToDeposit, Command::TransferSelectedRows, Command::RenewDepositBook,
        Command::RestoreDepositColumnFile, Command::DetailedSettings,
        Command::InsertColumn,     Command::DeleteColumn,       Command::ClearColumnText,
        Command::ColumnSettings,   Command::RowSettings,        Command::ResetCellWidths,
        Command::ExportCsv,        Command::ImportCsv,          Command::ExportBugyou,     Command::ExportYayoi,
        Command::InitialiseSharing,
        Command::DenominationCount, Command::About, Command::BackupToMedia, Command::RestoreFromMedia,
    };
    // Every routine in the set must be bound after startup.
    for (Command command : live)
        EXPECT_TRUE(m_commands->isBound(command)) << int(command);
    // Together with the loop above this makes the set exact: a routine bound but not listed fails
    // too.
    for (const CommandSpec &c : commandTable()) {
        if (c.command != Command::None && !live.contains(c.command)) {
            EXPECT_FALSE(m_commands->isBound(c.command)) << qPrintable(c.id);
        }
    }
}

TEST_F(MainCommandsTest, MenusShowTheirItemsInOrderAndEachKeyOnce)
{
    QStringList titles;
    // Hidden menus, such as the sharing menu, are left out of the title list.
    for (QAction *a : m_window->menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    EXPECT_EQ(titles, (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "データ(&D)", "更新(&R)", "設定(&S)",
                                   "預金(&N)", "ヘルプ(&H)"}));

    QStringList edit;
    for (QAction *a : m_commands->menu(QStringLiteral("EditMenu"))->actions())
        if (!a->isSeparator())
            edit << a->text() + u'|' + a->shortcut().toString(QKeySequence::PortableText);
    EXPECT_EQ(edit, (QStringList{"元に戻す(&U)|Ctrl+Z", "切り取り(&T)|Ctrl+X", "コピー(&C)|Ctrl+C",
                                 "貼り付け(&P)|Ctrl+V", "行の挿入(&I)|Ctrl+I", "行の追加(&A)|Ctrl+A",
                                 "行の削除(&D)|Ctrl+D", "小計行の挿入(&E)|Ctrl+E", "列の連続複写(&W)|Ctrl+W",
                                 "列の挿入(&B)|", "列の削除(&K)|", "列の移動(&M)|", "列の文字消去|"}));

    // No key sequence is registered on two actions of the window.
    QHash<QKeySequence, QString> seen;
    // findChildren covers every action of the window, including toolbar and popup ones.
    for (QAction *a : m_window->findChildren<QAction *>()) {
        for (const QKeySequence &k : a->shortcuts()) {
            EXPECT_FALSE(seen.contains(k)) << qPrintable(k.toString()) << " " << qPrintable(a->objectName()) << " "
                                           << qPrintable(seen.value(k));
            seen.insert(k, a->objectName());
        }
    }
    // 29 distinct sequences match the 29 keyed commands pinned in the command table test.
    EXPECT_EQ(seen.size(), 29);
    // PopCopy shows Ctrl+C only as text after a tab and registers no key, so the key stays with
    // CopyItem alone.
    EXPECT_TRUE(act("PopCopy")->shortcut().isEmpty());
    EXPECT_TRUE(act("PopCopy")->text().endsWith(QLatin1String("\tCtrl+C")));
}

TEST_F(MainCommandsTest, ToolBarsHoldTheirControlsInOrder)
{
    // widgetOrder skips separators, so only the controls and their order are compared.
    EXPECT_EQ(widgetOrder(m_window->toolBar1()),
              (QStringList{"FileNewItemBtn", "FileOpenItemBtn", "SaveAsBtn", "PrintBtn", "PrintPrvBtn",
                           "CashLayoutBtn", "CutButton", "CopyButton", "PasteButton", "UndoButton", "TopBtn",
                           "BottomButton", "ShowStartButton", "EnterRightBtn", "EnterDownBtn", "EnterStopBtn",
                           "PageText", "LineText", "CashButton", "DepositButton", "KouzaBox", "DepositBox",
                           "MakeOutLineBtn", "MakeInLineBtn", "SelLineAddBtn"}));
    EXPECT_EQ(widgetOrder(m_window->toolBar2()),
              (QStringList{"gengouBox", "yearBox", "Panel11", "TitleEditBox", "TitleChgBtn", "GridStyleBox",
                           "InputButton", "OutputButton", "pcNameText", "CancelButton", "ZeiButton"}));
    // The window's own boxes moved, not copied.
    EXPECT_EQ(m_commands->control(QStringLiteral("gengouBox")), m_window->eraBox());
    EXPECT_EQ(m_commands->control(QStringLiteral("GridStyleBox")), m_window->gridStyleBox());
    // Only one LineText label exists in the window.
    EXPECT_EQ(m_window->findChildren<QLabel *>(QStringLiteral("LineText")).size(), 1);
    EXPECT_EQ(m_commands->control(QStringLiteral("KouzaBox"))->toolTip(), QStringLiteral("預金口座名"));
    EXPECT_EQ(act("SaveAsBtn")->toolTip(), QStringLiteral("ファイルの上書き保存"));

    // Sharing and dividend controls start hidden; sharing shows all five together.
    for (const char *id : {"InputButton", "OutputButton", "CancelButton", "ZeiButton"})
        EXPECT_FALSE(act(id)->isVisible()) << id;
    EXPECT_FALSE(m_commands->menu(QStringLiteral("mNetWork"))->menuAction()->isVisible());
    m_commands->setSharingControlsVisible(true);
    for (const char *id : {"InputButton", "OutputButton", "CancelButton", "InputNet"})
        EXPECT_TRUE(act(id)->isVisible()) << id;
    EXPECT_TRUE(m_commands->menu(QStringLiteral("mNetWork"))->menuAction()->isVisible());
    // pcNameText is a plain widget, so its visibility is read from the QWidgetAction that holds it
    // in the toolbar.
    QWidget *pcName = m_commands->control(QStringLiteral("pcNameText"));
    bool holderShown = false;
    for (QAction *a : m_window->toolBar2()->actions()) {
        auto *wa = qobject_cast<QWidgetAction *>(a);
        if (wa && wa->defaultWidget() == pcName)
            holderShown = wa->isVisible();
    }
    EXPECT_TRUE(holderShown);
}

TEST_F(MainCommandsTest, WindowKeysWinOverTheGridsOwnBindings)
{
    // The model is parented to the window so it is freed with it.
    auto *model = new QStandardItemModel(5, 4, m_window.get());
    QTableView *grid = m_window->ledgerGrid();
    grid->setModel(model);
    showActive();
    grid->setFocus();
    grid->setCurrentIndex(model->index(1, 1));

    // While 行の追加 has no routine, Ctrl+A must still not select the whole table.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    // QTableView's own Ctrl+A would select every cell; at most the current cell may stay selected.
    EXPECT_LE(grid->selectionModel()->selectedIndexes().size(), 1);

    QStringList ran;
    m_commands->bind(Command::AddRow, [&ran](const QString &id) { ran << id; });
    m_commands->bind(Command::Copy, [&ran](const QString &id) { ran << id; });
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Both keys now reach their routines, which receive the ids of the menu items that own the
    // keys.
    EXPECT_EQ(ran, (QStringList{"AddLine", "CopyItem"}));
    EXPECT_LE(grid->selectionModel()->selectedIndexes().size(), 1);

    // Keys without a window command still reach the grid.
    QTest::keyClick(grid, Qt::Key_Down);
    // Down moves the current cell from row 1 to row 2.
    EXPECT_EQ(grid->currentIndex().row(), 2);

    // F-keys choose the Enter movement from the grid as well.
    QTest::keyClick(grid, Qt::Key_F8);
    // F8 belongs to EnterDown, and pressing it in the grid changes the editing controller's mode.
    EXPECT_EQ(m_window->editing()->enterMove(), EditingController::EnterMove::Down);
}

TEST_F(MainCommandsTest, EnterCommandsKeepMenuAndButtonsTogether)
{
    struct Case { const char *trigger; EditingController::EnterMove move; const char *menu; };
    // The cases switch between menu items and buttons in turn, starting from the default Right
    // mode.
    const Case cases[] = {
        {"EnterDown", EditingController::EnterMove::Down, "EnterDown"},
        {"EnterStopBtn", EditingController::EnterMove::Stop, "EnterStop"},
        {"EnterRightBtn", EditingController::EnterMove::Right, "EnterRight"},
        {"EnterDownBtn", EditingController::EnterMove::Down, "EnterDown"},
        {"EnterStop", EditingController::EnterMove::Stop, "EnterStop"},
        {"EnterRight", EditingController::EnterMove::Right, "EnterRight"},
        {"EnterRight", EditingController::EnterMove::Right, "EnterRight"}, // choosing the chosen one keeps it
    };
    EXPECT_EQ(m_window->editing()->enterMove(), EditingController::EnterMove::Right);
    for (const Case &c : cases) {
        act(c.trigger)->trigger();
        EXPECT_EQ(m_window->editing()->enterMove(), c.move) << c.trigger;
        for (const char *m : {"EnterRight", "EnterDown", "EnterStop"}) {
            const bool chosen = qstrcmp(m, c.menu) == 0;
            EXPECT_EQ(act(m)->isChecked(), chosen) << c.trigger << " " << m;
            // A button's id is its menu id plus "Btn", and both must carry the same tick.
            EXPECT_EQ(m_commands->action(QLatin1String(m) + QStringLiteral("Btn"))->isChecked(), chosen)
                << c.trigger << " " << m;
        }
    }
}

TEST_F(MainCommandsTest, MarkAndYearCodeTogglesWarnWhenSwitchedOff)
{
    struct Case { const char *id; const char16_t *warning; };
    const Case cases[] = {
        {"markShow", u"初心者の方はマークを表示してご利用下さい。トラブルを防ぐことができます。"},
        {"seirekiShow", u"初心者の方は西暦符号を表示してご利用下さい。トラブルを防ぐことができます。"},
    };
    for (const Case &c : cases) {
        // markShow maps to the hide-mark page flag and seirekiShow to the hide-year-code flag.
        const PageFlag flag = qstrcmp(c.id, "markShow") == 0 ? PageFlag::HideMark : PageFlag::HideYearCode;
        m_messages.clear();
        // Clearing changed first shows that the toggle itself sets it.
        com().changed = false;
        ASSERT_TRUE(act(c.id)->isChecked());
        act(c.id)->trigger();
        EXPECT_FALSE(act(c.id)->isChecked());
        EXPECT_EQ(m_messages, QStringList{QString::fromUtf16(c.warning)}) << c.id;
        EXPECT_TRUE(com().changed);
        // Switching the column off writes '1' to the page's hide flag, and switching it back on
        // writes '0'.
        EXPECT_EQ(m_window->book().pageFlag(flag), u'1') << c.id;
        act(c.id)->trigger();
        EXPECT_TRUE(act(c.id)->isChecked());
        // The count stays at one because switching back on raises no message.
        EXPECT_EQ(m_messages.size(), 1) << "switching on asks nothing";
        EXPECT_EQ(m_window->book().pageFlag(flag), u'0') << c.id;
    }
}

TEST_F(MainCommandsTest, SettingsTogglesFollowAndWriteTheirFlag)
{
    struct Case { const char *id; ComFlag position; };
    // 年月日をフル使用（預金） runs only while a deposit book is shown: here it
    // is made available as the deposit book would make it.
    act("fullYmd")->setEnabled(true);
    for (const Case &c : {Case{"kmkCurPos", ComFlag::CursorPerAccount}, Case{"fullYmd", ComFlag::FullDepositDates}}) {
        // Both start values are tried: applySettings must tick the action to match the flag, and
        // one trigger flips both the flag and the tick.
        for (const QChar start : {u'0', u'1'}) {
            com().setComFlag(c.position, start);
            m_commands->applySettings();
            EXPECT_EQ(act(c.id)->isChecked(), start == u'1') << c.id;
            com().changed = false;
            act(c.id)->trigger();
            EXPECT_EQ(com().comFlag(c.position), start == u'1' ? u'0' : u'1') << c.id;
            EXPECT_EQ(act(c.id)->isChecked(), start != u'1') << c.id;
            EXPECT_TRUE(com().changed);
        }
    }
    // Neither toggle raises a message in any case.
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(MainCommandsTest, FileHistoryItemsAndTheirClearing)
{
    const QString a = QStringLiteral("C:\\Users\\me\\Documents\\Cash7Kiv\\CashBox\\一般用.gsp");
    struct Case {
        const char *name;
        std::array<QString, 4> history;
        bool sharing;
        int answer;
        const char16_t *message;
        bool cleared;
    };
    const Case cases[] = {
        {"empty", {}, false, msgresult::Yes, u"ファイル履歴はありません。", false},
        {"declined", {a, {}, a, {}}, false, msgresult::No, u"ファイルの履歴が消えます。よろしいですか？", false},
        {"accepted", {a, a, {}, {}}, false, msgresult::Yes, u"ファイルの履歴が消えます。よろしいですか？", true},
        {"not administrator", {a, {}, {}, {}}, true, msgresult::Yes, u"管理者以外は使用できません。", false},
    };
    for (const Case &c : cases) {
        // Four history slots may have gaps; the declined case fills slots 1 and 3 only.
        com().BfileName = c.history;
        com().setComFlag(ComFlag::NetworkSharing, c.sharing ? u'1' : u'0');
        // The server name differs from this machine's host name, so with sharing on this machine
        // is not the named one.
        com().svrCompName = QSysInfo::machineHostName() + QStringLiteral("-other");
        m_commands->refreshFileHistory();
        for (int i = 0; i < 4; ++i) {
            QAction *item = m_commands->action(QStringLiteral("OldOpen%1").arg(i + 1));
            // An empty slot hides its OldOpen item, and a filled one shows it.
            EXPECT_EQ(item->isVisible(), !c.history[size_t(i)].isEmpty()) << c.name << i;
            if (!c.history[size_t(i)].isEmpty()) {
                // The caption comes from fileHistoryCaption and ends with the file name.
                EXPECT_EQ(item->text(), fileHistoryCaption(a));
                EXPECT_TRUE(item->text().endsWith(QStringLiteral("一般用.gsp")));
            }
        }
        m_messages.clear();
        // The responder answers the clear prompt with this case's choice.
        m_answer = c.answer;
        com().changed = false;
        act("oldFileClear")->trigger();
        EXPECT_EQ(m_messages, QStringList{QString::fromUtf16(c.message)}) << c.name;
        const bool empty = std::all_of(com().BfileName.begin(), com().BfileName.end(),
                                       [](const QString &p) { return p.isEmpty(); });
        const bool wasEmpty = c.history == std::array<QString, 4>{};
        // The history empties only when the clear is accepted or it was already empty; changed is
        // set only by a real clear.
        EXPECT_EQ(empty, c.cleared || wasEmpty) << c.name;
        EXPECT_EQ(com().changed, c.cleared) << c.name;
        if (c.cleared) {
            for (int i = 1; i <= 4; ++i)
                EXPECT_FALSE(m_commands->action(QStringLiteral("OldOpen%1").arg(i))->isVisible()) << c.name;
        }
    }
}

TEST_F(MainCommandsTest, OpeningTheLedgerMenusRefreshesAvailability)
{
    QStringList refreshed;
    m_commands->addAvailabilityRefresher([&] { refreshed << QStringLiteral("x"); });
    // aboutToShow is emitted on each main menu in turn, as if each were opened once.
    for (const MenuSpec &m : mainMenus())
        Q_EMIT m_commands->menu(m.id)->aboutToShow();
    // The refresher runs five times over one opening of every main menu.
    EXPECT_EQ(refreshed.size(), 5);
}

TEST_F(MainCommandsTest, GridPopUpOpensOnTheGrid)
{
    showActive();
    QTableView *grid = m_window->ledgerGrid();
    QMenu *popup = m_commands->gridPopup();
    QStringList captions;
    for (QAction *a : popup->actions())
        if (!a->isSeparator())
            captions << a->text();
    // The copy item shows Ctrl+C after a tab, which it displays but does not own.
    EXPECT_EQ(captions, (QStringList{"元に戻す(&U)", "切り取り(&T)", "コピー(&C)\tCtrl+C", "貼り付け(&P)", "行の挿入",
                                     "行の追加", "摘要リストへの追加登録"}));
    // The event is placed at (10,10) in viewport coordinates, with the matching global position,
    // and sent synchronously.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), grid->viewport()->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(grid->viewport(), &event);
    EXPECT_TRUE(popup->isVisible());
    // The popup is hidden again so it does not stay open after the test.
    popup->hide();
}

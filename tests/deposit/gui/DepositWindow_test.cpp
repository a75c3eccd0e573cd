#include "deposit/BankAccounts.h"
#include "deposit/Transfers.h"
#include "deposit/gui/DepositController.h"
#include "ledger/Book.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DepositFile.h"
#include "ledger/GspFile.h"
#include "ledger/LedgerFileRules.h"
#include "print/gui/DetailedSettingsController.h"
#include "ledger/gui/LedgerGrid.h"
#include "settings/CommonSettings.h"
#include "settings/DpiScale.h"
#include "startup/gui/StartupController.h"
#include "support/TestStartup.h"
#include "util/FileIo.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
const ColumnMap kCols(kKeys);
constexpr double kNoteCode = 46000.5;
const QString kNoteText = QStringLiteral("46000.5");

// A data root with a cash book and two bank accounts, テスト銀行 (H code 1,
// balance 100,000) and 第二銀行 (H code 2), each with its deposit book.
class DepositWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = data.path();
        QDir dir(root);
        dir.mkpath(QStringLiteral("CashBox"));
        dir.mkpath(QStringLiteral("BankBox"));
        cashPath = root + QStringLiteral("/CashBox/帳簿.gsp");
        bankPath = root + QStringLiteral("/BankBox/テスト銀行.csv");
        secondPath = root + QStringLiteral("/BankBox/第二銀行.csv");

        GspBook cash = newLedger(NewLedgerOptions{});
        cash.title = QStringLiteral("現金出納帳");
        cash.board.noteCode = kNoteCode;
        cash.appendRow({{"wmd", "08.12.01"}, {"wtn", "前月繰越"}, {"wnk", "50,000"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20261201"}});
        cash.appendRow({{"wmd", "08.12.03"}, {"wkm", "消耗品費"}, {"wtn", "文具"}, {"wsk", "1,200"}, {"wym", "20261203"}});
        cash.appendRow({{"wmd", "08.12.04"}, {"wkm", "売上"}, {"wtn", "売上入金"}, {"wnk", "20,000"}, {"wym", "20261204"}});
        for (int i = 0; i < 3; ++i)
            cash.appendRow({});
        ASSERT_FALSE(writeGspFile(cashPath, cash, GspWriteContext{}).failed);

        const ColumnSettingsFiles files(root);
        ColumnLists lists = defaultDepositColumns(kKeys, 10, 10000, false);
        ASSERT_EQ(files.write(LedgerKind::Deposit, lists, ColumnFileContext{}).outcome,
                  ColumnWriteResult::Outcome::Written);
        GridColumnFormats formats;
        setDefaultNumberSwitches(formats, kCols);
        ASSERT_FALSE(files.writeDepositProperties(formats, 10));

        writeBook(bankPath, QStringLiteral("100,000"));
        writeBook(secondPath, QStringLiteral("7,000"));
        QList<BankAccount> accounts = {account("1", "テスト銀行", "普通預金", "100000"),
                                       account("2", "第二銀行", "定期預金", "7000")};
        ASSERT_TRUE(writeBankAccountFile(root + QStringLiteral("/gKouza.txt"), accounts, kProgramVersion));

        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = cashPath;
        c.useKouzaName = QStringLiteral("テスト銀行");
        c.gKouzaCount = 2;
        c.setShowFlag(ShowFlag::PrintTested, u'1');
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r'));
            const bool yes = d.okButton()->text().startsWith(QStringLiteral("はい"));
            return answer == msgresult::OK && yes ? msgresult::Yes : answer;
        });
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->book().path(), cashPath);
        deposit = window->findChild<DepositController *>();
        ASSERT_NE(deposit, nullptr);
        messages.clear();
    }

    void TearDown() override
    {
        window->book().setModified(false);
        com().changed = false;
        window->startup()->closeWithoutQuestions();
        window.reset();
        setMessageBoxResponder(nullptr);
    }

    static BankAccount account(const char *code, const char *name, const char *kind, const char *balance)
    {
        BankAccount a;
        a.yCode = QString::fromUtf8(code);
        a.yKouzaName = QString::fromUtf8(name);
        a.yDepoCode = QStringLiteral("111");
        a.yDepoKind = QString::fromUtf8(kind);
        a.yKouzaZan = QString::fromUtf8(balance);
        a.yCheck = kConfirmedMark;
        a.yVersion = kProgramVersion;
        a.yCodeData = kDefaultKeyList;
        a.yKouzaList = kDefaultDepositFlags;
        a.yDepoTitle = QString::fromUtf8(name) + QStringLiteral("通帳");
        return a;
    }

    static void writeBook(const QString &path, const QString &opening, const QString &date = QStringLiteral("08.12.01"))
    {
        LedgerTable t(10, 6);
        for (int c = 0; c < kKeys.size(); ++c)
            t.setCell(c, 0, kKeys.at(c));
        const auto set = [&t](int row, const QHash<QString, QString> &cells) {
            t.setCell(0, row, QString::number(row));
            for (auto it = cells.cbegin(); it != cells.cend(); ++it)
                t.setCell(kCols.col(it.key()), row, it.value());
        };
        set(1, {{"wmd", date}, {"wtn", "前月繰越"}, {"wnk", opening}, {"wzk", opening}, {"wmk", "TKR"}, {"wym", "20261201"}});
        set(2, {});
        set(3, {});
        set(4, {});
        set(5, {{"wtn", "***** 合   計 *****"}, {"wnk", opening}, {"wzk", opening}, {"wmk", "NGK"}});
        ASSERT_FALSE(writeDepositFile(path, DepositBook{kKeys, t}, DepositWriteContext{"3.03"}).failed);
    }

    // The rows of a deposit book as stored.
    static LedgerTable bookOnDisk(const QString &path)
    {
        DepositReadContext ctx;
        ctx.keys = kKeys;
        setDefaultNumberSwitches(ctx.formats, kCols);
        ctx.modes.era = true;
        const DepositReadResult read = readDepositFile(path, ctx);
        return read.book ? read.book->table : LedgerTable();
    }

    static LedgerTable cashOnDisk(const QString &path)
    {
        const GspReadResult read = readGspFile(path, GspReadContext{});
        return read.book ? read.book->table : LedgerTable();
    }

    // The deposit row carrying a link key; -1 for none.
    static int rowWithMark(const LedgerTable &t, const QString &mark)
    {
        for (int r = 1; r < t.rowCount(); ++r)
            if (t.cell(kCols.wmk(), r).trimmed() == mark)
                return r;
        return -1;
    }

    QString storedBalance(int index) const
    {
        const BankAccountsReadResult read = readBankAccountFile(root + QStringLiteral("/gKouza.txt"), 2, kProgramVersion);
        return read.accounts.value(index).yKouzaZan;
    }

    LedgerGrid *grid() const { return window->grid(); }
    LedgerTable &table() const { return window->book().table(); }
    QString cell(int col, int row) const { return table().cell(col, row); }

    void trigger(const char *id)
    {
        QAction *action = window->commandSurface()->action(QLatin1String(id));
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

    // Types into a cell (what it held is erased first) and presses Enter.
    void type(int col, int row, const QString &text)
    {
        grid()->setFocus();
        grid()->setCurrentCell(col, row);
        typeHere(text);
    }

    void typeHere(const QString &text)
    {
        for (qsizetype i = cell(grid()->currentCol(), grid()->currentRow()).size(); i > 0; --i)
            QTest::keyClick(grid(), Qt::Key_Backspace);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(grid(), &press);
        }
        QTest::keyClick(grid(), Qt::Key_Return);
    }

    bool saw(const QString &text) const
    {
        for (const QString &m : messages)
            if (m.contains(QString(text).remove(u'\r')))
                return true;
        return false;
    }

    // Prepares a deposit of `amount` on row `row` with Ctrl+G and Enter.
    void depositByKeys(int row, const QString &amount)
    {
        grid()->setFocus();
        grid()->setCurrentCell(kCols.wtn(), row);
        QTest::keyClick(grid(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(cell(kCols.wtn(), row), QStringLiteral("テスト銀行へ預入"));
        ASSERT_EQ(grid()->currentCol(), kCols.wsk());
        ASSERT_EQ(grid()->currentRow(), row);
        typeHere(amount);
    }

    QTemporaryDir program, data;
    QString root, cashPath, bankPath, secondPath;
    QStringList messages;
    int answer = msgresult::OK;
    std::unique_ptr<MainWindow> window;
    DepositController *deposit = nullptr;
};

} // namespace

TEST_F(DepositWindowTest, TheToolbarBoxesListTheAccountsAndTheirKinds)
{
    auto *accounts = qobject_cast<QComboBox *>(window->commandSurface()->control(QStringLiteral("KouzaBox")));
    auto *kinds = qobject_cast<QComboBox *>(window->commandSurface()->control(QStringLiteral("DepositBox")));
    ASSERT_TRUE(accounts && kinds);
    EXPECT_EQ(accounts->count(), 2);
    EXPECT_EQ(accounts->currentText(), QStringLiteral("テスト銀行"));
    EXPECT_EQ(kinds->count(), 2);
    EXPECT_EQ(kinds->currentText(), QStringLiteral("普通預金"));
    // Transfers while the cash book is shown; the renewal only for a deposit book.
    EXPECT_TRUE(window->commandSurface()->action(QStringLiteral("makeOutLine"))->isEnabled());
    EXPECT_FALSE(window->commandSurface()->action(QStringLiteral("yRenewal"))->isEnabled());
}

// 預金出納帳 shows the account's book through the same open book; an edit
// there is offered for saving when the cash book comes back, whose cursor row
// returns.
TEST_F(DepositWindowTest, SwitchingShowsTheDepositBookAndBackWithItsQuestion)
{
    grid()->setCurrentCell(kCols.wtn(), 3);
    trigger("Deposit1");
    ASSERT_EQ(window->book().kind(), LedgerKind::Deposit);
    EXPECT_EQ(window->book().path(), bankPath);
    EXPECT_EQ(cell(kCols.wtn(), 1), QStringLiteral("前月繰越"));
    EXPECT_EQ(cell(kCols.wzk(), 1), QStringLiteral("100,000"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("テスト銀行通帳（") + QDir::toNativeSeparators(bankPath) + u'）');
    EXPECT_TRUE(window->commandSurface()->action(QStringLiteral("Deposit1"))->isChecked());
    EXPECT_FALSE(window->commandSurface()->action(QStringLiteral("makeOutLine"))->isEnabled());
    EXPECT_TRUE(window->commandSurface()->action(QStringLiteral("yRenewal"))->isEnabled());

    type(kCols.wtn(), 2, QStringLiteral("利息"));
    type(kCols.wmd(), 2, QStringLiteral("1205"));
    type(kCols.wnk(), 2, QStringLiteral("300"));
    ASSERT_TRUE(window->book().isModified());
    EXPECT_EQ(cell(kCols.wzk(), 2), QStringLiteral("100,300"));

    // Cancel stays on the deposit book.
    messages.clear();
    answer = msgresult::Cancel;
    trigger("Cash1");
    EXPECT_TRUE(saw(QStringLiteral("預金の内容が変更されています。保存しますか？")));
    EXPECT_EQ(window->book().kind(), LedgerKind::Deposit);

    messages.clear();
    answer = msgresult::OK; // Yes
    trigger("Cash1");
    EXPECT_TRUE(saw(QStringLiteral("預金の内容が変更されています。保存しますか？")));
    ASSERT_EQ(window->book().kind(), LedgerKind::Cash);
    EXPECT_EQ(window->book().path(), cashPath);
    EXPECT_EQ(cell(kCols.wtn(), 2), QStringLiteral("文具"));
    EXPECT_EQ(grid()->currentRow(), 3);
    EXPECT_TRUE(window->commandSurface()->action(QStringLiteral("Cash1"))->isChecked());

    const LedgerTable stored = bookOnDisk(bankPath);
    EXPECT_EQ(stored.cell(kCols.wtn(), 2), QStringLiteral("利息"));
    EXPECT_EQ(stored.cell(kCols.wnk(), 2), QStringLiteral("300"));
    // The account's stored balance follows the book it left.
    EXPECT_EQ(storedBalance(0), QStringLiteral("100300"));

    // Shown again, the deposit book comes back with the cursor it had.
    grid()->setCurrentCell(kCols.wtn(), 2);
    trigger("Deposit1");
    EXPECT_EQ(window->book().kind(), LedgerKind::Deposit);
    EXPECT_EQ(grid()->currentRow(), 2);
}

// The account box switches between deposit books while one is shown and
// only selects the account while the cash book is shown.
TEST_F(DepositWindowTest, TheAccountBoxSwitchesBetweenDepositBooks)
{
    auto *accounts = qobject_cast<QComboBox *>(window->commandSurface()->control(QStringLiteral("KouzaBox")));
    auto *kinds = qobject_cast<QComboBox *>(window->commandSurface()->control(QStringLiteral("DepositBox")));
    ASSERT_TRUE(accounts && kinds);
    accounts->setCurrentIndex(1);
    Q_EMIT accounts->activated(1);
    EXPECT_EQ(window->book().kind(), LedgerKind::Cash);
    EXPECT_EQ(kinds->currentText(), QStringLiteral("定期預金"));
    EXPECT_EQ(deposit->currentAccount(), 1);

    trigger("Deposit1");
    EXPECT_EQ(window->book().path(), secondPath);
    accounts->setCurrentIndex(0);
    Q_EMIT accounts->activated(0);
    EXPECT_EQ(window->book().path(), bankPath);
    EXPECT_EQ(kinds->currentText(), QStringLiteral("普通預金"));
    EXPECT_EQ(cell(kCols.wzk(), 1), QStringLiteral("100,000"));

    // A book that is missing keeps the account shown before.
    QFile::remove(secondPath);
    messages.clear();
    accounts->setCurrentIndex(1);
    Q_EMIT accounts->activated(1);
    EXPECT_TRUE(saw(depositBookMissingMessage(QDir::toNativeSeparators(secondPath))));
    EXPECT_EQ(accounts->currentIndex(), 0);
    EXPECT_EQ(window->book().path(), bankPath);
}

// 預金への預入 (Ctrl+G): a row is prepared under the cursor, the payment typed
// and Enter writes the deposit row, then the cash book with its mark, then
// the balance into the bank list.
TEST_F(DepositWindowTest, ADepositByCtrlGLinksBothRows)
{
    depositByKeys(3, QStringLiteral("10000"));
    EXPECT_TRUE(saw(depositQuestion(3, QStringLiteral("テスト銀行へ預入"), QStringLiteral("10,000"),
                                    QStringLiteral("テスト銀行"), QStringLiteral("普通預金"))));
    EXPECT_EQ(cell(kCols.wmk(), 3), QStringLiteral("預済1-1"));
    EXPECT_EQ(cell(kCols.wmd(), 3), QStringLiteral("08.12.03")); // the date of the row above
    EXPECT_EQ(cell(kCols.wkm(), 3), QStringLiteral("普通預金"));
    EXPECT_EQ(cashOnDisk(cashPath).cell(kCols.wmk(), 3), QStringLiteral("預済1-1"));

    const LedgerTable stored = bookOnDisk(bankPath);
    const int row = rowWithMark(stored, kNoteText + QStringLiteral("-1"));
    ASSERT_EQ(row, 2);
    EXPECT_EQ(stored.cell(kCols.wnk(), row), QStringLiteral("10,000")); // the cash payment is a receipt here
    EXPECT_TRUE(stored.cell(kCols.wsk(), row).isEmpty());
    EXPECT_EQ(stored.cell(kCols.wmd(), row), QStringLiteral("08.12.03"));
    EXPECT_EQ(storedBalance(0), QStringLiteral("110000"));

    // A receipt row deposited as it is takes the next number; once more is
    // refused by its mark.
    grid()->setCurrentCell(kCols.wtn(), 4);
    trigger("SelLineAdd");
    EXPECT_EQ(cell(kCols.wmk(), 4), QStringLiteral("預済1-2"));
    messages.clear();
    trigger("SelLineAdd");
    EXPECT_TRUE(saw(kAlreadyDepositedMessage));
    EXPECT_EQ(cell(kCols.wmk(), 4), QStringLiteral("預済1-2"));

    depositByKeys(5, QStringLiteral("2000"));
    EXPECT_EQ(cell(kCols.wmk(), 5), QStringLiteral("預済1-3"));
    EXPECT_EQ(rowWithMark(bookOnDisk(bankPath), kNoteText + QStringLiteral("-3")), 4);
    EXPECT_EQ(storedBalance(0), QStringLiteral("132000"));
}

// 預金からの払戻 (Ctrl+J): the receipt typed into the prepared row is paid out of
// the account; more than its balance is refused and the row stays.
TEST_F(DepositWindowTest, AWithdrawalByCtrlJAndOneLargerThanTheBalance)
{
    grid()->setFocus();
    grid()->setCurrentCell(kCols.wtn(), 3);
    trigger("makeInLine");
    ASSERT_EQ(cell(kCols.wtn(), 3), QStringLiteral("テスト銀行より払戻"));
    ASSERT_EQ(grid()->currentCol(), kCols.wnk());
    typeHere(QStringLiteral("5000"));
    EXPECT_TRUE(saw(withdrawalQuestion(QStringLiteral("テスト銀行"), QStringLiteral("5,000"))));
    EXPECT_EQ(cell(kCols.wmk(), 3), QStringLiteral("払済1-1"));
    const LedgerTable stored = bookOnDisk(bankPath);
    const int row = rowWithMark(stored, kNoteText + QStringLiteral("-1"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(stored.cell(kCols.wsk(), row), QStringLiteral("5,000"));
    EXPECT_EQ(stored.cell(kCols.wkm(), row), com().yskKamoku);
    EXPECT_EQ(storedBalance(0), QStringLiteral("95000"));

    messages.clear();
    grid()->setCurrentCell(kCols.wtn(), 4);
    QTest::keyClick(grid(), Qt::Key_J, Qt::ControlModifier);
    ASSERT_EQ(cell(kCols.wtn(), 4), QStringLiteral("テスト銀行より払戻"));
    typeHere(QStringLiteral("200000"));
    EXPECT_TRUE(saw(withdrawalShortMessage(QStringLiteral("テスト銀行"), QStringLiteral("95,000"))));
    EXPECT_TRUE(cell(kCols.wmk(), 4).isEmpty());
    EXPECT_EQ(cell(kCols.wnk(), 4), QStringLiteral("200,000")); // left for the user to delete
    EXPECT_EQ(rowWithMark(bookOnDisk(bankPath), kNoteText + QStringLiteral("-2")), -1);
}

// Moving off a prepared row cancels it and deletes the row.
TEST_F(DepositWindowTest, LeavingAPreparedRowCancelsIt)
{
    const int rows = table().rowCount();
    grid()->setFocus();
    grid()->setCurrentCell(kCols.wtn(), 3);
    trigger("makeOutLine");
    ASSERT_EQ(table().rowCount(), rows + 1);
    grid()->setCurrentCell(kCols.wtn(), 2);
    EXPECT_TRUE(saw(preparedRowCancelledMessage(true, 3)));
    EXPECT_EQ(table().rowCount(), rows);
    EXPECT_EQ(cell(kCols.wtn(), 3), QStringLiteral("売上入金"));
}

// 指定行を預金へ預入: the receipt of the cursor row goes into the account as a receipt.
TEST_F(DepositWindowTest, TheSelectedRowsReceiptIsDeposited)
{
    grid()->setCurrentCell(kCols.wtn(), 2);
    messages.clear();
    trigger("SelLineAdd");
    EXPECT_TRUE(saw(zeroReceiptsMessage(cell(kCols.wnk(), 0))));
    EXPECT_TRUE(cell(kCols.wmk(), 2).isEmpty());

    grid()->setCurrentCell(kCols.wtn(), 3);
    trigger("SelLineAdd");
    EXPECT_EQ(cell(kCols.wmk(), 3), QStringLiteral("預済1-1"));
    const LedgerTable stored = bookOnDisk(bankPath);
    const int row = rowWithMark(stored, kNoteText + QStringLiteral("-1"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(stored.cell(kCols.wnk(), row), QStringLiteral("20,000"));
    EXPECT_EQ(stored.cell(kCols.wtn(), row), QStringLiteral("売上入金"));
    EXPECT_EQ(storedBalance(0), QStringLiteral("120000"));

    // With its mark cleared the row may go again, with a number the deposit
    // book does not hold yet.
    table().setCell(kCols.wmk(), 3, QString());
    trigger("SelLineAdd");
    EXPECT_EQ(cell(kCols.wmk(), 3), QStringLiteral("預済1-2"));
    const LedgerTable again = bookOnDisk(bankPath);
    EXPECT_GT(rowWithMark(again, kNoteText + QStringLiteral("-1")), 0);
    EXPECT_GT(rowWithMark(again, kNoteText + QStringLiteral("-2")), 0);
}

// A later change of the deposited amount follows into the deposit book; an
// amount typed into an empty cell of the row does not; 行の削除 removes the
// deposit row too.
TEST_F(DepositWindowTest, AnAmountChangeAndADeletionAreCarriedOver)
{
    depositByKeys(3, QStringLiteral("10000"));
    ASSERT_EQ(cell(kCols.wmk(), 3), QStringLiteral("預済1-1"));
    const QString key = kNoteText + QStringLiteral("-1");

    messages.clear();
    grid()->setCurrentCell(kCols.wtn(), 2);
    type(kCols.wsk(), 3, QStringLiteral("12000"));
    EXPECT_TRUE(saw(linkedChangeNotice(QStringLiteral("テスト銀行"), QStringLiteral("普通預金"))));
    LedgerTable stored = bookOnDisk(bankPath);
    EXPECT_EQ(stored.cell(kCols.wnk(), rowWithMark(stored, key)), QStringLiteral("12,000"));
    EXPECT_EQ(cashOnDisk(cashPath).cell(kCols.wsk(), 3), QStringLiteral("12,000"));

    messages.clear();
    type(kCols.wnk(), 3, QStringLiteral("500"));
    EXPECT_FALSE(saw(linkedChangeNotice(QStringLiteral("テスト銀行"), QStringLiteral("普通預金"))));
    stored = bookOnDisk(bankPath);
    EXPECT_EQ(stored.cell(kCols.wnk(), rowWithMark(stored, key)), QStringLiteral("12,000"));

    messages.clear();
    grid()->setCurrentCell(kCols.wtn(), 3);
    trigger("DeleteLine");
    EXPECT_TRUE(saw(linkedChangeNotice(QStringLiteral("テスト銀行"), QStringLiteral("普通預金"))));
    EXPECT_EQ(rowWithMark(bookOnDisk(bankPath), key), -1);
    EXPECT_EQ(cell(kCols.wtn(), 3), QStringLiteral("売上入金"));
    EXPECT_EQ(cashOnDisk(cashPath).cell(kCols.wtn(), 3), QStringLiteral("売上入金"));
}

// A failure injected at each write step of a transfer: the deposit book and
// the cash mark stay together.
TEST_F(DepositWindowTest, AFailureAtEachTransferWriteStep)
{
    const QByteArray before = readWholeFile(bankPath).value_or(QByteArray());
    enum Step { DepositWrite, CashSave, BankList };
    for (Step step : {DepositWrite, CashSave, BankList}) {
        deposit->setTransferStepFilter([step](TransferSteps &steps) {
            const auto fail = [] { return Result::failure(QStringLiteral("書き込めません")); };
            if (step == DepositWrite)
                steps.writeDepositBook = fail;
            if (step == CashSave)
                steps.saveCashBook = fail;
            if (step == BankList)
                steps.writeBankList = fail;
        });
        messages.clear();
        grid()->setCurrentCell(kCols.wtn(), 3);
        trigger("SelLineAdd");
        if (step == BankList) {
            EXPECT_EQ(cell(kCols.wmk(), 3), QStringLiteral("預済1-1"));
            EXPECT_GT(rowWithMark(bookOnDisk(bankPath), kNoteText + QStringLiteral("-1")), 0);
            EXPECT_EQ(storedBalance(0), QStringLiteral("100000"));
            EXPECT_TRUE(saw(QStringLiteral("口座名ファイルに残高を保存できませんでした。")));
        } else {
            EXPECT_TRUE(cell(kCols.wmk(), 3).isEmpty()) << step;
            EXPECT_TRUE(cashOnDisk(cashPath).cell(kCols.wmk(), 3).isEmpty()) << step;
            EXPECT_EQ(readWholeFile(bankPath).value_or(QByteArray()), before) << step;
            EXPECT_EQ(storedBalance(0), QStringLiteral("100000")) << step;
            EXPECT_TRUE(saw(step == DepositWrite ? QStringLiteral("現金出納帳は変更されていません。")
                                                 : QStringLiteral("預金出納帳への書き込みを取り消しました。")))
                << step << messages.join(u'|').toStdString();
        }
    }
}

// 預金出納帳の更新 archives the book under the date of its last row and starts
// it again from its closing balance.
TEST_F(DepositWindowTest, RenewalArchivesAndRestartsTheBook)
{
    trigger("Deposit1");
    type(kCols.wmd(), 2, QStringLiteral("1210"));
    type(kCols.wsk(), 2, QStringLiteral("4000"));
    ASSERT_EQ(cell(kCols.wzk(), 2), QStringLiteral("96,000"));
    messages.clear();
    trigger("yRenewal");
    EXPECT_TRUE(saw(kRenewQuestion));
    const QString archive = root + QStringLiteral("/BankBox/テスト銀行081210.csv");
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(bookOnDisk(archive).cell(kCols.wsk(), 2), QStringLiteral("4,000"));
    EXPECT_EQ(cell(kCols.wnk(), 1), QStringLiteral("96,000"));
    EXPECT_EQ(cell(kCols.wzk(), 1), QStringLiteral("96,000"));
    EXPECT_TRUE(cell(kCols.wsk(), 1).isEmpty());
    EXPECT_EQ(cell(kCols.wmd(), 1), QStringLiteral("08.12.14")); // the picker's day
    EXPECT_TRUE(cell(kCols.wtn(), 2).isEmpty());
    EXPECT_EQ(cell(kCols.wmk(), table().rowCount() - 1), QStringLiteral("NGK"));
    EXPECT_TRUE(window->book().isModified());
    EXPECT_EQ(window->book().path(), bankPath);

    // A second renewal on the same date never writes over the archive.
    const QByteArray archived = readWholeFile(archive).value_or(QByteArray());
    type(kCols.wmd(), 1, QStringLiteral("1210"));
    messages.clear();
    trigger("yRenewal");
    EXPECT_EQ(readWholeFile(archive).value_or(QByteArray()), archived);
}

// The file commands while a deposit book is shown: save writes the .csv and
// its backup copy, the history is refused, new asks first.
TEST_F(DepositWindowTest, FileCommandsWorkOnTheDepositBook)
{
    com().setComFlag(ComFlag::BackupOnSave, u'1');
    trigger("Deposit1");
    type(kCols.wtn(), 2, QStringLiteral("振込"));
    messages.clear();
    trigger("FileSaveItem");
    EXPECT_TRUE(saw(QStringLiteral("元の内容に上書きされます。よろしいですか？")));
    EXPECT_EQ(bookOnDisk(bankPath).cell(kCols.wtn(), 2), QStringLiteral("振込"));
    const QString backup = root + QStringLiteral("/BankBox/テスト銀行.cs~");
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(readWholeFile(backup), readWholeFile(bankPath));
    EXPECT_FALSE(window->book().isModified());
    // The file history never takes a deposit book.
    EXPECT_NE(com().BfileName[0], bankPath);

    messages.clear();
    answer = msgresult::Cancel;
    trigger("FileNewItem");
    EXPECT_TRUE(saw(kNewDepositQuestion));
    EXPECT_EQ(bookOnDisk(bankPath).cell(kCols.wtn(), 2), QStringLiteral("振込"));

    // OK: the account's book starts again from its closing balance and is
    // saved at once.
    answer = msgresult::OK;
    trigger("FileNewItem");
    EXPECT_EQ(window->book().kind(), LedgerKind::Deposit);
    EXPECT_EQ(window->book().path(), bankPath);
    const LedgerTable fresh = bookOnDisk(bankPath);
    EXPECT_EQ(fresh.cell(kCols.wzk(), 1), QStringLiteral("100,000"));
    EXPECT_TRUE(fresh.cell(kCols.wtn(), 2).isEmpty());
    EXPECT_EQ(fresh.cell(kCols.wmk(), fresh.rowCount() - 1), QStringLiteral("NGK"));
}

// The open commands while a deposit book is shown work in the deposit folder:
// another account's book shows that account in the boxes, a backup copy is
// shown with its notice and is never saved over, other names are refused.
TEST_F(DepositWindowTest, OpenCommandsWhileADepositBookIsShown)
{
    QString chosen;
    setFileDialogResponder([&chosen](const FileDialogRequest &) { return chosen; });
    trigger("Deposit1");

    chosen = secondPath;
    trigger("FileOpenItem");
    EXPECT_EQ(window->book().path(), secondPath);
    auto *accounts = qobject_cast<QComboBox *>(window->commandSurface()->control(QStringLiteral("KouzaBox")));
    EXPECT_EQ(accounts->currentText(), QStringLiteral("第二銀行"));
    EXPECT_EQ(deposit->currentAccount(), 1);
    EXPECT_EQ(cell(kCols.wzk(), 1), QStringLiteral("7,000"));

    const QString copy = root + QStringLiteral("/BankBox/テスト銀行.cs~");
    ASSERT_TRUE(QFile::copy(bankPath, copy));
    messages.clear();
    chosen = copy;
    trigger("BackupOpen");
    EXPECT_TRUE(saw(QStringLiteral("これから表示されるファイルは自動バックアップされたものです。\r"
                                   "継続使用する場合は預金出納帳ファイル（.csv）に変更して保存して下さい。")));
    EXPECT_EQ(window->book().path(), copy);
    EXPECT_EQ(cell(kCols.wzk(), 1), QStringLiteral("100,000"));
    messages.clear();
    trigger("FileSaveItem");
    EXPECT_TRUE(saw(QStringLiteral("このファイル名では上書き保存できません。")));

    messages.clear();
    chosen = root + QStringLiteral("/BankBox/x.txt");
    trigger("FileOpenItem");
    EXPECT_TRUE(saw(kNotLedgerMessage));
    EXPECT_EQ(window->book().path(), copy);
    setFileDialogResponder(nullptr);
}

// At start a missing deposit column file is built anew and the program ends;
// 列設定ファイルの復元（預金） puts the old copy back and ends it too.
TEST_F(DepositWindowTest, TheDepositColumnFileAtStartAndItsRestore)
{
    const QString columns = root + QStringLiteral("/BankBox/cellListY.ini");
    const QString old = root + QStringLiteral("/BankBox/cellListY.old");
    const QByteArray sound = readWholeFile(columns).value_or(QByteArray());
    const auto restart = [this] {
        window->book().setModified(false);
        com().changed = false;
        window->startup()->closeWithoutQuestions();
        window.reset();
        messages.clear();
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
    };
    const auto waitForClose = [this] {
        for (int i = 0; i < 100 && window->isVisible(); ++i)
            QTest::qWait(20);
        return !window->isVisible();
    };

    QFile::remove(columns);
    restart();
    EXPECT_TRUE(saw(QStringLiteral("預金の設定ファイル「cellListY」を新規作成しました。一旦終了します。")));
    EXPECT_TRUE(waitForClose());
    EXPECT_TRUE(QFileInfo::exists(columns));

    // A sound old copy comes back over the current file.
    ASSERT_TRUE(writeFileAtomically(old, sound) == std::nullopt);
    restart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(writeFileAtomically(columns, sound + "\r\n") == std::nullopt);
    answer = msgresult::OK; // Yes
    trigger("RestoreSettingCol");
    EXPECT_TRUE(saw(QStringLiteral("預金の列設定ファイル（cellListY）を５日前にバックアップされたものに変更します。")));
    EXPECT_TRUE(saw(QStringLiteral("５日前の設定ファイルに戻されました。一旦終了します。")));
    EXPECT_EQ(readWholeFile(columns).value_or(QByteArray()), sound);
    EXPECT_TRUE(waitForClose());
}

// A deposit book kept in Western years while the cash book uses era years:
// transfers are refused until the book was shown once, which shows its dates
// in era years, records that for the account and saves the book.
TEST_F(DepositWindowTest, ADepositBookInTheOtherCalendarIsConvertedWhenShown)
{
    writeBook(secondPath, QStringLiteral("7,000"), QStringLiteral("2026.12.01"));
    QList<BankAccount> accounts = {account("1", "テスト銀行", "普通預金", "100000"),
                                   account("2", "第二銀行", "定期預金", "7000")};
    accounts[1].yKouzaList[0] = u'0';
    ASSERT_TRUE(writeBankAccountFile(root + QStringLiteral("/gKouza.txt"), accounts, kProgramVersion));
    com().useKouzaName = QStringLiteral("第二銀行");
    deposit->reloadAccounts();
    ASSERT_EQ(deposit->currentAccount(), 1);
    auto *box = qobject_cast<QComboBox *>(window->commandSurface()->control(QStringLiteral("KouzaBox")));
    EXPECT_EQ(box->currentText(), QStringLiteral("第二銀行"));

    grid()->setCurrentCell(kCols.wtn(), 3);
    messages.clear();
    trigger("makeOutLine");
    EXPECT_TRUE(saw(kCashEraDepositWesternMessage));
    EXPECT_EQ(cell(kCols.wtn(), 3), QStringLiteral("売上入金"));

    trigger("Deposit1");
    ASSERT_EQ(window->book().path(), secondPath);
    EXPECT_EQ(cell(kCols.wmd(), 1), QStringLiteral("08.12.01"));
    EXPECT_TRUE(deposit->accounts().at(1).eraDates());
    const BankAccountsReadResult stored = readBankAccountFile(root + QStringLiteral("/gKouza.txt"), 2, kProgramVersion);
    EXPECT_TRUE(stored.accounts.at(1).eraDates());
    EXPECT_EQ(bookOnDisk(secondPath).cell(kCols.wmd(), 1), QStringLiteral("08.12.01"));

    trigger("Cash1");
    grid()->setCurrentCell(kCols.wtn(), 3);
    trigger("SelLineAdd");
    EXPECT_EQ(cell(kCols.wmk(), 3), QStringLiteral("預済2-1"));
}

// Month-day-only mode shows a book stored with full dates as month and day;
// full mode gives a book stored as month and day its years back. Either way
// the book is changed, so leaving it offers to save it.
TEST_F(DepositWindowTest, TheDateColumnFollowsTheMonthDayMode)
{
    const struct
    {
        QChar monthDayOnly;
        const char *stored;
        const char *shown;
    } cases[] = {
        {u'1', "08.12.01", "12.01"},
        {u'0', "12.01", "08.12.01"},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.stored);
        writeBook(bankPath, QStringLiteral("100,000"), QString::fromUtf8(t.stored));
        com().setComFlag(ComFlag::FullDepositDates, u'0');
        window->book().setPageFlag(PageFlag::MonthDayOnly, t.monthDayOnly);
        window->book().setModified(false);
        trigger("Deposit1");
        ASSERT_EQ(window->book().kind(), LedgerKind::Deposit);
        EXPECT_EQ(cell(kCols.wmd(), 1), QString::fromUtf8(t.shown));
        EXPECT_EQ(cell(kCols.wym(), 1), QStringLiteral("20261201"));
        EXPECT_TRUE(window->book().isModified());
        answer = msgresult::No;
        trigger("Cash1");
        ASSERT_EQ(window->book().kind(), LedgerKind::Cash);
        answer = msgresult::OK;
    }
}

// A book in the form the mode asks for is shown as stored and left unchanged.
TEST_F(DepositWindowTest, DatesInTheModesFormStayAsStored)
{
    com().setComFlag(ComFlag::FullDepositDates, u'0');
    window->book().setPageFlag(PageFlag::MonthDayOnly, u'0');
    window->book().setModified(false);
    trigger("Deposit1");
    EXPECT_EQ(cell(kCols.wmd(), 1), QStringLiteral("08.12.01"));
    EXPECT_FALSE(window->book().isModified());
}

// Page flag 17 hides the mark column; a mark column stored hidden (width -1)
// comes back 40 pixels wide when it is to be shown. The view ticks follow.
TEST_F(DepositWindowTest, TheMarkColumnFollowsItsFlagAndGetsAWidthBack)
{
    ColumnLists lists = defaultDepositColumns(kKeys, 10, 10000, false);
    lists.colList[kCols.wmk()] = QStringLiteral("-1");
    ASSERT_EQ(ColumnSettingsFiles(root).write(LedgerKind::Deposit, lists, ColumnFileContext{}).outcome,
              ColumnWriteResult::Outcome::Written);
    const int markModelCol = kCols.wmk() - 1; // the grid's columns start after the row numbers
    const int yearModelCol = kCols.wym() - 1;
    QAction *markShow = window->commandSurface()->action(QStringLiteral("markShow"));
    QAction *yearShow = window->commandSurface()->action(QStringLiteral("seirekiShow"));

    window->book().setPageFlag(PageFlag::HideMark, u'1');
    window->book().setPageFlag(PageFlag::HideYearCode, u'1');
    window->book().setModified(false);
    trigger("Deposit1");
    ASSERT_EQ(window->book().kind(), LedgerKind::Deposit);
    EXPECT_TRUE(grid()->isColumnHidden(markModelCol));
    EXPECT_TRUE(grid()->isColumnHidden(yearModelCol));
    EXPECT_FALSE(markShow->isChecked());
    EXPECT_FALSE(yearShow->isChecked());
    trigger("Cash1");
    ASSERT_EQ(window->book().kind(), LedgerKind::Cash);

    window->book().setPageFlag(PageFlag::HideMark, u'0');
    window->book().setPageFlag(PageFlag::HideYearCode, u'0');
    window->book().setModified(false);
    trigger("Deposit1");
    ASSERT_EQ(window->book().kind(), LedgerKind::Deposit);
    EXPECT_FALSE(grid()->isColumnHidden(markModelCol));
    EXPECT_EQ(grid()->columnWidth(markModelCol), scaledPixels(window->session().dpiScale, 40));
    EXPECT_FALSE(grid()->isColumnHidden(yearModelCol));
    EXPECT_TRUE(markShow->isChecked());
    EXPECT_TRUE(yearShow->isChecked());
}

// The File menu's reset names the book on screen.
TEST_F(DepositWindowTest, TheResetCaptionNamesTheShownBook)
{
    QAction *reset = window->commandSurface()->action(QStringLiteral("CommandIni"));
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->text(), QStringLiteral("初期設定に戻す（現金）(&I)"));
    trigger("Deposit1");
    EXPECT_EQ(reset->text(), QStringLiteral("初期設定に戻す（預金）(&I)"));
    trigger("Cash1");
    EXPECT_EQ(reset->text(), QStringLiteral("初期設定に戻す（現金）(&I)"));
}

// The reset of a deposit book puts the deposit columns back in the default
// order: the shown book and every other account's book are rewritten with
// their fields matched by key, the accounts take the default keys, and the
// program closes.
TEST_F(DepositWindowTest, TheDepositResetRewritesEveryBookInTheDefaultOrder)
{
    const QStringList moved = {"wno", "wmd", "wtn", "wkc", "wkm", "wnk", "wsk", "wzk", "wmk", "wym"};
    const ColumnMap movedCols(moved);
    const auto writeMoved = [&](const QString &path, const QString &opening) {
        LedgerTable t(10, 4);
        for (int c = 0; c < moved.size(); ++c)
            t.setCell(c, 0, moved.at(c));
        t.setCell(0, 1, QStringLiteral("1"));
        t.setCell(movedCols.wmd(), 1, QStringLiteral("08.12.01"));
        t.setCell(movedCols.wtn(), 1, QStringLiteral("前月繰越"));
        t.setCell(movedCols.wkm(), 1, QStringLiteral("普通預金"));
        t.setCell(movedCols.wnk(), 1, opening);
        t.setCell(movedCols.wzk(), 1, opening);
        t.setCell(movedCols.wmk(), 1, QStringLiteral("TKR"));
        t.setCell(movedCols.wym(), 1, QStringLiteral("20261201"));
        t.setCell(0, 2, QStringLiteral("2"));
        t.setCell(movedCols.wtn(), 3, QStringLiteral("***** 合   計 *****"));
        t.setCell(movedCols.wnk(), 3, opening);
        t.setCell(movedCols.wzk(), 3, opening);
        t.setCell(movedCols.wmk(), 3, QStringLiteral("NGK"));
        ASSERT_FALSE(writeDepositFile(path, DepositBook{moved, t}, DepositWriteContext{"3.03"}).failed);
    };
    writeMoved(bankPath, QStringLiteral("100000"));
    writeMoved(secondPath, QStringLiteral("7000"));
    const ColumnSettingsFiles files(root);
    ColumnLists movedLists = defaultDepositColumns(moved, 10, 10000, false);
    ASSERT_EQ(files.write(LedgerKind::Deposit, movedLists, ColumnFileContext{}).outcome,
              ColumnWriteResult::Outcome::Written);
    QList<BankAccount> accounts = {account("1", "テスト銀行", "普通預金", "100000"),
                                   account("2", "第二銀行", "定期預金", "7000")};
    for (BankAccount &a : accounts)
        a.yCodeData = moved.join(u',');
    ASSERT_TRUE(writeBankAccountFile(root + QStringLiteral("/gKouza.txt"), accounts, kProgramVersion));
    deposit->reloadAccounts();

    trigger("Deposit1");
    ASSERT_EQ(window->book().kind(), LedgerKind::Deposit);
    ASSERT_EQ(cell(movedCols.wtn(), 1), QStringLiteral("前月繰越"));
    window->book().setModified(false);
    messages.clear();
    trigger("CommandIni");
    EXPECT_TRUE(saw(QStringLiteral("預金出納帳を初期設定に戻してよろしいですか？")));
    EXPECT_TRUE(saw(QStringLiteral("初期設定に戻りました。一旦、終了します。")));

    for (const QString &path : {bankPath, secondPath}) {
        SCOPED_TRACE(path.toStdString());
        const LedgerTable stored = bookOnDisk(path);
        ASSERT_GE(stored.rowCount(), 2);
        EXPECT_EQ(stored.cell(kCols.wtn(), 1), QStringLiteral("前月繰越"));
        EXPECT_EQ(stored.cell(kCols.wkm(), 1), QStringLiteral("普通預金"));
        EXPECT_EQ(stored.cell(kCols.wmk(), 1), QStringLiteral("TKR"));
        EXPECT_EQ(stored.cell(kCols.wym(), 1), QStringLiteral("20261201"));
    }
    const BankAccountsReadResult read = readBankAccountFile(root + QStringLiteral("/gKouza.txt"), 2, kProgramVersion);
    ASSERT_EQ(read.accounts.size(), 2);
    EXPECT_EQ(read.accounts.at(0).yCodeData, kDefaultKeyList);
    EXPECT_EQ(read.accounts.at(1).yCodeData, kDefaultKeyList);
    ColumnLists lists;
    ASSERT_EQ(files.readDeposit(lists, nullptr, ColumnFileContext{}).outcome, ColumnReadResult::Outcome::Loaded);
    EXPECT_EQ(lists.codeList, kKeys);
}

// The cash book's dates switched calendar in the detailed settings and the
// settings were written since: a deposit book is not shown while the switch
// is unsaved; saving it lets the switch go on.
TEST_F(DepositWindowTest, ACalendarSwitchOfTheCashBookIsSavedBeforeADepositBookIsShown)
{
    auto *settings = window->findChild<DetailedSettingsController *>();
    ASSERT_NE(settings, nullptr);
    DetailedSettingsValues values = detailedSettingsFrom(com(), window->book().page(), 2026);
    values.eraDates = false;
    ASSERT_TRUE(settings->store(values));
    EXPECT_EQ(cell(kCols.wmd(), 2), QStringLiteral("2026.12.03"));
    EXPECT_EQ(deposit->calendarSwitch(), 2);

    com().changed = false;
    messages.clear();
    answer = msgresult::No;
    trigger("Deposit1");
    EXPECT_TRUE(saw(QStringLiteral("和暦から西暦に変更されています。保存無しでは預金が操作できません。")));
    EXPECT_EQ(window->book().kind(), LedgerKind::Cash);
    EXPECT_TRUE(window->book().isModified());

    answer = msgresult::OK; // Yes: saved, then shown
    trigger("Deposit1");
    EXPECT_EQ(window->book().kind(), LedgerKind::Deposit);
    EXPECT_EQ(deposit->calendarSwitch(), 0);
    EXPECT_EQ(cashOnDisk(cashPath).cell(kCols.wmd(), 2), QStringLiteral("2026.12.03"));
}

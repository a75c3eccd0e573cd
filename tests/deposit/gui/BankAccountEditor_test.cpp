/*
 * Drives the bank-account editor window through real key presses, mouse clicks, clipboard text and
 * named actions, then checks table cells, recorded messages, the account list file and the
 * per-account book files under a temporary working root. The fixture resets the shared common
 * settings to three accounts and sends every message box to a responder that records its flattened
 * text and answers from a queue. Each open() builds a new editor from a fixed two-row account code
 * list and from callbacks that read fixture fields when called. Tests usually lay files down
 * first, then open, act, and finally inspect the disk, the model and the signals.
 */
#include "deposit/BankAccounts.h"
#include "deposit/gui/BankAccountEditor.h"
#include "ledger/ColumnKeys.h"
#include "lists/ListFile.h"
#include "settings/CommonSettings.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace cashbook;

namespace {

// Passed both to the editor setup and to every read or write of the list below, so the editor and
// the test's own reads of the list file use the same value.
constexpr int kVersion = 303;

// Messages compared without the line breaks the message window may add.
QString flat(QString s)
{
    // Both CR and LF are dropped, so "a\r\nb" and "ab" compare equal; the same function is applied
    // to recorded messages and to the message constants they are checked against.
    return s.remove(u'\r').remove(u'\n');
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file; tests that
    // care about a missing file check for it separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so book files can be placed under BankBox before the editor
    // has ever created that folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An ASSERT inside a void helper only leaves this helper; the calling test goes on running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class BankAccountEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resets the process-wide settings so one test's account count cannot leak into the next;
        // the count of 3 matches the three installed accounts a first open shows.
        com() = ComSettings();
        com().gKouzaCount = 3;
        // No real dialog is shown: each message is recorded and answered with the next queued
        // answer, or OK once the queue is empty, so a test fills m_answers before the action that
        // asks.
        setMessageBoxResponder([this](MessageDialog &d) {
            m_messages.append(flat(d.messageLayout().labelText));
            return m_answers.isEmpty() ? msgresult::OK : m_answers.takeFirst();
        });
    }

    void TearDown() override
    {
        // The responder is removed only after the editor is gone, so anything shown while the
        // editor is torn down still goes to the recorder.
        closeEditor();
        setMessageBoxResponder(nullptr);
    }

    void closeEditor()
    {
        if (m_editor) {
            // hide() sends no close event, so a modified editor is dropped without the save
            // question that close() would raise.
            m_editor->hide();
            m_editor.reset();
        }
    }

    BankAccountEditor &open(bool decimals = false)
    {
        // Any earlier editor is discarded and a new one built, so a test can reopen to reread the
        // list from disk or to throw away unsaved edits.
        closeEditor();
        BankAccountEditorSetup setup;
        setup.workingRoot = m_root.path();
        setup.version = kVersion;
        // With decimals on, balances show as "311,800.00"; without it the same account shows
        // "311,800".
        setup.decimals = decimals;
        // The code list knows only 111 and 131, so typing 131 as a K code brings its name while
        // 999 is rejected.
        setup.accounts = CodeList(ListKind::Accounts,
                                  {ListRow{1, QStringLiteral("111"), QStringLiteral("現金"), QStringLiteral("1"), {}},
                                   ListRow{2, QStringLiteral("131"), QStringLiteral("普通預金"), QStringLiteral("1"), {}}});
        // Both callbacks read the fixture fields when the editor calls them, so a test can set
        // m_shownDeposit or m_pick after open() and the editor sees the new value.
        setup.shownDepositAccount = [this] { return m_shownDeposit; };
        setup.pickAccount = [this]() -> std::optional<ListPick> { return m_pick; };
        setup.saveContext = [] {
            BankListSaveContext ctx;
            ctx.depositKeys = kDefaultKeyList.split(u',');
            ctx.depositTitles = {" No", "年月日", "Kｺｰﾄﾞ", "科目", "摘　要", "a", "b", "c", "ﾏｰｸ", "西暦符号"};
            ctx.eraDates = true;
            // Becomes the date of the first row of a newly created book, as the expected bytes in
            // the saved-account test show.
            ctx.cashFirstDate = QStringLiteral("06.04.01");
            ctx.versionText = QStringLiteral("3.03");
            return ctx;
        };
        m_editor = std::make_unique<BankAccountEditor>(setup);
        m_editor->show();
        m_editor->activateWindow();
        // Key clicks are sent to the focused window, so the editor must be active first; an EXPECT
        // rather than an ASSERT still lets the editor be returned.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
        return *m_editor;
    }

    QTableWidget *table() { return m_editor->table(); }
    // Relies on the editor placing an item in every cell; an unused cell reads as an empty string,
    // not a null item.
    QString text(int row, int col) { return table()->item(row, col)->text(); }
    QStringList rowTexts(int row)
    {
        QStringList out;
        // Columns in order: row number, H code, account name, K code, kind, balance, mark.
        for (int c = 0; c < 7; ++c)
            out << text(row, c);
        return out;
    }
    // Looks the action up by its object name and triggers it directly rather than through a menu.
    void run(const char *action) { m_editor->action(QLatin1String(action))->trigger(); }

    // Types into a cell through its in-place editor and presses Enter.
    void type(int row, int col, const QString &typed)
    {
        // F2 opens the in-place editor on the current cell, which is then expected to hold focus
        // as a QLineEdit.
        table()->setFocus();
        table()->setCurrentCell(row, col);
        QTest::keyClick(table(), Qt::Key_F2);
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(line) << "no cell editor at " << row << "," << col;
        // Selecting first makes the typed text replace the cell's contents instead of being
        // appended to them.
        line->selectAll();
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Return commits the edit; where the cursor goes next is checked by several tests.
        QTest::keyClick(line, Qt::Key_Return);
    }

    // Sent to the table, not a cell editor, so table-level shortcuts such as Ctrl+D, Ctrl+I,
    // Ctrl+X/C/V, Insert and Escape are exercised.
    void key(int k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(table(), Qt::Key(k), modifiers); }

    // A press on the row number selects the whole row.
    void clickRowNumber(int row)
    {
        // The row number lives in column 0, so clicking the centre of that cell presses the row
        // number.
        const QRect cell = table()->visualItemRect(table()->item(row, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QString listFile() const { return QDir(m_root.path()).filePath(kBankAccountFileName); }
    // Books sit under BankBox and are named after the account, e.g. "東京下町銀行.csv", with backups
    // ending in ".cs~".
    QString book(const QString &name) const { return m_root.path() + QStringLiteral("/BankBox/") + name; }
    QList<BankAccount> stored(int count = 50)
    {
        // The default count of 50 matches the table's row count; callers pass a smaller count to
        // read only that many rows.
        const BankAccountsReadResult read = readBankAccountFile(listFile(), count, kVersion);
        EXPECT_FALSE(read.failed);
        return read.accounts;
    }

    // Declared before m_editor, so the editor is destroyed before the folder it writes into.
    QTemporaryDir m_root;
    std::unique_ptr<BankAccountEditor> m_editor;
    QStringList m_messages;
    // Consumed front first, one answer per message box.
    QList<int> m_answers;
    QString m_shownDeposit;
    std::optional<ListPick> m_pick;
};

TEST_F(BankAccountEditorTest, AFirstOpenShowsTheThreeInstalledAccountsAndWritesTheList)
{
    // No list file exists yet, so the editor starts from the three installed accounts and writes
    // them out at once.
    BankAccountEditor &w = open(true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("預金口座名の作成"));
    EXPECT_TRUE(QFile::exists(listFile()));
    EXPECT_EQ(com().gKouzaCount, 3);
    ASSERT_EQ(table()->rowCount(), 50);
    ASSERT_EQ(table()->columnCount(), 7);
    EXPECT_EQ(table()->horizontalHeaderItem(2)->text(), QStringLiteral("    預金口座名（補助名称）"));
    EXPECT_EQ(rowTexts(0), QStringList({"1 ", "01", "ＡＢＣ銀行普通", "131", "普通預金", "311,800.00", "確定"}));
    EXPECT_EQ(rowTexts(1), QStringList({"2 ", "02", "東京下町銀行", "121", "当座預金", "56,000.00", "確定"}));
    EXPECT_EQ(rowTexts(2), QStringList({"3 ", "03", "高ノ宮信用金庫", "141", "定期預金", "1,590,394.00", "確定"}));
    EXPECT_EQ(rowTexts(3), QStringList({"4 ", "", "", "", "", "", ""}));
    EXPECT_EQ(text(49, 0), QStringLiteral("50 "));

    // 口座名の変更 only on a confirmed row; the other rename commands only while renaming.
    table()->setCurrentCell(0, 1);
    EXPECT_TRUE(w.action(QStringLiteral("KouzaChenge"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("ChengeCancel"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("KouzaOk"))->isEnabled());
    table()->setCurrentCell(3, 1);
    EXPECT_FALSE(w.action(QStringLiteral("KouzaChenge"))->isEnabled());
    // The delete and insert commands are bound to Ctrl+D and Ctrl+I, which later tests press as
    // keys.
    EXPECT_EQ(w.action(QStringLiteral("EditDelete1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(w.action(QStringLiteral("InsertLine"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    // A first open must raise no message at all.
    EXPECT_TRUE(m_messages.isEmpty()) << qPrintable(m_messages.join(u'|'));
}

TEST_F(BankAccountEditorTest, ATypedAccountIsSavedWithItsFirstBook)
{
    BankAccountEditor &w = open();
    // Created before any edit so it counts exactly the one emission made by the save.
    QSignalSpy saved(&w, &BankAccountEditor::listSaved);
    type(3, 1, QStringLiteral("04"));
    // Enter after the H code moves one column right, to the name.
    EXPECT_EQ(table()->currentColumn(), 2) << "Enter moves right";
    type(3, 2, QStringLiteral("みずほ普通"));
    // An unknown K code is cleared with a message; a known one brings its name.
    type(3, 3, QStringLiteral("999"));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("見つかりません。")});
    // The rejected K code leaves the cell empty, not holding "999".
    EXPECT_EQ(text(3, 3), QString());
    type(3, 3, QStringLiteral("131"));
    EXPECT_EQ(text(3, 4), QStringLiteral("普通預金"));
    // Unlike the other columns, a known K code moves the cursor past the filled-in kind, to column
    // 4.
    EXPECT_EQ(table()->currentColumn(), 4);
    type(3, 5, QStringLiteral("120000"));
    // Shown with digit grouping, but stored as the plain "120000".
    EXPECT_EQ(text(3, 5), QStringLiteral("120,000"));
    EXPECT_EQ(table()->currentRow(), 4) << "Enter on the balance goes to the next row's H code";
    EXPECT_EQ(table()->currentColumn(), 1);
    EXPECT_TRUE(w.model().isModified());

    run("Save1");
    // Index 1 because the "not found" message from the rejected K code is still at index 0.
    EXPECT_EQ(m_messages.value(1), QStringLiteral("保存しました。"));
    EXPECT_FALSE(w.model().isModified());
    EXPECT_EQ(text(3, 6), QStringLiteral("確定"));
    // The save raises the shared account count from 3 to 4.
    EXPECT_EQ(com().gKouzaCount, 4);

    const QList<BankAccount> list = stored(4);
    ASSERT_EQ(list.size(), 4);
    const BankAccount &a = list.at(3);
    // The first six fields are the visible columns; the rest are fields kept alongside them,
    // including the version and a title built from the name.
    EXPECT_EQ(a.values(), QStringList({"04", "みずほ普通", "131", "普通預金", "120000", "確定", "303",
                                       "wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym", "10000000000000000000000000000",
                                       "預金出納帳（みずほ普通）", "dumyString", "0"}));
    // Every account without a book gets one; the new one starts with its balance.
    for (const char *name : {"ＡＢＣ銀行普通.csv", "東京下町銀行.csv", "高ノ宮信用金庫.csv"})
        EXPECT_TRUE(QFile::exists(book(QString::fromUtf8(name)))) << name;
    // The new book is CP932 text: a header line, a first row carrying the typed balance on the
    // cash first date, then an empty row numbered 2.
    const QByteArray bytes = bytesOf(book(QStringLiteral("みずほ普通.csv")));
    EXPECT_TRUE(bytes.startsWith(*encodeCp932(QStringLiteral(
        "kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
        "1,06.04.01,,,繰越残高,120000,,120000,NKR,,\r\n2,,,,,,,,,,\r\n"))))
        << bytes.left(200).toStdString();

    // The first signal argument carries a BankListSaveResult.
    ASSERT_EQ(saved.count(), 1);
    const auto result = saved.at(0).at(0).value<BankListSaveResult>();
    EXPECT_EQ(result.accountBox, QStringList({"ＡＢＣ銀行普通", "東京下町銀行", "高ノ宮信用金庫", "みずほ普通"}));
    // "普通預金" is used by rows 1 and 4 but listed once: kinds appear once each, in first-seen order.
    EXPECT_EQ(result.kindBox, QStringList({"普通預金", "当座預金", "定期預金"}));
}

// Each case edits the installed list, then 上書き保存 stops with the message
// and leaves the file as it was.
TEST_F(BankAccountEditorTest, TheSaveChecksTheRowsFirst)
{
    struct Edit
    {
        int row, col;
        const char *text;
    };
    struct Case
    {
        const char *what;
        QList<Edit> edits;
        const char *message;
    };
    // Messages are matched as prefixes; rows are named 1-based, so table row 3 is "4行目".
    const QList<Case> cases = {
        {"blank row before a named one", {{4, 1, "05"}, {4, 2, "新口座"}},
         "4行目が空白です。空白行は「編集．．．行の削除」で消して下さい。"},
        {"name without H code", {{3, 2, "新口座"}},
         "4行目の「Hコード」が空白です。「Hコード」を入力して下さい。例：01～09のどれか"},
        {"same H code", {{3, 1, "02"}, {3, 2, "新口座"}}, "2行と4行のコードが重複しています。"},
        {"same name", {{3, 1, "04"}, {3, 2, "東京下町銀行"}}, "2行と4行の口座名が重複しています。"},
        {"same name but for a trailing blank", {{3, 1, "04"}, {3, 2, "東京下町銀行　"}},
         "2行と4行の口座名が重複しています。"},
        {"same name but for letter case", {{3, 1, "04"}, {3, 2, "abc"}, {4, 1, "05"}, {4, 2, "ABC"}},
         "4行と5行の口座名が重複しています。"},
        {"name that cannot name a file", {{3, 1, "04"}, {3, 2, "a/b"}},
         "4行目の口座名「a/b」はファイル名に使えません。"},
    };
    // The first open writes the installed list, whose bytes each case must leave untouched.
    open();
    const QByteArray before = bytesOf(listFile());
    for (const Case &c : cases) {
        // Reopening throws away the previous case's unsaved edits, because closeEditor() hides
        // without saving.
        open();
        m_messages.clear();
        for (const Edit &e : c.edits)
            type(e.row, e.col, QString::fromUtf8(e.text));
        run("Save1");
        // Exactly one message: the save stops at the first faulty row and never reaches "保存しました。".
        ASSERT_EQ(m_messages.size(), 1) << c.what << ": " << qPrintable(m_messages.join(u'|'));
        EXPECT_TRUE(m_messages.first().startsWith(QString::fromUtf8(c.message))) << c.what << ": "
                                                                                   << qPrintable(m_messages.first());
        EXPECT_TRUE(m_editor->model().isModified()) << c.what;
        EXPECT_EQ(bytesOf(listFile()), before) << c.what;
        // No BankBox folder either, so the checks run before any book is created.
        EXPECT_FALSE(QDir(m_root.filePath(QStringLiteral("BankBox"))).exists()) << c.what;
    }
}

TEST_F(BankAccountEditorTest, AConfirmedNameIsNotChangedByTyping)
{
    BankAccountEditor &w = open();
    table()->setFocus();
    table()->setCurrentCell(1, 2);
    // Both a printable key and Delete are refused on a confirmed name, one message each.
    key(Qt::Key_A);
    key(Qt::Key_Delete);
    EXPECT_EQ(m_messages, QStringList(2, QStringLiteral("変更するには『編集．．．口座名の変更』を選んで下さい。")));
    EXPECT_EQ(text(1, 2), QStringLiteral("東京下町銀行"));
    // The refused keys leave the model unmodified.
    EXPECT_FALSE(w.model().isModified());
    // Pasting over it is refused the same way.
    QApplication::clipboard()->setText(QStringLiteral("別名\r\n"));
    run("EditPaste1");
    // The paste adds a third copy of the same refusal message.
    EXPECT_EQ(m_messages.size(), 3);
    EXPECT_EQ(text(1, 2), QStringLiteral("東京下町銀行"));
    // The other cells of the row can be typed.
    type(1, 4, QStringLiteral("普通預金"));
    EXPECT_EQ(text(1, 4), QStringLiteral("普通預金"));
}

TEST_F(BankAccountEditorTest, ARenameMovesTheBookAndSavesTheList)
{
    // The book and its backup must both follow the renamed account.
    writeBytes(book(QStringLiteral("東京下町銀行.csv")), "book of 02");
    writeBytes(book(QStringLiteral("東京下町銀行.cs~")), "backup of 02");
    BankAccountEditor &w = open();
    table()->setCurrentCell(1, 1);
    // Starting a rename shows the reminder, moves to the name column and clears the mark until the
    // rename ends.
    run("KouzaChenge");
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("預金口座名を変更した後は『編集．．．口座名変更の確定』を必ずクリックして下さい。")});
    EXPECT_EQ(table()->currentColumn(), 2);
    EXPECT_EQ(text(1, 6), QString()) << "the mark is emptied while renaming";
    EXPECT_FALSE(w.action(QStringLiteral("Save1"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("EditCut1"))->isEnabled());
    // The confirm command stays disabled until the name differs from the old one.
    EXPECT_FALSE(w.action(QStringLiteral("KouzaOk"))->isEnabled()) << "nothing changed yet";
    EXPECT_TRUE(w.action(QStringLiteral("ChengeCancel"))->isEnabled());

    type(1, 2, QStringLiteral("下町銀行本店"));
    EXPECT_EQ(table()->currentRow(), 1);
    // Unlike normal entry, Enter does not move away from a name being renamed.
    EXPECT_EQ(table()->currentColumn(), 2) << "the cursor stays on the name";
    EXPECT_TRUE(w.action(QStringLiteral("KouzaOk"))->isEnabled());
    // Leaving the cell is refused with the warning.
    table()->setCurrentCell(3, 1);
    // Moving to another cell is undone and warned about; the cursor is put back on the name.
    EXPECT_EQ(m_messages.last(), flat(kRenameLeaveCellMessage));
    EXPECT_EQ(table()->currentRow(), 1);
    EXPECT_EQ(table()->currentColumn(), 2);

    m_messages.clear();
    run("KouzaOk");
    // The confirmation message quotes both the old and the new name.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("前回の預金口座名『東京下町銀行』を『下町銀行本店』に変更します。")});
    EXPECT_FALSE(w.model().isRenaming());
    EXPECT_EQ(text(1, 6), QStringLiteral("確定"));
    EXPECT_FALSE(QFile::exists(book(QStringLiteral("東京下町銀行.csv"))));
    EXPECT_EQ(bytesOf(book(QStringLiteral("下町銀行本店.csv"))), QByteArray("book of 02"));
    // The backup copy moves with its book (the save would delete it under the old name).
    EXPECT_FALSE(QFile::exists(book(QStringLiteral("東京下町銀行.cs~"))));
    EXPECT_EQ(bytesOf(book(QStringLiteral("下町銀行本店.cs~"))), QByteArray("backup of 02"));
    // The list is written by the confirm itself, with no save run, so the model ends unmodified.
    const QList<BankAccount> list = stored(3);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(1).yKouzaName, QStringLiteral("下町銀行本店"));
    EXPECT_EQ(list.at(1).yCode, QStringLiteral("02"));
    EXPECT_FALSE(w.model().isModified());
    EXPECT_TRUE(w.action(QStringLiteral("Save1"))->isEnabled());
}

TEST_F(BankAccountEditorTest, CancellingARenameRestoresTheNameAndClosingWaitsForIt)
{
    BankAccountEditor &w = open();
    table()->setCurrentCell(2, 2);
    run("KouzaChenge");
    type(2, 2, QStringLiteral("別の名前"));
    m_messages.clear();
    // While a rename is open, closing is refused with a message and the window stays.
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(m_messages, QStringList{flat(kRenameCloseMessage)});
    // Cancelling puts back the old name and the mark, and keeps the cursor on the name.
    run("ChengeCancel");
    EXPECT_FALSE(w.model().isRenaming());
    EXPECT_EQ(text(2, 2), QStringLiteral("高ノ宮信用金庫"));
    EXPECT_EQ(text(2, 6), QStringLiteral("確定"));
    EXPECT_EQ(table()->currentRow(), 2);
    EXPECT_EQ(table()->currentColumn(), 2);
    m_messages.clear();
    key(Qt::Key_Escape);
    // With nothing modified, Esc closes without asking to save.
    EXPECT_FALSE(w.isVisible()) << "Esc closes; nothing was changed";
    EXPECT_TRUE(m_messages.isEmpty()) << qPrintable(m_messages.join(u'|'));
}

TEST_F(BankAccountEditorTest, ARenameOntoAnExistingBookFailsAndKeepsTheOldName)
{
    writeBytes(book(QStringLiteral("東京下町銀行.csv")), "book of 02");
    // A book already exists under the new name, so moving the renamed book onto it must fail.
    writeBytes(book(QStringLiteral("旧口座.csv")), "someone else's");
    BankAccountEditor &w = open();
    const QByteArray list = bytesOf(listFile());
    table()->setCurrentCell(1, 2);
    run("KouzaChenge");
    type(1, 2, QStringLiteral("旧口座"));
    m_messages.clear();
    run("KouzaOk");
    // The first message is the rename confirmation; the second reports the failure.
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages.at(1), QStringLiteral("口座名変更に失敗しました。この口座を開いて内容が正常かどうか確認して下さい。"));
    EXPECT_FALSE(w.model().isRenaming());
    EXPECT_EQ(text(1, 2), QStringLiteral("東京下町銀行"));
    EXPECT_EQ(text(1, 6), QStringLiteral("確定"));
    EXPECT_EQ(bytesOf(book(QStringLiteral("東京下町銀行.csv"))), QByteArray("book of 02"));
    EXPECT_EQ(bytesOf(book(QStringLiteral("旧口座.csv"))), QByteArray("someone else's"));
    // The list file and both books keep their bytes, and the row is back to its old name.
    EXPECT_EQ(bytesOf(listFile()), list);
}

TEST_F(BankAccountEditorTest, ARenameWhoseListCannotBeWrittenPutsTheBookBack)
{
    writeBytes(book(QStringLiteral("東京下町銀行.csv")), "book of 02");
    BankAccountEditor &w = open();
    // The list file cannot be replaced once the editor has read it.
    ASSERT_TRUE(QFile::remove(listFile()));
    ASSERT_TRUE(QDir().mkpath(listFile()));
    table()->setCurrentCell(1, 2);
    run("KouzaChenge");
    type(1, 2, QStringLiteral("下町銀行本店"));
    m_messages.clear();
    run("KouzaOk");
    ASSERT_EQ(m_messages.size(), 2) << qPrintable(m_messages.join(u'|'));
    // The failure message names the list file path.
    EXPECT_EQ(m_messages.at(1), flat(bankAccountWriteFailedMessage(listFile())));
    EXPECT_EQ(bytesOf(book(QStringLiteral("東京下町銀行.csv"))), QByteArray("book of 02"));
    // The book moved for the rename is moved back, and nothing is left under the new name.
    EXPECT_FALSE(QFile::exists(book(QStringLiteral("下町銀行本店.csv"))));
    EXPECT_EQ(text(1, 2), QStringLiteral("東京下町銀行"));
    EXPECT_FALSE(w.model().isRenaming());
}

TEST_F(BankAccountEditorTest, TheShownDepositBookCannotBeRenamedNorRowsDeleted)
{
    // The callback reports this account's book as shown, which blocks renaming it.
    m_shownDeposit = QStringLiteral("東京下町銀行");
    BankAccountEditor &w = open();
    table()->setCurrentCell(1, 1);
    run("KouzaChenge");
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("東京下町銀行の預金出納帳が画面に表示されています。変更できません。")});
    EXPECT_FALSE(w.model().isRenaming());
    EXPECT_EQ(text(1, 6), QStringLiteral("確定"));
    // Another account's rename is allowed.
    table()->setCurrentCell(0, 1);
    // A rename of any other account still starts.
    run("KouzaChenge");
    EXPECT_TRUE(w.model().isRenaming());
    run("ChengeCancel");
    m_messages.clear();
    table()->setCurrentCell(2, 1);
    // Deleting is refused while any deposit book is shown, even for a row belonging to another
    // account.
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral(
                              "預金出納帳画面が表示中は削除できません。現金出納帳の画面に変更してから削除して下さい。")});
    EXPECT_EQ(text(2, 2), QStringLiteral("高ノ宮信用金庫"));
}

TEST_F(BankAccountEditorTest, ADeletedRowLosesItsBookAtTheSave)
{
    // Each file holds its own name as content, so later byte checks can tell the books apart.
    for (const char *f : {"ＡＢＣ銀行普通.csv", "東京下町銀行.csv", "東京下町銀行.cs~", "東京下町銀行.old", "高ノ宮信用金庫.csv"})
        writeBytes(book(QString::fromUtf8(f)), f);
    open();
    clickRowNumber(1);
    // Cancel on the delete question keeps the row.
    m_answers = {msgresult::Cancel};
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("口座名「東京下町銀行」は削除されます。よろしいですか？")});
    EXPECT_EQ(text(1, 2), QStringLiteral("東京下町銀行"));

    clickRowNumber(1);
    // No answer is queued, so the question gets OK and the row is removed.
    key(Qt::Key_D, Qt::ControlModifier);
    // Rows below move up and are renumbered: row 3's account is now row 2.
    EXPECT_EQ(rowTexts(1), QStringList({"2 ", "03", "高ノ宮信用金庫", "141", "定期預金", "1,590,394", "確定"}));
    EXPECT_EQ(text(2, 2), QString());
    // Books of deleted rows are only removed by the save.
    EXPECT_TRUE(QFile::exists(book(QStringLiteral("東京下町銀行.csv")))) << "not before the save";
    run("Save1");
    EXPECT_EQ(m_messages.last(), QStringLiteral("保存しました。"));
    EXPECT_FALSE(QFile::exists(book(QStringLiteral("東京下町銀行.csv"))));
    EXPECT_FALSE(QFile::exists(book(QStringLiteral("東京下町銀行.cs~"))));
    // The save removes the ".csv" and ".cs~" files but leaves the ".old" file.
    EXPECT_TRUE(QFile::exists(book(QStringLiteral("東京下町銀行.old"))));
    EXPECT_EQ(bytesOf(book(QStringLiteral("高ノ宮信用金庫.csv"))), QByteArray("高ノ宮信用金庫.csv"));
    const QList<BankAccount> list = stored();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1).yKouzaName, QStringLiteral("高ノ宮信用金庫"));
    EXPECT_EQ(com().gKouzaCount, 2);
}

TEST_F(BankAccountEditorTest, CutAndPastedRowsKeepTheirHiddenFields)
{
    QList<BankAccount> accounts = defaultBankAccounts(kVersion);
    // Non-default values in fields not shown in the table, to check that they travel with a cut
    // row.
    accounts[2].yDepoTitle = QStringLiteral("定期の題");
    accounts[2].yKouzaList = QStringLiteral("00000000000000000000000000000");
    ASSERT_FALSE(writeBankAccountFile(listFile(), accounts, kVersion).failed());
    writeBytes(book(QStringLiteral("高ノ宮信用金庫.csv")), "keep me");
    open();
    clickRowNumber(2);
    // Ctrl+X after selecting the whole row by its number.
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text(2, 2), QString());
    // A whole-row paste needs the H code column.
    table()->setCurrentCell(0, 2);
    // Pasting whole rows from any column but the H code is refused with a message.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("科目のセルを指定して下さい。")});
    table()->setCurrentCell(0, 1);
    // Pasting whole rows inserts them: the cut account becomes row 0 and the others move down.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(0, 2), QStringLiteral("高ノ宮信用金庫"));
    EXPECT_EQ(text(1, 2), QStringLiteral("ＡＢＣ銀行普通"));
    EXPECT_EQ(text(2, 2), QStringLiteral("東京下町銀行"));
    // Row numbers stay 1, 2, 3 after the insert.
    EXPECT_EQ(text(0, 0), QStringLiteral("1 "));
    run("Save1");
    const QList<BankAccount> list = stored();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0).yKouzaName, QStringLiteral("高ノ宮信用金庫"));
    EXPECT_EQ(list.at(0).yDepoTitle, QStringLiteral("定期の題"));
    EXPECT_EQ(list.at(0).yKouzaList, QStringLiteral("00000000000000000000000000000"));
    // Rows that were not cut keep the default title.
    EXPECT_EQ(list.at(1).yDepoTitle, QStringLiteral("kiv預金出納帳"));
    // The book of the cut and re-pasted account is left alone, because the account is still in the
    // list at the save.
    EXPECT_EQ(bytesOf(book(QStringLiteral("高ノ宮信用金庫.csv"))), QByteArray("keep me"));
}

TEST_F(BankAccountEditorTest, PastedCellsAreTidiedAsTypedOnes)
{
    open();
    // Tab separates cells and CRLF separates rows; the first row ends its name with a full-width
    // and an ASCII space and gives a non-numeric balance.
    QApplication::clipboard()->setText(QStringLiteral("04\t新口座　 \t131\t普通預金\t12a\r\n05\t次の口座\t\t\t1500\r\n"));
    table()->setCurrentCell(3, 1);
    key(Qt::Key_V, Qt::ControlModifier);
    // Trailing blanks are trimmed from the name, and the non-numeric balance "12a" becomes empty
    // rather than "12".
    EXPECT_EQ(rowTexts(3), QStringList({"4 ", "04", "新口座", "131", "普通預金", "", ""}));
    // An empty K code raises no "not found" message.
    EXPECT_EQ(rowTexts(4), QStringList({"5 ", "05", "次の口座", "", "", "1,500", ""}));
    EXPECT_TRUE(m_messages.isEmpty()) << qPrintable(m_messages.join(u'|'));
}

TEST_F(BankAccountEditorTest, ADragOverRowNumbersCopiesWholeRows)
{
    BankAccountEditor &w = open();
    auto centre = [this](int row) { return table()->visualItemRect(table()->item(row, 0)).center(); };
    QTest::mousePress(table()->viewport(), Qt::LeftButton, {}, centre(0));
    // QTest has no move with a button held, so a move event with the left button down is sent by
    // hand to extend the press over row 1.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre(1)), table()->viewport()->mapToGlobal(QPointF(centre(1))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table()->viewport(), &move);
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, centre(1));
    key(Qt::Key_C, Qt::ControlModifier);
    // Columns 1 to 6 are copied, without the row number, tab-separated with CRLF after each row,
    // and balances lose their decimals.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("01\tＡＢＣ銀行普通\t131\t普通預金\t311,800\t確定\r\n"
                             "02\t東京下町銀行\t121\t当座預金\t56,000\t確定\r\n"));
    EXPECT_FALSE(w.model().isModified()) << "a copy changes nothing";
    // A block of fewer columns is copied cell by cell.
    table()->setCurrentCell(2, 3);
    // A single cell is copied on its own, still ending in CRLF.
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("141\r\n"));
}

TEST_F(BankAccountEditorTest, InsertSwitchesTheIndicatorAndTheBalanceTakesOnlyNumbers)
{
    BankAccountEditor &w = open();
    EXPECT_TRUE(w.insertIndicator()->isVisibleTo(&w));
    table()->setFocus();
    table()->setCurrentCell(0, 4);
    // Insert toggles the indicator; a second press shows "挿入" again.
    key(Qt::Key_Insert);
    EXPECT_EQ(w.insertIndicator()->text(), QStringLiteral("上書"));
    key(Qt::Key_Insert);
    EXPECT_EQ(w.insertIndicator()->text(), QStringLiteral("挿入"));
    type(3, 5, QStringLiteral("1a2,3b4"));
    // The letters are dropped while typing, and the digits "1234" are regrouped to "1,234".
    EXPECT_EQ(text(3, 5), QStringLiteral("1,234"));
}

TEST_F(BankAccountEditorTest, InsertingARowShiftsTheRowsDownButNeverPushesAnAccountOff)
{
    BankAccountEditor &w = open();
    table()->setCurrentCell(1, 1);
    key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(rowTexts(1), QStringList({"2 ", "", "", "", "", "", ""}));
    EXPECT_EQ(text(2, 2), QStringLiteral("東京下町銀行"));
    // Row numbers are rewritten after the shift, so row 3 reads "4 ".
    EXPECT_EQ(text(3, 0), QStringLiteral("4 "));
    EXPECT_TRUE(w.model().isModified());
    run("Save1");
    // The inserted empty row sits before named ones, so the save refuses it.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("2行目が空白です。空白行は「編集．．．行の削除」で消して下さい。")});

    type(49, 1, QStringLiteral("50"));
    type(49, 2, QStringLiteral("最後の口座"));
    m_messages.clear();
    table()->setCurrentCell(0, 1);
    key(Qt::Key_I, Qt::ControlModifier);
    // With the last row named, an insert would push an account off the end, so it is refused and
    // nothing moves.
    EXPECT_EQ(m_messages, QStringList{kNoRoomForRowsMessage});
    EXPECT_EQ(text(0, 2), QStringLiteral("ＡＢＣ銀行普通"));
    EXPECT_EQ(text(49, 2), QStringLiteral("最後の口座"));
}

TEST_F(BankAccountEditorTest, DeletingTheListFileAndGoingBackToTheInstalledList)
{
    writeBytes(book(QStringLiteral("東京下町銀行.csv")), "book");
    BankAccountEditor &w = open();
    QSignalSpy replaced(&w, &BankAccountEditor::tableReplaced);
    m_answers = {msgresult::Cancel};
    // The queued Cancel declines the delete question, so the list file stays.
    run("KFileDelete");
    EXPECT_EQ(m_messages, QStringList{flat(kDeleteBankAccountFileQuestion)});
    EXPECT_TRUE(QFile::exists(listFile()));

    run("KFileDelete");
    // No answer is queued this time, so OK deletes the file, empties the table and sets the
    // account count to 0.
    EXPECT_FALSE(QFile::exists(listFile()));
    EXPECT_EQ(text(0, 2), QString());
    EXPECT_EQ(text(0, 0), QStringLiteral("1 "));
    EXPECT_EQ(com().gKouzaCount, 0);
    // Books are not removed along with the list file.
    EXPECT_TRUE(QFile::exists(book(QStringLiteral("東京下町銀行.csv")))) << "the books stay";
    EXPECT_EQ(replaced.count(), 1);
    m_messages.clear();
    run("Save1");
    // Saving an empty list is refused.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("未登録です。最低１行は登録して下さい。")});

    // Typed rows are dropped when the installed list comes back.
    type(0, 1, QStringLiteral("09"));
    m_messages.clear();
    // The question gets OK, and the installed list replaces the typed row and is written to disk
    // at once.
    run("BackInst");
    EXPECT_EQ(m_messages, QStringList{flat(kBackToInstalledQuestion)});
    EXPECT_EQ(rowTexts(0), QStringList({"1 ", "01", "ＡＢＣ銀行普通", "131", "普通預金", "311,800", "確定"}));
    EXPECT_EQ(text(2, 2), QStringLiteral("高ノ宮信用金庫"));
    EXPECT_EQ(com().gKouzaCount, 3);
    // The written list equals the default accounts for this version.
    EXPECT_EQ(stored(), defaultBankAccounts(kVersion));
    EXPECT_FALSE(w.model().isModified());
    // One tableReplaced emission for the file delete and one for the return to the installed list.
    EXPECT_EQ(replaced.count(), 2);
    EXPECT_TRUE(QFile::exists(book(QStringLiteral("東京下町銀行.csv"))));
}

TEST_F(BankAccountEditorTest, ClosingWithChangesAsksToSave)
{
    BankAccountEditor &w = open();
    // Bytes of the list as first written, compared after each close.
    const QByteArray before = bytesOf(listFile());
    type(3, 2, QStringLiteral("新口座"));
    // Cancel keeps the window; Yes with a row the save refuses keeps it too.
    m_answers = {msgresult::Cancel};
    w.close();
    EXPECT_TRUE(w.isVisible());
    m_messages.clear();
    // Yes runs the save, which refuses the row with no H code, so the window stays open.
    m_answers = {msgresult::Yes};
    w.close();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages.at(0), QStringLiteral("内容が変更されています。保存しますか？"));
    EXPECT_TRUE(m_messages.at(1).startsWith(QStringLiteral("4行目の「Hコード」が空白です。")));
    // Yes with the H code typed saves and closes, without "保存しました。".
    type(3, 1, QStringLiteral("04"));
    m_messages.clear();
    m_answers = {msgresult::Yes};
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("内容が変更されています。保存しますか？")});
    EXPECT_NE(bytesOf(listFile()), before);
    EXPECT_EQ(stored().size(), 4);

    // No closes without writing.
    open();
    // Bytes after the earlier save, which a close answered No must leave as they are.
    const QByteArray saved = bytesOf(listFile());
    type(3, 4, QStringLiteral("別段預金"));
    m_answers = {msgresult::No};
    m_editor->close();
    EXPECT_FALSE(m_editor->isVisible());
    EXPECT_EQ(bytesOf(listFile()), saved);
}

TEST_F(BankAccountEditorTest, TheAccountPickerFillsTheCodeAndKind)
{
    open();
    // The picker callback returns this code and kind when the editor asks for one.
    m_pick = ListPick{QStringLiteral("141"), QStringLiteral("定期預金")};
    table()->setCurrentCell(3, 3);
    // The picker command fills both the K code and the kind of the current row.
    run("showKamoku");
    EXPECT_EQ(text(3, 3), QStringLiteral("141"));
    EXPECT_EQ(text(3, 4), QStringLiteral("定期預金"));
    // A double click on the kind opens it as well.
    m_pick = ListPick{QStringLiteral("121"), QStringLiteral("当座預金")};
    const QRect cell = table()->visualItemRect(table()->item(4, 4));
    // A double click on a kind cell opens the picker for that row as well.
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(text(4, 3), QStringLiteral("121"));
    EXPECT_EQ(text(4, 4), QStringLiteral("当座預金"));
}

TEST_F(BankAccountEditorTest, AnUnreadableListOffersTheDeleteCommand)
{
    // The list file is replaced by text the reader cannot load as an account list.
    writeBytes(listFile(), "01\r\nA\r\n131\r\n");
    open();
    // Opening raises one message, pointing to the list-file delete command, and leaves the table
    // empty.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().endsWith(QStringLiteral("口座名が復旧できない場合は「ファイル．．．口座名ファイルの削除」をご利用ください。")));
    EXPECT_TRUE(m_messages.first().startsWith(QStringLiteral("口座名ファイル「")));
    EXPECT_EQ(text(0, 2), QString());
}

} // namespace

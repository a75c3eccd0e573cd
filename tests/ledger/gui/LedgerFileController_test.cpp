#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "window/gui/MainWindow.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerFileController.h"
#include "startup/gui/StartupController.h"
#include "window/gui/MainCommands.h"
#include "support/TestStartup.h"
#include "util/FileIo.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Answers every message with OK/Yes (or a chosen result) and records it and
// every file dialog.
struct Answers
{
    QStringList messages;
    int answer = msgresult::OK;
    QString nextFile;
    QStringList dialogTitles;
    Answers()
    {
        setMessageBoxResponder([this](MessageDialog &d) {
            // Line breaks, the message's own and those of the wrapping, are left out.
            messages.append(d.labelText().remove(u'\r'));
            const bool yes = d.okButton()->text().startsWith(QStringLiteral("はい"));
            return answer == msgresult::OK && yes ? msgresult::Yes : answer;
        });
        setFileDialogResponder([this](const FileDialogRequest &request) {
            dialogTitles.append(request.title);
            return nextFile;
        });
    }
    ~Answers()
    {
        setMessageBoxResponder(nullptr);
        setFileDialogResponder(nullptr);
    }
};

void touchFile(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
}

QByteArray bytesOf(const QString &path)
{
    return readWholeFile(path).value_or(QByteArray());
}

// The rows of a ledger file as stored.
LedgerTable tableOnDisk(const QString &path)
{
    const GspReadResult read = readGspFile(path, GspReadContext{});
    return read.book ? read.book->table : LedgerTable();
}

QString titleOnDisk(const QString &path)
{
    const GspReadResult read = readGspFile(path, GspReadContext{});
    return read.book ? read.book->title : QString();
}

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};

class LedgerFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        ledgerPath = root + QStringLiteral("/CashBox/帳簿.gsp");
        writeLedger(ledgerPath, QStringLiteral("現金出納帳"));
        // The settings remember the ledger, so the window opens it at start.
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        c.setShowFlag(ShowFlag::PrintTested, u'1'); // print test done: no reminder at close
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);
    }

    // A small ledger: carry-forward of 50,000 and one payment of 1,200.
    static GspBook smallLedger(const QString &title)
    {
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = title;
        book.appendRow({{"wmd", "08.12.01"}, {"wtn", "前月繰越"}, {"wnk", "50,000"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20261201"}});
        book.appendRow({{"wmd", "08.12.03"}, {"wkm", "消耗品費"}, {"wtn", "文具"}, {"wsk", "1,200"}, {"wym", "20261203"}});
        return book;
    }

    static void writeLedger(const QString &path, const QString &title)
    {
        GspBook book = smallLedger(title);
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    }

    std::unique_ptr<MainWindow> start()
    {
        com() = ComSettings();
        auto w = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        w->show();
        return w;
    }

    void type(MainWindow &w, int col, int row, const QString &text)
    {
        LedgerGrid *grid = w.grid();
        grid->setFocus();
        grid->setCurrentCell(col, row);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(grid, &press);
        }
        QTest::keyClick(grid, Qt::Key_Return);
    }

    static void trigger(MainWindow &w, const char *id)
    {
        QAction *action = w.commandSurface()->action(QLatin1String(id));
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

    static QString caption(const QString &title, const QString &path)
    {
        return title + QStringLiteral("（") + QDir::toNativeSeparators(path) + QStringLiteral("）");
    }

    QTemporaryDir program, data;
    QString root, ledgerPath;
    const ColumnMap cols{kKeys};
};

} // namespace

// 上書き保存 asks first: Cancel writes nothing, OK writes the ledger and then
// its backup copy; the next start reads what was saved.
TEST_F(LedgerFilesTest, OverwriteAsksThenSavesWithBackupAndReopens)
{
    Answers answers;
    const QString backup = root + QStringLiteral("/CashBox/帳簿.gs~");
    {
        auto w = start();
        EXPECT_FALSE(w->book().readError());
        EXPECT_EQ(w->book().table().cell(cols.wtn(), 2), QStringLiteral("文具"));
        EXPECT_EQ(w->book().table().cell(cols.wzk(), 2), QStringLiteral("48,800"));
        EXPECT_EQ(com().BfileName[0], ledgerPath);
        type(*w, cols.wnk(), 2, QStringLiteral("500"));
        EXPECT_TRUE(w->book().isModified());
        const QByteArray before = bytesOf(ledgerPath);

        answers.messages.clear();
        answers.answer = msgresult::Cancel;
        trigger(*w, "FileSaveItem");
        EXPECT_EQ(answers.messages, QStringList{QStringLiteral("元の内容に上書きされます。よろしいですか？")});
        EXPECT_EQ(bytesOf(ledgerPath), before);
        EXPECT_FALSE(QFile::exists(backup));
        EXPECT_TRUE(w->book().isModified());

        answers.messages.clear();
        answers.answer = msgresult::OK;
        trigger(*w, "FileSaveItem");
        EXPECT_EQ(answers.messages, QStringList{QStringLiteral("元の内容に上書きされます。よろしいですか？")});
        EXPECT_FALSE(w->book().isModified());
        EXPECT_EQ(tableOnDisk(ledgerPath).cell(cols.wnk(), 2), QStringLiteral("500"));
        // The backup copy is written after the save, byte for byte the same.
        ASSERT_TRUE(QFile::exists(backup));
        EXPECT_EQ(bytesOf(backup), bytesOf(ledgerPath));
        w->close();
    }
    auto again = start();
    EXPECT_EQ(again->book().table().cell(cols.wnk(), 2), QStringLiteral("500"));
    EXPECT_EQ(again->book().table().cell(cols.wzk(), 2), QStringLiteral("49,300"));
}

TEST_F(LedgerFilesTest, RefusalsKeepFilesAndLedgerAsTheyWere)
{
    Answers answers;
    auto w = start();
    const QByteArray before = bytesOf(ledgerPath);

    // A file that is no ledger.
    answers.nextFile = root + QStringLiteral("/CashBox/x.txt");
    touchFile(answers.nextFile);
    trigger(*w, "FileOpenItem");
    EXPECT_EQ(answers.messages.last(), QStringLiteral("出納帳以外が指定されました。読込できません。"));
    EXPECT_EQ(com().PathName, ledgerPath);

    // Save as into another folder while the free-folder option is off.
    QDir().mkpath(root + QStringLiteral("/elsewhere"));
    answers.nextFile = root + QStringLiteral("/elsewhere/帳簿2.gsp");
    trigger(*w, "FileSaveAsItem");
    EXPECT_TRUE(answers.messages.last().startsWith(QStringLiteral("ホルダを変更して保存することはできません。")));
    EXPECT_FALSE(QFile::exists(answers.nextFile));

    // A damaged ledger is refused and nothing is overwritten.
    QFile damaged(root + QStringLiteral("/CashBox/壊れた.gsp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("303kiv\r\n99999\r\nabc\r\n");
    damaged.close();
    answers.nextFile = damaged.fileName();
    trigger(*w, "FileOpenItem");
    EXPECT_TRUE(w->book().readError());
    EXPECT_FALSE(bool(w->files()->saveLedger(LedgerFileController::SaveMode::Silent)));
    EXPECT_EQ(bytesOf(damaged.fileName()), QByteArray("303kiv\r\n99999\r\nabc\r\n"));
    EXPECT_EQ(bytesOf(ledgerPath), before);
}

TEST_F(LedgerFilesTest, BackupCopyOpensButSavesOnlyUnderANewName)
{
    Answers answers;
    auto w = start();
    ASSERT_TRUE(bool(w->files()->saveLedger(LedgerFileController::SaveMode::Silent)));
    answers.nextFile = root + QStringLiteral("/CashBox/帳簿.gs~");
    trigger(*w, "BackupOpen");
    EXPECT_EQ(answers.dialogTitles.last(), QStringLiteral("バックアップの読込"));
    EXPECT_TRUE(answers.messages.last().startsWith(QStringLiteral("これから表示されるファイルは自動バックアップされたものです。")));
    trigger(*w, "FileSaveItem");
    EXPECT_TRUE(answers.messages.last().endsWith(QStringLiteral("このファイル名では上書き保存できません。「名前を付けて保存」を行って下さい。")));
}

TEST_F(LedgerFilesTest, NewLedgerCarriesTheBalanceAndNeverOverwrites)
{
    Answers answers;
    auto w = start();
    // An unrelated file already holds the provisional name.
    touchFile(root + QStringLiteral("/CashBox/新規１.gsp"));
    trigger(*w, "FileNewItem");
    EXPECT_EQ(bytesOf(root + QStringLiteral("/CashBox/新規１.gsp")), QByteArray("x"));
    EXPECT_TRUE(com().PathName.endsWith(QStringLiteral("新規２.gsp")));
    EXPECT_TRUE(QFile::exists(com().PathName));
    EXPECT_EQ(w->book().table().cell(cols.wtn(), 1), QStringLiteral("前月繰越"));
    EXPECT_EQ(w->book().table().cell(cols.wmk(), 1), QStringLiteral("TKR"));
    EXPECT_EQ(w->book().table().cell(cols.wzk(), 1), QStringLiteral("48,800"));
}

// After 新規作成 the year box holds the year of row 1 (today, 令和8 in the
// era calendar), and a date the grammar refuses keeps the cursor in the date
// cell, so the next keys are not typed into the account column.
TEST_F(LedgerFilesTest, ANewLedgerHasItsYearAndARefusedDateKeepsTheCursor)
{
    Answers answers;
    auto w = start();
    trigger(*w, "FileNewItem");
    EXPECT_EQ(w->yearBox()->currentText(), QStringLiteral("08"));

    answers.messages.clear();
    type(*w, cols.wmd(), 2, QStringLiteral("1399"));
    EXPECT_FALSE(answers.messages.isEmpty()); // the grammar says why
    EXPECT_EQ(w->grid()->currentCol(), cols.wmd());
    EXPECT_EQ(w->grid()->currentRow(), 2);

    // An accepted date moves on as always.
    type(*w, cols.wmd(), 3, QStringLiteral("1215"));
    EXPECT_EQ(w->grid()->currentRow(), 3);
    EXPECT_NE(w->grid()->currentCol(), cols.wmd());
}

// 開く: the chosen ledger is shown with its rows renumbered from 1, its title
// and path in the caption and its path first in the history; cancelling the
// dialog keeps the ledger on screen.
TEST_F(LedgerFilesTest, OpenCommandShowsTheChosenLedgerRenumbered)
{
    const QString other = root + QStringLiteral("/CashBox/別帳簿.gsp");
    GspBook stored = smallLedger(QStringLiteral("別の出納帳"));
    stored.appendRow({{"wmd", "08.12.05"}, {"wtn", "売上"}, {"wnk", "3,000"}, {"wym", "20261205"}});
    // Row numbers as a damaged or hand-made file may hold them.
    const QStringList offNumbers = {"7", "7", "2"};
    for (int r = 1; r <= offNumbers.size(); ++r)
        stored.table.setCell(0, r, offNumbers.at(r - 1));
    ASSERT_FALSE(writeGspFile(other, stored, GspWriteContext{}).failed);
    ASSERT_EQ(tableOnDisk(other).cell(0, 1), QStringLiteral("7"));

    Answers answers;
    auto w = start();
    answers.messages.clear();
    answers.nextFile.clear(); // cancelled
    trigger(*w, "FileOpenItem");
    EXPECT_EQ(answers.dialogTitles, QStringList{QStringLiteral("開く")});
    EXPECT_EQ(com().PathName, ledgerPath);
    EXPECT_EQ(w->windowTitle(), caption(QStringLiteral("現金出納帳"), ledgerPath));

    answers.nextFile = other;
    trigger(*w, "FileOpenItem");
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    const LedgerTable &t = w->book().table();
    EXPECT_EQ(t.cell(cols.wtn(), 3), QStringLiteral("売上"));
    EXPECT_EQ(t.cell(cols.wzk(), 3), QStringLiteral("51,800"));
    ASSERT_GE(t.rowCount(), 4);
    for (int r = 1; r < t.rowCount(); ++r) {
        EXPECT_EQ(t.cell(0, r), QString::number(r)) << r;
        EXPECT_EQ(w->grid()->model()->headerData(r - 1, Qt::Vertical).toString(), QString::number(r)) << r;
    }
    EXPECT_EQ(com().PathName, other);
    EXPECT_EQ(w->windowTitle(), caption(QStringLiteral("別の出納帳"), other));
    EXPECT_EQ(com().BfileName[0], other);
    EXPECT_EQ(com().BfileName[1], ledgerPath);
}

// Opening warns of each amount column too narrow for its longest number,
// and of no other.
TEST_F(LedgerFilesTest, OpeningWarnsOfAnAmountColumnTooNarrowForItsNumbers)
{
    struct Case
    {
        const char *narrowKey; // nullptr: all columns keep their stored widths
        const char16_t *warning;
    };
    const Case cases[] = {
        {"wnk", u"【収入金額】のセル巾が狭すぎます。直ぐに広げて下さい。"},
        {"wsk", u"【支出金額】のセル巾が狭すぎます。直ぐに広げて下さい。"},
        {"wzk", u"【差引残高】のセル巾が狭すぎます。直ぐに広げて下さい。"},
        {nullptr, nullptr},
    };
    Answers answers;
    auto w = start();
    // The column settings file was made at start from the first ledger. With
    // equal titles its widths would replace those of the ledger opened, so each
    // open starts without it: it is then made from the ledger's columns.
    const QString columnFile = root + QStringLiteral("/CashBox/CellList.ini");
    ASSERT_TRUE(QFile::exists(columnFile));
    int n = 0;
    for (const Case &c : cases) {
        QFile::remove(columnFile);
        const QString path = root + QStringLiteral("/CashBox/幅%1.gsp").arg(++n);
        GspBook stored = newLedger(NewLedgerOptions{});
        stored.title = QStringLiteral("幅の出納帳");
        stored.appendRow({{"wmd", "08.12.01"}, {"wtn", "前月繰越"}, {"wnk", "123,456"}, {"wzk", "123,456"}, {"wmk", "TKR"}, {"wym", "20261201"}});
        stored.appendRow({{"wmd", "08.12.02"}, {"wtn", "支払"}, {"wsk", "100,000"}, {"wym", "20261202"}});
        if (c.narrowKey)
            stored.widths[ColumnMap(stored.keys).col(QLatin1String(c.narrowKey))] = QStringLiteral("12");
        ASSERT_FALSE(writeGspFile(path, stored, GspWriteContext{}).failed);
        answers.messages.clear();
        answers.nextFile = path;
        trigger(*w, "FileOpenItem");
        ASSERT_EQ(com().PathName, path);
        const QStringList expected = c.warning ? QStringList{QString::fromUtf16(c.warning)} : QStringList();
        EXPECT_EQ(answers.messages, expected) << (c.narrowKey ? c.narrowKey : "none");
    }
}

// 名前を付けて保存: the ledger goes to the new name with its backup copy; the
// new name becomes the ledger's path, caption and first history entry; the
// old file stays as it was.
TEST_F(LedgerFilesTest, SaveAsMovesTheLedgerToTheNewName)
{
    Answers answers;
    auto w = start();
    type(*w, cols.wnk(), 2, QStringLiteral("700"));
    const QByteArray before = bytesOf(ledgerPath);
    const QString renamed = root + QStringLiteral("/CashBox/別名.gsp");
    answers.messages.clear();
    answers.nextFile = renamed;
    trigger(*w, "FileSaveAsItem");
    EXPECT_EQ(answers.dialogTitles.last(), QStringLiteral("名前を付けて保存"));
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    EXPECT_EQ(tableOnDisk(renamed).cell(cols.wnk(), 2), QStringLiteral("700"));
    EXPECT_EQ(tableOnDisk(renamed).cell(cols.wzk(), 2), QStringLiteral("49,500"));
    EXPECT_EQ(bytesOf(root + QStringLiteral("/CashBox/別名.gs~")), bytesOf(renamed));
    EXPECT_EQ(bytesOf(ledgerPath), before);
    EXPECT_FALSE(w->book().isModified());
    EXPECT_EQ(com().PathName, renamed);
    EXPECT_EQ(w->windowTitle(), caption(QStringLiteral("現金出納帳"), renamed));
    EXPECT_EQ(com().BfileName[0], renamed);
    EXPECT_EQ(com().BfileName[1], ledgerPath);
}

// 外部メディアに保存 writes the chosen file on the medium; the backup pass
// then goes to the ledger's own path: its backup copy when backup copies are
// on, else the ledger itself. Path, caption and history stay.
TEST_F(LedgerFilesTest, ExternalMediaSaveKeepsTheLedgersOwnPathAndBacksUpBesideIt)
{
    struct Case
    {
        QChar backupOnSave; // ComList position 2
        bool ledgerRewritten;
    };
    const QString medium = root + QStringLiteral("/medium");
    const QString onMedium = medium + QStringLiteral("/持出.gsp");
    const QString backup = root + QStringLiteral("/CashBox/帳簿.gs~");
    for (const Case &c : {Case{u'1', false}, Case{u'0', true}}) {
        QDir(medium).removeRecursively();
        QDir().mkpath(medium);
        QFile::remove(backup);
        writeLedger(ledgerPath, QStringLiteral("現金出納帳"));
        Answers answers;
        auto w = start();
        com().setComFlag(ComFlag::BackupOnSave, c.backupOnSave);
        type(*w, cols.wnk(), 2, QStringLiteral("900"));
        const QByteArray before = bytesOf(ledgerPath);
        const auto history = com().BfileName;
        answers.messages.clear();
        answers.nextFile = onMedium;
        trigger(*w, "MediaSave");
        EXPECT_EQ(answers.dialogTitles.last(), QStringLiteral("外部メディアに保存"));
        EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
        EXPECT_EQ(tableOnDisk(onMedium).cell(cols.wnk(), 2), QStringLiteral("900"));
        EXPECT_EQ(QDir(medium).entryList(QDir::Files), QStringList{QStringLiteral("持出.gsp")}) << c.backupOnSave.toLatin1();
        if (c.backupOnSave == u'1') {
            EXPECT_EQ(bytesOf(backup), bytesOf(onMedium));
        } else {
            EXPECT_FALSE(QFile::exists(backup));
        }
        if (c.ledgerRewritten) {
            EXPECT_EQ(bytesOf(ledgerPath), bytesOf(onMedium));
        } else {
            EXPECT_EQ(bytesOf(ledgerPath), before);
        }
        EXPECT_EQ(com().PathName, ledgerPath);
        EXPECT_EQ(w->book().path(), ledgerPath);
        EXPECT_EQ(w->windowTitle(), caption(QStringLiteral("現金出納帳"), ledgerPath));
        EXPECT_EQ(com().BfileName, history);
    }
}

// The history items open their ledger without a dialog, after the save
// prompt, and move it to the front of the history.
TEST_F(LedgerFilesTest, HistoryItemsOpenTheirLedger)
{
    std::array<QString, 4> paths;
    const QStringList titles = {"一月帳", "二月帳", "三月帳", "四月帳"};
    for (int i = 0; i < 4; ++i) {
        paths[size_t(i)] = root + QStringLiteral("/CashBox/") + titles.at(i) + QStringLiteral(".gsp");
        writeLedger(paths[size_t(i)], titles.at(i));
    }
    const QString &a = paths[0], &b = paths[1], &c = paths[2], &d = paths[3];
    struct Case
    {
        const char *item;
        int opened;
        std::array<QString, 4> history;
    };
    const Case cases[] = {
        {"OldOpen1", 0, {a, b, c, d}},
        {"OldOpen2", 1, {b, a, c, d}},
        {"OldOpen3", 2, {c, a, b, d}},
        {"OldOpen4", 3, {d, a, b, c}},
    };
    Answers answers;
    auto w = start();
    const QByteArray before = bytesOf(ledgerPath);
    // The first item is chosen with unsaved changes; the answer No drops them.
    type(*w, cols.wnk(), 2, QStringLiteral("100"));
    answers.answer = msgresult::No;
    bool first = true;
    for (const Case &k : cases) {
        com().BfileName = {a, b, c, d};
        w->commandSurface()->refreshFileHistory();
        answers.messages.clear();
        answers.dialogTitles.clear();
        trigger(*w, k.item);
        const QStringList prompt = first ? QStringList{QStringLiteral("現金出納帳の内容が変更されています。保存しますか？")}
                                         : QStringList();
        EXPECT_EQ(answers.messages, prompt) << k.item;
        EXPECT_TRUE(answers.dialogTitles.isEmpty()) << k.item;
        EXPECT_EQ(w->book().title(), titles.at(k.opened)) << k.item;
        EXPECT_EQ(com().PathName, paths[size_t(k.opened)]) << k.item;
        EXPECT_EQ(w->windowTitle(), caption(titles.at(k.opened), paths[size_t(k.opened)])) << k.item;
        EXPECT_EQ(com().BfileName, k.history) << k.item;
        first = false;
    }
    EXPECT_EQ(bytesOf(ledgerPath), before);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(titleOnDisk(paths[size_t(i)]), titles.at(i));
}

// 現金出納帳を削除: the chosen ledger file is deleted after the question; No
// keeps it; a file that is no ledger is refused. The ledger on screen stays.
TEST_F(LedgerFilesTest, DeleteCommandDeletesTheChosenLedgerFile)
{
    struct Case
    {
        const char *file;
        int answer;
        QStringList messages;
        bool deleted;
    };
    const Case cases[] = {
        {"古い.gsp", msgresult::No, {"古い.gspを削除します。よろしいですか"}, false},
        {"古い.gsp", msgresult::Yes, {"古い.gspを削除します。よろしいですか"}, true},
        {"メモ.txt", msgresult::Yes, {"現金出納帳以外が指定されました。削除できません。"}, false},
    };
    Answers answers;
    auto w = start();
    const QByteArray before = bytesOf(ledgerPath);
    for (const Case &c : cases) {
        const QString path = root + QStringLiteral("/CashBox/") + QString::fromUtf8(c.file);
        if (!QFile::exists(path))
            writeLedger(path, QStringLiteral("古い出納帳"));
        answers.messages.clear();
        answers.dialogTitles.clear();
        answers.answer = c.answer;
        answers.nextFile = path;
        trigger(*w, "DeleteCash");
        EXPECT_EQ(answers.dialogTitles, QStringList{QStringLiteral("削除出納帳一覧")});
        EXPECT_EQ(answers.messages, c.messages) << c.file;
        EXPECT_EQ(QFile::exists(path), !c.deleted) << c.file;
    }
    EXPECT_EQ(com().PathName, ledgerPath);
    EXPECT_EQ(w->book().title(), QStringLiteral("現金出納帳"));
    EXPECT_EQ(bytesOf(ledgerPath), before);
}

// Closing a changed ledger asks: Yes saves and closes, No closes without
// saving, Cancel keeps the window open with its changes. Saving a ledger
// still under its provisional name warns first.
TEST_F(LedgerFilesTest, ClosingAsksAboutUnsavedChanges)
{
    struct Case
    {
        int answer;
        bool provisional; // a new ledger, 新規１.gsp
        bool saved;
        bool closed;
    };
    const QString question = QStringLiteral("内容が変更されています。保存しますか？");
    const QString provisionalWarning = QStringLiteral(
        "ファイル名が「新規１」のまま変更されておりません。このまま使い続けるとデータが消えてしまうこともありますので"
        "「ファイル．．．名前を付けて保存」でファイル名を書き換えて保存してください。");
    const QString provisionalPath = root + QStringLiteral("/CashBox/新規１.gsp");
    const Case cases[] = {
        {msgresult::Yes, false, true, true},
        {msgresult::No, false, false, true},
        {msgresult::Cancel, false, false, false},
        {msgresult::Yes, true, true, true},
    };
    for (const Case &c : cases) {
        writeLedger(ledgerPath, QStringLiteral("現金出納帳"));
        QFile::remove(provisionalPath);
        Answers answers;
        auto w = start();
        if (c.provisional) {
            trigger(*w, "FileNewItem");
            ASSERT_EQ(com().PathName, provisionalPath);
            type(*w, cols.wtn(), 2, QStringLiteral("メモ"));
        } else {
            type(*w, cols.wnk(), 2, QStringLiteral("300"));
        }
        const QString path = com().PathName;
        const QByteArray before = bytesOf(path);
        answers.messages.clear();
        answers.answer = c.answer;
        w->close();
        const QStringList expected = c.provisional ? QStringList{question, provisionalWarning} : QStringList{question};
        EXPECT_EQ(answers.messages, expected) << c.answer;
        EXPECT_EQ(w->isVisible(), !c.closed) << c.answer;
        if (c.saved) {
            EXPECT_EQ(tableOnDisk(path).cell(c.provisional ? cols.wtn() : cols.wnk(), 2),
                      c.provisional ? QStringLiteral("メモ") : QStringLiteral("300"));
        } else {
            EXPECT_EQ(bytesOf(path), before) << c.answer;
        }
        if (!c.closed) {
            EXPECT_TRUE(w->book().isModified());
        }
    }
}

// The automatic save in seconds mode waits bakTime seconds after the last
// activity: coming back to the window, moving the mouse over the grid and a
// key press in the grid (even one that changes nothing) restart the count. In minutes mode it saves every bakTime minutes whatever
// the user does.
TEST_F(LedgerFilesTest, AutomaticSaveWaitsForTheUserToStop)
{
    struct Case
    {
        const char *name;
        QChar method; // ComList position 5
        int bakTime;
        int savedAtTick;
    };
    const Case cases[] = {
        // Ticks 1-2, activation, ticks 3-4, mouse move, ticks 5-6, Esc,
        // ticks 7-9: three idle seconds.
        {"seconds", u'1', 3, 9},
        {"minutes", u'0', 1, 60},
    };
    for (const Case &c : cases) {
        writeLedger(ledgerPath, QStringLiteral("現金出納帳"));
        QFile::remove(root + QStringLiteral("/CashBox/帳簿.gs~"));
        Answers answers;
        auto w = start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // The test gives the seconds itself.
        w->startup()->timer()->setInterval(3600 * 1000);
        com().setComFlag(ComFlag::AutoBackup, u'1');
        com().setComFlag(ComFlag::AutoBackupMethod, c.method);
        com().bakTime = c.bakTime;
        com().setShowFlag(ShowFlag::StartGuide, u'2'); // no start guide in between
        type(*w, cols.wnk(), 2, QStringLiteral("400"));
        const QByteArray before = bytesOf(ledgerPath);
        answers.messages.clear();
        int savedAt = 0;
        for (int tick = 1; tick <= 100 && savedAt == 0; ++tick) {
            if (tick == 3) {
                QEvent activate(QEvent::WindowActivate);
                QApplication::sendEvent(w.get(), &activate);
            }
            if (tick == 5) {
                // Two points: a move to where the pointer already is moves nothing.
                QTest::mouseMove(w->grid()->viewport(), QPoint(40, 30));
                QTest::mouseMove(w->grid()->viewport(), QPoint(60, 40));
            }
            if (tick == 7)
                QTest::keyClick(w->grid(), Qt::Key_Escape);
            w->startup()->onTimerTick();
            if (bytesOf(ledgerPath) != before)
                savedAt = tick;
        }
        EXPECT_EQ(savedAt, c.savedAtTick) << c.name;
        EXPECT_TRUE(answers.messages.isEmpty()) << c.name << qPrintable(answers.messages.join(u'|'));
        EXPECT_EQ(tableOnDisk(ledgerPath).cell(cols.wnk(), 2), QStringLiteral("400")) << c.name;
        EXPECT_EQ(bytesOf(root + QStringLiteral("/CashBox/帳簿.gs~")), bytesOf(ledgerPath)) << c.name;
        EXPECT_FALSE(w->book().isModified()) << c.name;
        EXPECT_EQ(w->grid()->currentRow(), 2) << c.name;
    }
}

// After a failed open the previous rows stay on screen in the read-error
// state: typing changes nothing, a press says how to recover, and every save
// says why it refuses instead of doing nothing.
TEST_F(LedgerFilesTest, AFailedOpenTakesNoTypingAndEverySaveSaysWhy)
{
    const QString broken = root + QStringLiteral("/CashBox/壊れた帳簿.gsp");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no cash book");
    }
    Answers answers;
    auto w = start();
    ASSERT_FALSE(w->book().readError());
    answers.nextFile = broken;
    trigger(*w, "FileOpenItem");
    ASSERT_TRUE(w->book().readError());
    const LedgerTable shown = w->book().table();
    const QByteArray ledgerBytes = bytesOf(ledgerPath), brokenBytes = bytesOf(broken);

    // Keys in the grid change nothing.
    answers.messages.clear();
    type(*w, cols.wtn(), 2, QStringLiteral("メモ"));
    QTest::keyClick(w->grid(), Qt::Key_Delete);
    EXPECT_TRUE(w->book().table() == shown);
    EXPECT_FALSE(w->book().isModified());
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));

    // A press on a cell explains.
    const QRect cell = w->grid()->visualRect(w->grid()->model()->index(1, cols.wtn()));
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(answers.messages, QStringList{QDir::toNativeSeparators(broken)
                                            + QStringLiteral(" の読み込みに失敗しております。復旧するには「ファイル．．．バックアップの読込」で"
                                                             "gs~ファイルまたはoldファイルを開いて下さい。")});
    EXPECT_TRUE(w->book().table() == shown);

    // 上書き保存 and 名前を付けて保存 refuse with a message; nothing is written.
    const QString refused = QStringLiteral("データエラーのため保存できません。「ファイル．．．バックアップの読込」を行ってください。");
    answers.messages.clear();
    trigger(*w, "FileSaveItem");
    EXPECT_EQ(answers.messages, QStringList{refused});
    answers.messages.clear();
    answers.nextFile = root + QStringLiteral("/CashBox/別名.gsp");
    trigger(*w, "FileSaveAsItem");
    EXPECT_EQ(answers.messages, QStringList{refused});
    EXPECT_FALSE(QFile::exists(answers.nextFile));
    EXPECT_EQ(bytesOf(ledgerPath), ledgerBytes);
    EXPECT_EQ(bytesOf(broken), brokenBytes);
}

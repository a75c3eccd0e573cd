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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Answers every message with OK/Yes (or a chosen result) and records it.
struct Answers
{
    QStringList messages;
    int answer = msgresult::OK;
    QString nextFile;
    Answers()
    {
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.messageLayout().labelText);
            const bool yes = d.okButton()->text().startsWith(QStringLiteral("はい"));
            return answer == msgresult::OK && yes ? msgresult::Yes : answer;
        });
        setFileDialogResponder([this](const FileDialogRequest &) { return nextFile; });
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

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};

class LedgerFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        ledgerPath = root + QStringLiteral("/CashBox/帳簿.gsp");
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("現金出納帳");
        book.appendRow({{"wmd", "08.12.01"}, {"wtn", "前月繰越"}, {"wnk", "50,000"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20261201"}});
        book.appendRow({{"wmd", "08.12.03"}, {"wkm", "消耗品費"}, {"wtn", "文具"}, {"wsk", "1,200"}, {"wym", "20261203"}});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        // The settings remember the ledger, so the window opens it at start.
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        c.setShowFlag(ShowFlag::PrintTested, u'1'); // print test done: no reminder at close
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);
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

    QTemporaryDir program, data;
    QString root, ledgerPath;
    const ColumnMap cols{kKeys};
};

} // namespace

TEST_F(LedgerFilesTest, OpensEditsSavesWithBackupAndReopens)
{
    Answers answers;
    {
        auto w = start();
        EXPECT_FALSE(w->book().readError());
        EXPECT_EQ(w->book().table().cell(cols.wtn(), 2), QStringLiteral("文具"));
        EXPECT_EQ(w->book().table().cell(cols.wzk(), 2), QStringLiteral("48,800"));
        EXPECT_EQ(com().BfileName[0], ledgerPath);
        type(*w, cols.wnk(), 2, QStringLiteral("500"));
        EXPECT_TRUE(w->book().isModified());
        ASSERT_TRUE(bool(w->files()->saveLedger(LedgerFileController::SaveMode::Overwrite)));
        EXPECT_TRUE(answers.messages.contains(QStringLiteral("元の内容に上書きされます。よろしいですか？")));
        EXPECT_FALSE(w->book().isModified());
        // The backup copy is written after the save, byte for byte the same.
        const QString backup = root + QStringLiteral("/CashBox/帳簿.gs~");
        ASSERT_TRUE(QFile::exists(backup));
        EXPECT_EQ(*readWholeFile(backup), *readWholeFile(ledgerPath));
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
    const QByteArray before = *readWholeFile(ledgerPath);

    // A file that is no ledger.
    answers.nextFile = root + QStringLiteral("/CashBox/x.txt");
    touchFile(answers.nextFile);
    EXPECT_FALSE(bool(w->files()->openLedger(LedgerFileController::OpenMode::Dialog)));
    EXPECT_EQ(answers.messages.last(), QStringLiteral("出納帳以外が指定されました。読込できません。"));

    // Save as into another folder while the free-folder option is off.
    QDir().mkpath(root + QStringLiteral("/elsewhere"));
    answers.nextFile = root + QStringLiteral("/elsewhere/帳簿2.gsp");
    EXPECT_FALSE(bool(w->files()->saveLedger(LedgerFileController::SaveMode::SaveAs)));
    EXPECT_TRUE(answers.messages.last().startsWith(QStringLiteral("ホルダを変更して保存することはできません。")));
    EXPECT_FALSE(QFile::exists(answers.nextFile));

    // A damaged ledger is refused and nothing is overwritten.
    QFile damaged(root + QStringLiteral("/CashBox/壊れた.gsp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("303kiv\r\n99999\r\nabc\r\n");
    damaged.close();
    answers.nextFile = damaged.fileName();
    EXPECT_FALSE(bool(w->files()->openLedger(LedgerFileController::OpenMode::Dialog)));
    EXPECT_TRUE(w->book().readError());
    EXPECT_FALSE(bool(w->files()->saveLedger(LedgerFileController::SaveMode::Silent)));
    EXPECT_EQ(*readWholeFile(damaged.fileName()), QByteArray("303kiv\r\n99999\r\nabc\r\n"));
    EXPECT_EQ(*readWholeFile(ledgerPath), before);
}

TEST_F(LedgerFilesTest, BackupCopyOpensButSavesOnlyUnderANewName)
{
    Answers answers;
    auto w = start();
    ASSERT_TRUE(bool(w->files()->saveLedger(LedgerFileController::SaveMode::Silent)));
    answers.nextFile = root + QStringLiteral("/CashBox/帳簿.gs~");
    ASSERT_TRUE(bool(w->files()->openLedger(LedgerFileController::OpenMode::Backup)));
    EXPECT_TRUE(answers.messages.last().startsWith(QStringLiteral("これから表示されるファイルは自動バックアップされたものです。")));
    EXPECT_FALSE(bool(w->files()->saveLedger(LedgerFileController::SaveMode::Overwrite)));
    EXPECT_TRUE(answers.messages.last().endsWith(QStringLiteral("このファイル名では上書き保存できません。「名前を付けて保存」を行って下さい。")));
}

TEST_F(LedgerFilesTest, NewLedgerCarriesTheBalanceAndNeverOverwrites)
{
    Answers answers;
    auto w = start();
    // An unrelated file already holds the provisional name.
    touchFile(root + QStringLiteral("/CashBox/新規１.gsp"));
    w->files()->newLedger(false);
    EXPECT_EQ(*readWholeFile(root + QStringLiteral("/CashBox/新規１.gsp")), QByteArray("x"));
    EXPECT_TRUE(com().PathName.endsWith(QStringLiteral("新規２.gsp")));
    EXPECT_TRUE(QFile::exists(com().PathName));
    EXPECT_EQ(w->book().table().cell(cols.wtn(), 1), QStringLiteral("前月繰越"));
    EXPECT_EQ(w->book().table().cell(cols.wmk(), 1), QStringLiteral("TKR"));
    EXPECT_EQ(w->book().table().cell(cols.wzk(), 1), QStringLiteral("48,800"));
}

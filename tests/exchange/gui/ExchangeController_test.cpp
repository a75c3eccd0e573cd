/*
 * Drives the exchange menu commands through the real MainWindow. Each test triggers a QAction,
 * found by id in the window's command registry, and checks the grid, the book's modified state,
 * the files written and the texts of the dialogs shown. SetUp writes a data root with a month-day
 * cash book, an account list and a settings file naming both, then opens the window on that root.
 * Message boxes and file dialogs go to responders installed in SetUp: each message text is
 * recorded and answered with answer, and each file request is recorded and answered with
 * chosenFile. Tests change answer or chosenFile before running a command to steer those dialogs.
 */
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "lists/ListFile.h"
#include "settings/CommonSettings.h"
#include "support/TestStartup.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// A Western-dated cash book shown in month-day form: a carry-forward row, a
// receipt whose description holds a comma, a payment; and an account list
// with 現金 as code 100.
class ExchangeControllerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        QDir().mkpath(root + QStringLiteral("/CashCode"));
        const QString ledgerPath = root + QStringLiteral("/CashBox/交換.gsp");
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        // wmd holds month.day only, so the CSV export has to widen each date with its year.
        book.board.setPageFlag(PageFlag::Closing, u'1');
        book.board.setPageFlag(PageFlag::MonthDayOnly, u'1');
        book.appendRow({{"wmd", "03.01"}, {"wtn", "前月繰越"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20260301"}});
        book.appendRow({{"wmd", "03.02"}, {"wkc", "511"}, {"wkm", "売上高"}, {"wtn", "売上, 現金"}, {"wnk", "1,000"}, {"wym", "20260302"}});
        book.appendRow({{"wmd", "03.05"}, {"wkc", "741"}, {"wkm", "旅費交通費"}, {"wtn", "電車代"}, {"wsk", "300"}, {"wym", "20260305"}});
        book.appendRow({});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        const QString accounts = root + QStringLiteral("/CashCode/科目.kmd");
        // The list names 現金 as 100. The journal exports below take the cash account from it and
        // give no cash-not-found notice.
        ASSERT_TRUE(writeListFile(accounts, {ListRow{1, "511", "売上高", "1", {}}, ListRow{2, "100", "現金", "1", {}},
                                             ListRow{3, "741", "旅費交通費", "1", {}}}));
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        // PathName names the book the window opens and KamokuName the account list.
        c.PathName = ledgerPath;
        c.KamokuName = accounts;
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        // \r and \n are removed from each message, so expected texts are written as one line.
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            return answer;
        });
        setFileDialogResponder([this](const FileDialogRequest &request) {
            requests.append(request);
            return chosenFile;
        });
        // Resets the shared settings object before the window is built from the root.
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_FALSE(window->book().readError());
        // Messages shown while opening are dropped, so each test counts only its own.
        messages.clear();
    }

    void TearDown() override
    {
        // The window goes first, while the responders it may still call are installed; they
        // capture this fixture.
        window.reset();
        setMessageBoxResponder(nullptr);
        setFileDialogResponder(nullptr);
    }

    const LedgerTable &table() const { return window->book().table(); }
    QAction *action(const char *id) const { return window->commands().action(QString::fromLatin1(id)); }
    // Fails on a missing or disabled action. ASSERT leaves only this helper, so the test goes on
    // and its later checks fail too.
    void run(const char *id)
    {
        QAction *a = action(id);
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // An unreadable file gives an empty list.
    QStringList fileLines(const QString &path) const
    {
        const std::optional<TextLines> read = readCp932Lines(path);
        return read ? read->lines : QStringList();
    }
    // The cells where two tables differ, for a readable failure.
    static std::string differences(const LedgerTable &a, const LedgerTable &b)
    {
        QStringList out;
        if (a.rowCount() != b.rowCount())
            out << QStringLiteral("rows %1 / %2").arg(a.rowCount()).arg(b.rowCount());
        for (int r = 0; r < qMax(a.rowCount(), b.rowCount()); ++r) {
            for (int col = 0; col < qMax(a.columnCount(), b.columnCount()); ++col) {
                if (a.cell(col, r) != b.cell(col, r))
                    out << QStringLiteral("(%1,%2) '%3' / '%4'").arg(col).arg(r).arg(a.cell(col, r), b.cell(col, r));
            }
        }
        return out.join(u'\n').toStdString();
    }
    QString path(const char *name) const { return out.filePath(QLatin1String(name)); }

    QTemporaryDir program, data, out;
    std::unique_ptr<MainWindow> window;
    QStringList messages;
    QList<FileDialogRequest> requests;
    QString chosenFile;
    // OK by default, so each confirmation goes ahead.
    int answer = msgresult::OK;
};

TEST_F(ExchangeControllerTest, MenuItemsCarryTheirCaptions)
{
    const std::pair<const char *, const char *> items[] = {
        {"makeCsvFile", "ＣＳＶファイル作成(エクスポート)"}, {"InportNewCsv", "新規読込"}, {"InportAddCsv", "追加読込"},
        {"makeBugyou", "勘定奉行汎用データ作成"}, {"YayoiSiwake", "弥生会計仕訳データ作成"}};
    for (const auto &[id, caption] : items) {
        QAction *a = action(id);
        ASSERT_TRUE(a) << id;
        EXPECT_EQ(a->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(a->isEnabled()) << id;
    }
}

// The month-day book is written with full dates; the grid keeps its form.
TEST_F(ExchangeControllerTest, CsvExportWritesFullDatesAndLeavesTheGrid)
{
    const LedgerTable before = table();
    chosenFile = path("export.csv");
    run("makeCsvFile");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("csv"));
    EXPECT_TRUE(requests[0].filter.endsWith(QStringLiteral("(*.csv);;すべてのﾌｧｲﾙ(*.*)")));
    // The export leaves the grid's month-day dates and the modified flag untouched.
    EXPECT_EQ(table(), before) << differences(table(), before);
    EXPECT_FALSE(window->book().isModified());
    // Two messages are expected: the confirmation, then the result with its note about full dates.
    ASSERT_EQ(messages.size(), 2) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("CSVファイルとして保存します。"));
    EXPECT_EQ(messages[1], chosenFile + QStringLiteral(" が正常に保存されました。")
                               + QStringLiteral("年月日が月日のみの場合、エクセルでの読込が正しく行えませんのでフル年月日で保存しました。"));
    const QStringList lines = fileLines(chosenFile);
    ASSERT_GE(lines.size(), 5);
    // lines[0] holds the titles and lines[1] the carry-forward. Balances come out computed and
    // without separators: 50,000 + 1,000 = 51,000, then 51,000 − 300 = 50,700.
    EXPECT_EQ(lines[2], QStringLiteral("2,2026.03.02,511,売上高,\"売上, 現金\",1000,,51000,,20260302,"));
    EXPECT_EQ(lines[3], QStringLiteral("3,2026.03.05,741,旅費交通費,電車代,,300,50700,,20260305,"));
}

TEST_F(ExchangeControllerTest, CancelledExportWritesNothing)
{
    // Cancel at the confirmation means no file dialog opens.
    answer = msgresult::Cancel;
    chosenFile = path("never.csv");
    run("makeCsvFile");
    EXPECT_TRUE(requests.isEmpty());
    answer = msgresult::OK;
    // The Yayoi export gets an empty chosen file. Its dialog is asked once and nothing is written,
    // never.csv included.
    chosenFile.clear();
    run("YayoiSiwake");
    EXPECT_EQ(requests.size(), 1);
    EXPECT_FALSE(QFile::exists(path("never.csv")));
}

// Export, 新規読込 of the file: the rows come back, the book is changed and
// one 元に戻す returns to the rows before the import.
TEST_F(ExchangeControllerTest, ImportNewReadsBackWhatWasExportedWithOneUndo)
{
    chosenFile = path("export.csv");
    run("makeCsvFile");
    // The export leaves the grid alone, so this snapshot is what the CSV holds.
    const LedgerTable exported = table();
    // Something to replace.
    window->book().table().setCell(window->book().columns().wtn(), 2, QStringLiteral("書き換え"));
    const LedgerTable before = table();
    messages.clear();
    // Import new replaces the rows with the CSV's, from row 1 on.
    run("InportNewCsv");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("ディスクにあるCSVファイルを画面の出納帳に１行目から表示させます。"));
    EXPECT_TRUE(window->book().isModified());
    EXPECT_EQ(table(), exported) << differences(table(), exported);
    const ColumnMap &c = window->book().columns();
    EXPECT_EQ(table().cell(c.wtn(), 2), QStringLiteral("売上, 現金"));
    // A single undo step covers all the rows the import wrote.
    run("Undo1");
    EXPECT_EQ(table(), before) << differences(table(), before);
}

// A bad amount refuses the whole file: nothing of the book changes.
TEST_F(ExchangeControllerTest, RefusedImportLeavesTheBook)
{
    chosenFile = path("bad.csv");
    const ColumnMap &c = window->book().columns();
    // Titles are taken from the grid so the CSV headers match the book's columns (No, date,
    // description, receipt) and end with a comma, as exports do.
    const QString titles = QStringList({table().cell(0, 0), table().cell(c.wmd(), 0), table().cell(c.wtn(), 0),
                                        table().cell(c.wnk(), 0)}).join(u',') + u',';
    // The second row's amount is 1O0 with a letter O. The first row is valid, yet it must not be
    // added either.
    ASSERT_FALSE(writeCp932Lines(chosenFile, {titles,
                                              QStringLiteral("1,2026.04.01,良い行,100,"),
                                              QStringLiteral("2,2026.04.02,悪い行,1O0,")})
                     .has_value());
    const LedgerTable before = table();
    run("InportAddCsv");
    EXPECT_EQ(table(), before) << differences(table(), before);
    // Nothing is added and the book stays unmodified.
    EXPECT_FALSE(window->book().isModified());
    ASSERT_EQ(messages.size(), 2) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("ディスクにあるCSVファイルを画面の出納帳の最後に追加します。"));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("ファイル読込時にエラーが発生しました。"))) << messages[1].toStdString();
    // The error message quotes the bad cell text.
    EXPECT_TRUE(messages[1].contains(QStringLiteral("1O0")));
}

TEST_F(ExchangeControllerTest, ImportAddNamesMissingColumnsAndAppends)
{
    chosenFile = path("add.csv");
    const ColumnMap &c = window->book().columns();
    // Lower-cased titles still match the book's columns.
    auto title = [&](int col) { return table().cell(col, 0).toLower(); };
    // The header has No, date, description, payment and Western date, followed by one payment row
    // of 84.
    ASSERT_FALSE(writeCp932Lines(chosenFile, {title(0) + u',' + title(c.wmd()) + u',' + title(c.wtn()) + u','
                                                  + title(c.wsk()) + u',' + title(c.wym()) + u',',
                                              QStringLiteral("1,2026.03.09,切手,84,20260309,")})
                     .has_value());
    run("InportAddCsv");
    // 科目コード and 勘定科目, 入金 and 残高 are missing; the mark is never named.
    QStringList missing;
    for (const QString &m : messages) {
        if (m.contains(QStringLiteral("という項目がＣＳＶファイルにはありません。")))
            missing.append(m.section(u'」', 0, 0).mid(1));
    }
    // The reports come in the book's column order: wkc, wkm, wnk, wzk.
    EXPECT_EQ(missing, QStringList({table().cell(c.wkc(), 0), table().cell(c.wkm(), 0), table().cell(c.wnk(), 0),
                                    table().cell(c.wzk(), 0)}));
    int found = -1;
    // The search starts at row 4, past the three original entries.
    for (int r = 4; r < table().rowCount(); ++r) {
        if (table().cell(c.wtn(), r) == QStringLiteral("切手"))
            found = r;
    }
    ASSERT_GT(found, 3);
    EXPECT_EQ(table().cell(c.wsk(), found), QStringLiteral("84"));
    // The row number column is renumbered to the row index.
    EXPECT_EQ(table().cell(0, found), QString::number(found));
    // The totals row stays last and now sums the payments: 300 + 84 = 384.
    EXPECT_EQ(table().cell(c.wmk(), table().rowCount() - 1), QStringLiteral("NGK"));
    EXPECT_EQ(table().cell(c.wsk(), table().rowCount() - 1), QStringLiteral("384"));
}

TEST_F(ExchangeControllerTest, JournalFilesFromTheMenu)
{
    chosenFile = path("bugyo.txt");
    run("makeBugyou");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(requests[0].filter.endsWith(QStringLiteral("(*.txt);;すべてのﾌｧｲﾙ(*.*)")));
    // Only the sub-account notice appears, since the list supplies the cash account.
    EXPECT_EQ(messages, QStringList({QStringLiteral("全ての行を勘定奉行汎用データとして保存します。"),
                                     QStringLiteral("補助科目コード未表示のため補助コードは作成されません。"),
                                     QStringLiteral("汎用データ作成を完了しました。")}));
    const QStringList bugyo = fileLines(chosenFile);
    ASSERT_EQ(bugyo.size(), 2);
    // The receipt: debit 100 (cash from the list) in field 5 and credit 511 in field 13, with 1000
    // on both sides and the description quoted for its comma.
    EXPECT_EQ(bugyo[0], QStringLiteral("*, ,260302,      ,    , 100,    ,       1000,          , ,  , ,    , 511,    ,       1000,          , ,  , ,\"売上, 現金\""));

    messages.clear();
    chosenFile = path("yayoi.txt");
    run("YayoiSiwake");
    // Yayoi also gets the tax-column notice.
    EXPECT_EQ(messages, QStringList({QStringLiteral("全ての行を弥生会計仕訳データとして保存します。"),
                                     QStringLiteral("補助科目コード未表示のため補助コードは作成されません。"),
                                     QStringLiteral("消費税区分セルが無いため税金額は作成されません。"),
                                     QStringLiteral("仕訳データ作成を完了しました。")}));
    const QStringList yayoi = fileLines(chosenFile);
    // Two lines, the receipt and the payment; the carry-forward gives none.
    ASSERT_EQ(yayoi.size(), 2);
    // The payment: debit 旅費交通費 and credit 現金 by name, both 対象外 with no tax amount.
    EXPECT_EQ(yayoi[1], QStringLiteral("\"2000\",0,\"\",\"260305\",\"旅費交通費\",\"\",\"\",\"対象外\",300,,\"現金\",\"\",\"\",\"対象外\",300,,電車代,\"\",\"\",0,\"\",\"\",0,0,\"no\","));
}

} // namespace

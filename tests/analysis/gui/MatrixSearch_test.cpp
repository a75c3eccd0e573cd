/*
 * Drives the main window's search-and-replace commands, the account matrix window and the account
 * list editor's print preview. SetUp writes a Western-dated ledger with five entries from
 * 2026.03.01 to 2027.03.01, an account list and settings, and then opens the window. Message boxes
 * are recorded and answered in turn from `answers`, with OK once the list is empty, and
 * `onMessage` runs while each box is up. Replace dialogs are answered through answerReplace.
 * Windows that run modally inside the triggering call are examined through whenModal, whose check
 * must close them so the call can return.
 */
#include "analysis/SearchReplace.h"
#include "analysis/gui/AccountMatrixWindow.h"
#include "analysis/gui/ReplaceDialog.h"
#include "analysis/gui/SearchHitMarker.h"
#include "analysis/gui/ViewDialogs.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "lists/ListFile.h"
#include "lists/gui/ListEditorWindow.h"
#include "print/gui/ListPrintWindow.h"
#include "print/gui/PrintWindows.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Column key order of the ledger; `cols` is built from it and gives the column indexes the tests
// pass to the grid and table.
const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};

// A Western-dated cash book from 2026.03.01 with an account list.
class MatrixSearchTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        QDir().mkpath(root + QStringLiteral("/CashCode"));
        const QString ledgerPath = root + QStringLiteral("/CashBox/置換.gsp");
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        // Row 1 is the carry-forward, and rows 2 to 5 hold the entries in date order. Row 5
        // (2027.03.01) lies outside the matrix's one-year period.
        book.appendRow({{"wmd", "2026.03.01"}, {"wtn", "前年より繰越"}, {"wnk", "50,000"}, {"wmk", "NKR"}, {"wym", "20260301"}});
        book.appendRow({{"wmd", "2026.03.02"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "電車代"}, {"wnk", "1,000"}, {"wym", "20260302"}});
        book.appendRow({{"wmd", "2026.03.05"}, {"wkc", "201"}, {"wkm", "旅費"}, {"wtn", "電車電車"}, {"wsk", "300"}, {"wym", "20260305"}});
        book.appendRow({{"wmd", "2026.04.03"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "売上値引 電車"}, {"wsk", "200"}, {"wym", "20260403"}});
        book.appendRow({{"wmd", "2027.03.01"}, {"wkc", "201"}, {"wkm", "旅費"}, {"wtn", "バス"}, {"wsk", "999"}, {"wym", "20270301"}});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        const QString accounts = root + QStringLiteral("/CashCode/科目.kmd");
        ASSERT_TRUE(writeListFile(accounts, {ListRow{1, "101", "売上", "1", {}}, ListRow{2, "201", "旅費", "1", {}},
                                             ListRow{3, "301", "交際費", "1", {}}}));
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        c.KamokuName = accounts;
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            // Runs while the message box is open, so the hook sees the grid's cursor and marking
            // at the moment of each question.
            if (onMessage)
                onMessage();
            // takeFirst uses the answers in order, one per message box.
            return answers.isEmpty() ? msgresult::OK : answers.takeFirst();
        });
        setPrintDialogResponder([](PrintStartDialog &) { return false; });
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_FALSE(window->book().readError());
        messages.clear();
        grid()->setFocus();
    }

    void TearDown() override
    {
        window.reset();
        setMessageBoxResponder(nullptr);
        setViewDialogResponder(nullptr);
        setPrintDialogResponder(nullptr);
    }

    LedgerGrid *grid() const { return window->grid(); }
    SearchHitMarker *marker() const { return grid()->viewport()->findChild<SearchHitMarker *>(); }
    const LedgerTable &table() const { return window->book().table(); }
    QAction *action(const char *id) const { return window->commands().action(QString::fromLatin1(id)); }
    // Rows 1 to rowCount()-2: the header row and the last table row are skipped, so index 0 is
    // table row 1.
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r < table().rowCount() - 1; ++r)
            out << table().cell(col, r);
        return out;
    }

    // The replace dialog gets the texts and where to start, then OK.
    void answerReplace(const QString &find, const QString &replacement, bool fromTop)
    {
        // Fills both combo boxes, picks the start button and clicks OK; the result returned is
        // whatever that click left on the dialog.
        setViewDialogResponder([=, this](QDialog &d) {
            auto *dialog = qobject_cast<ReplaceDialog *>(&d);
            EXPECT_TRUE(dialog);
            if (!dialog)
                return int(QDialog::Rejected);
            dialogTitle = d.windowTitle();
            dialog->searchBox()->setEditText(find);
            dialog->replaceBox()->setEditText(replacement);
            (fromTop ? dialog->fromTopButton() : dialog->fromCursorButton())->setChecked(true);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OkButton")), Qt::LeftButton);
            return d.result();
        });
    }

    // Runs `check` once the modal window of type T is up.
    template<typename T>
    void whenModal(std::function<void(T &)> check)
    {
        // The triggering call blocks in the modal window's own event loop, so a timer parented to
        // the application polls for it every 10 ms.
        auto *poll = new QTimer(qApp);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, check] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!w)
                return;
            // Stops before running `check`, so that the check's own nested event loops (message
            // boxes, previews) cannot run it a second time. The check must close the window, or
            // the triggering call never returns.
            poll->stop();
            poll->deleteLater();
            check(*w);
        });
        poll->start();
    }

    QTemporaryDir program, data;
    QStringList messages;
    QList<int> answers;
    std::function<void()> onMessage;
    QString dialogTitle;
    std::unique_ptr<MainWindow> window;
    const ColumnMap cols{kKeys};
};

// Counts the aqua pixels of the hit marking inside a cell of the grid, as
// the grid's viewport shows it.
int aquaPixels(LedgerGrid *grid, int col, int row)
{
    // Grabs what the viewport shows and counts exact (0,255,255) pixels inside the cell's
    // rectangle clipped to the image. The count is 0 when the cell carries no hit marking.
    const QImage shot = grid->viewport()->grab().toImage();
    const auto *model = qobject_cast<const LedgerTableModel *>(grid->model());
    const QRect cell = grid->visualRect(model->indexOf(col, row)).intersected(shot.rect());
    int n = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (shot.pixelColor(x, y) == QColor(0, 255, 255))
                ++n;
    return n;
}

TEST_F(MatrixSearchTest, DescriptionReplaceAsksAtEachHitFromTheCursorRowWithTheHitMarked)
{
    // Cursor on row 3, so the search starting from the cursor skips row 2's 電車代.
    grid()->setCurrentCell(cols.wtn(), 3);
    answerReplace(QStringLiteral("電車"), QStringLiteral("電車電車"), false);
    // はい at the first hit (row 3), いいえ at the second (row 4).
    answers = {msgresult::Yes, msgresult::No};
    QList<QPoint> asked;
    QList<int> marked;
    onMessage = [&] {
        asked.append(QPoint(grid()->currentCol(), grid()->currentRow()));
        marked.append(aquaPixels(grid(), marker()->col(), marker()->row()));
    };
    // Ctrl+H starts the description-only replace.
    QTest::keyClick(grid(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(dialogTitle, QStringLiteral("摘要の検索・置換"));
    EXPECT_EQ(messages, (QStringList{kReplaceQuestion, kReplaceQuestion}));
    // One question per cell: row 3 holds two hits but is asked about once.
    EXPECT_EQ(asked, (QList<QPoint>{{cols.wtn(), 3}, {cols.wtn(), 4}}));
    ASSERT_EQ(marked.size(), 2);
    // Each question came while its cell showed more than 20 marking pixels.
    EXPECT_GT(marked[0], 20);
    EXPECT_GT(marked[1], 20);
    // Row 2 lies above the cursor; row 3 doubled each hit once; row 4 was refused.
    EXPECT_EQ(column(cols.wtn()).mid(1, 3), (QStringList{"電車代", "電車電車電車電車", "売上値引 電車"}));
    // After the last answer the marker is at row 0 and row 4 has no marking left.
    EXPECT_EQ(marker()->row(), 0);
    EXPECT_EQ(aquaPixels(grid(), cols.wtn(), 4), 0);
    EXPECT_TRUE(window->book().isModified());
    // The histories in the data root, newest first.
    EXPECT_EQ(readHistory(searchHistoryPath(data.path())).entries, QStringList{"電車"});
    EXPECT_EQ(readHistory(replaceHistoryPath(data.path())).entries, QStringList{"電車電車"});
    // One 元に戻す takes the replacement back.
    action("Undo1")->trigger();
    // Table row 3 (index 2) is back to 電車電車, so a single undo covers the whole replacement.
    EXPECT_EQ(column(cols.wtn()).value(2), "電車電車");
}

TEST_F(MatrixSearchTest, AllReplaceFromTheTopWithAllAndTheRefusals)
{
    // The cursor is on row 4, but the search starts from the top because fromTop is true.
    grid()->setCurrentCell(1, 4);
    answerReplace(QStringLiteral("売上"), QStringLiteral("収益"), true);
    answers = {msgresult::All};
    // Ctrl+R searches every column. The one All answer replaces every later hit without asking
    // again.
    QTest::keyClick(grid(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(dialogTitle, QStringLiteral("全ての検索・置換"));
    // One question, then every later hit in every column.
    EXPECT_EQ(messages, QStringList{kReplaceQuestion});
    // Row 1's empty account is untouched; rows 2 and 4 had 売上 in the account column.
    EXPECT_EQ(column(cols.wkm()), (QStringList{"", "収益", "旅費", "収益", "旅費"}));
    // The hit inside row 4's description was also replaced, so the search covers more than the
    // account column.
    EXPECT_EQ(column(cols.wtn()).value(3), "収益値引 電車");

    // キャンセル at the first hit changes nothing.
    messages.clear();
    answerReplace(QStringLiteral("旅費"), QStringLiteral("交通費"), true);
    // KamokuRep searches the account column only; Cancel at its first hit leaves 旅費 in place.
    answers = {msgresult::Cancel};
    action("KamokuRep")->trigger();
    EXPECT_EQ(dialogTitle, QStringLiteral("科目の検索・置換"));
    EXPECT_EQ(column(cols.wkm()).value(2), "旅費");

    // No hit.
    messages.clear();
    answerReplace(QStringLiteral("飛行機"), QStringLiteral("x"), true);
    action("AllReplace")->trigger();
    EXPECT_EQ(messages, QStringList{kReplaceNotFoundMessage});

    // An empty search text keeps the dialog open with its message.
    messages.clear();
    // OK with an empty search text must not accept the dialog. The message shows, the result stays
    // Rejected, and returning it ends the modal run.
    setViewDialogResponder([](QDialog &d) {
        auto *dialog = qobject_cast<ReplaceDialog *>(&d);
        dialog->searchBox()->setEditText(QString());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OkButton")), Qt::LeftButton);
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        return d.result();
    });
    action("AllReplace")->trigger();
    EXPECT_EQ(messages, QStringList{kSearchTextMissingMessage});
}

TEST_F(MatrixSearchTest, MatrixWindowBuildsRefusesAndPrints)
{
    QList<QStringList> shown;
    QStringList titles;
    QString tooLong, lockedRow, startBox, endBox;
    QString previewTitle, pageText;
    bool previewInk = false;
    // The check runs inside the matrix window's modal loop. It records the opening period, titles
    // and rows, then tries a thirteen-month period and a deletion of the (A) row, and types 500
    // into row 0, column 2. After 再計算 it opens the preview, where it samples every second pixel
    // for black and appends the recalculated rows. Rows 0 to 5 of `shown` hold the first build and
    // rows 6 to 11 the recalculated one.
    whenModal<AccountMatrixWindow>([&](AccountMatrixWindow &w) {
        startBox = w.startBox()->text();
        endBox = w.endBox()->text();
        shown = w.shownRows();
        titles = w.shownTitles();
        // Thirteen months are refused and the table stays.
        w.endBox()->setText(QStringLiteral("2027.03.01"));
        messages.clear();
        QTest::mouseClick(w.rebuildButton(), Qt::LeftButton);
        tooLong = messages.value(0);
        // Puts back a valid end date, so the period saved on closing is the twelve-month one.
        w.endBox()->setText(QStringLiteral("2027.02.28"));
        // The (A) row cannot be deleted.
        messages.clear();
        w.table()->setCurrentCell(1, 0);
        w.action(QStringLiteral("DeleteLine"))->trigger();
        lockedRow = messages.value(0);
        // A typed-over amount and 再計算.
        w.table()->item(0, 2)->setText(QStringLiteral("500"));
        QTest::mouseClick(w.recalculateButton(), Qt::LeftButton);
        // The preview of the list print.
        w.action(QStringLiteral("PrintPreview"))->trigger();
        auto *preview = w.findChild<ListPrintWindow *>();
        if (preview) {
            previewTitle = preview->windowTitle();
            pageText = preview->pageLabel()->text();
            const QImage image = preview->pageImage();
            for (int y = 0; y < image.height() && !previewInk; y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    if (image.pixelColor(x, y) == QColor(0, 0, 0)) {
                        previewInk = true;
                        break;
                    }
            shown.append(w.shownRows());
            preview->close();
        }
        w.close();
    });
    // Returns only after the check has closed the matrix window.
    action("kamokuMatrix")->trigger();
    // The period of row 1 to one year later less a day.
    EXPECT_EQ(startBox, "2026.03.01");
    EXPECT_EQ(endBox, "2027.02.28");
    // Column 0 holds the account names, and the months follow from March.
    EXPECT_EQ(titles.mid(0, 4), (QStringList{"", "3月", "4月", "5月"}));
    ASSERT_GE(shown.size(), 6);
    EXPECT_EQ(shown[0].mid(0, 3), (QStringList{"売上", "1,000", "0"}));
    EXPECT_EQ(shown[1].value(0), "(A)収入金額計");
    // 売上 also appears on the expense side because row 4's 売上値引 has 200 paid in April.
    EXPECT_EQ(shown[2].mid(0, 3), (QStringList{"売上", "0", "200"}));
    EXPECT_EQ(shown[3].mid(0, 2), (QStringList{"旅費", "300"}));
    EXPECT_EQ(shown[4].mid(0, 3), (QStringList{"(B)支出金額計", "300", "200"}));
    // Worked: March is 1,000 - 300 = 700 and April is 0 - 200 = -200.
    EXPECT_EQ(shown[5].mid(0, 3), (QStringList{"(A-B)合計", "700", "-200"}));
    // Worked: 1,000 - 300 - 200 = 500; row 5's 999 falls outside the period.
    EXPECT_EQ(shown[5].value(15), "500");
    EXPECT_EQ(tooLong, QString(kMatrixPeriodTooLongMessage).remove(u'\r'));
    EXPECT_EQ(lockedRow, kMatrixRowLockedMessage);
    EXPECT_EQ(previewTitle, QStringLiteral("科目マトリックスプレビュー"));
    EXPECT_TRUE(pageText.contains(QStringLiteral("1 / 1"))) << qPrintable(pageText);
    EXPECT_TRUE(previewInk);
    // After 再計算 the typed 500 is in April and the totals follow.
    ASSERT_GE(shown.size(), 12);
    // After 再計算: income 1,000 + 500 = 1,500, so (A-B) becomes 1,500 - 500 = 1,000.
    EXPECT_EQ(shown[6].mid(0, 3), (QStringList{"売上", "1,000", "500"}));
    EXPECT_EQ(shown[7].value(15), "1,500");
    EXPECT_EQ(shown[11].value(15), "1,000");
    // The period of the last closing is kept for the next opening.
    EXPECT_EQ(com().MatrixYmd1, "2026.03.01");
    EXPECT_EQ(com().MatrixYmd2, "2027.02.28");
}

TEST_F(MatrixSearchTest, AccountListEditorPrintPreviewIsLive)
{
    QString title, pageText;
    int pages = 0;
    bool enabled = false;
    whenModal<ListEditorWindow>([&](ListEditorWindow &editor) {
        QAction *preview = editor.action(QStringLiteral("PrintPreview"));
        enabled = preview && preview->isEnabled() && editor.action(QStringLiteral("PrintList"))->isEnabled();
        if (preview)
            preview->trigger();
        if (auto *w = editor.findChild<ListPrintWindow *>()) {
            title = w->windowTitle();
            pageText = w->pageLabel()->text();
            // A second page exists only if the Next action is enabled, so the count is 2 or 1.
            pages = w->action(QStringLiteral("Next"))->isEnabled() ? 2 : 1;
            w->close();
        }
        editor.close();
    });
    // Opens the account list editor modally; the check above runs inside it and closes it.
    action("MakeKamoku")->trigger();
    EXPECT_TRUE(enabled);
    EXPECT_EQ(title, QStringLiteral("科目リストプレビュー"));
    // Three rows fit one page; (3 ÷ rows per page) + 1 pages is one.
    EXPECT_TRUE(pageText.contains(QStringLiteral("1 / 1"))) << qPrintable(pageText);
    EXPECT_EQ(pages, 1);
}

} // namespace

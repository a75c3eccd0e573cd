/*
 * Drives the main window's column and row commands end to end: inserting, deleting, moving,
 * retitling, resizing and clearing columns, and the column and row settings dialogs. The fixture
 * writes a settings file and a three-entry ledger with Western dates into a temporary data
 * directory, then starts a MainWindow that opens that ledger. Message boxes, the column dialogs
 * and the colour chooser are replaced by responders, so tests can script them and record their
 * texts. Each test triggers a command by its registered action id, then checks the live book, the
 * grid, the ledger read back from disk and the lines of CellList.ini.
 */
#include "editing/gui/ColumnDialogs.h"
#include "ledger/Book.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "settings/CommonSettings.h"
#include "support/TestStartup.h"
#include "util/CommaText.h"
#include "util/FileIo.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Typing as a keyboard does (QTest's key clicks take ASCII only).
void typeInto(QWidget *w, const QString &text)
{
    // Each character goes out as a KeyPress with key code 0 and the character as its text, so
    // non-ASCII text such as 内容 reaches the widget. No key release is sent.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Folder that saveEvidence writes dialog screenshots into; it is created on each save if missing.
const QString kEvidenceDir = QStringLiteral("/work/wt/evidence-columns");

// A cash book in Western dates with three entries, opened by the window at
// start; messages are recorded and answered with `answer`.
class ColumnCommandsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        ledgerPath = root + QStringLiteral("/CashBox/列.gsp");
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        // The first entry carries the TKR mark. The row dialog tests list row type 2 as
        // 前月繰越行(TKR).
        book.appendRow({{"wmd", "2026.03.01"}, {"wtn", "前月繰越"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20260301"}});
        book.appendRow({{"wmd", "2026.03.02"}, {"wkm", "売上"}, {"wtn", "入金"}, {"wnk", "1,000"}, {"wym", "20260302"}});
        book.appendRow({{"wmd", "2026.03.03"}, {"wkm", "消耗品費"}, {"wtn", "文具"}, {"wsk", "300"}, {"wym", "20260303"}});
        for (int i = 0; i < 3; ++i)
            book.appendRow({});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        // The settings file under root names this ledger in PathName, and the window opens it at
        // start, as checked below.
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        c.setShowFlag(ShowFlag::PrintTested, u'1');
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        setMessageBoxResponder([this](MessageDialog &d) {
            // Line breaks are removed so each message compares as one line.
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            return answer;
        });
        // The global settings are reset so the window takes them from the file just written.
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->book().path(), ledgerPath);
        messages.clear();
    }

    void TearDown() override
    {
        window->book().setModified(false);
        com().changed = false;
        // The window is destroyed before the responders are reset, so anything raised while it
        // closes is still scripted.
        window.reset();
        setMessageBoxResponder(nullptr);
        setColumnDialogResponder(nullptr);
        setColourChooser(nullptr);
    }

    Book &book() const { return window->book(); }
    LedgerGrid *grid() const { return window->grid(); }
    QStringList keys() const { return book().columnLists().codeList; }
    // Looked up afresh on each call, so it follows inserts and moves. A missing key gives -1.
    int col(const QString &key) const { return int(keys().indexOf(key)); }
    void trigger(const char *id)
    {
        // A failed ASSERT here returns from trigger() only; gtest records the failure and the test
        // body goes on.
        QAction *a = window->commands().action(QString::fromLatin1(id));
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // The book as saved on disk.
    GspBook saved() const
    {
        // An unreadable file gives an empty GspBook rather than a crash.
        const GspReadResult read = readGspFile(ledgerPath, GspReadContext{});
        return read.book ? *read.book : GspBook();
    }
    QStringList cellListLine(int line) const
    {
        const auto lines = readCp932Lines(root + QStringLiteral("/CashBox/CellList.ini"));
        return lines ? fromCommaText(lines->lines.value(line)) : QStringList();
    }
    static void saveEvidence(QWidget &w, const QString &name)
    {
        QDir().mkpath(kEvidenceDir);
        // Sized to the layout's hint before grabbing, so the image shows the whole dialog.
        w.adjustSize();
        w.grab().save(kEvidenceDir + u'/' + name);
    }

    QTemporaryDir data, program;
    QString root, ledgerPath;
    std::unique_ptr<MainWindow> window;
    QStringList messages;
    int answer = msgresult::OK;
};

} // namespace

TEST_F(ColumnCommandsTest, InsertFromTheMenuSavesTheBookAndCellList)
{
    // The first insert puts tempK0 at wtn's index 4. With the cursor on tempK0, the second insert
    // puts tempK1 at 4, which moves tempK0 to 5 and wtn from 4 to 6. That is why 入金 is expected at
    // cell(6, 2).
    grid()->setCurrentCell(col("wtn"), 2);
    trigger("InsertCol");
    grid()->setCurrentCell(col("tempK0"), 2); // the new column is at the cursor
    trigger("InsertCol");
    const QStringList expected = QStringLiteral("wno,wmd,wkc,wkm,tempK1,tempK0,wtn,wnk,wsk,wzk,wmk,wym").split(u',');
    EXPECT_EQ(keys(), expected);
    EXPECT_EQ(book().table().cell(6, 2), QStringLiteral("入金"));
    EXPECT_EQ(book().table().cell(4, 2), QString());
    // toModelColumn maps a book column to the model's section, so this reads the header title of
    // tempK1.
    EXPECT_EQ(grid()->model()->headerData(LedgerTableModel::toModelColumn(4), Qt::Horizontal).toString().trimmed(),
              QStringLiteral("項目1"));
    // wnk moves from 5 to 7 and must keep its number format.
    EXPECT_TRUE(grid()->isNumberColumn(7)); // receipts moved right with their format
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));

    // Saved at once: the book and CellList.ini hold the new columns.
    EXPECT_FALSE(book().isModified());
    const GspBook onDisk = saved();
    EXPECT_EQ(onDisk.keys, expected);
    EXPECT_EQ(onDisk.table.cell(6, 2), QStringLiteral("入金"));
    // Row 0 of the saved table holds the column titles.
    EXPECT_EQ(onDisk.table.cell(5, 0), QStringLiteral("項目0"));
    EXPECT_EQ(cellListLine(1), expected);
    EXPECT_EQ(cellListLine(2).mid(4, 2), (QStringList{"項目1", "項目0"}));

    // Not right of the receipts.
    grid()->setCurrentCell(col("wsk"), 2);
    trigger("InsertCol");
    EXPECT_EQ(messages, QStringList{QStringLiteral("ここには挿入できません。")});
    EXPECT_EQ(keys(), expected);
}

TEST_F(ColumnCommandsTest, DeleteAsksAndRefusesTheKeptColumns)
{
    grid()->setCurrentCell(col("wtn"), 1);
    trigger("InsertCol");
    book().table().setCell(4, 2, QStringLiteral("メモ"));

    // With Cancel, the question names the column by title and tempK0 stays at 4, content and all.
    answer = msgresult::Cancel;
    grid()->setCurrentCell(4, 2);
    trigger("DeleteCol");
    EXPECT_EQ(messages, QStringList{QStringLiteral("【項目0】 を削除します。よろしいですか？")});
    EXPECT_EQ(col("tempK0"), 4);

    answer = msgresult::OK;
    messages.clear();
    // With OK, the keys return to the default list, wtn slides back to 4, and the change is saved
    // at once.
    trigger("DeleteCol");
    EXPECT_EQ(keys(), kDefaultKeyList.split(u','));
    EXPECT_EQ(book().table().cell(4, 2), QStringLiteral("入金"));
    EXPECT_EQ(saved().keys, kDefaultKeyList.split(u','));

    messages.clear();
    grid()->setCurrentCell(col("wkm"), 2);
    // wkm is one of the columns that cannot be deleted.
    trigger("DeleteCol");
    EXPECT_EQ(messages, QStringList{QStringLiteral("この列は削除できません。")});
    EXPECT_EQ(keys(), kDefaultKeyList.split(u','));
}

TEST_F(ColumnCommandsTest, DraggingATitleMovesThatColumnEvenWhenTitlesRepeat)
{
    // After two inserts, tempK1 is at 4 and tempK0 at 5. Giving both the same title 備考 checks that
    // the move follows the dragged section, not a title match.
    grid()->setCurrentCell(col("wtn"), 1);
    trigger("InsertCol");
    trigger("InsertCol");
    // Both free columns titled alike; the right one holds "right".
    ColumnLists lists = book().columnLists();
    lists.itemList[4] = lists.itemList[5] = QStringLiteral("備考");
    book().setColumnEntries(lists, 8);
    book().table().setCell(4, 2, QStringLiteral("left"));
    book().table().setCell(5, 2, QStringLiteral("right"));

    QHeaderView *header = grid()->horizontalHeader();
    ASSERT_TRUE(header->sectionsMovable());
    // The drop of a header drag: column 5 onto column 1 (model sections 4 → 0).
    header->moveSection(4, 0);
    EXPECT_EQ(keys(), QStringLiteral("wno,tempK0,wmd,wkc,wkm,tempK1,wtn,wnk,wsk,wzk,wmk,wym").split(u','));
    EXPECT_EQ(book().table().cell(1, 2), QStringLiteral("right"));
    EXPECT_EQ(book().table().cell(5, 2), QStringLiteral("left"));
    // The header's own visual order is put back; the move is made in the book's columns instead,
    // and then saved.
    EXPECT_EQ(header->visualIndex(0), 0); // the header keeps its own order
    EXPECT_EQ(saved().keys, keys());

    // The balance may not go right of the mark.
    header->moveSection(LedgerTableModel::toModelColumn(col("wzk")), LedgerTableModel::toModelColumn(col("wmk")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("マークの右へは移動できません。")});
    EXPECT_EQ(col("wzk"), 9);
}

TEST_F(ColumnCommandsTest, DoubleClickingATitleEditsIt)
{
    QHeaderView *header = grid()->horizontalHeader();
    const int section = LedgerTableModel::toModelColumn(col("wtn"));
    // Double-clicks the centre of wtn's header section, which opens the ItemBox line editor over
    // the header.
    const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, centre);
    QLineEdit *editor = header->viewport()->findChild<QLineEdit *>(QStringLiteral("ItemBox"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("摘　要"));
    // The leading full-width space is dropped, so 内容 is stored. The header text is compared
    // trimmed because the header may pad it.
    editor->setText(QStringLiteral("　内容"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(book().columnLists().itemList.at(col("wtn")), QStringLiteral("内容"));
    EXPECT_TRUE(book().isModified());
    EXPECT_EQ(header->model()->headerData(section, Qt::Horizontal).toString().trimmed(), QStringLiteral("内容"));
}

TEST_F(ColumnCommandsTest, TheColumnDialogChangesTheColumnAndOkStoresIt)
{
    // The chooser is replaced, so ColourButton takes this colour without showing a dialog.
    setColourChooser([](int, QWidget *) { return std::optional<int>(0x00CCFF); });
    grid()->setCurrentCell(col("wtn"), 2);
    bool ran = false;
    setColumnDialogResponder([&](QDialog &d) {
        ran = true;
        auto *titles = d.findChild<QComboBox *>(QStringLiteral("ItemBox1"));
        EXPECT_EQ(titles->currentText(), QStringLiteral("摘　要"));
        titles->lineEdit()->selectAll();
        // The title changes as it is typed, and width 240 takes effect only through WidthApply.
        typeInto(titles->lineEdit(), QStringLiteral("内容"));
        d.findChild<QLineEdit *>(QStringLiteral("WidthEdit"))->setText(QStringLiteral("240"));
        d.findChild<QPushButton *>(QStringLiteral("WidthApply"))->click();
        d.findChild<QCheckBox *>(QStringLiteral("PrintCheck"))->setChecked(false);
        d.findChild<QPushButton *>(QStringLiteral("ColourButton"))->click();
        d.findChild<QCheckBox *>(QStringLiteral("FullWidthCheck"))->setChecked(true);
        // Changes show on the grid while the dialog is open.
        EXPECT_EQ(book().columnLists().itemList.at(4), QStringLiteral("内容"));
        // The payments column: three decimals are not offered, comma off.
        titles->setCurrentIndex(col("wsk"));
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("TextCell"))->isEnabled());
        EXPECT_FALSE(d.findChild<QCheckBox *>(QStringLiteral("FullWidthCheck"))->isEnabled());
        d.findChild<QCheckBox *>(QStringLiteral("DecimalCheck"))->setChecked(true);
        d.findChild<QCheckBox *>(QStringLiteral("ZeroCheck"))->setChecked(true);
        // Back on wtn before the screenshot, so the image shows the edited column.
        titles->setCurrentIndex(col("wtn"));
        saveEvidence(d, QStringLiteral("column-settings-dialog.png"));
        return int(QDialog::Accepted);
    });
    trigger("ColumInit");
    ASSERT_TRUE(ran);
    const int c = col("wtn");
    const ColumnLists &lists = book().columnLists();
    EXPECT_EQ(lists.itemList.at(c), QStringLiteral("内容"));
    EXPECT_EQ(lists.colList.at(c), QStringLiteral("240"));
    EXPECT_EQ(lists.prtList.at(c), QStringLiteral("0"));
    // Colours are stored as the decimal text of the int value.
    EXPECT_EQ(lists.colorList.at(c), QString::number(0x00CCFF));
    EXPECT_EQ(grid()->columnWidthAt(c), 240);
    EXPECT_TRUE(book().fullWidthColumn(c));
    // Checking DecimalCheck gives wsk two decimals.
    EXPECT_EQ(book().formats().decimals(col("wsk")), 2);
    EXPECT_TRUE(book().formats().showZero(col("wsk")));
    EXPECT_TRUE(book().isModified());
    // CellList.ini at once; the book on saving.
    EXPECT_EQ(cellListLine(2).at(c), QStringLiteral("内容"));
    EXPECT_EQ(cellListLine(3).at(c), QStringLiteral("0"));
    EXPECT_EQ(cellListLine(4).at(c), QString::number(0x00CCFF));
    trigger("FileSaveItem");
    const GspBook onDisk = saved();
    EXPECT_EQ(onDisk.table.cell(c, 0), QStringLiteral("内容"));
    EXPECT_EQ(onDisk.printSwitches.at(c), QStringLiteral("0"));
    EXPECT_EQ(onDisk.colors.at(c), QString::number(0x00CCFF));
    // Byte2Cell holds '1' at a full-width column.
    EXPECT_EQ(onDisk.board.Byte2Cell.at(c), u'1');
    EXPECT_EQ(onDisk.formats.decimals(col("wsk")), 2);
    EXPECT_TRUE(onDisk.formats.showZero(col("wsk")));
}

TEST_F(ColumnCommandsTest, CancelInTheColumnDialogChangesNothing)
{
    setColourChooser([](int, QWidget *) { return std::optional<int>(0x00FF00); });
    grid()->setCurrentCell(col("wtn"), 2);
    ColumnLists before = book().columnLists();
    const QString byte2Cell = book().page().Byte2Cell;
    const int widthBefore = grid()->columnWidthAt(col("wtn"));
    ASSERT_FALSE(book().isModified());
    // Every change shows live while the dialog is open (title, width 300, colour, full width,
    // number cell), and Rejected must undo all of them.
    setColumnDialogResponder([&](QDialog &d) {
        QLineEdit *title = d.findChild<QComboBox *>(QStringLiteral("ItemBox1"))->lineEdit();
        title->selectAll();
        typeInto(title, QStringLiteral("別名"));
        EXPECT_EQ(book().columnLists().itemList.at(col("wtn")), QStringLiteral("別名"));
        d.findChild<QLineEdit *>(QStringLiteral("WidthEdit"))->setText(QStringLiteral("300"));
        d.findChild<QPushButton *>(QStringLiteral("WidthApply"))->click();
        d.findChild<QPushButton *>(QStringLiteral("ColourButton"))->click();
        d.findChild<QCheckBox *>(QStringLiteral("FullWidthCheck"))->setChecked(true);
        d.findChild<QRadioButton *>(QStringLiteral("NumberCell"))->setChecked(true);
        EXPECT_EQ(grid()->columnWidthAt(col("wtn")), 300);
        return int(QDialog::Rejected);
    });
    trigger("ColumInit");
    // The widths the grid shows are taken into the list when the dialog opens.
    before.colList = book().columnLists().colList;
    EXPECT_EQ(book().columnLists(), before);
    // The width is back to what the grid showed before, not the 300 applied in the dialog.
    EXPECT_EQ(book().columnLists().colList.at(col("wtn")), QString::number(widthBefore));
    EXPECT_EQ(book().page().Byte2Cell, byte2Cell);
    EXPECT_FALSE(book().formats().isNumber(col("wtn")));
    EXPECT_EQ(grid()->columnWidthAt(col("wtn")), widthBefore);
    EXPECT_FALSE(book().isModified());
}

TEST_F(ColumnCommandsTest, TheRowDialogSetsRowColoursAndOkStoresThem)
{
    setColourChooser([](int, QWidget *) { return std::optional<int>(0xE0FFE0); });
    setColumnDialogResponder([&](QDialog &d) {
        auto *types = d.findChild<QListWidget *>(QStringLiteral("RowTypeList"));
        // The dialog lists 12 row types. Row 2 is the type marked TKR, like the first entry.
        EXPECT_EQ(types->count(), 12);
        EXPECT_EQ(types->item(2)->text(), QStringLiteral("前月繰越行(TKR)"));
        types->setCurrentRow(2);
        d.findChild<QPushButton *>(QStringLiteral("RowColourButton"))->click();
        d.findChild<QCheckBox *>(QStringLiteral("ScreenCheck"))->setChecked(true);
        saveEvidence(d, QStringLiteral("row-settings-dialog.png"));
        return int(QDialog::Accepted);
    });
    trigger("RowInit");
    EXPECT_EQ(book().page().selLineColor.at(2), 0xE0FFE0);
    EXPECT_EQ(book().pageFlag(PageFlag::RowColoursOnScreen), u'1');
    // Choosing a colour turns on the print switch as well as the screen one checked here.
    EXPECT_EQ(book().pageFlag(PageFlag::RowColoursInPrint), u'1'); // a chosen colour is printed too
    EXPECT_TRUE(book().isModified());
    trigger("FileSaveItem");
    const GspBook onDisk = saved();
    EXPECT_EQ(onDisk.board.selLineColor.at(2), 0xE0FFE0);
    EXPECT_EQ(onDisk.board.pageFlag(PageFlag::RowColoursOnScreen), u'1');
    EXPECT_EQ(onDisk.board.pageFlag(PageFlag::RowColoursInPrint), u'1');

    // White removes the colour; with no colour left both switches go off.
    setColourChooser([](int, QWidget *) { return std::optional<int>(0xFFFFFF); });
    setColumnDialogResponder([&](QDialog &d) {
        d.findChild<QListWidget *>(QStringLiteral("RowTypeList"))->setCurrentRow(2);
        d.findChild<QPushButton *>(QStringLiteral("RowColourButton"))->click();
        return int(QDialog::Accepted);
    });
    trigger("RowInit");
    EXPECT_EQ(book().page().selLineColor.at(2), -1);
    EXPECT_EQ(book().pageFlag(PageFlag::RowColoursOnScreen), u'0');
    EXPECT_EQ(book().pageFlag(PageFlag::RowColoursInPrint), u'0');
}

TEST_F(ColumnCommandsTest, CancelInTheRowDialogPutsTheColoursBack)
{
    setColourChooser([](int, QWidget *) { return std::optional<int>(0x0000FF); });
    const auto before = book().page().selLineColor;
    const QString flags = book().pageList();
    setColumnDialogResponder([&](QDialog &d) {
        // Row type 4 is coloured and screen colours turned on while the dialog is open; Rejected
        // must put back the colours and the page flags.
        d.findChild<QListWidget *>(QStringLiteral("RowTypeList"))->setCurrentRow(4);
        d.findChild<QPushButton *>(QStringLiteral("RowColourButton"))->click();
        d.findChild<QCheckBox *>(QStringLiteral("ScreenCheck"))->setChecked(true);
        EXPECT_EQ(book().page().selLineColor.at(4), 0x0000FF); // shown while open
        return int(QDialog::Rejected);
    });
    trigger("RowInit");
    EXPECT_EQ(book().page().selLineColor, before);
    EXPECT_EQ(book().pageList(), flags);
    EXPECT_FALSE(book().isModified());
}

TEST_F(ColumnCommandsTest, ClearingAColumnAsksAndCanBeUndone)
{
    grid()->setCurrentCell(col("wkm"), 2);
    // The question names the column by its title. Every row of wkm is cleared, and rows 2 and 3
    // are checked.
    trigger("DeleteColString");
    EXPECT_EQ(messages, QStringList{QStringLiteral("「科目」の内容を空白にします。")});
    EXPECT_EQ(book().table().cell(col("wkm"), 2), QString());
    EXPECT_EQ(book().table().cell(col("wkm"), 3), QString());
    EXPECT_TRUE(book().isModified());
    // Undo1 brings the column's old contents back.
    trigger("Undo1");
    EXPECT_EQ(book().table().cell(col("wkm"), 3), QStringLiteral("消耗品費"));
}

TEST_F(ColumnCommandsTest, ReleasingABorderKeepsAnAmountColumnWideEnoughForItsAmounts)
{
    const int receipts = col("wnk");
    book().table().setCell(receipts, 3, QStringLiteral("123,456,789"));
    QHeaderView *header = grid()->horizontalHeader();
    // A click without a resize leaves the widths alone.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    // The border drag: pressed, resized, released.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Set between press and release, as a border drag would set it. On release an amount column
    // grows to the measured width of its widest amount plus the grid margin. Here 40 is narrower
    // than 123,456,789, so it grows.
    grid()->setColumnWidthAt(receipts, 40); // narrower than the amount
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    const int widest = grid()->measureText(QStringLiteral("123,456,789"));
    ASSERT_GT(widest, 40);
    EXPECT_EQ(grid()->columnWidthAt(receipts), widest + grid()->measures().margin());
    EXPECT_EQ(book().columnLists().colList.at(receipts), QString::number(grid()->columnWidthAt(receipts)));
    EXPECT_EQ(cellListLine(0).at(receipts), QString::number(grid()->columnWidthAt(receipts)));

    // A text column may be narrower than its text.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // wkm is not an amount column, so 40 is kept even though its titles are wider.
    grid()->setColumnWidthAt(col("wkm"), 40);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(grid()->columnWidthAt(col("wkm")), 40);
    EXPECT_EQ(cellListLine(0).at(col("wkm")), QStringLiteral("40"));
}

TEST_F(ColumnCommandsTest, ResettingTheCellWidthsGivesTheFixedWidths)
{
    // Both widths are changed first, so the reset can be seen to set them.
    grid()->setColumnWidthAt(col("wtn"), 100);
    grid()->setColumnWidthAt(col("wsk"), 150);
    trigger("CellWidthInit");
    EXPECT_EQ(grid()->columnWidthAt(col("wtn")), 211);
    EXPECT_EQ(grid()->columnWidthAt(col("wsk")), 90);
    EXPECT_EQ(cellListLine(0).at(col("wtn")), QStringLiteral("211"));
    EXPECT_TRUE(book().isModified());
}

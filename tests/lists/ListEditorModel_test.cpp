/*
 * Exercises ListEditorModel, the table model behind the list editor. setRows renumbers rows from
 * 1, and setCell truncates to the column's length and marks the list modified only on a real
 * change. Rows are capped at 999 with messages that depend on the list kind. Insert, cut and paste
 * each record undo snapshots. Accounts are transformed for saving, and trailing unnamed rows are
 * dropped from long lists. Free functions decide which save folders are allowed and word the
 * messages for a missing list.
 */
#include "lists/ListEditorModel.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The number is left at 0 so that renumbering by setRows is visible, and the flag defaults to "1".
ListRow row(const char16_t *code, const char16_t *name, const char16_t *flag = u"1", const char16_t *usage = u"")
{
    return ListRow{0, QString::fromUtf16(code), QString::fromUtf16(name), QString::fromUtf16(flag),
                   QString::fromUtf16(usage)};
}

QStringList names(const ListEditorModel &m)
{
    QStringList out;
    for (const ListRow &r : m.rows())
        out.append(r.name);
    return out;
}

TEST(ListEditorModel, RowsAreRenumberedAndTypingMarksTheListModified)
{
    ListEditorModel m(ListKind::Accounts);
    m.setRows({row(u"1", u"現金"), row(u"2", u"普通預金")});
    EXPECT_EQ(m.rows().at(0).number, 1);
    EXPECT_EQ(m.rows().at(1).number, 2);
    EXPECT_FALSE(m.isModified());
    // setCell takes (row, column), where column 1 is the code and column 2 the name. Writing the
    // text already there leaves the list unmodified.
    m.setCell(0, 2, QStringLiteral("現金"));
    EXPECT_FALSE(m.isModified()) << "the same text is no edit";
    // A code of twelve characters keeps its first ten.
    m.setCell(1, 1, QStringLiteral("123456789012"));
    EXPECT_EQ(m.cell(1, 1), QStringLiteral("1234567890"));
    EXPECT_TRUE(m.isModified());
}

TEST(ListEditorModel, TypedTextKeepsTheLengthOfItsColumn)
{
    struct Case { ListKind kind; int col; int typed; int kept; };
    // Each case types a run of one UTF-16 character and checks how many are kept. Descriptions
    // keep 5 in the code, 40 in the name and 12 in the account. Clients keep 56 in the name and
    // accounts keep 32.
    const Case cases[] = {
        {ListKind::Descriptions, 1, 8, 5},
        {ListKind::Descriptions, 2, 45, 40},
        {ListKind::Descriptions, 3, 20, 12},
        {ListKind::Clients, 2, 60, 56},
        {ListKind::Accounts, 2, 40, 32},
    };
    for (const Case &c : cases) {
        ListEditorModel m(c.kind);
        m.startNew();
        m.setCell(0, c.col, QString(c.typed, u'あ'));
        EXPECT_EQ(m.cell(0, c.col).size(), c.kept) << int(c.kind) << " col " << c.col;
    }
}

TEST(ListEditorModel, InsertAndAppendStopAtNineHundredNinetyNineRows)
{
    struct Case { ListKind kind; const char16_t *message; };
    const Case cases[] = {
        {ListKind::Accounts, u"999行に達しました。これ以上行を増やせません。"},
        {ListKind::SubAccounts, u"999行に達しました。これ以上行を増やせません。"},
        {ListKind::Descriptions, u"これ以上行を増やせません。"},
        {ListKind::Clients, u"これ以上行を増やせません。"},
    };
    for (const Case &c : cases) {
        ListEditorModel m(c.kind);
        // Starting from 998 empty rows, one append reaches 999 and the next is refused. Accounts
        // and sub-accounts give the message with the count, the other kinds the shorter one.
        // Insert is refused too, and a paste into the full list fails with no message.
        m.setRows(QList<ListRow>(998));
        const ListEditorModel::Outcome first = m.appendRow();
        EXPECT_TRUE(first.done);
        EXPECT_EQ(m.rowCount(), 999);
        const ListEditorModel::Outcome add = m.appendRow();
        EXPECT_FALSE(add.done);
        EXPECT_EQ(add.message, QString::fromUtf16(c.message));
        const ListEditorModel::Outcome insert = m.insertRow(0);
        EXPECT_FALSE(insert.done);
        EXPECT_EQ(m.rowCount(), 999);
        // A paste into a full list does nothing.
        const ListEditorModel::Outcome paste = m.paste(QStringLiteral("x\r\n"), 0, 1, false);
        EXPECT_FALSE(paste.done);
        EXPECT_TRUE(paste.message.isEmpty());
    }
}

TEST(ListEditorModel, InsertPutsAnEmptyRowAtTheCursorAndUndoAlternatesBetweenTheSnapshots)
{
    ListEditorModel m(ListKind::Accounts);
    m.setRows({row(u"1", u"現金"), row(u"2", u"普通預金")});
    EXPECT_FALSE(m.canUndo());
    // insertRow(1) puts an empty row before the second row, which is renumbered 3. undo swaps
    // between the before and after snapshots, so each further undo toggles, and the third returns
    // to 2 rows.
    ASSERT_TRUE(m.insertRow(1).done);
    EXPECT_EQ(names(m), (QStringList{QStringLiteral("現金"), {}, QStringLiteral("普通預金")}));
    EXPECT_EQ(m.rows().at(2).number, 3);
    EXPECT_TRUE(m.canUndo());
    m.undo(); // the "before" snapshot
    EXPECT_EQ(names(m), (QStringList{QStringLiteral("現金"), QStringLiteral("普通預金")}));
    m.undo(); // the "after" snapshot
    EXPECT_EQ(names(m), (QStringList{QStringLiteral("現金"), {}, QStringLiteral("普通預金")}));
    m.undo();
    EXPECT_EQ(m.rowCount(), 2);
}

TEST(ListEditorModel, CopyCutAndPasteOfWholeRows)
{
    ListEditorModel m(ListKind::Accounts);
    m.setRows({row(u"1", u"現金"), row(u"2", u"普通 預金", u"1", u"7"), row(u"3", u"売上")});
    // copyText(firstRow, firstCol, lastRow, lastCol) joins fields with tabs and ends each row with
    // CRLF. Columns 1 to 4 form a whole-row block, while 1 to 3 do not.
    EXPECT_EQ(m.copyText(1, 1, 1, 4), QStringLiteral("2\t普通 預金\t1\t7\r\n"));
    EXPECT_TRUE(ListEditorModel::isWholeRowBlock(1, 4));
    EXPECT_FALSE(ListEditorModel::isWholeRowBlock(1, 3));
    const QString clip = m.copyText(1, 1, 1, 4);
    ASSERT_TRUE(m.cutRows(1, 1).done);
    EXPECT_EQ(names(m), (QStringList{QStringLiteral("現金"), QStringLiteral("売上")}));
    // After a whole-row copy the cursor must stand in the code column.
    const ListEditorModel::Outcome refused = m.paste(clip, 0, 2, true);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, QStringLiteral("「Kｺｰﾄﾞ」のセルを指定して下さい。"));
    // Pasted whole rows are inserted, not written over.
    ASSERT_TRUE(m.paste(clip, 1, 1, true).done);
    EXPECT_EQ(names(m), (QStringList{QStringLiteral("現金"), QStringLiteral("普通 預金"), QStringLiteral("売上")}));
    EXPECT_EQ(m.rows().at(1).usage, QStringLiteral("7"));
    EXPECT_EQ(m.rows().at(2).number, 3);
    // Undo after the cut and paste gives the list before the cut.
    m.undo();
    EXPECT_EQ(m.rowCount(), 3);
}

TEST(ListEditorModel, PasteOfCellsWritesOverAndDropsWhatFallsOutside)
{
    ListEditorModel m(ListKind::Descriptions);
    m.setRows({row(u"", u"a", u""), row(u"", u"b", u"")});
    // The paste starts at row 0, column 2. "w" falls past column 4 and "lost" past the last row,
    // and both are dropped. No row is added.
    ASSERT_TRUE(m.paste(QStringLiteral("x\ty\tz\tw\r\np\tq\r\nlost\r\n"), 0, 2, false).done);
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.cell(0, 2), QStringLiteral("x"));
    EXPECT_EQ(m.cell(0, 3), QStringLiteral("y"));
    EXPECT_EQ(m.cell(0, 4), QStringLiteral("z"));
    EXPECT_EQ(m.cell(1, 2), QStringLiteral("p"));
    EXPECT_EQ(m.cell(1, 3), QStringLiteral("q"));
    // The paste refusal names the list's own code column.
    EXPECT_EQ(m.paste(QStringLiteral("x"), 0, 2, true).message, QStringLiteral("「Tｺｰﾄﾞ」のセルを指定して下さい。"));
    ListEditorModel c(ListKind::Clients);
    c.startNew();
    EXPECT_EQ(c.paste(QStringLiteral("x"), 0, 2, true).message, QStringLiteral("「客ｺｰﾄﾞ」のセルを指定して下さい。"));
    // The sub-accounts' code column reads Sｺｰﾄﾞ, but the refusal is the account list's.
    ListEditorModel s(ListKind::SubAccounts);
    s.startNew();
    EXPECT_EQ(s.paste(QStringLiteral("x"), 0, 2, true).message, QStringLiteral("「Kｺｰﾄﾞ」のセルを指定して下さい。"));
}

TEST(ListEditorModel, CutNeverTakesTheLastRow)
{
    ListEditorModel m(ListKind::Accounts);
    m.setRows({row(u"1", u"現金")});
    // Cutting the only row is refused, so the list is never left empty.
    EXPECT_FALSE(m.cutRows(0, 0).done);
    EXPECT_EQ(m.rowCount(), 1);
}

TEST(ListEditorModel, SaveFormOfAccountsAndOfTheOtherLists)
{
    // For accounts rowsForSave applies the same rules as accountRowsForEditorSave: 特定口座 with flag
    // 0 gets 2, flag 9 gets 1, an empty flag stays empty, and full-width blanks are converted and
    // trimmed.
    const QList<ListRow> rows = {row(u"1", u"特定口座", u"0"), row(u"2", u"交際費", u"9"), row(u"3", u"雑費", u""),
                                 row(u"4", u"旅費　交通費　　", u"1")};
    ListEditorModel accounts(ListKind::Accounts);
    accounts.setRows(rows);
    const QList<ListRow> saved = accounts.rowsForSave();
    EXPECT_EQ(saved.at(0).detail, QStringLiteral("2"));
    EXPECT_EQ(saved.at(1).detail, QStringLiteral("1"));
    EXPECT_EQ(saved.at(2).detail, QString());
    EXPECT_EQ(saved.at(3).name, QStringLiteral("旅費  交通費"));
    ListEditorModel descriptions(ListKind::Descriptions);
    descriptions.setRows(rows);
    EXPECT_EQ(descriptions.rowsForSave(), descriptions.rows()) << "other lists are written unchanged";
}

TEST(ListEditorModel, TrailingUnnamedRowsGoOnlyFromNineteenRows)
{
    struct Case { int named; int empty; int left; };
    // 3 named rows plus 15 empty ones make 18 rows and nothing is dropped. 3 + 16 makes 19, so the
    // 16 trailing empty rows go. 20 empty rows all go.
    const Case cases[] = {{3, 15, 18}, {3, 16, 3}, {0, 20, 0}};
    for (const Case &c : cases) {
        QList<ListRow> rows;
        for (int i = 0; i < c.named; ++i)
            rows.append(row(u"", u"名"));
        rows.append(QList<ListRow>(c.empty));
        ListEditorModel m(ListKind::Accounts);
        m.setRows(rows);
        m.dropTrailingUnnamed();
        EXPECT_EQ(m.rowCount(), c.left) << c.named << "+" << c.empty;
    }
}

TEST(ListEditorSaving, SaveFolderAndSetupDataRules)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("CashCode"));
    const QString inside = root.path() + QStringLiteral("/CashCode/a.kmd");
    const QString otherCase = root.path() + QStringLiteral("/cashcode/a.kmd");
    const QString outside = root.path() + QStringLiteral("/Other/a.kmd");
    // The folder name is matched without regard to case, so ".../cashcode" is accepted like
    // ".../CashCode". A true third argument allows any folder. Otherwise a path outside gets a
    // message that embeds the folder of that path with native separators.
    EXPECT_FALSE(saveFolderRefusal(inside, root.path(), false));
    EXPECT_FALSE(saveFolderRefusal(otherCase, root.path(), false));
    EXPECT_FALSE(saveFolderRefusal(outside, root.path(), true));
    const std::optional<QString> refused = saveFolderRefusal(outside, root.path(), false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, QStringLiteral("ホルダを変更して保存することはできません。正規のホルダ〔")
                            + QDir::toNativeSeparators(root.path() + QStringLiteral("/Other"))
                            + QStringLiteral("〕に保存して下さい。"));
    // isSetupDataPath tells apart paths in a SetupData folder from those in CashCode.
    EXPECT_TRUE(isSetupDataPath(QStringLiteral("C:/x/SetupData/kamoku3.kmd")));
    EXPECT_FALSE(isSetupDataPath(QStringLiteral("C:/x/CashCode/kamoku3.kmd")));
}

TEST(ListEditorSaving, MissingListMessages)
{
    // The two kinds word the message differently: the account message starts with the path, while
    // the client message puts the file name in brackets after the list's title. Lines are
    // separated by a bare "\r".
    EXPECT_EQ(listMissingAtOpenMessage(ListKind::Accounts, QStringLiteral("C:/k.kmd")),
              QStringLiteral("C:/k.kmd が読込できません。\r以下の順序で実行下さい。\r"
                             "①＜ファイル．．．開く＞で科目リストを捜し画面に表示させます。\r"
                             "②＜ファイル．．．この科目リストを使う＞をチェックします。"));
    EXPECT_EQ(listMissingAtOpenMessage(ListKind::Clients, QStringLiteral("k.cld")),
              QStringLiteral("顧客リスト（k.cld）が読込できません。\r以下の順序で行って下さい。\r"
                             "①＜ファイル．．．開く＞で顧客リストを捜し画面に表示させます。\r"
                             "②＜ファイル．．．この顧客リストを使う＞をチェックします。"));
}

} // namespace

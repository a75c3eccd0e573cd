/*
 * Drives the bank account editor model the way the grid does: it loads accounts, then copies,
 * pastes, inserts, removes and renames rows while watching cells, hidden fields and the modified
 * flag. Cells are addressed by row and by a column from 1, with 1 the code, 2 the name and 6 the
 * confirmation mark. The table always holds fifty rows. A whole-row paste restores the hidden
 * fields only for text the model itself copied and remembered.
 */
#include "deposit/BankAccountEditorModel.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

using Model = BankAccountEditorModel;

// Builds a confirmed account whose hidden title is "題" plus its name, so that a test can tell
// whether the hidden fields came along.
BankAccount account(const char *code, const char *name)
{
    BankAccount a;
    a.yCode = QString::fromUtf8(code);
    a.yKouzaName = QString::fromUtf8(name);
    a.yCheck = kConfirmedMark;
    a.yDepoTitle = QStringLiteral("題") + a.yKouzaName;
    return a;
}

TEST(BankAccountEditorModel, CopyTextIsTabbedCellsAndCrLfRows)
{
    Model m;
    m.setAccounts({account("01", "A"), account("02", "B")});
    // The arguments are first row, first column, last row and last column. Rows 0–1 and columns
    // 1–2 give tab-separated cells, with each row ending in CRLF.
    EXPECT_EQ(m.copyText(0, 1, 1, 2), QStringLiteral("01\tA\r\n02\tB\r\n"));
    // Only the range from column 1 to column 6 counts as whole rows.
    EXPECT_TRUE(Model::isWholeRowBlock(1, 6));
    EXPECT_FALSE(Model::isWholeRowBlock(1, 5));
}

TEST(BankAccountEditorModel, RowsRemovedAndInsertedKeepFiftyRows)
{
    Model m;
    m.setAccounts({account("01", "A"), account("02", "B"), account("03", "C")});
    // The range is inclusive, so rows 0 and 1 go and C moves up to row 0, while blank rows refill
    // the table to fifty.
    m.removeRows(0, 1);
    EXPECT_EQ(m.cell(0, 2), QStringLiteral("C"));
    EXPECT_EQ(m.accounts().size(), 50);
    EXPECT_TRUE(m.isModified());
    EXPECT_TRUE(m.insertRow(0).done);
    EXPECT_EQ(m.cell(1, 2), QStringLiteral("C"));
    EXPECT_EQ(m.accounts().size(), 50);
    // A named last row would fall off: refused.
    m.setCell(49, 2, QStringLiteral("Z"));
    // The insert would push the named row 49 out of the table, so it is refused and row 49 keeps
    // "Z".
    const Model::Outcome refused = m.insertRow(0);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, kNoRoomForRowsMessage);
    EXPECT_EQ(m.cell(49, 2), QStringLiteral("Z"));
}

TEST(BankAccountEditorModel, AWholeRowPasteOfItsOwnCopyBringsTheHiddenFields)
{
    Model m;
    m.setAccounts({account("01", "A"), account("02", "B")});
    const QString text = m.copyText(1, 1, 1, 6);
    // Remembers the copied row so that a paste of this very text can restore the fields the grid
    // does not show.
    m.rememberCopiedRows(1, 1, text);
    m.removeRows(1, 1);
    // A whole-row paste must start at column 1, so column 2 is refused with the message.
    EXPECT_EQ(m.paste(text, 0, 2, true).message, kPasteWholeRowsColumnMessage);
    // The paste inserts at row 0, so B returns with its hidden title and A moves down to row 1.
    ASSERT_TRUE(m.paste(text, 0, 1, true).done);
    EXPECT_EQ(m.account(0).yDepoTitle, QStringLiteral("題B"));
    EXPECT_EQ(m.account(1).yKouzaName, QStringLiteral("A"));
    // Text from elsewhere gives new rows: no mark, no hidden fields.
    ASSERT_TRUE(m.paste(QStringLiteral("05\tE\t131\t普通預金\t100\t確定\r\n"), 0, 1, true).done);
    EXPECT_EQ(m.account(0).yKouzaName, QStringLiteral("E"));
    EXPECT_EQ(m.account(0).yKouzaZan, QStringLiteral("100"));
    EXPECT_EQ(m.account(0).yCheck, QString());
    EXPECT_EQ(m.account(0).yDepoTitle, QString());
}

TEST(BankAccountEditorModel, APasteNeverOverwritesAConfirmedName)
{
    Model m;
    m.setAccounts({account("01", "A")});
    // Row 1 now holds an unconfirmed name.
    m.setCell(1, 2, QStringLiteral("new"));
    // The block would cover A's confirmed name, so the whole paste is refused and neither row
    // changes.
    const Model::Outcome refused = m.paste(QStringLiteral("X\r\nY\r\n"), 0, 2, false);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, kConfirmedNameKeyMessage);
    EXPECT_EQ(m.cell(0, 2), QStringLiteral("A"));
    EXPECT_EQ(m.cell(1, 2), QStringLiteral("new"));
    // Unconfirmed names and the other columns take it.
    ASSERT_TRUE(m.paste(QStringLiteral("Y\tkind\r\n"), 1, 2, false).done);
    EXPECT_EQ(m.cell(1, 2), QStringLiteral("Y"));
    EXPECT_EQ(m.cell(1, 3), QStringLiteral("kind"));
}

TEST(BankAccountEditorModel, ARenameCancelledLeavesTheRowAsItWas)
{
    Model m;
    m.setAccounts({account("01", "A")});
    // While a rename is in progress the mark in column 6 is cleared.
    m.startRename(0);
    EXPECT_TRUE(m.isRenaming());
    EXPECT_EQ(m.cell(0, 6), QString());
    EXPECT_FALSE(m.renameChanged());
    m.setCell(0, 2, QStringLiteral("B"));
    EXPECT_TRUE(m.renameChanged());
    // Cancelling puts back the name and the mark. The table does not count as modified.
    m.cancelRename();
    EXPECT_EQ(m.cell(0, 2), QStringLiteral("A"));
    EXPECT_EQ(m.cell(0, 6), kConfirmedMark);
    EXPECT_FALSE(m.isModified());

    m.startRename(0);
    m.setCell(0, 2, QStringLiteral("B"));
    // Finishing sets the mark again and records row 0 in renamedRows.
    m.finishRename();
    EXPECT_EQ(m.cell(0, 6), kConfirmedMark);
    EXPECT_TRUE(m.renamedRows().at(0));
    EXPECT_FALSE(m.renamedRows().at(1));
    EXPECT_TRUE(m.isModified());
}

} // namespace

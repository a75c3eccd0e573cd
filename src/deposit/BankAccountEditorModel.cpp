/*
 * Holds the bank account editor's grid as a list of exactly kRows rows, each carrying a whole
 * BankAccount record and a renamed flag, and applies the editor's commands to it. Every operation
 * that adds or removes rows resizes back to kRows, so inserts push empty rows off the end and
 * removals pull empty ones in. A rename runs startRename, then edits of the name through setCell,
 * then finishRename or cancelRename. A whole-row copy is remembered by rememberCopiedRows so that
 * pasting the same text restores the hidden fields. m_modified records any change, and a cancelled
 * rename restores it.
 */
#include "deposit/BankAccountEditorModel.h"

#include "editing/RowOperations.h"

namespace cashbook {

BankAccountEditorModel::BankAccountEditorModel()
{
    clear();
}

void BankAccountEditorModel::clear()
{
    setAccounts({});
}

void BankAccountEditorModel::setAccounts(const QList<BankAccount> &accounts)
{
    // The rows are rebuilt fresh, so every renamed flag is cleared. Accounts past kRows are
    // dropped, and when there are fewer accounts the remaining rows stay empty.
    m_rows = QList<Row>(kRows);
    for (int i = 0; i < kRows && i < accounts.size(); ++i)
        m_rows[i].account = accounts.at(i);
    m_modified = false;
    m_renameRow = -1;
    m_oldName.clear();
    m_oldMark.clear();
}

QList<BankAccount> BankAccountEditorModel::accounts() const
{
    QList<BankAccount> out;
    out.reserve(m_rows.size());
    for (const Row &r : m_rows)
        out.append(r.account);
    return out;
}

QList<bool> BankAccountEditorModel::renamedRows() const
{
    QList<bool> out;
    out.reserve(m_rows.size());
    for (const Row &r : m_rows)
        out.append(r.renamed);
    return out;
}

namespace {

using Model = BankAccountEditorModel;

// Any column outside 1..5 falls to the default and yields yCheck, which is how column 6, the mark,
// is reached.
QString &fieldOf(BankAccount &a, int col)
{
    switch (col) {
    case Model::kCodeColumn:
        return a.yCode;
    case Model::kNameColumn:
        return a.yKouzaName;
    case Model::kDepositCodeColumn:
        return a.yDepoCode;
    case Model::kKindColumn:
        return a.yDepoKind;
    case Model::kBalanceColumn:
        return a.yKouzaZan;
    default:
        return a.yCheck;
    }
}

} // namespace

QString &BankAccountEditorModel::field(int row, int col)
{
    return fieldOf(m_rows[row].account, col);
}

QString BankAccountEditorModel::cell(int row, int col) const
{
    // Out-of-range cells read as empty. The const_cast only reuses field(), and nothing is written
    // through the reference here.
    if (row < 0 || row >= kRows || col < 1 || col > kColumns)
        return {};
    return const_cast<BankAccountEditorModel *>(this)->field(row, col);
}

void BankAccountEditorModel::setCell(int row, int col, const QString &text)
{
    if (row < 0 || row >= kRows || col < 1 || col > kColumns)
        return;
    QString &target = field(row, col);
    // Writing the same text leaves the modified flag untouched.
    if (target == text)
        return;
    target = text;
    m_modified = true;
}

bool BankAccountEditorModel::isConfirmed(int row) const
{
    return row >= 0 && row < kRows && m_rows.at(row).account.yCheck == kConfirmedMark;
}

void BankAccountEditorModel::startRename(int row)
{
    // A second startRename while one is running is ignored, so the first row's saved name and mark
    // are kept.
    if (row < 0 || row >= kRows || isRenaming())
        return;
    m_renameRow = row;
    m_oldName = m_rows.at(row).account.yKouzaName;
    m_oldMark = m_rows.at(row).account.yCheck;
    m_modifiedBeforeRename = m_modified;
    // With the mark empty, isConfirmed is false for this row, so the name can be edited during the
    // rename.
    m_rows[row].account.yCheck.clear();
}

void BankAccountEditorModel::cancelRename()
{
    if (!isRenaming())
        return;
    BankAccount &a = m_rows[m_renameRow].account;
    a.yKouzaName = m_oldName;
    a.yCheck = m_oldMark;
    m_renameRow = -1;
    // The modified flag returns to its value at startRename, so a cancelled rename with no other
    // edits leaves the model unmodified.
    m_modified = m_modifiedBeforeRename;
}

bool BankAccountEditorModel::renameChanged() const
{
    return isRenaming() && m_rows.at(m_renameRow).account.yKouzaName != m_oldName;
}

void BankAccountEditorModel::finishRename()
{
    if (!isRenaming())
        return;
    BankAccount &account = m_rows[m_renameRow].account;
    // The row is confirmed again. Its renamed flag stays set until setAccounts rebuilds the rows,
    // and renamedRows reports it until then.
    account.yCheck = kConfirmedMark;
    // A title naming the account follows its new name.
    account.yDepoTitle = renamedDepositTitle(account.yDepoTitle, m_oldName, trimTrailingSpaces(account.yKouzaName));
    m_rows[m_renameRow].renamed = true;
    m_renameRow = -1;
    m_modified = true;
}

QString BankAccountEditorModel::copyText(int top, int left, int bottom, int right) const
{
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            text += cell(r, c) + (c < right ? QStringLiteral("\t") : QStringLiteral("\r\n"));
    }
    return text;
}

void BankAccountEditorModel::rememberCopiedRows(int top, int bottom, const QString &text)
{
    m_copiedText = text;
    // Whole Row values are kept, renamed flag included; mid trims a range that runs past the end.
    m_copiedRows = m_rows.mid(top, bottom - top + 1);
}

void BankAccountEditorModel::removeRows(int top, int bottom)
{
    top = std::max(top, 0);
    // The range is clamped to the grid. Removing rows 3..4 leaves 48 rows, and the resize appends
    // two empty rows.
    bottom = std::min(bottom, kRows - 1);
    if (top > bottom)
        return;
    m_rows.remove(top, bottom - top + 1);
    m_rows.resize(kRows);
    m_modified = true;
}

int BankAccountEditorModel::freeRowsAtEnd() const
{
    int free = 0;
    // A row counts as free only when every field equals a default BankAccount. A row holding only
    // a balance or hidden fields is not free.
    for (int r = kRows - 1; r >= 0 && m_rows.at(r).account == BankAccount{}; --r)
        ++free;
    return free;
}

BankAccountEditorModel::Outcome BankAccountEditorModel::insertRow(int at)
{
    // The grid keeps its fifty rows: an account in the last row would fall
    // off and its book be deleted at the next save.
    if (freeRowsAtEnd() < 1)
        return {false, kNoRoomForRowsMessage};
    // The position is clamped into the grid. The resize then drops the last row, which
    // freeRowsAtEnd has just shown to be empty.
    m_rows.insert(std::clamp(at, 0, kRows - 1), Row{});
    m_rows.resize(kRows);
    m_modified = true;
    return {true, {}};
}

BankAccountEditorModel::Outcome BankAccountEditorModel::refuseNamedOverwrite(int row, int col) const
{
    // A confirmed name changes only through the rename, which moves its book.
    if (col == kNameColumn && isConfirmed(row) && row != m_renameRow)
        return {false, kConfirmedNameKeyMessage};
    return {true, {}};
}

BankAccountEditorModel::Outcome BankAccountEditorModel::paste(const QString &text, int row, int col, bool wholeRows)
{
    // An invalid target returns a default Outcome: not done, and no message.
    if (row < 0 || row >= kRows || col < 1 || col > kColumns)
        return {};
    if (wholeRows && col != kCodeColumn)
        return {false, kPasteWholeRowsColumnMessage};
    const QList<QStringList> lines = clipboardLines(text);
    if (lines.isEmpty())
        return {};
    if (wholeRows) {
        // Both checks are needed. The pasted rows must fit below row, and as many trailing empty
        // rows must exist to be pushed off: three lines need three free rows at the end.
        if (freeRowsAtEnd() < lines.size() || row + lines.size() > kRows)
            return {false, kNoRoomForRowsMessage};
        // Text identical to the last whole-row copy, with the same line count, is taken as that
        // copy and brings back the full records. Other text fills only columns 1..5 of new empty
        // rows.
        const bool ownCopy = text == m_copiedText && m_copiedRows.size() == lines.size();
        for (int i = 0; i < lines.size(); ++i) {
            Row added;
            if (ownCopy) {
                added = m_copiedRows.at(i);
            } else {
                const QStringList &pieces = lines.at(i);
                for (int p = 0; p < pieces.size() && p < kMarkColumn - 1; ++p)
                    fieldOf(added.account, p + 1) = pieces.at(p);
            }
            m_rows.insert(row + i, added);
        }
        m_rows.resize(kRows);
        m_modified = true;
        return {true, {}};
    }
    // Every target cell is checked before any is written, so a refusal leaves the grid untouched.
    // Lines past the last row and pieces that would reach the mark column are dropped.
    for (int i = 0; i < lines.size() && row + i < kRows; ++i) {
        const QStringList &pieces = lines.at(i);
        for (int p = 0; p < pieces.size() && col + p < kMarkColumn; ++p) {
            const Outcome allowed = refuseNamedOverwrite(row + i, col + p);
            if (!allowed.done)
                return allowed;
        }
    }
    for (int i = 0; i < lines.size() && row + i < kRows; ++i) {
        const QStringList &pieces = lines.at(i);
        // The mark is the program's: a pasted mark is not taken.
        for (int p = 0; p < pieces.size() && col + p < kMarkColumn; ++p)
            setCell(row + i, col + p, pieces.at(p));
    }
    // The flag is set even when every pasted cell matched what was already there.
    m_modified = true;
    return {true, {}};
}

} // namespace cashbook

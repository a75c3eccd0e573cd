/*
 * Holds the rows a list editor window shows, as a grid whose column 0 is the row number and whose
 * columns 1 onward map to code, name, detail and usage. Cell edits go through setCell or
 * setChosenCell and set the modified flag. insertRow, cutRows and paste change the row set,
 * renumber every row to its position plus one, and record the snapshots that undo switches
 * between. setRows replaces everything and clears the snapshots and the flag. The free functions
 * give each kind's column titles, length limits, file suffix and messages.
 */
#include "lists/ListEditorModel.h"

#include "lists/CodeList.h"
#include "lists/ListEditorRules.h"

#include <QDir>
#include <QFileInfo>

namespace cashbook {

namespace {

bool isAccountKind(ListKind kind)
{
    return kind == ListKind::Accounts || kind == ListKind::SubAccounts;
}

const QString &field(const ListRow &row, int col)
{
    // Column 1 is the code, 2 the name and 3 the detail; any other column reads usage.
    switch (col) {
    case 1:
        return row.code;
    case 2:
        return row.name;
    case 3:
        return row.detail;
    default:
        return row.usage;
    }
}

QString &field(ListRow &row, int col)
{
    // The const_cast only removes the const that std::as_const added, since the row passed in is
    // modifiable.
    return const_cast<QString &>(field(std::as_const(row), col));
}

} // namespace

ListEditorModel::ListEditorModel(ListKind kind) : m_kind(kind) {}

void ListEditorModel::setRows(QList<ListRow> rows)
{
    m_rows = std::move(rows);
    // Numbers from the file are replaced by positions, so a gap such as 1, 2, 5 becomes 1, 2, 3.
    renumber();
    m_before.clear();
    m_after.clear();
    m_undoGivesBefore = true;
    m_modified = false;
}

void ListEditorModel::startNew()
{
    // A new list starts as kNewListRows empty rows.
    setRows(QList<ListRow>(kNewListRows));
}

QString ListEditorModel::cell(int row, int col) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    if (col == 0)
        return QString::number(m_rows.at(row).number);
    if (col < 1 || col > kColumns)
        return {};
    return field(m_rows.at(row), col);
}

void ListEditorModel::setCell(int row, int col, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || col < 1 || col > kColumns)
        return;
    QString value = text;
    // Only code, name and detail are limited, by listEditorColumnLengths in that order. A
    // 40-character name in an account list keeps its first 32. An account or sub-account code goes
    // through accountCodeAsEntered instead of plain cutting.
    if (col <= 3) {
        const int length = listEditorColumnLengths(m_kind).at(col - 1);
        if (col == 1 && isAccountKind(m_kind))
            value = accountCodeAsEntered(value);
        else
            value = value.left(length);
    }
    QString &target = field(m_rows[row], col);
    // Writing an identical value does not mark the list modified.
    if (target == value)
        return;
    target = value;
    m_modified = true;
}

void ListEditorModel::setChosenCell(int row, int col, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || col < 1 || col > kColumns)
        return;
    QString &target = field(m_rows[row], col);
    if (target == text)
        return;
    // Unlike setCell, the text is stored as given, with no length limit and no code conversion.
    target = text;
    m_modified = true;
}

QString ListEditorModel::rowLimitMessage() const
{
    if (isAccountKind(m_kind))
        return QString::number(kMaxRows) + QStringLiteral("行に達しました。これ以上行を増やせません。");
    return QStringLiteral("これ以上行を増やせません。");
}

ListEditorModel::Outcome ListEditorModel::insertRow(int at)
{
    if (m_rows.size() >= kMaxRows)
        return {false, rowLimitMessage()};
    takeBeforeSnapshot();
    // The position is clamped: -3 inserts at the top, and anything past the end appends.
    m_rows.insert(qBound(0, at, int(m_rows.size())), ListRow{});
    renumber();
    m_modified = true;
    takeAfterSnapshot();
    return {true, {}};
}

ListEditorModel::Outcome ListEditorModel::appendRow()
{
    return insertRow(int(m_rows.size()));
}

QString ListEditorModel::copyText(int top, int left, int bottom, int right) const
{
    QString text;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells.append(cell(r, c));
        // Cells are joined by tabs and each row ends with CRLF. Rows or columns outside the grid
        // come out as empty cells through cell().
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    return text;
}

ListEditorModel::Outcome ListEditorModel::cutRows(int top, int bottom)
{
    // A one-row list or a bad range returns a default Outcome with no message.
    if (m_rows.size() <= 1 || top < 0 || bottom >= m_rows.size() || top > bottom)
        return {};
    takeBeforeSnapshot();
    // The list never becomes empty: the window always has a row to stand on.
    const int count = std::min(bottom - top + 1, int(m_rows.size()) - 1);
    m_rows.remove(top, count);
    renumber();
    m_modified = true;
    return {true, {}};
}

ListEditorModel::Outcome ListEditorModel::paste(const QString &text, int row, int col, bool wholeRowCopy)
{
    if (m_rows.size() >= kMaxRows)
        return {};
    // Whole rows must be pasted starting at the code column. The message quotes column 1's title
    // trimmed, for example "Kｺｰﾄﾞ" for accounts and sub-accounts.
    if (wholeRowCopy && col != 1) {
        // The sub-account list shares the account list's message.
        const ListKind titled = m_kind == ListKind::SubAccounts ? ListKind::Accounts : m_kind;
        const QString first = listEditorColumnTitles(titled).at(1).trimmed();
        return {false, QStringLiteral("「") + first + QStringLiteral("」のセルを指定して下さい。")};
    }
    if (row < 0 || row >= m_rows.size() || col < 1 || col > kColumns)
        return {};
    // CRLF is turned into LF and a final empty line is dropped, so "A\tB\r\nC\tD\r\n" gives two
    // lines. Pasted at row 0, column 1, they set codes A and C and names B and D.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        const int r = row + i;
        // In whole-row mode each line first inserts a fresh row at r, pushing existing rows down;
        // once the list is full, lines overwrite rows instead. Otherwise lines overwrite from
        // `row` downward and stop at the last row.
        if (wholeRowCopy && m_rows.size() < kMaxRows)
            m_rows.insert(r, ListRow{});
        if (r >= m_rows.size())
            break;
        const QStringList pieces = lines.at(i).split(u'\t');
        for (int p = 0; p < pieces.size() && col + p <= kColumns; ++p)
            setCell(r, col + p, pieces.at(p));
    }
    renumber();
    m_modified = true;
    takeAfterSnapshot();
    return {true, {}};
}

void ListEditorModel::takeBeforeSnapshot()
{
    m_before = m_rows;
    m_undoGivesBefore = true;
}

void ListEditorModel::takeAfterSnapshot()
{
    m_after = m_rows;
}

void ListEditorModel::undo()
{
    if (m_before.isEmpty())
        return;
    // Successive undos alternate: the first gives the before snapshot, the next gives the after
    // snapshot, and so on. With no after snapshot, every undo gives the before one.
    m_rows = m_undoGivesBefore || m_after.isEmpty() ? m_before : m_after;
    m_undoGivesBefore = !m_undoGivesBefore;
    renumber();
    m_modified = true;
}

void ListEditorModel::dropTrailingUnnamed()
{
    dropTrailingUnnamedRows(m_rows);
    // Renumbers so the remaining rows stay numbered 1 to n.
    renumber();
}

QList<ListRow> ListEditorModel::rowsForSave() const
{
    if (isAccountKind(m_kind))
        return accountRowsForEditorSave(m_rows);
    return m_rows;
}

void ListEditorModel::renumber()
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].number = i + 1;
}

QStringList listEditorColumnTitles(ListKind kind)
{
    switch (kind) {
    case ListKind::Accounts:
        // Five titles: the number column, the three field columns and an untitled usage column.
        // Clients also leave the detail title empty.
        return {QStringLiteral("  No"), QStringLiteral(" Kｺｰﾄﾞ"), QStringLiteral("        科目名"),
                QStringLiteral("表示"), {}};
    case ListKind::SubAccounts:
        return {QStringLiteral("  No"), QStringLiteral(" Sｺｰﾄﾞ"), QStringLiteral("        科目名"),
                QStringLiteral("表示"), {}};
    case ListKind::Descriptions:
        return {QStringLiteral("  No"), QStringLiteral("Tｺｰﾄﾞ"), QStringLiteral("                  摘要名"),
                QStringLiteral(" 　科目名"), {}};
    case ListKind::Clients:
        return {QStringLiteral("  No"), QStringLiteral("客ｺｰﾄﾞ"), QStringLiteral("                  顧客名"), {}, {}};
    }
    return {};
}

QList<int> listEditorColumnLengths(ListKind kind)
{
    switch (kind) {
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        // The maximum lengths of code, name and detail, which setCell reads by column minus one.
        return {10, 32, 4};
    case ListKind::Descriptions:
        return {5, 40, 12};
    case ListKind::Clients:
        return {5, 56, 12};
    }
    return {0, 0, 0};
}

bool isSetupDataPath(const QString &path)
{
    // Matches the text anywhere in the path, with case respected.
    return path.contains(QStringLiteral("SetupData"));
}

std::optional<QString> saveFolderRefusal(const QString &chosenFile, const QString &root, bool userChoosesFolder)
{
    if (userChoosesFolder)
        return std::nullopt;
    const QString folder = QFileInfo(chosenFile).absolutePath();
    const QString codeFolder = QDir(QDir(root).filePath(QStringLiteral("CashCode"))).absolutePath();
    // Both paths are cleaned and then compared without regard to case, so root/cashcode matches
    // root/CashCode.
    if (QDir::cleanPath(folder).compare(QDir::cleanPath(codeFolder), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return QStringLiteral("ホルダを変更して保存することはできません。正規のホルダ〔") + QDir::toNativeSeparators(folder)
           + QStringLiteral("〕に保存して下さい。");
}

QString listMissingAtOpenMessage(ListKind kind, const QString &path)
{
    // Lines in these messages are separated by a bare "\r".
    if (isAccountKind(kind))
        return path + QStringLiteral(" が読込できません。\r以下の順序で実行下さい。\r")
               + QStringLiteral("①＜ファイル．．．開く＞で科目リストを捜し画面に表示させます。\r")
               + QStringLiteral("②＜ファイル．．．この科目リストを使う＞をチェックします。");
    const QString name = kind == ListKind::Clients ? QStringLiteral("顧客リスト") : QStringLiteral("摘要リスト");
    return name + QStringLiteral("（") + path + QStringLiteral("）が読込できません。\r以下の順序で行って下さい。\r")
           + QStringLiteral("①＜ファイル．．．開く＞で") + name + QStringLiteral("を捜し画面に表示させます。\r")
           + QStringLiteral("②＜ファイル．．．この") + name + QStringLiteral("を使う＞をチェックします。");
}

QString listSuffix(ListKind kind)
{
    switch (kind) {
    case ListKind::Accounts:
        return QStringLiteral("kmd");
    case ListKind::SubAccounts:
        // Sub-account lists use the txt suffix, matching the min821.txt and min831.txt default
        // files.
        return QStringLiteral("txt");
    case ListKind::Descriptions:
        return QStringLiteral("tkd");
    case ListKind::Clients:
        return QStringLiteral("cld");
    }
    return {};
}

} // namespace cashbook

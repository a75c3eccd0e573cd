/*
 * Checks and tidies list editor rows in editor order: two nested scans report the first duplicate
 * name or code, a trim drops trailing unnamed rows from long lists, and a typed account code is
 * cut to its stored length, passed through the account editor's save rules and then tested as the
 * sub-account file name it will become.
 */
#include "lists/ListEditorRules.h"

#include "lists/CodeList.h"

namespace cashbook {

namespace {

constexpr qsizetype kTrimFromRows = 19;
constexpr qsizetype kAccountCodeLength = 10;

} // namespace

std::optional<QString> duplicateNameMessage(const QList<ListRow> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).name.isEmpty())
            continue;
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            const ListRow &later = rows.at(j);
            // Pairs are searched by the earlier row first, so names A, B, A, B report row 3, the
            // later A, and never row 4.
            if (later.name == rows.at(i).name)
                return QStringLiteral("[") + later.code + QStringLiteral(" ") + later.name
                       + QStringLiteral("]　科目名が重複しています。修正して下さい。");
        }
    }
    return std::nullopt;
}

std::optional<QString> duplicateCodeMessage(const QList<ListRow> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).code.isEmpty())
            continue;
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (rows.at(j).code == rows.at(i).code)
                return QStringLiteral("%1行と%2行のコードが重複しています。").arg(i + 1).arg(j + 1);
        }
    }
    return std::nullopt;
}

void dropTrailingUnnamedRows(QList<ListRow> &rows)
{
    // Lists shorter than 19 rows keep every row, unnamed ones included.
    if (rows.size() < kTrimFromRows)
        return;
    while (!rows.isEmpty() && rows.last().name.isEmpty())
        rows.removeLast();
}

QString accountCodeAsEntered(const QString &typed)
{
    return typed.left(kAccountCodeLength);
}

std::optional<QString> accountCodeEntryRefusal(const QString &typed)
{
    // A one-row list runs the typed code through the save rules, so the code tested is the code
    // that will be written. An empty result needs no file.
    const QString code = accountRowsForEditorSave({ListRow{0, accountCodeAsEntered(typed), {}, {}, {}}}).first().code;
    if (code.isEmpty())
        return std::nullopt;
    const SubAccountPath where = subAccountFilePath(QStringLiteral("."), code);
    if (where.ok())
        return std::nullopt;
    return where.message;
}

} // namespace cashbook

/*
 * Turns a list editor's rows into a PrintableList: accounts and sub-accounts use the account form,
 * the rest the description form; clients take three model columns and the others four, with only
 * the first column right-aligned.
 */
#include "lists/ListPrintRows.h"

namespace cashbook {

PrintableList printableList(const ListEditorModel &model)
{
    PrintableList out;
    const ListKind kind = model.kind();
    const bool accounts = kind == ListKind::Accounts || kind == ListKind::SubAccounts;
    out.kind = accounts ? ListPrintKind::Accounts : ListPrintKind::Descriptions;
    const int columns = kind == ListKind::Clients ? 3 : 4;
    out.columnTitles = listEditorColumnTitles(kind).mid(0, columns);
    out.rightAligned = QList<bool>(columns, false);
    out.rightAligned[0] = true;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(model.cell(r, c));
        out.rows.append(row);
    }
    return out;
}

} // namespace cashbook

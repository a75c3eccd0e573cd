/*
 * Command helpers for master list files: recognising them by file name, printing their rows, and
 * reading a list to save it again.
 */
#include "cli/ListCli.h"

#include "cli/CliCommand.h"
#include "cli/GspCli.h"
#include "lists/CodeList.h"

namespace cashbook::cli {

bool isListFileName(const QString &path)
{
    return listKindOfFileName(path).has_value();
}

int showListFile(const QString &path)
{
    const ListReadResult read = readListFile(path);
    for (const ListRow &row : read.rows) {
        // Each text field is escaped, so a code or name holding a tab or line feed cannot split
        // the row.
        printLine(QStringList{QString::number(row.number), oneLine(row.code), oneLine(row.name), oneLine(row.detail),
                              oneLine(row.usage)}
                      .join(QLatin1Char('\t')));
    }
    if (read.readOnly)
        throw CliError{read.message};
    return 0;
}

int resaveListFile(const QString &in, const QString &out)
{
    // The kind is dereferenced without a check, so callers pass only paths that isListFileName
    // accepts.
    const LoadedList loaded = loadList(*listKindOfFileName(in), in);
    if (loaded.readOnly)
        throw CliError{loaded.message};
    const Result saved = saveList(out, loaded);
    if (saved.failed())
        throw CliError{saved.message()};
    return 0;
}

} // namespace cashbook::cli

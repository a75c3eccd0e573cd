#include "cli/CliCommand.h"
#include "cli/GspCli.h"

#include "analysis/SearchReplace.h"
#include "ledger/ColumnKeys.h"

namespace cashbook::cli {

namespace {

const QString kReplaceUsage = QStringLiteral("usage: replace [--root DIR] FILE.gsp FIND REPLACE [--column KEY] OUT");

// Replaces FIND by REPLACE in every cell of the cash book from row 1 on, as
// 全ての検索・置換 answered with 全て does (with --column KEY only in that
// column: wkm as 科目の検索・置換, wtn as 摘要の検索・置換), and writes the book
// to OUT. Nothing is written when there is no hit.
int runReplace(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString key = takeOption(args, QStringLiteral("--column"));
    if (args.size() < 4)
        throw CliError{kReplaceUsage};
    const QString out = args.takeLast();
    const QString replacement = args.takeLast();
    const QString find = args.takeLast();
    const QString path = args.takeLast();
    GspBook book = readGspForCli(args, path);
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    if (find.isEmpty())
        throw CliError{kSearchTextMissingMessage};
    ReplaceScope scope;
    if (!key.isNull()) {
        const int col = int(book.keys.indexOf(key));
        if (col <= 0)
            throw CliError{QStringLiteral("the ledger has no column %1").arg(key)};
        scope.columns = {col};
    } else {
        for (int c = 1; c < book.table.columnCount(); ++c)
            scope.columns.append(c);
    }
    if (replaceEverywhere(book.table, scope, find, replacement) == 0)
        throw CliError{kReplaceNotFoundMessage};
    GspWriteContext ctx;
    ctx.sysDpi = 96;
    const GspWriteResult written = writeGspFile(out, book, ctx);
    if (written.failed) {
        QStringList texts;
        for (const GspMessage &m : written.messages)
            texts.append(m.text);
        if (written.error)
            texts.append(written.error->detail);
        throw CliError{texts.join(QLatin1Char(' '))};
    }
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("replace"), QStringLiteral("replace [--root DIR] FILE.gsp FIND REPLACE [--column KEY] OUT"),
     &runReplace});

} // namespace

} // namespace cashbook::cli

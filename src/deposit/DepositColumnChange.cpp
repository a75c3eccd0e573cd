/*
 * Carries a change of the deposit columns into every stored file. changeDepositColumns gathers one
 * book path per named account and gives the on-screen book its new bytes. It hands all books to
 * rewriteDepositBooks, and only when that succeeds writes the column lists, the column properties
 * and finally the account list with the new key string. A failure at any step returns before the
 * later writes.
 */
#include "deposit/DepositColumnChange.h"

#include "ledger/ColumnSettingsFile.h"
#include "ledger/DepositFile.h"
#include "util/CommaText.h"

#include <QDir>
#include <QFileInfo>

namespace cashbook {

QStringList depositBookPaths(const QString &workingRoot, const QList<BankAccount> &accounts)
{
    QStringList paths;
    for (const BankAccount &a : accounts) {
        // Accounts with a blank name have no book and, further down, keep their key list
        // unchanged.
        if (a.yKouzaName.trimmed().isEmpty())
            continue;
        paths << QDir(workingRoot).filePath(kBankBoxFolder + u'/' + a.yKouzaName + QStringLiteral(".csv"));
    }
    return paths;
}

Result changeDepositColumns(const ColumnLists &lists, const GridColumnFormats &formats, const ColumnMapping &mapping,
                            QList<BankAccount> &accounts, const DepositColumnChangeContext &ctx)
{
    QList<DepositRewriteBook> books;
    // Absolute paths are compared so that a relative and an absolute form of the same file still
    // match.
    const QString shown = ctx.shownBookPath.isEmpty() ? QString() : QFileInfo(ctx.shownBookPath).absoluteFilePath();
    bool shownListed = false;
    for (const QString &path : depositBookPaths(ctx.workingRoot, accounts)) {
        // Books other than the shown one carry no bytes.
        DepositRewriteBook book{path, std::nullopt};
        if (!shown.isEmpty() && QFileInfo(path).absoluteFilePath() == shown) {
            book.bytes = ctx.shownBookBytes;
            shownListed = true;
        }
        books.append(book);
    }
    // A shown book that lies under no account's path is still rewritten, appended after the
    // others.
    if (!shown.isEmpty() && !shownListed)
        books.append({ctx.shownBookPath, ctx.shownBookBytes});

    const DepositRewriteResult rewritten = rewriteDepositBooks(books, mapping, lists.itemList, lists.count(), ctx.io);
    if (!rewritten.ok)
        return Result::failure(rewritten.message, MsgKind::Error);

    const ColumnSettingsFiles files(ctx.workingRoot);
    ColumnLists stored = lists;
    ColumnFileContext fileCtx;
    fileCtx.dpiScale = ctx.dpiScale;
    const ColumnWriteResult written = files.write(LedgerKind::Deposit, stored, fileCtx);
    if (written.message)
        return Result::failure(written.message->text, written.message->kind);
    if (const std::optional<FileError> error = files.writeDepositProperties(formats, lists.count()))
        return Result::failure(depositCannotSaveMessage(error->path), MsgKind::Error);

    // One key string for every named account, since all deposit books share the same column lists.
    const QString keys = toCommaText(lists.codeList);
    for (BankAccount &a : accounts)
        if (!a.yKouzaName.trimmed().isEmpty())
            a.yCodeData = keys;
    return writeBankAccountFile(QDir(ctx.workingRoot).filePath(kBankAccountFileName), accounts, ctx.version);
}

} // namespace cashbook

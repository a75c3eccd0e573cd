/*
 * Saves a deposit book and keeps the bank account list in step with it. saveDepositBook writes the
 * book file first. storeDepositBookSettings then copies the key list, title and closing balance
 * into the matching accounts and writes the account list and the deposit column properties. The
 * optional backup copy comes last. Each failure returns at once, so the files of later steps are
 * not written. The closing balance is read from the balance column of the table's last row, which
 * is why recalculateDepositBook runs the calculation before reading it.
 */
#include "deposit/DepositBookSave.h"

#include "ledger/BalanceCalculation.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/LedgerFileRules.h"
#include "util/CommaText.h"

#include <QDir>
#include <QFileInfo>

namespace cashbook {

Amount depositClosingBalance(const LedgerTable &table, const ColumnMap &columns)
{
    const int wzk = columns.wzk();
    // A table of one row or fewer, or one without a balance column (wzk not above 0), yields a
    // default-constructed Amount.
    return wzk > 0 && table.rowCount() > 1 ? Amount::fromCellText(table.cell(wzk, table.rowCount() - 1)) : Amount();
}

Amount recalculateDepositBook(DepositBook &book, const QString &pageList, const QString &comList)
{
    const ColumnMap columns(book.keys);
    // A fresh CalculationState each call, so nothing carries over from another book; the
    // calculation's own result is discarded and only the last row's balance is read back.
    CalculationState state;
    (void)recalculate(book.table, columns, BalanceFormats::forPageList(pageList), pageList, comList,
                      CalculationOptions{}, state);
    return depositClosingBalance(book.table, columns);
}

bool setStoredBalance(QList<BankAccount> &accounts, const QString &bookPath, const Amount &closing)
{
    const int index = accountForBookPath(accounts, bookPath);
    if (index < 0)
        return false;
    accounts[index].yKouzaZan = closing.toPlainString();
    return true;
}

Result storeDepositBookSettings(const QString &writtenPath, const QStringList &keys, const Amount &closing,
                                QList<BankAccount> &accounts, const DepositSaveContext &ctx)
{
    const QString name = QFileInfo(writtenPath).completeBaseName();
    // Every account whose name equals the file's base name is updated, not only the first, so
    // duplicate names all take the same keys, title and balance.
    for (BankAccount &a : accounts) {
        if (a.yKouzaName == name) {
            a.yCodeData = toCommaText(keys);
            a.yDepoTitle = ctx.title;
            a.yKouzaZan = closing.toPlainString();
        }
    }
    const QString list = QDir(ctx.workingRoot).filePath(kBankAccountFileName);
    // The account list is written before cellProp.ini; when the list fails, cellProp.ini keeps its
    // old contents.
    if (const Result listWritten = writeBankAccountFile(list, accounts, ctx.version); listWritten.failed())
        return listWritten;
    if (const std::optional<FileError> error =
            ColumnSettingsFiles(ctx.workingRoot).writeDepositProperties(ctx.formats, int(keys.size())))
        return Result::failure(depositCannotSaveMessage(error->path));
    return Result::success();
}

DepositSaveResult saveDepositBook(const QString &path, const DepositBook &book, QList<BankAccount> &accounts,
                                  const DepositSaveContext &ctx)
{
    DepositSaveResult result;
    result.writtenPath = depositSavePath(path);
    const DepositWriteContext write{ctx.versionText};
    const DepositWriteResult written = writeDepositFile(result.writtenPath, book, write);
    result.messages = written.messages;
    if (written.failed) {
        result.failed = true;
        return result;
    }

    // The balance is read as the table holds it; nothing is recalculated here, so the caller's
    // table must already carry true balances.
    const Amount closing = depositClosingBalance(book.table, ColumnMap(book.keys));
    if (const Result stored = storeDepositBookSettings(result.writtenPath, book.keys, closing, accounts, ctx); !stored) {
        result.failed = true;
        result.messages.append({MsgKind::Error, stored.message()});
        return result;
    }

    if (ctx.backupCopy) {
        const QString backup = backupCopyPath(result.writtenPath);
        // An empty backup path writes no copy; the save still succeeds and backupPath stays empty.
        if (!backup.isEmpty()) {
            const DepositWriteResult copy = writeDepositFile(backup, book, write);
            // A failed backup marks the whole save failed even though the book and the settings
            // are already written.
            if (copy.failed) {
                result.failed = true;
                result.messages.append(copy.messages);
                return result;
            }
            result.backupPath = backup;
        }
    }
    return result;
}

} // namespace cashbook

#include "deposit/DepositBookSave.h"

#include "ledger/ColumnSettingsFile.h"
#include "ledger/LedgerFileRules.h"
#include "util/CommaText.h"

#include <QDir>
#include <QFileInfo>

namespace cashbook {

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

    const QString name = QFileInfo(result.writtenPath).completeBaseName();
    for (BankAccount &a : accounts) {
        if (a.yKouzaName == name) {
            a.yCodeData = toCommaText(book.keys);
            a.yDepoTitle = ctx.title;
        }
    }
    const QString list = QDir(ctx.workingRoot).filePath(kBankAccountFileName);
    const Result listWritten = writeBankAccountFile(list, accounts, ctx.version);
    if (listWritten.failed()) {
        result.failed = true;
        result.messages.append({MsgKind::Error, listWritten.message()});
        return result;
    }
    if (const std::optional<FileError> error =
            ColumnSettingsFiles(ctx.workingRoot).writeDepositProperties(ctx.formats, int(book.keys.size()))) {
        result.failed = true;
        result.messages.append({MsgKind::Error, depositCannotSaveMessage(error->path)});
        return result;
    }

    if (ctx.backupCopy) {
        const QString backup = backupCopyPath(result.writtenPath);
        if (!backup.isEmpty()) {
            const DepositWriteResult copy = writeDepositFile(backup, book, write);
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

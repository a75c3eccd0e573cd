/*
 * Registers import-statement, which places the rows of a bank statement file into one account's
 * deposit book under the data root and writes the result to a separate file. The flow is: find the
 * account in the root's bank account list, read the era settings, decode and parse the statement,
 * choose a column mapping, read the deposit book, place the rows, recalculate balances and write
 * OUT. OUT may not resolve to the book's own path. A closing balance that differs from the book is
 * reported only after OUT has been written, and then the command exits with an error.
 */
#include "cli/CliCommand.h"
#include "cli/DepositCli.h"
#include "cli/GspCli.h"

#include "deposit/BankAccounts.h"
#include "deposit/BankStatement.h"
#include "ledger/BalanceCalculation.h"
#include "settings/CommonSettings.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cashbook::cli {

namespace {

const QString kUsage = QStringLiteral(
    "usage: import-statement --root DIR [--map date=N,desc=N,in=N,out=N,balance=N|amount=N] ACCOUNT STATEMENT OUT.csv");

// The account of the data root's list; the list is only read.
BankAccount findAccount(const QString &root, const QString &name)
{
    const QString path = QDir(root).filePath(kBankAccountFileName);
    const std::optional<TextLines> file = readCp932Lines(path);
    if (!file || !file->encodingOk)
        throw CliError{oneLine(bankAccountOpenFailedMessage(path))};
    // The list holds kBankAccountLines lines per account, and the count rounds up so a partly
    // filled last block still counts, capped at kMaxBankAccounts; with 5 lines per account, 12
    // lines would give (12 + 4) / 5 = 3 accounts.
    const int count = int(std::min<qsizetype>((file->lines.size() + kBankAccountLines - 1) / kBankAccountLines,
                                              kMaxBankAccounts));
    const BankAccountsParse parsed = parseBankAccountLines(file->lines, count, kProgramVersion);
    if (parsed.damaged)
        throw CliError{oneLine(bankAccountOpenFailedMessage(path))};
    // Only accounts that have a name can match, the first exact match is used, and no match
    // throws.
    for (const BankAccount &a : parsed.accounts) {
        if (a.hasName() && a.yKouzaName == name)
            return a;
    }
    throw CliError{QStringLiteral("unknown account: %1").arg(name)};
}

// Reads the root's common settings over the defaults, skipping a missing file, and keeps only
// their era part, which both statement parsing and row placing use.
EraSettings rootEra(const QString &root)
{
    SettingsContext ctx;
    ctx.root = root;
    ComSettings settings = ComSettings::defaults(ctx);
    const SettingsFile file(root);
    if (QFileInfo::exists(file.path())) {
        const SettingsReadResult read = file.read(settings, ctx);
        if (read.error)
            throw CliError{oneLine(*read.error)};
    }
    return EraSettings::fromCom(settings);
}

// Reads a bank's statement into ACCOUNT's deposit book and writes the book
// to OUT; the book itself is never written.
int runImportStatement(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString root = takeOption(args, QStringLiteral("--root"));
    const QString mapText = takeOption(args, QStringLiteral("--map"));
    if (root.isEmpty() || args.size() != 3)
        throw CliError{kUsage};
    const QString account = args.at(0);
    const QString statementPath = args.at(1);
    const QString out = args.at(2);
    if (!QFileInfo(root).isDir())
        throw CliError{QStringLiteral("no such folder: %1").arg(root)};
    const BankAccount bank = findAccount(root, account);
    const QString bookPath = QDir(root).filePath(kBankBoxFolder + u'/' + account + QStringLiteral(".csv"));
    if (!QFileInfo::exists(bookPath))
        throw CliError{QStringLiteral("no deposit book for %1: %2").arg(account, bookPath)};
    // Absolute paths are compared so that OUT cannot name the deposit book through a different
    // relative spelling.
    if (QFileInfo(out).absoluteFilePath() == QFileInfo(bookPath).absoluteFilePath())
        throw CliError{QStringLiteral("OUT must not be the deposit book itself")};
    const EraSettings era = rootEra(root);

    QFile file(statementPath);
    if (!file.open(QIODevice::ReadOnly))
        throw CliError{QStringLiteral("cannot read %1").arg(statementPath)};
    QString refusal;
    // An empty result means the bytes were refused, and refusal then holds the text shown to the
    // user.
    const std::optional<QString> text = decodeStatementBytes(file.readAll(), &refusal);
    if (!text)
        throw CliError{oneLine(refusal)};
    const BankStatement statement = parseStatementText(*text, era);
    // A negative firstData means no row had a readable date.
    if (statement.firstData < 0)
        throw CliError{QStringLiteral("明細のファイルに日付の読める行がありません。")};
    // The mapping the window last used for the account, while it fits the
    // file; else the one the column titles give.
    StatementMapping mapping = statement.guessed;
    if (const std::optional<StatementMapping> remembered =
            rememberedStatementMapping(QDir(root).filePath(kBankBoxFolder), account);
        remembered && statementMappingProblem(*remembered, statement.width).isEmpty())
        mapping = *remembered;
    // An explicit --map replaces both the remembered and the guessed mapping, yet it is still
    // checked against the statement's width just below.
    if (!mapText.isNull()) {
        QString error;
        const std::optional<StatementMapping> given = StatementMapping::fromText(mapText, &error);
        if (!given)
            throw CliError{error};
        mapping = *given;
    }
    if (const QString problem = statementMappingProblem(mapping, statement.width); !problem.isEmpty())
        throw CliError{problem};
    const QList<StatementRow> rows = statementRows(statement, mapping, era);

    // The deposit book goes through the shared deposit reader, with the root passed as a --root
    // option in a local list.
    QStringList bookArgs{QStringLiteral("--root"), root};
    DepositBook book = readDepositForCli(bookArgs, bookPath);
    const ColumnMap columns(book.keys);
    // Placing and recalculation need the wnk, wsk and wmk columns; a negative index means the
    // column is absent.
    if (columns.wnk() < 0 || columns.wsk() < 0 || columns.wmk() < 0)
        throw CliError{QStringLiteral("the ledger needs the columns wnk, wsk and wmk")};

    StatementImportInput input;
    input.rows = &rows;
    // The date mode comes from the chosen bank account, while era holds the root's era settings.
    input.modes.era = bank.eraDates();
    input.era = era;
    StatementImportResult result = placeStatementRows(book.table, columns, input);
    if (!result.ok())
        throw CliError{oneLine(result.refusal)};
    // Balances are recalculated with the new-ledger page list and the default list; the messages
    // are printed as warnings, and only a failed result stops the import.
    CalculationState state;
    const CalculationResult calc =
        recalculate(book.table, columns, BalanceFormats::forPageList(kNewLedgerPageList), kNewLedgerPageList,
                    QString::fromLatin1(kDefaultComList), CalculationOptions{}, state);
    for (const QString &message : calc.messages)
        printError(oneLine(message));
    if (calc.failed)
        throw CliError{oneLine(calc.failureMessage)};
    // Runs after recalculation, so the comparison sees the recalculated balances of the placed
    // rows.
    checkStatementBalance(result, book.table, columns);

    const DepositWriteResult written =
        writeDepositFile(out, book, DepositWriteContext{QString::fromLatin1(kProgramVersionText)});
    if (written.failed) {
        QStringList texts;
        for (const DepositMessage &m : written.messages)
            texts.append(oneLine(m.text));
        if (written.error)
            texts.append(written.error->detail);
        throw CliError{texts.join(QLatin1Char(' '))};
    }
    // The import message is printed once OUT exists; a differing balance still gives an error exit
    // afterwards.
    printLine(statementImportedMessage(result));
    if (result.balanceDiffers())
        throw CliError{oneLine(statementBalanceMessage(result))};
    return 0;
}

// The help line reuses kUsage, and mid(7) drops its leading "usage: ".
const bool registered = registerCommand({QStringLiteral("import-statement"), kUsage.mid(7), &runImportStatement});

} // namespace

} // namespace cashbook::cli

/*
 * Implements init, which sets a folder up as a data root as a first run does, and settings, which
 * prints the root's common settings. Both check their arguments through requireRoot. init then
 * creates the folders, reads the settings over defaults, runs the first-run setup and reads the
 * bank account list. It marks the first-run marker taken and writes the settings back. Each
 * failing step throws CliError, and the steps after it are skipped.
 */
#include "cli/CliCommand.h"

#include "deposit/BankAccounts.h"
#include "settings/CommonSettings.h"
#include "startup/DataRoot.h"
#include "startup/FirstRun.h"
#include "startup/StartupSequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cashbook::cli {

namespace {

// Takes --root, then requires that no other argument remains and that the path is an existing
// directory. It returns the path absolute, so later file paths do not depend on the working
// directory.
QString requireRoot(QStringList &args)
{
    const QString root = takeOption(args, QStringLiteral("--root"));
    if (root.isEmpty())
        throw CliError{QStringLiteral("--root DIR is required")};
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    const QFileInfo info(root);
    if (!info.isDir())
        throw CliError{QStringLiteral("no such folder: %1").arg(root)};
    return QDir(root).absolutePath();
}

SettingsContext contextFor(const QString &root)
{
    SettingsContext ctx;
    ctx.root = root;
    ctx.windowFontName = QString::fromLatin1(kWindowFontName);
    ctx.windowFontSize = kWindowFontSize;
    return ctx;
}

ComSettings readSettingsOrThrow(const QString &root)
{
    const SettingsContext ctx = contextFor(root);
    // Defaults come first, so keys the file lacks keep their default values; a read error throws
    // before any settings are returned.
    ComSettings settings = ComSettings::defaults(ctx);
    const SettingsReadResult read = SettingsFile(root).read(settings, ctx);
    if (read.error)
        throw CliError{*read.error};
    return settings;
}

int runInit(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString root = requireRoot(args);
    if (!QFileInfo(root).isWritable())
        throw CliError{QStringLiteral("folder is not writable: %1").arg(root)};
    // The folders first: a file in a folder's place ends the command before
    // anything in the root is read, created or written.
    const FolderCreation folders = createDataFolders(root);
    if (!folders.ok())
        throw CliError{folders.message};
    ComSettings settings = readSettingsOrThrow(root);

    const QString programDir = QCoreApplication::applicationDirPath();
    FirstRunInput input;
    input.versionUpdate = true;
    // An empty PathName in the settings read counts as a new setup.
    input.newSetup = settings.PathName.isEmpty();
    input.choice = 0;
    input.sampleDir = locateSampleDir(programDir);
    input.root = root;
    // Canonical paths resolve links and relative parts, so the program folder and the root compare
    // equal however each is spelled.
    input.programDirIsRoot = QFileInfo(programDir).canonicalFilePath() == QFileInfo(root).canonicalFilePath();
    const FirstRunOutcome outcome = runFirstRunSetup(settings, SettingsFile(root), contextFor(root), input);
    if (outcome.failed())
        throw CliError{outcome.failure};
    for (const QString &m : outcome.messages)
        printError(m);
    // The bank account list, as the program's start reads it: the default
    // list (the accounts of the installed deposit books) when there is none.
    const BankAccountsReadResult banks = readBankAccountFile(QDir(root).filePath(kBankAccountFileName),
                                                             qMax(1, settings.gKouzaCount), kProgramVersion);
    if (banks.failed)
        throw CliError{banks.message};
    // The count is then replaced by the number of accounts the list actually holds.
    settings.gKouzaCount = int(banks.accounts.size());
    settings.gVersion = kProgramVersion;
    // As after a first run, the marker beside the program counts as taken.
    if (const auto marker = pendingFirstRunMarker(programDir, root); marker && !recordMarkerTaken(root, *marker))
        throw CliError{QDir::toNativeSeparators(root) + QStringLiteral(" に書き込めませんでした。")};
    QString why;
    if (SettingsFile(root).write(settings, &why) == SettingsFile::WriteOutcome::Failed)
        throw CliError{why};
    return 0;
}

int runSettings(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString root = requireRoot(args);
    const ComSettings settings = readSettingsOrThrow(root);
    for (const SettingsField &f : settingsFields(settings))
        printLine(f.name + QLatin1Char('\t') + f.value);
    return 0;
}

const bool initRegistered = registerCommand(
    {QStringLiteral("init"), QStringLiteral("init --root DIR        set DIR up as a data root as a first run does"), &runInit});
const bool settingsRegistered = registerCommand(
    {QStringLiteral("settings"), QStringLiteral("settings --root DIR    print the common settings of DIR/ZodeVod.ini"),
     &runSettings});

} // namespace

} // namespace cashbook::cli

/*
 * Copies the whole local data root to a folder the user picks on a removable medium, and copies
 * such a copy back. Both commands are bound in the constructor and follow one order: a question, a
 * folder choice, a confirmation, then saveOpenBook, then the copy itself under a wait cursor and a
 * message with the elapsed time. Any refusal or cancel returns before anything is written. A
 * successful restore clears the book's and settings' change markers and closes through
 * StartupController::closeWithoutWriting, so the state still in memory is never written over the
 * restored files.
 */
#include "startup/gui/MediaMoveController.h"

#include "exchange/MediaMove.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "startup/DataRoot.h"
#include "startup/gui/StartupController.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTime>

namespace cashbook {

namespace {

// One folder name serves both as the name of the copy on the medium and to recognise a data folder
// picked directly.
const QString kFolderName = QString::fromLatin1(kRootFolderName);

QString elapsedText(const QElapsedTimer &timer)
{
    // Elapsed milliseconds are added to midnight: 83,000 ms shows as "00:01:23".
    return QTime(0, 0).addMSecs(static_cast<int>(timer.elapsed())).toString(QStringLiteral("HH:mm:ss"));
}

// Removable media are mounted here on Linux; elsewhere the home folder.
QString mediaStartFolder()
{
    // The first of these that exists as a folder wins, in this order.
    for (const QString &folder : {QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt")}) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

// Scoped override cursor: both uses sit in inner blocks, so the normal cursor is back before any
// message box.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

MediaMoveController::MediaMoveController(WindowServices &window, StartupController &startup,
                                         LedgerFileController &files, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_startup(startup)
    , m_files(files)
{
    CommandRegistry &c = window.commands();
    // The command's string argument is ignored.
    c.bind(Command::BackupToMedia, [this](const QString &) { saveToMedium(); });
    c.bind(Command::RestoreFromMedia, [this](const QString &) { restoreFromMedium(); });
}

// Callers take an empty result as no folder chosen.
QString MediaMoveController::chooseMedium(const QString &title) const
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Folder;
    request.title = title;
    request.folder = mediaStartFolder();
    return chooseFile(m_window.dialogParent(), request);
}

// What is on screen goes into the files first, so that the copy holds it.
void MediaMoveController::saveOpenBook()
{
    // The save's result is discarded and the settings write runs either way.
    if (m_window.book().isModified())
        (void)m_files.saveLedger(LedgerFileController::SaveMode::Silent);
    m_files.writeSettingsIfChanged();
}

void MediaMoveController::saveToMedium()
{
    const QString dataRoot = m_window.session().localRoot;
    // The first question shows the data root's size as given by folderBytes.
    if (showMessageBox(mediumSaveQuestion(folderBytes(dataRoot)), MsgKind::Information,
                       {MsgButton::OK, MsgButton::Cancel})
        != msgresult::OK)
        return;
    const QString medium = chooseMedium(QStringLiteral("保存先の外付けメディア"));
    if (medium.isEmpty()) {
        showMessageBox(QStringLiteral("外付けメディアが見つかりませんでした。\rもう一度やり直して下さい。"),
                       MsgKind::Information);
        return;
    }
    const QString shown = QDir::toNativeSeparators(medium);
    if (showMessageBox(shown + QStringLiteral(" に保存してよろしいですか？"), MsgKind::Information,
                       {MsgButton::Yes, MsgButton::No}, MsgButton::Yes)
        != msgresult::Yes)
        return;
    // Runs only after every question was answered yes, so a cancel writes nothing.
    saveOpenBook();
    QElapsedTimer timer;
    timer.start();
    Result result = Result::success();
    {
        WaitCursor wait;
        result = saveDataToMedium(dataRoot, medium, kFolderName);
    }
    if (!result) {
        showMessageBox(result.message(), result.kind());
        return;
    }
    showMessageBox(mediumSavedMessage(shown, elapsedText(timer)), MsgKind::Information);
}

void MediaMoveController::restoreFromMedium()
{
    if (showMessageBox(kMediumRestoreQuestion, MsgKind::Information, {MsgButton::OK, MsgButton::Cancel})
        != msgresult::OK)
        return;
    const QString medium = chooseMedium(QStringLiteral("出納帳データのある外付けメディア"));
    // The medium itself, or its data folder picked directly.
    QString copy = medium.isEmpty() ? QString() : mediumCopyOf(medium, kFolderName);
    // When no copy is found inside the chosen folder, a folder named kFolderName itself is taken
    // as the copy.
    if (copy.isEmpty() && !medium.isEmpty() && QFileInfo(medium).fileName() == kFolderName)
        copy = QDir::cleanPath(medium);
    if (copy.isEmpty()) {
        showMessageBox(mediumCopyMissingMessage(kFolderName), MsgKind::Information);
        return;
    }
    // The confirmation shows the folder that holds the copy, not the copy itself.
    if (showMessageBox(mediumRestoreConfirmation(QDir::toNativeSeparators(QFileInfo(copy).absolutePath())),
                       MsgKind::Information, {MsgButton::OK, MsgButton::Cancel})
        != msgresult::OK)
        return;
    saveOpenBook();
    const QString dataRoot = m_window.session().localRoot;
    QElapsedTimer timer;
    timer.start();
    RestoreOutcome outcome;
    {
        WaitCursor wait;
        outcome = restoreDataFromMedium(copy, dataRoot);
    }
    if (!outcome.result) {
        showMessageBox(outcome.result.message(), outcome.result.kind());
        return;
    }
    showMessageBox(mediumRestoredMessage(QDir::toNativeSeparators(dataRoot), elapsedText(timer),
                                         QDir::toNativeSeparators(outcome.previousDataCopy))
                       + QStringLiteral("\r一旦、終了します。"),
                   MsgKind::Information);
    // Nothing the program holds may be written over the restored files.
    m_window.book().setModified(false);
    // closeWithoutWriting sets the discard flag that makes StartupController::closeRequested
    // return true without any save.
    com().changed = false;
    m_startup.closeWithoutWriting();
}

} // namespace cashbook

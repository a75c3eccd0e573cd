/*
 * Binds the sharing menu's 初期化 command to a confirmed clearing of the shared folder's lock file,
 * then reports the outcome in a message box.
 */
#include "network/gui/InputLockController.h"

#include "ledger/gui/WindowServices.h"
#include "network/InputLock.h"
#include "settings/Session.h"
#include "settings/Sharing.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

namespace cashbook {

InputLockController::InputLockController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    window.commands().bind(Command::InitialiseSharing, [this](const QString &) { clearLockFile(); });
}

void InputLockController::clearLockFile()
{
    const QString question = QStringLiteral("現金出納帳KIVが使用しているネットワーク一時ファイルをクリアします。\r"
                                            "他の方が「現金出納帳KIV」を使用している場合はキャンセルして下さい。");
    // Cancel is passed as the default button, and anything but OK leaves the lock file untouched.
    if (showMessageBox(question, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel}, MsgButton::Cancel)
        != msgresult::OK)
        return;
    // The lock is built on the session's working root at the moment of clearing, not when the
    // window was made.
    const InputLock lock(m_window.session().workingRoot, localComputerName());
    showMessageBox(InputLock::clearMessage(lock.clear()), MsgKind::Information);
}

} // namespace cashbook

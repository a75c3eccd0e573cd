#pragma once

#include <QObject>

namespace cashbook {

class WindowServices;

// The データ共有 menu's commands that work on the shared folder's lock file.
// 初期化 clears every computer's entries (those left by a computer that
// stopped without completing its input, too); it leaves the input state of
// every window as it is.
class InputLockController final : public QObject
{
public:
    explicit InputLockController(WindowServices &window, QObject *parent = nullptr);

    void clearLockFile();

private:
    WindowServices &m_window;
};

} // namespace cashbook

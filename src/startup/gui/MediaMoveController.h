#pragma once

#include <QObject>

namespace cashbook {

class LedgerFileController;
class StartupController;
class WindowServices;

// 出納帳データのバックアップ（引越） and 出納帳データの復元（引越）: the whole data
// folder to a removable medium (a folder the user picks, such as a stick
// under /media) and back. After a restore the program closes without
// writing anything, so that the next start reads the restored files.
class MediaMoveController final : public QObject
{
    Q_OBJECT
public:
    MediaMoveController(WindowServices &window, StartupController &startup, LedgerFileController &files,
                        QObject *parent = nullptr);

    void saveToMedium();
    void restoreFromMedium();

private:
    QString chooseMedium(const QString &title) const;
    void saveOpenBook();

    WindowServices &m_window;
    StartupController &m_startup;
    LedgerFileController &m_files;
};

} // namespace cashbook

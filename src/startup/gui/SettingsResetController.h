#pragma once

#include "settings/CommonSettings.h"

#include <QObject>

namespace cashbook {

class LedgerFileController;
class StartupController;
class WindowServices;

// 初期設定に戻す（現金） and システムファイルの初期化: the settings go back to
// their defaults (the cash reset also the cash columns), then the program closes.
class SettingsResetController final : public QObject
{
    Q_OBJECT
public:
    SettingsResetController(WindowServices &window, StartupController &startup, LedgerFileController &files,
                            QObject *parent = nullptr);

    void resetSettings(SettingsResetKind kind);

private:
    WindowServices &m_window;
    StartupController &m_startup;
    LedgerFileController &m_files;
};

} // namespace cashbook

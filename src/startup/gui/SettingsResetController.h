#pragma once

#include "settings/CommonSettings.h"

#include <QObject>

namespace cashbook {

class DepositController;
class LedgerFileController;
class StartupController;
class WindowServices;

// 初期設定に戻す（現金） and システムファイルの初期化: the settings go back to
// their defaults (the ledger reset also the columns of the book shown: the cash
// book's, or those of every deposit book), then the program closes.
class SettingsResetController final : public QObject
{
    Q_OBJECT
public:
    SettingsResetController(WindowServices &window, StartupController &startup, LedgerFileController &files,
                            QObject *parent = nullptr);

    // The ledger reset of a deposit book rewrites the other deposit books too.
    void setDepositBooks(DepositController *deposit) { m_deposit = deposit; }
    void resetSettings(SettingsResetKind kind);

private:
    WindowServices &m_window;
    StartupController &m_startup;
    LedgerFileController &m_files;
    DepositController *m_deposit = nullptr;
};

} // namespace cashbook

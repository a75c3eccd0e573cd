/*
 * Compares computer names and decides, from the sharing flag and the administrator's computer name
 * in the shared settings, whether an administrator-only command must be refused on this computer.
 */
#include "settings/Sharing.h"

#include "settings/CommonSettings.h"
#include "util/TextCodec.h"

#include <QSysInfo>

namespace cashbook {

bool sameComputerName(const QString &a, const QString &b)
{
    const QString left = trimBlanks(a);
    const QString right = trimBlanks(b);
    if (left.isEmpty() || right.isEmpty())
        return false;
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

QString localComputerName()
{
    return trimBlanks(QSysInfo::machineHostName());
}

bool sharingOn(const ComSettings &settings)
{
    return settings.comFlag(ComFlag::NetworkSharing) == u'1';
}

bool refusedAsNotAdministrator(const ComSettings &settings, const QString &thisComputer)
{
    // A refusal needs sharing to be on and the names not to match. With sharing off every computer
    // passes, and an empty administrator name refuses every computer while sharing is on.
    return sharingOn(settings) && !sameComputerName(thisComputer, settings.svrCompName);
}

QString notAdministratorMessage()
{
    return QStringLiteral("管理者以外は使用できません。");
}

} // namespace cashbook

/*
 * Builds the about box's operating-system line. On Windows the name is looked up from the kernel
 * version; elsewhere it is the pretty product name, or 不明 when that is empty. A bit-width suffix
 * is then appended.
 */
#include "util/SystemName.h"

#include <QStringList>

namespace cashbook {

namespace {

QString windowsName(const QString &kernelVersion)
{
    const QStringList parts = kernelVersion.split(QLatin1Char('.'));
    // Missing parts read as 0, so "10.0" alone counts as Windows 10.
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    const int build = parts.value(2).toInt();
    // Windows 11 still reports major version 10, so the build number decides: "10.0.22631" gives
    // Windows 11 and "10.0.19045" gives Windows 10.
    if (major == 10 && build > 21999)
        return QStringLiteral("Windows 11");
    struct Version { int major; int minor; const char *name; };
    static const Version versions[] = {
        {10, 0, "Windows 10"}, {6, 3, "Windows 8.1"}, {6, 2, "Windows 8"}, {6, 1, "Windows 7"},
        {6, 0, "Windows Vista"}, {5, 1, "Windows XP"}, {5, 0, "Windows 2000"}, {4, 90, "Windows ME"},
        {4, 10, "Windows 98, 98SE"}, {4, 0, "Windows 95"},
    };
    for (const Version &v : versions) {
        if (v.major == major && v.minor == minor)
            return QString::fromLatin1(v.name);
    }
    return QStringLiteral("不明");
}

} // namespace

QString aboutSystemName(const QString &productType, const QString &kernelVersion, const QString &prettyName,
                        int wordSize)
{
    const QString name = productType == QLatin1String("windows") ? windowsName(kernelVersion)
                         : prettyName.isEmpty()                  ? QStringLiteral("不明")
                                                                 : prettyName;
    // Any word size other than 64 is labelled 32bit.
    return name + (wordSize == 64 ? QStringLiteral("(64bit)") : QStringLiteral("(32bit)"));
}

} // namespace cashbook

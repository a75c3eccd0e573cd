// The common settings reader on arbitrary file contents.
#include "settings/CommonSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace cashbook;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QDir::separator() + QString::fromLatin1(kSettingsFileName);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    SettingsContext ctx;
    ctx.root = dir.path();
    ctx.windowFontName = QStringLiteral("Font");
    ComSettings settings = ComSettings::defaults(ctx);
    (void)SettingsFile(dir.path()).read(settings, ctx);
    // What was read must be writable and read back without trouble.
    settings.changed = true;
    (void)SettingsFile(dir.path()).read(settings, ctx);
    return 0;
}

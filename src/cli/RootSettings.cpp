/*
 * Builds the common settings a read-only command uses. It starts from defaults seeded with the
 * data root and the fixed window font, then overlays the root's settings file when a root is given
 * and that file exists.
 */
#include "cli/RootSettings.h"

#include "cli/CliCommand.h"
#include "startup/StartupSequence.h"

#include <QFileInfo>

namespace cashbook::cli {

ComSettings readRootSettings(const QString &root)
{
    SettingsContext ctx;
    ctx.root = root;
    ctx.windowFontName = QString::fromLatin1(kWindowFontName);
    ctx.windowFontSize = kWindowFontSize;
    ComSettings settings = ComSettings::defaults(ctx);
    if (root.isEmpty())
        return settings;
    const SettingsFile file(root);
    if (!QFileInfo::exists(file.path()))
        return settings;
    const SettingsReadResult read = file.read(settings, ctx);
    if (read.error)
        throw CliError{*read.error};
    return settings;
}

} // namespace cashbook::cli

#pragma once

#include "startup/StartupSequence.h"

namespace cashbook::test {

// A start in a test: the given program folder and data root, a fixed day.
inline StartupInput startupInput(const QString &programDir, const QString &root)
{
    StartupInput in;
    in.env.programDir = programDir;
    in.env.rootOverride = root;
    in.today = QDate(2026, 12, 14);
    in.windowFontName = QStringLiteral("IPAGothic");
    in.windowFontSize = 10;
    return in;
}

} // namespace cashbook::test

#pragma once

#include "settings/CommonSettings.h"

#include <QString>

namespace cashbook::cli {

// The common settings of a data root for a command that only reads them: the
// file's values when it exists, the defaults otherwise or without a root
// (nothing is created).
// A file that cannot be read throws CliError.
ComSettings readRootSettings(const QString &root);

} // namespace cashbook::cli

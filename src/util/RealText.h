#pragma once

#include "util/Amount.h"

#include <QString>

#include <optional>

namespace cashbook {

// The default real form of width 23 used for the two tax rates of the settings
// file: " 1.53150000000000E+0001". Computed from the fixed-point value, exactly.
QString formatReal23(Amount value);

// Reads any real number ("15.315", " 1.5315E+0001", "-2e-3") exactly and rounds
// it to four decimals, half away from zero. nullopt when it is not a number.
std::optional<Amount> parseRealToAmount(const QString &text);

} // namespace cashbook

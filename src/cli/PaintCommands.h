#pragma once

#include <QString>

#include <array>

namespace cashbook::cli {

// The commands that paint pages need fonts and Qt's painters, whose libraries
// take longer to load than most commands take to run. They live in a sibling
// program, cashbook-cli-paint; cashbook-cli hands them over to it, so that the
// other commands start with the core alone.
struct PaintCommand
{
    const char *name;
    const char *usage;
};

inline constexpr std::array<PaintCommand, 1> kPaintCommands{{
    {"layout", "layout [--root DIR] FILE OUT   draw the book's layout page into OUT (.pdf, or .png at 150 dpi)"},
}};

inline constexpr const char *kPaintProgramName = "cashbook-cli-paint";

} // namespace cashbook::cli

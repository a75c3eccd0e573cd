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

inline constexpr std::array<PaintCommand, 2> kPaintCommands{{
    {"layout", "layout [--root DIR] FILE OUT   draw the book's layout page into OUT (.pdf, or .png at 150 dpi)"},
    {"print", "print [--from N] [--to M] [--first-page-number K] [--png-dir DIR] [--root DIR] FILE.gsp OUT.pdf   "
              "print the book into a PDF, one page per printed page (and 150-dpi PNG pages into DIR); "
              "print --list accounts|descriptions|matrix [--root DIR] [--start D --end D] FILE OUT.pdf   the list print"},
}};

inline constexpr const char *kPaintProgramName = "cashbook-cli-paint";

} // namespace cashbook::cli

#pragma once

#include <QString>

namespace cashbook::cli {

// Whether the path names a master list file (.kmd, .tkd, .cld, min*.txt).
bool isListFileName(const QString &path);

// Prints one line per row: row number (as renumbered on reading), code, name,
// the kind's fourth field and the usage count, tab-separated. A damaged file
// prints the rows read and then throws CliError with the read's message.
int showListFile(const QString &path);

// Writes the list again in the program's own form; nothing is written when
// the read fails or is partial.
int resaveListFile(const QString &in, const QString &out);

} // namespace cashbook::cli

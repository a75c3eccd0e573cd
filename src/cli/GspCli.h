#pragma once

#include "ledger/GspFile.h"

#include <QString>
#include <QStringList>

namespace cashbook::cli {

// Reads a cash book for a command: "--root DIR" (optional) names the working
// data root. Warnings go to stderr; a failed read throws CliError with the
// read's messages.
GspBook readGspForCli(QStringList &args, const QString &path);

// Current time as days since 1899-12-30.
double nowAsDays();

// A value printed on one line: CR, LF and TAB shown as \r, \n and \t.
QString oneLine(const QString &text);

} // namespace cashbook::cli

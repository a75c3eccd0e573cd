#pragma once

#include <QString>
#include <QStringList>

namespace cashbook {

// The string-list form of column files, cash book rows and list files: items
// separated by commas; an item holding a blank, a control character, a comma or
// a double quote is put in double quotes with inner quotes doubled.
QString toCommaText(const QStringList &items);
QStringList fromCommaText(const QString &text);

// The CSV line rule of deposit books, the clipboard, transfers and CSV
// exchange: every field is followed by a comma; only a field holding a comma
// is quoted, and nothing is escaped.
QString joinCsvLine(const QStringList &fields);
QStringList splitCsvLine(const QString &line);

} // namespace cashbook

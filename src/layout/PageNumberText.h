#pragma once

#include <QString>

namespace cashbook {

// The text of a page-number frame on a page: the first run of digits of the
// frame's text (trailing blanks and line breaks removed) becomes the number,
// so "No.1" reads "No.12" and "第1頁" reads "第3頁"; a text without digits
// gets the number appended. The designer, the page painter and printing all
// show it alike.
QString pageNumberText(const QString &frameText, int number);

} // namespace cashbook

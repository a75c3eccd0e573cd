#pragma once

#include <QChar>

namespace cashbook {

// Characters a wrapped line never begins with: 。、？）」. The message box and
// the text frames of the print layout wrap by the same rule.
bool isLineStartForbidden(QChar c);

} // namespace cashbook

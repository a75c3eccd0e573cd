/*
 * Reads and writes one-character options in a flag string by 1-based position; reading outside the
 * string gives '0', and writing past the end pads with '0'.
 */
#include "settings/FlagStrings.h"

namespace cashbook::flagstring {

QChar at(const QString &flags, int position)
{
    return (position >= 1 && position <= flags.size()) ? flags.at(position - 1) : QLatin1Char('0');
}

void set(QString &flags, int position, QChar value)
{
    if (position < 1)
        return;
    while (flags.size() < position)
        flags += QLatin1Char('0');
    flags[position - 1] = value;
}

} // namespace cashbook::flagstring

/*
 * Replaces the first run of ASCII or full-width digits in a frame text with the page number, or
 * appends the number when the text has no digits.
 */
#include "layout/PageNumberText.h"

#include <QRegularExpression>

namespace cashbook {

QString pageNumberText(const QString &frameText, int number)
{
    QString body = frameText;
    while (!body.isEmpty() && body.back().isSpace())
        body.chop(1);
    static const QRegularExpression digits(QStringLiteral("[0-9０-９]+"));
    const QRegularExpressionMatch m = digits.match(body);
    if (!m.hasMatch())
        return body + QString::number(number);
    return body.left(m.capturedStart()) + QString::number(number) + body.mid(m.capturedEnd());
}

} // namespace cashbook

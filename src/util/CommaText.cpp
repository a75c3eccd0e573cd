#include "util/CommaText.h"

namespace cashbook {

namespace {

bool isBlankOrControl(QChar c) { return c.unicode() <= u' '; }

bool needsQuotes(const QString &item)
{
    for (QChar c : item) {
        if (isBlankOrControl(c) || c == u'"' || c == u',')
            return true;
    }
    return false;
}

QString quoted(const QString &item)
{
    QString out = item;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

QString toCommaText(const QStringList &items)
{
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += needsQuotes(items.at(i)) ? quoted(items.at(i)) : items.at(i);
    }
    return out;
}

QStringList fromCommaText(const QString &text)
{
    QStringList items;
    // The list form ends at a NUL, as it always did; reading on would stall
    // on the NUL, which is neither a blank to skip nor part of an item.
    const qsizetype nul = text.indexOf(QChar(0));
    const qsizetype n = nul >= 0 ? nul : text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && text.at(p).unicode() >= 1 && isBlankOrControl(text.at(p)))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text.at(p) == u'"') {
            ++p;
            while (p < n) {
                if (text.at(p) == u'"') {
                    if (p + 1 < n && text.at(p + 1) == u'"') {
                        item += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text.at(p++);
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlankOrControl(text.at(p)) && text.at(p) != u',')
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        skipBlanks();
        if (p < n && text.at(p) == u',') {
            if (p + 1 == n)
                items.append(QString());
            ++p;
            skipBlanks();
        }
    }
    return items;
}

QString joinCsvLine(const QStringList &fields)
{
    QString out;
    for (const QString &f : fields) {
        if (f.contains(QLatin1Char(',')))
            out += QLatin1Char('"') + f + QLatin1Char('"');
        else
            out += f;
        out += QLatin1Char(',');
    }
    return out;
}

QStringList splitCsvLine(const QString &line)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype p = 0;
    while (p < n) {
        if (line.at(p) == u'"') {
            const qsizetype close = line.indexOf(QLatin1Char('"'), p + 1);
            if (close < 0) {
                fields.append(line.mid(p + 1));
                break;
            }
            fields.append(line.mid(p + 1, close - p - 1));
            p = close + 2; // the closing quote and the comma after it
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), p);
            if (comma < 0) {
                fields.append(line.mid(p));
                break;
            }
            fields.append(line.mid(p, comma - p));
            p = comma + 1;
        }
    }
    return fields;
}

} // namespace cashbook

#include "util/CommaText.h"

namespace cashbook {

namespace {

bool isBlankOrControl(QChar c) { return c.unicode() <= u' '; }

bool needsQuotes(QStringView item)
{
    for (QChar c : item) {
        if (isBlankOrControl(c) || c == u'"' || c == u',')
            return true;
    }
    return false;
}

void appendQuoted(QString &out, QStringView item)
{
    out += u'"';
    qsizetype from = 0;
    while (true) {
        const qsizetype quote = item.indexOf(u'"', from);
        if (quote < 0)
            break;
        out += item.sliced(from, quote + 1 - from);
        out += u'"';
        from = quote + 1;
    }
    out += item.sliced(from);
    out += u'"';
}

} // namespace

void appendCommaText(QString &out, const QStringList &items)
{
    if (items.size() == 1 && items.first().isEmpty()) {
        out += QLatin1String("\"\"");
        return;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += u',';
        const QString &item = items.at(i);
        if (needsQuotes(item))
            appendQuoted(out, item);
        else
            out += item;
    }
}

QString toCommaText(const QStringList &items)
{
    QString out;
    appendCommaText(out, items);
    return out;
}

inline void CommaTextReader::skipBlanks()
{
    const qsizetype n = m_text.size();
    while (m_pos < n && isBlankOrControl(m_text[m_pos]))
        ++m_pos;
}

// The position of the next double quote from `from` on, or the end.
inline qsizetype CommaTextReader::nextQuote(qsizetype from) const
{
    const qsizetype n = m_text.size();
    while (from < n && m_text[from] != u'"')
        ++from;
    return from;
}

CommaTextReader::CommaTextReader(QStringView text)
{
    // The list form ends at a NUL, as it always did; reading on would stall
    // on the NUL, which is neither a blank to skip nor part of an item.
    const qsizetype nul = text.indexOf(QChar(0));
    m_text = nul >= 0 ? text.first(nul) : text;
    skipBlanks();
}

bool CommaTextReader::next(QStringView &item)
{
    if (m_emptyTail) {
        m_emptyTail = false;
        item = QStringView();
        return true;
    }
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return false;
    if (m_text[m_pos] == u'"') {
        const qsizetype start = ++m_pos;
        qsizetype quote = nextQuote(start);
        if (quote == n) {
            // An unclosed quote runs to the end.
            item = m_text.sliced(start);
            m_pos = n;
        } else if (quote + 1 < n && m_text[quote + 1] == u'"') {
            // Doubled quotes stand for one: the item is built in the buffer.
            m_unquoted.resize(0); // keeps its room for the next one
            while (true) {
                if (quote == n) {
                    m_unquoted += m_text.sliced(m_pos);
                    m_pos = n;
                    break;
                }
                m_unquoted += m_text.sliced(m_pos, quote - m_pos);
                if (quote + 1 < n && m_text[quote + 1] == u'"') {
                    m_unquoted += u'"';
                    m_pos = quote + 2;
                    quote = nextQuote(m_pos);
                    continue;
                }
                m_pos = quote + 1;
                break;
            }
            item = m_unquoted;
        } else {
            item = m_text.sliced(start, quote - start);
            m_pos = quote + 1;
        }
    } else {
        const qsizetype start = m_pos;
        while (m_pos < n && !isBlankOrControl(m_text[m_pos]) && m_text[m_pos] != u',')
            ++m_pos;
        item = m_text.sliced(start, m_pos - start);
    }
    skipBlanks();
    if (m_pos < n && m_text[m_pos] == u',') {
        if (m_pos + 1 == n)
            m_emptyTail = true;
        ++m_pos;
        skipBlanks();
    }
    return true;
}

QStringList fromCommaText(const QString &text)
{
    QStringList items;
    CommaTextReader reader(text);
    QStringView item;
    while (reader.next(item))
        items.append(item.toString());
    return items;
}

QString joinCsvLine(const QStringList &fields, CsvQuotes quotes)
{
    QString out;
    for (const QString &f : fields) {
        const bool hasQuote = quotes == CsvQuotes::Doubled && f.contains(QLatin1Char('"'));
        if (hasQuote) {
            QString doubled = f;
            doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
            out += QLatin1Char('"') + doubled + QLatin1Char('"');
        } else if (f.contains(QLatin1Char(','))) {
            out += QLatin1Char('"') + f + QLatin1Char('"');
        } else {
            out += f;
        }
        out += QLatin1Char(',');
    }
    return out;
}

QStringList splitCsvLine(const QString &line, CsvQuotes quotes)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype p = 0;
    while (p < n) {
        if (line.at(p) == u'"') {
            qsizetype close = line.indexOf(QLatin1Char('"'), p + 1);
            if (quotes == CsvQuotes::Doubled) {
                QString field;
                qsizetype from = p + 1;
                while (close >= 0 && close + 1 < n && line.at(close + 1) == u'"') {
                    field += QStringView(line).sliced(from, close + 1 - from);
                    from = close + 2;
                    close = line.indexOf(QLatin1Char('"'), from);
                }
                if (close < 0) {
                    field += QStringView(line).sliced(from);
                    fields.append(field);
                    break;
                }
                field += QStringView(line).sliced(from, close - from);
                fields.append(field);
                p = close + 2;
                continue;
            }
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

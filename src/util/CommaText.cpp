/*
 * Converts between string lists and two text forms: the comma list form, where an item holding a
 * blank, a control character, a comma or a quote is quoted with inner quotes doubled, and CSV
 * lines, where every field carries a trailing comma. Writers append to a caller's QString. Readers
 * walk a QStringView with a position and hand out views into it, switching to an internal buffer
 * only when doubled quotes must be collapsed, so an item is valid only until the next call.
 * fromCommaText and splitCsvLine drive the readers to the end and copy each item.
 */
#include "util/CommaText.h"

namespace cashbook {

namespace {

// Every code unit up to and including the space counts, so tabs, line breaks and NUL end an
// unquoted item just as a blank does.
bool isBlankOrControl(QChar c) { return c.unicode() <= u' '; }

bool needsQuotes(QStringView item)
{
    for (QChar c : item) {
        if (isBlankOrControl(c) || c == u'"' || c == u',')
            return true;
    }
    return false;
}

// Copies up to and including each quote and then adds a second one: a"b becomes "a""b".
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
    // A single empty item becomes "" because an empty text reads back as no items at all; an empty
    // item among others is written as nothing, which the reader still returns from between two
    // commas or after a last comma. An empty list writes nothing.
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
    // Leading blanks are skipped here so that the first call starts on an item or at the end.
    skipBlanks();
}

bool CommaTextReader::next(QStringView &item)
{
    // Set when the previous item was followed by a comma that was the text's last character, so
    // "a," reads as "a" and an empty item; with blanks after that comma the reader simply ends
    // instead.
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
            // Each pass copies up to the next quote: a pair adds one quote and goes on, a lone
            // quote closes the item, and reaching the end unclosed takes the rest. Example: "x""y"
            // gives x"y with m_pos just past the last quote.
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
        // An unquoted item stops at a blank or control character as well as at a comma, so "a b"
        // reads as two items.
        const qsizetype start = m_pos;
        while (m_pos < n && !isBlankOrControl(m_text[m_pos]) && m_text[m_pos] != u',')
            ++m_pos;
        item = m_text.sliced(start, m_pos - start);
    }
    // Blanks and at most one comma after an item are consumed; text after a closing quote that is
    // not a comma becomes the next item on the following call.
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
    // Each view is copied with toString before the next call, which may overwrite the reader's
    // buffer.
    while (reader.next(item))
        items.append(item.toString());
    return items;
}

// With AsIs a quote inside a field is written bare and only a comma leads to quoting; with Doubled
// a field holding a quote is quoted with its quotes doubled, which also covers any comma in it.
// Every field, the last included, gets its comma.
void appendCsvField(QString &out, QStringView field, CsvQuotes quotes)
{
    if (quotes == CsvQuotes::Doubled && field.contains(u'"')) {
        out += u'"';
        qsizetype from = 0;
        for (qsizetype q = field.indexOf(u'"'); q >= 0; q = field.indexOf(u'"', from)) {
            out += field.sliced(from, q + 1 - from);
            out += u'"';
            from = q + 1;
        }
        out += field.sliced(from);
        out += u'"';
    } else if (field.contains(u',')) {
        out += u'"';
        out += field;
        out += u'"';
    } else {
        out += field;
    }
    out += u',';
}

// An empty list gives an empty line; {"a","b"} gives "a,b,".
QString joinCsvLine(const QStringList &fields, CsvQuotes quotes)
{
    QString out;
    for (const QString &f : fields)
        appendCsvField(out, f, quotes);
    return out;
}

// A comma at the end of the line yields no extra field, so "a,b," reads as two fields and "," as
// one empty field.
bool CsvLineReader::next(QStringView &field)
{
    const qsizetype n = m_line.size();
    if (m_pos >= n)
        return false;
    if (m_line[m_pos] != u'"') {
        const qsizetype comma = m_line.indexOf(u',', m_pos);
        const qsizetype end = comma < 0 ? n : comma;
        field = m_line.sliced(m_pos, end - m_pos);
        m_pos = comma < 0 ? n : comma + 1;
        return true;
    }
    // A quoted field runs to the next quote; the character after it (the
    // comma) is skipped.
    const qsizetype start = m_pos + 1;
    qsizetype close = m_line.indexOf(u'"', start);
    if (m_quotes == CsvQuotes::Doubled && close >= 0 && close + 1 < n && m_line[close + 1] == u'"') {
        m_unquoted.resize(0);
        qsizetype from = start;
        // Example with Doubled: "a""b", copies a" then b, gives a"b, and m_pos lands past the
        // comma.
        while (close >= 0 && close + 1 < n && m_line[close + 1] == u'"') {
            m_unquoted += m_line.sliced(from, close + 1 - from);
            from = close + 2;
            close = m_line.indexOf(u'"', from);
        }
        m_unquoted += close < 0 ? m_line.sliced(from) : m_line.sliced(from, close - from);
        field = m_unquoted;
    } else {
        field = close < 0 ? m_line.sliced(start) : m_line.sliced(start, close - start);
    }
    // close + 2 skips the closing quote and whatever character follows it; an unclosed quote takes
    // the rest of the line.
    m_pos = close < 0 ? n : close + 2;
    return true;
}

QStringList splitCsvLine(QStringView line, CsvQuotes quotes)
{
    QStringList fields;
    CsvLineReader reader(line, quotes);
    QStringView field;
    while (reader.next(field))
        fields.append(field.toString());
    return fields;
}

} // namespace cashbook

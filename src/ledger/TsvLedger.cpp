/*
 * Converts a ledger grid to and from tab-separated text. parseTsvLedger splits the text into
 * lines, takes the first as column keys and fills a LedgerTable whose row 0 repeats the keys; a
 * cell reuses the string of the previous line's cell in the same column when the text is equal.
 * formatTsvLedger builds the whole text as one QString. writeTsvLedgerUtf8 produces the same text
 * directly as UTF-8 through putUtf8 into a reusable buffer that it flushes to a callback, and
 * formatTsvLedgerUtf8 collects those pieces. Both writers emit the keys rather than row 0, then
 * rows 1 onward.
 */
#include "ledger/TsvLedger.h"

#include <cstring>

namespace cashbook {

namespace {

// The lines of the text without their CR LF or LF; trailing empty lines dropped.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        // A line without a final LF runs to the end of the text. After the last LF, start equals
        // the size, so a text ending in LF yields no extra empty line.
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(start, end - start);
        // Only a CR just before the LF is removed; a CR elsewhere in the line stays part of the
        // cell text.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    // Empty lines inside the text are kept and become empty rows; only those at the end are
    // dropped, so "a" followed by three LFs gives one line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Writes `text` in UTF-8 at `out` and returns the end. As in QString::toUtf8,
// a surrogate without its partner becomes '?'.
char *putUtf8(char *out, QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Four ASCII units at a time while there are.
    for (; i + 4 <= n; i += 4) {
        quint64 units;
        std::memcpy(&units, p + i, sizeof units);
        // Each unit has 16 bits, and the mask tests bits 7 to 15 of all four at once in either
        // byte order. The fast path stops at the first group holding any unit of 0x80 or more, and
        // the loop below finishes from that group on.
        if (units & Q_UINT64_C(0xFF80FF80FF80FF80))
            break;
        out[0] = char(p[i]);
        out[1] = char(p[i + 1]);
        out[2] = char(p[i + 2]);
        out[3] = char(p[i + 3]);
        out += 4;
    }
    for (; i < n; ++i) {
        const char16_t u = p[i];
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            // A high surrogate followed by a low one becomes one four-byte sequence. The ++i
            // consumes the low unit, so it is not seen again as a lone surrogate.
            const char32_t c = QChar::surrogateToUcs4(u, p[++i]);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    return out;
}

} // namespace

bool parseTsvLedger(const QString &text, TsvLedger &out, QString &error)
{
    const QList<QStringView> lines = splitLines(text);
    // A missing or blank first line is refused, because every later row is checked against its key
    // count.
    if (lines.isEmpty() || lines.first().trimmed().isEmpty()) {
        error = QStringLiteral("no column keys in the first line");
        return false;
    }
    QStringList keys;
    for (QStringView k : lines.first().split(QLatin1Char('\t')))
        keys.append(k.trimmed().toString());
    const int columns = int(keys.size());
    // The table is sized from the line count, so every later line, empty ones included, becomes
    // exactly one row.
    LedgerTable table(columns, int(lines.size()));
    table.setRow(0, keys);
    QStringList cells, previous;
    for (int r = 1; r < lines.size(); ++r) {
        const QStringView line = lines.at(r);
        cells.clear();
        qsizetype start = 0;
        while (true) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
            const QStringView cell = line.sliced(start, (tab < 0 ? line.size() : tab) - start);
            // Dates, titles and marks repeat down a column: share the text.
            const qsizetype c = cells.size();
            // An empty cell is stored as a null QString. A text equal to the same column of the
            // previous line is copied from that QString, so both rows share one buffer instead of
            // allocating a new string.
            if (cell.isEmpty())
                cells.append(QString());
            else if (c < previous.size() && previous.at(c) == cell)
                cells.append(previous.at(c));
            else
                cells.append(cell.toString());
            if (tab < 0)
                break;
            start = tab + 1;
        }
        if (cells.size() > columns) {
            error = QStringLiteral("line %1 has %2 cells for %3 keys").arg(r + 1).arg(cells.size()).arg(columns);
            return false;
        }
        table.setRow(r, cells);
        // After the swap, previous holds this line's cells for the next comparison, and cells
        // holds the old list, which is cleared when the next line starts.
        previous.swap(cells);
    }
    out.keys = keys;
    out.table = std::move(table);
    return true;
}

QString formatTsvLedger(const QStringList &keys, const LedgerTable &table)
{
    QString text = keys.join(QLatin1Char('\t'));
    text += QLatin1Char('\n');
    // The reserve guesses eight characters per cell, e.g. 100 rows of 6 columns reserve 4800 more;
    // a longer text simply grows the string.
    text.reserve(text.size() + qsizetype(table.rowCount()) * table.columnCount() * 8);
    // Row 0 is skipped because the keys line written above takes its place.
    for (int r = 1; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += table.cell(c, r);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void writeTsvLedgerUtf8(const QStringList &keys, const LedgerTable &table,
                        const std::function<void(QByteArrayView piece)> &write)
{
    // Pieces are about 64 KiB. The buffer grows only when a single text needs more room than that.
    constexpr qsizetype kPieceBytes = 64 * 1024;
    QByteArray buffer(kPieceBytes, Qt::Uninitialized);
    char *p = buffer.data();
    // Room for a text of `units` UTF-16 units (at most three bytes each) and
    // its separator; a full buffer is handed on first.
    auto room = [&](qsizetype units) {
        // Three bytes per UTF-16 unit covers every case: a surrogate pair gives four bytes for two
        // units, and a lone surrogate gives one byte. The extra byte is for the tab or LF, so a
        // 10-unit cell needs 31 free bytes.
        const qsizetype need = 3 * units + 1;
        if (buffer.size() - (p - buffer.constData()) >= need)
            return;
        // The filled part is handed on before the pointer is reset, so no byte is lost or sent
        // twice.
        write(QByteArrayView(buffer.constData(), p - buffer.constData()));
        if (buffer.size() < need)
            buffer.resize(need);
        p = buffer.data();
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        room(keys.at(i).size());
        if (i > 0)
            *p++ = '\t';
        p = putUtf8(p, keys.at(i));
    }
    // room(0) makes sure one byte is free for the line's LF.
    room(0);
    *p++ = '\n';
    for (int r = 1; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            const QString &cell = table.cell(c, r);
            room(cell.size());
            if (c > 0)
                *p++ = '\t';
            p = putUtf8(p, cell);
        }
        room(0);
        *p++ = '\n';
    }
    // The last, partly filled buffer is handed on as well, so the output ends with the final LF.
    write(QByteArrayView(buffer.constData(), p - buffer.constData()));
}

QByteArray formatTsvLedgerUtf8(const QStringList &keys, const LedgerTable &table)
{
    QByteArray out;
    writeTsvLedgerUtf8(keys, table, [&](QByteArrayView piece) { out.append(piece); });
    return out;
}

} // namespace cashbook

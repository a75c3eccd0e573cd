#include "ledger/TsvLedger.h"

namespace cashbook {

namespace {

// The lines of the text without their CR LF or LF; trailing empty lines dropped.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

bool parseTsvLedger(const QString &text, TsvLedger &out, QString &error)
{
    const QList<QStringView> lines = splitLines(text);
    if (lines.isEmpty() || lines.first().trimmed().isEmpty()) {
        error = QStringLiteral("no column keys in the first line");
        return false;
    }
    QStringList keys;
    for (QStringView k : lines.first().split(QLatin1Char('\t')))
        keys.append(k.trimmed().toString());
    const int columns = int(keys.size());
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
    text.reserve(text.size() + qsizetype(table.rowCount()) * table.columnCount() * 8);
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

} // namespace cashbook

/*
 * Replaces text in ledger cells, finds the next cell holding a search text within a scope of rows
 * and columns, and keeps the search and replace history files. replaceOccurrences does the text
 * work for replaceEverywhere. readHistory, historyWith and writeHistory form the history cycle:
 * the history is read, a new entry is moved to the front, and the list is written back in CP932,
 * or in UTF-8 with a byte order mark when CP932 cannot hold it.
 */
#include "analysis/SearchReplace.h"

#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace cashbook {

QString replaceOccurrences(const QString &text, const QString &find, const QString &replacement, int *count)
{
    int hits = 0;
    // An empty find text would match everywhere, so the text comes back unchanged with a count of
    // 0.
    if (find.isEmpty()) {
        if (count)
            *count = 0;
        return text;
    }
    qsizetype at = text.indexOf(find);
    if (at < 0) {
        if (count)
            *count = 0;
        return text;
    }
    QString out;
    out.reserve(text.size() + replacement.size());
    qsizetype from = 0;
    // Hits are found left to right and never overlap: "aaa" with find "aa" and replacement "b"
    // gives "ba" and a count of 1.
    while (at >= 0) {
        out.append(QStringView(text).mid(from, at - from));
        out.append(replacement);
        ++hits;
        // Past the hit in the original text: what was inserted is never searched.
        from = at + find.size();
        at = text.indexOf(find, from);
    }
    out.append(QStringView(text).mid(from));
    if (count)
        *count = hits;
    return out;
}

std::optional<CellPosition> nextHit(const LedgerTable &table, const ReplaceScope &scope, const QString &find,
                                    CellPosition from)
{
    if (find.isEmpty() || scope.columns.isEmpty())
        return std::nullopt;
    // The from cell itself is searched, so a caller must step past a found hit to reach the next
    // one. A from row above the scope starts at the scope's first row and first column, and the
    // search never wraps past the last row.
    int row = std::max(from.row, std::max(scope.firstRow, 0));
    // The column index in scope order to start at in the first row.
    qsizetype index = 0;
    if (row == from.row) {
        // When from.col is not in the scope, the search starts at the first scope column not left
        // of it. For example, columns {2, 5, 7} with from.col 6 start at 7.
        index = scope.columns.indexOf(from.col);
        if (index < 0) {
            index = 0;
            while (index < scope.columns.size() && scope.columns[index] < from.col)
                ++index;
        }
    }
    for (; row < table.rowCount(); ++row, index = 0) {
        for (; index < scope.columns.size(); ++index) {
            const int col = scope.columns[index];
            if (table.cell(col, row).contains(find))
                return CellPosition{row, col};
        }
    }
    return std::nullopt;
}

int replaceEverywhere(LedgerTable &table, const ReplaceScope &scope, const QString &find, const QString &replacement)
{
    int changed = 0;
    if (find.isEmpty())
        return 0;
    // The count is of cells changed, not of occurrences within them.
    for (int row = std::max(scope.firstRow, 0); row < table.rowCount(); ++row) {
        for (const int col : scope.columns) {
            const QString &cell = table.cell(col, row);
            if (!cell.contains(find))
                continue;
            table.setCell(col, row, replaceOccurrences(cell, find, replacement));
            ++changed;
        }
    }
    return changed;
}

QString searchHistoryPath(const QString &root)
{
    return QDir(root).filePath(kSearchHistoryFileName);
}

QString replaceHistoryPath(const QString &root)
{
    return QDir(root).filePath(kReplaceHistoryFileName);
}

HistoryRead readHistory(const QString &path)
{
    HistoryRead out;
    if (!QFileInfo::exists(path))
        return out;
    FileError error;
    const std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes) {
        out.failed = true;
        return out;
    }
    QString text;
    // Bytes that Qt recognises as a Unicode form are decoded as that form, and a leftover byte
    // order mark is removed. Anything else is read as CP932, and a decoding error fails the whole
    // read.
    if (auto encoding = QStringConverter::encodingForData(*bytes)) {
        QStringDecoder decoder(*encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = decoder.decode(*bytes);
        if (!text.isEmpty() && text.front() == QChar(0xfeff))
            text.remove(0, 1);
        if (decoder.hasError()) {
            out.failed = true;
            return out;
        }
    } else {
        const DecodedText decoded = decodeCp932(*bytes);
        if (!decoded.ok) {
            out.failed = true;
            return out;
        }
        text = decoded.text;
    }
    // Empty lines and repeats are skipped, keeping the first copy, and reading stops at
    // kHistoryLength entries.
    for (const QString &line : splitLines(text)) {
        if (line.isEmpty() || out.entries.contains(line))
            continue;
        out.entries.append(line);
        if (out.entries.size() == kHistoryLength)
            break;
    }
    return out;
}

QStringList historyWith(const QStringList &entries, const QString &text)
{
    QStringList out = entries;
    if (text.isEmpty())
        return out;
    // The text moves to the front with its other copies removed, so {b, a} with a gives {a, b}.
    // The list is then cut to kHistoryLength.
    out.removeAll(text);
    out.prepend(text);
    while (out.size() > kHistoryLength)
        out.removeLast();
    return out;
}

std::optional<QString> writeHistory(const QString &path, const QStringList &entries)
{
    // A line break inside an entry would split it into two entries.
    QStringList lines;
    for (const QString &e : entries) {
        QString line = e;
        line.replace(u'\r', u' ').replace(u'\n', u' ');
        lines.append(line);
    }
    const QString text = joinLinesCrLf(lines);
    std::optional<FileError> failed;
    if (const std::optional<QByteArray> bytes = encodeCp932(text)) {
        failed = writeFileAtomically(path, *bytes);
    } else {
        // A text the code page cannot hold: the file says its form by a byte order mark.
        failed = writeFileAtomically(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    }
    // A failure gives the path and any detail as one text; success gives nothing.
    if (failed)
        return failed->detail.isEmpty() ? failed->path : failed->path + u' ' + failed->detail;
    return std::nullopt;
}

} // namespace cashbook

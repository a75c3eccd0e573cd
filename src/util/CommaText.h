#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace cashbook {

// The string-list form of column files, cash book rows and list files: items
// separated by commas; an item holding a blank, a control character, a comma or
// a double quote is put in double quotes with inner quotes doubled.
QString toCommaText(const QStringList &items);
QStringList fromCommaText(const QString &text);
// toCommaText(items) appended to `out`.
void appendCommaText(QString &out, const QStringList &items);

// The items of the list form one at a time, as fromCommaText splits them,
// without copying the text.
class CommaTextReader final
{
public:
    // `text` must outlive the reader and the items it gives.
    explicit CommaTextReader(QStringView text);

    // The next item; false when there is none left. The item views the text,
    // or, for a quoted item with doubled quotes, a buffer of the reader that
    // the next call overwrites.
    bool next(QStringView &item);

private:
    void skipBlanks();
    qsizetype nextQuote(qsizetype from) const;

    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_emptyTail = false; // a comma ended the text: one empty item follows
    QString m_unquoted;
};

// The CSV line rule of deposit books, the clipboard, transfers and CSV
// exchange: every field is followed by a comma; only a field holding a comma
// is quoted, and nothing is escaped.
// With QuotesDoubled a field holding a double quote is quoted too, its quotes
// doubled, and a quoted field reads doubled quotes as one, so that such a
// field comes back unchanged; lines without quotes inside fields are the same
// in both forms.
enum class CsvQuotes { AsIs, Doubled };
QString joinCsvLine(const QStringList &fields, CsvQuotes quotes = CsvQuotes::AsIs);
QStringList splitCsvLine(QStringView line, CsvQuotes quotes = CsvQuotes::AsIs);
// One field of joinCsvLine and its comma, appended to `out`.
void appendCsvField(QString &out, QStringView field, CsvQuotes quotes = CsvQuotes::AsIs);

// The fields of a line one at a time, as splitCsvLine splits them, without
// copying the text.
class CsvLineReader final
{
public:
    // `line` must outlive the reader and the fields it gives.
    CsvLineReader(QStringView line, CsvQuotes quotes = CsvQuotes::AsIs) : m_line(line), m_quotes(quotes) {}

    // The next field; false when there is none left. The field views the
    // line or, for a quoted field with doubled quotes, a buffer of the reader
    // that the next call overwrites.
    bool next(QStringView &field);

private:
    QStringView m_line;
    CsvQuotes m_quotes;
    qsizetype m_pos = 0;
    QString m_unquoted;
};

} // namespace cashbook

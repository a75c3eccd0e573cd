#include "lists/ListFile.h"

#include "util/CommaText.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace cashbook {

namespace {

constexpr int kFieldCount = 5;
constexpr int kPaddedWidth = 5;

// What a row number field says about the file's form. A number right-aligned
// in five characters starts with a blank; one of five digits or more fills the
// width with no blank left, and is written so in either form; an empty field
// (an empty line) says nothing either.
enum class NumberFieldForm { Padded, Plain, Either };

NumberFieldForm numberFieldForm(const QString &field)
{
    if (field.isEmpty())
        return NumberFieldForm::Either;
    if (field.size() == kPaddedWidth && field.startsWith(u' ') && !field.endsWith(u' '))
        return NumberFieldForm::Padded;
    if (field.size() >= kPaddedWidth) {
        const bool digitsOnly = std::all_of(field.cbegin(), field.cend(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        if (digitsOnly)
            return NumberFieldForm::Either;
    }
    return NumberFieldForm::Plain;
}

// A line is damaged when it holds a NUL (which would end the comma text
// early), when a quote is left open, when it holds no field, or when
// it holds more fields than a row has (an unquoted blank inside a name splits
// it, which would shift the display flag and the usage count).
bool splitRow(QStringView line, QStringList &fields)
{
    if (line.contains(QChar(0)) || line.count(u'"') % 2 != 0)
        return false;
    fields.clear();
    CommaTextReader reader(line);
    QStringView item;
    while (reader.next(item)) {
        if (fields.size() == kFieldCount)
            return false;
        fields.append(item.toString());
    }
    // An empty line is an empty row (a file touched in a text editor often
    // ends in one); only a line with text but no field is damage.
    if (fields.isEmpty() && !line.trimmed().isEmpty())
        return false;
    while (fields.size() < kFieldCount)
        fields.append(QString());
    return true;
}

// Lines of the file's bytes, split at LF (a byte that never appears inside a
// two-byte character), without the CR before it. The final line ending leaves
// no empty line behind.
QList<QByteArrayView> byteLines(const QByteArray &bytes)
{
    QList<QByteArrayView> lines;
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = all.size();
        QByteArrayView line = all.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

QString damagedLineMessage(int lineNumber, qsizetype rowsRead)
{
    return QStringLiteral("%1 行目が壊れています。それより前の %2 行だけを読み込みました。")
        .arg(lineNumber)
        .arg(rowsRead);
}

QString badBytesMessage(int lineNumber, qsizetype rowsRead)
{
    return QStringLiteral("%1 行目に読めない文字があります。それより前の %2 行だけを読み込みました。")
        .arg(lineNumber)
        .arg(rowsRead);
}

class RowCollector final
{
public:
    // False when the line is damaged: the result is then marked.
    bool add(QStringView line, ListReadResult &result)
    {
        if (!splitRow(line, m_fields)) {
            result.readOnly = true;
            result.message = damagedLineMessage(int(result.rows.size()) + 1, result.rows.size());
            return false;
        }
        ListRow row;
        row.number = int(result.rows.size()) + 1;
        row.code = m_fields.at(1);
        row.name = m_fields.at(2);
        row.detail = m_fields.at(3);
        row.usage = m_fields.at(4);
        switch (numberFieldForm(m_fields.at(0))) {
        case NumberFieldForm::Padded:
            m_anyPadded = true;
            break;
        case NumberFieldForm::Plain:
            m_anyPlain = true;
            break;
        case NumberFieldForm::Either:
            break;
        }
        result.rows.append(row);
        return true;
    }

    void finish(ListReadResult &result) const
    {
        result.rowNumberForm = (m_anyPadded && !m_anyPlain) ? RowNumberForm::PaddedToFive : RowNumberForm::Plain;
    }

private:
    QStringList m_fields;
    bool m_anyPadded = false;
    bool m_anyPlain = false;
};

} // namespace

qint64 ListRow::usageCount() const
{
    bool ok = false;
    const qint64 n = usage.toLongLong(&ok);
    return ok ? n : 0;
}

ListReadResult parseListText(QStringView text)
{
    ListReadResult result;
    RowCollector collector;
    for (QStringView line : splitLineViews(text)) {
        if (!collector.add(line, result))
            break;
    }
    collector.finish(result);
    return result;
}

ListReadResult parseListBytes(const QByteArray &bytes)
{
    ListReadResult result;
    RowCollector collector;
    for (QByteArrayView lineBytes : byteLines(bytes)) {
        const DecodedText line = decodeCp932(lineBytes);
        if (!line.ok) {
            result.readOnly = true;
            result.message = badBytesMessage(int(result.rows.size()) + 1, result.rows.size());
            break;
        }
        if (!collector.add(line.text, result))
            break;
    }
    collector.finish(result);
    return result;
}

ListReadResult readListFile(const QString &path)
{
    FileError error;
    const std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes) {
        ListReadResult result;
        result.readOnly = true;
        result.message = QStringLiteral("%1 が読み込めません。").arg(path);
        return result;
    }
    return parseListBytes(*bytes);
}

QStringList listFileLines(const QList<ListRow> &rows, RowNumberForm form)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ListRow &row = rows.at(i);
        const QString number = form == RowNumberForm::PaddedToFive ? QStringLiteral("%1").arg(i + 1, kPaddedWidth)
                                                                   : QString::number(i + 1);
        lines.append(toCommaText({number, row.code, row.name, row.detail, row.usage}));
    }
    return lines;
}

std::optional<QByteArray> listFileBytes(const QList<ListRow> &rows, RowNumberForm form, QString *refusal)
{
    auto refuse = [&](const QString &why) {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ListRow &row = rows.at(i);
        for (const QString *field : {&row.code, &row.name, &row.detail, &row.usage}) {
            if (field->contains(u'\n') || field->contains(u'\r'))
                return refuse(QStringLiteral("%1 行目に改行が含まれています。保存できません。").arg(i + 1));
        }
    }
    EncodeError encodeError;
    std::optional<QByteArray> bytes = encodeCp932(joinLinesCrLf(listFileLines(rows, form)), &encodeError);
    if (!bytes)
        return refuse(QStringLiteral("「%1」はファイルに保存できない文字です。").arg(encodeError.character));
    return bytes;
}

Result writeListFile(const QString &path, const QList<ListRow> &rows, RowNumberForm form)
{
    QString refusal;
    const std::optional<QByteArray> bytes = listFileBytes(rows, form, &refusal);
    if (!bytes)
        return Result::failure(refusal);
    if (const std::optional<FileError> error = writeFileAtomically(path, *bytes))
        return Result::failure(QStringLiteral("%1 に保存できません。%2").arg(path, error->detail));
    return Result::success();
}

std::optional<ListKind> listKindOfFileName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    if (name.endsWith(QLatin1String(".kmd"), Qt::CaseInsensitive))
        return ListKind::Accounts;
    if (name.endsWith(QLatin1String(".tkd"), Qt::CaseInsensitive))
        return ListKind::Descriptions;
    if (name.endsWith(QLatin1String(".cld"), Qt::CaseInsensitive))
        return ListKind::Clients;
    if (name.startsWith(QLatin1String("min"), Qt::CaseInsensitive) && name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return ListKind::SubAccounts;
    return std::nullopt;
}

SubAccountPath subAccountFilePath(const QString &folder, const QString &accountCode)
{
    SubAccountPath out;
    if (accountCode.isEmpty()) {
        out.message = QStringLiteral("小科目コードが無い場合補助科目は作成できません。");
        return out;
    }
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    bool bad = accountCode.contains(QLatin1String(".."));
    for (QChar c : accountCode) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || kForbidden.contains(c))
            bad = true;
    }
    if (bad || !encodeCp932(accountCode)) {
        out.message = QStringLiteral("科目コード「%1」は補助科目のファイル名に使えません。").arg(accountCode);
        return out;
    }
    out.path = QDir(folder).filePath(QStringLiteral("min") + accountCode + QStringLiteral(".txt"));
    return out;
}

} // namespace cashbook

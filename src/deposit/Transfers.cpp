/*
 * Moves rows between the cash book and deposit books and keeps them linked through marks in the
 * mark column: text from the third character up to a dash, then a number. nextLinkNumber picks a
 * number above every one in use. placeTransferRow copies a cash row into the deposit table, and
 * runTransferWrites writes the deposit book, the cash book and the account list in that order,
 * undoing the deposit write when the cash save fails. The linked-row functions find, update or
 * remove deposit rows by their exact mark, and the message builders give the texts shown to the
 * user.
 */
#include "deposit/Transfers.h"

#include "util/NumberText.h"

#include <algorithm>

namespace cashbook {

QString depositBookMissingMessage(const QString &path)
{
    return QStringLiteral("預金出納帳（") + path + QStringLiteral("）が見つかりません。\r")
        + QStringLiteral("口座登録が済んでない可能性があります。『設定．．．預金口座名の作成』を行い、保存後終了して下さい。");
}

QString zeroReceiptsMessage(const QString &receiptsTitle)
{
    return receiptsTitle + QStringLiteral("がゼロ円です。この行は預け入れできません。");
}

QString depositQuestion(int row, const QString &description, const QString &amount, const QString &account,
                        const QString &kind)
{
    return QString::number(row) + QStringLiteral("行目の【") + description + amount + QStringLiteral("円】を\r【")
        + account + QStringLiteral("の") + kind + QStringLiteral("】へ預け入れます。");
}

QString withdrawalQuestion(const QString &account, const QString &amount)
{
    return account + QStringLiteral("から") + amount + QStringLiteral("円を入金します。");
}

QString withdrawalShortMessage(const QString &account, const QString &balanceWithSeparators)
{
    return account + QStringLiteral("の残高は") + balanceWithSeparators + QStringLiteral("円です。\r")
        + QStringLiteral("残高不足のため中止します。この行は削除して下さい。");
}

QString preparedRowCancelledMessage(bool deposit, int row)
{
    return (deposit ? kDepositCancelledMessage : kWithdrawalCancelledMessage) + QString::number(row)
        + QStringLiteral("行目を削除します。");
}

QString linkedChangeNotice(const QString &account, const QString &kind)
{
    return account + QStringLiteral("（") + kind + QStringLiteral("）の内容も自動変更されます。");
}

QString linkedUpdateMismatchMessage(const QString &account, const QString &kind)
{
    return QStringLiteral("出力番号不一致！　") + account + QStringLiteral("（") + kind
        + QStringLiteral("）の内容は自動変更されません。手動で変更して下さい。");
}

QString linkedDeleteMismatchMessage(const QString &account, const QString &kind)
{
    return QStringLiteral("出力番号不一致！　") + account + QStringLiteral("（") + kind
        + QStringLiteral("）から削除できませんでした。手動で削除して下さい。");
}

QString linkedBookMissingMessage(const QString &path)
{
    return path + QStringLiteral("が見つかりません。今回の変更は預金出納帳には反映されません。");
}

// Six decimals with trailing zeros trimmed: 1.5 gives "1.5", 3 gives "3", 0.25 gives ".25" (the
// leading zero dropped), and 0 gives an empty string.
QString noteCodeText(double noteCode)
{
    QString text = QString::number(noteCode, 'f', 6);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text == QLatin1String("0"))
        text.clear();
    return text;
}

namespace {

int leadingNumber(QStringView text)
{
    qsizetype n = 0;
    // At most 9 ASCII digits are taken, so the int cannot overflow; full-width digits end the
    // count, so "123abc" gives 123 and "abc" gives 0.
    while (n < text.size() && n < 9 && text.at(n).isDigit() && text.at(n).unicode() < 128)
        ++n;
    return n == 0 ? 0 : text.left(n).toInt();
}

} // namespace

// Without a dash, the leading digits count; with one, up to 8 characters after it are trimmed and
// parsed. "A1-12" gives 12, while a non-number or a value not above 0 gives 0.
int linkNumberOfMark(const QString &mark)
{
    const qsizetype dash = mark.indexOf(u'-');
    if (dash < 0)
        return leadingNumber(mark);
    bool ok = false;
    const int n = QStringView(mark).mid(dash + 1, 8).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

bool isLinkedMark(const QString &mark)
{
    return mark.contains(u'済');
}

QString accountCodeOfMark(const QString &mark)
{
    const qsizetype dash = mark.indexOf(u'-');
    // The first two characters are always dropped: "xxAB-3" gives "AB", and with no dash, or a
    // dash among the first two characters, everything from the third character on is returned.
    return dash < 2 ? mark.mid(2) : mark.mid(2, dash - 2);
}

int nextLinkNumber(const LedgerTable &cash, const ColumnMap &cashColumns, const DepositBook *deposit,
                   const QString &noteCode)
{
    // The result is the largest number over every cash row from row 1, plus deposit rows whose
    // trimmed mark starts with noteCode and a dash, plus one. With no numbers in use it is 1.
    int largest = 0;
    const int cashMark = cashColumns.wmk();
    if (cashMark > 0) {
        for (int r = 1; r < cash.rowCount(); ++r)
            largest = std::max(largest, linkNumberOfMark(cash.cell(cashMark, r)));
    }
    if (deposit) {
        const int mark = ColumnMap(deposit->keys).wmk();
        const QString prefix = noteCode + u'-';
        for (int r = 1; mark > 0 && r < deposit->table.rowCount(); ++r) {
            const QString text = deposit->table.cell(mark, r).trimmed();
            if (text.startsWith(prefix))
                largest = std::max(largest, linkNumberOfMark(text));
        }
    }
    return largest + 1;
}

TransferPlacement placeTransferRow(DepositBook &book, const TransferRowInput &input)
{
    TransferPlacement placement;
    LedgerTable &t = book.table;
    const ColumnMap dep(book.keys);
    // A full book is refused before anything changes, so the table is left as it was.
    if (t.rowCount() >= kMaxDepositLines) {
        placement.refusal = kDepositFullMessage;
        return placement;
    }
    const int date = dep.wmd();
    const int mark = dep.wmk();
    int last = t.rowCount() - 1;
    // An empty row is kept in front of the total row.
    if (last >= 1 && mark > 0 && t.cell(mark, last).trimmed() == rowkind::NGK) {
        // The total row moves down one, so last is advanced to keep pointing at it.
        t.insertRows(last, 1);
        ++last;
    }
    int lastDated = 0;
    // The target is the row after the last dated row above the total; with no dated row it is row
    // 1.
    for (int r = 1; r < last; ++r) {
        if (date > 0 && !t.cell(date, r).trimmed().isEmpty())
            lastDated = r;
    }
    int target = lastDated + 1;
    if (target >= last) { // only the total row left: one more empty row in front of it
        t.insertRows(last, 1);
        target = last;
        ++last;
    }
    // Rows from 3 on with an empty number cell take their index; rows 1 and 2 are left as they
    // are.
    for (int r = 3; r < t.rowCount(); ++r) {
        if (t.cell(0, r).isEmpty())
            t.setCell(0, r, QString::number(r));
    }

    QStringList cells(t.columnCount());
    cells[0] = QString::number(target);
    // Columns are matched by key; column 0 and cash keys the deposit book lacks (col not above 0)
    // are dropped.
    for (int col = 1; col < input.cashKeys.size() && col < input.cashRow.size(); ++col) {
        const int to = dep.col(input.cashKeys.at(col));
        if (to > 0 && to < cells.size())
            cells[to] = input.cashRow.at(col);
    }
    const auto put = [&cells](int col, const QString &text) {
        if (col > 0 && col < cells.size())
            cells[col] = text;
    };
    // The deposit side exchanges the two amount columns, so a cash amount in wnk lands in wsk and
    // the other way round; a selected deposit keeps them as copied.
    const auto swapAmounts = [&] {
        const int in = dep.wnk();
        const int out = dep.wsk();
        if (in > 0 && out > 0 && in < cells.size() && out < cells.size())
            std::swap(cells[in], cells[out]);
    };
    switch (input.kind) {
    case TransferKind::SelectedDeposit:
        break;
    case TransferKind::PreparedDeposit:
        if (input.depositUsesSettings) {
            put(dep.wkc(), input.depositCode);
            put(dep.wkm(), input.depositTitle);
            put(dep.wtn(), input.depositDescription);
        }
        swapAmounts();
        break;
    case TransferKind::Withdrawal:
        put(dep.wkc(), input.withdrawalCode);
        put(dep.wkm(), input.withdrawalTitle);
        if (input.withdrawalDescription)
            put(dep.wtn(), input.withdrawalDescriptionText);
        swapAmounts();
        break;
    }
    // The balance cell is left empty and the mark becomes the link mark, whatever the cash row
    // held there.
    put(dep.wzk(), QString());
    put(mark, input.linkMark);
    t.setRow(target, cells);
    placement.row = target;
    return placement;
}

TransferWritesOutcome runTransferWrites(const TransferSteps &steps, const QString &depositPath)
{
    TransferWritesOutcome outcome;
    if (const Result written = steps.writeDepositBook(); !written) {
        if (!written.message().isEmpty())
            outcome.messages.append(written.message());
        outcome.messages.append(QStringLiteral("預金出納帳（") + depositPath
                                + QStringLiteral("）に書き込めませんでした。現金出納帳は変更されていません。"));
        return outcome;
    }
    // The cash row is marked before the save so that the saved book holds the mark; it is unmarked
    // again when the save fails.
    steps.markCashRow(true);
    if (const Result saved = steps.saveCashBook(); !saved) {
        steps.markCashRow(false);
        if (!saved.message().isEmpty())
            outcome.messages.append(saved.message());
        // When the deposit write cannot be undone, the user is told to remove the row by hand,
        // since the two books now disagree.
        if (steps.restoreDepositBook())
            outcome.messages.append(
                QStringLiteral("現金出納帳が保存できなかったため、預金出納帳への書き込みを取り消しました。"));
        else
            outcome.messages.append(QStringLiteral("現金出納帳が保存できず、預金出納帳（") + depositPath
                                    + QStringLiteral("）に書き込んだ行も取り消せませんでした。")
                                    + QStringLiteral("預金出納帳を開いて、この行を手動で削除して下さい。"));
        return outcome;
    }
    // The link holds once both books are written; a failed account list write only adds a message
    // and leaves linked true.
    outcome.linked = true;
    if (const Result listed = steps.writeBankList(); !listed) {
        if (!listed.message().isEmpty())
            outcome.messages.append(listed.message());
        outcome.messages.append(QStringLiteral("口座名ファイルに残高を保存できませんでした。")
                                + QStringLiteral("預金と現金の行は書き込まれています。残高は預金出納帳を表示して保存すると直ります。"));
    }
    return outcome;
}

QList<int> linkedDepositRows(const DepositBook &book, const QString &linkKey)
{
    QList<int> rows;
    const int mark = ColumnMap(book.keys).wmk();
    if (mark <= 0 || linkKey.isEmpty())
        return rows;
    // Only an exact trimmed match counts, so "AB-1" does not match "AB-12".
    for (int r = 1; r < book.table.rowCount(); ++r) {
        if (book.table.cell(mark, r).trimmed() == linkKey)
            rows.append(r);
    }
    return rows;
}

int updateLinkedDepositRows(DepositBook &book, const QString &linkKey, const QString &amount)
{
    const ColumnMap dep(book.keys);
    const QList<int> rows = linkedDepositRows(book, linkKey);
    for (int r : rows) {
        for (int col : {dep.wnk(), dep.wsk()}) {
            // Only a non-empty amount cell is replaced, so the row keeps its receipt or payment
            // side.
            if (col > 0 && !book.table.cell(col, r).trimmed().isEmpty())
                book.table.setCell(col, r, amount);
        }
    }
    return int(rows.size());
}

int removeLinkedDepositRows(DepositBook &book, const QString &linkKey)
{
    const QList<int> rows = linkedDepositRows(book, linkKey);
    // Rows are removed from the bottom so that the earlier indexes stay valid.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        book.table.removeRows(*it, 1);
    // Rows 1 to rowCount-2 are renumbered; the last row's number cell is left alone.
    for (int r = 1; r < book.table.rowCount() - 1; ++r)
        book.table.setCell(0, r, QString::number(r));
    return int(rows.size());
}

std::optional<QString> linkedAmountChange(const QString &oldReceipts, const QString &oldPayments,
                                          const QString &newReceipts, const QString &newPayments)
{
    const bool receiptsChanged = oldReceipts != newReceipts;
    const bool paymentsChanged = oldPayments != newPayments;
    if (!receiptsChanged && !paymentsChanged)
        return std::nullopt;
    // An amount typed into a cell that was empty links nothing new.
    if (receiptsChanged && oldReceipts.trimmed().isEmpty() && !paymentsChanged)
        return std::nullopt;
    if (paymentsChanged && oldPayments.trimmed().isEmpty() && !receiptsChanged)
        return std::nullopt;
    // When the new receipts are blank the new payments are returned, even if they are blank too.
    return newReceipts.trimmed().isEmpty() ? newPayments : newReceipts;
}

std::optional<QString> renewalArchiveName(const QString &account, const QString &lastDate, bool monthDayOnly,
                                          const QString &yearBox, bool westernDates)
{
    QString date = lastDate.trimmed();
    if (date.isEmpty())
        return std::nullopt;
    if (monthDayOnly) {
        // A one-character year is padded: "5" with date "3.31" becomes "05.3.31", then "05331"
        // once the dots are removed, giving account + "05331.csv".
        const QString year = yearBox.trimmed().size() == 1 ? u'0' + yearBox.trimmed() : yearBox.trimmed();
        date = year + u'.' + date;
    }
    if (westernDates)
        date = date.mid(2);
    date.remove(u'.');
    return account + date + QStringLiteral(".csv");
}

} // namespace cashbook

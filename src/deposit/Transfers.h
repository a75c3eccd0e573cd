#pragma once

#include "deposit/BankAccounts.h"
#include "ledger/ColumnKeys.h"
#include "ledger/DepositFile.h"
#include "ledger/LedgerTable.h"
#include "util/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cashbook {

// Moving money between the cash book and a deposit book. A cash row moved
// into a deposit book carries "預済" or "払済", the account's H code, "-" and
// a link number in its mark; the deposit row carries the cash book's
// identity number and the same link number.

inline const QString kDepositedMark = QStringLiteral("預済");
inline const QString kWithdrawnMark = QStringLiteral("払済");
inline constexpr int kMaxDepositLines = 9999;

inline const QString kDepositFullMessage = QStringLiteral("最大行に達しました。これ以上処理できません。");
inline const QString kFirstRowTransferMessage = QStringLiteral("１行目では処理できません。正しい行で行って下さい。");
inline const QString kNotInDepositBookMessage = QStringLiteral("預金出納帳では使用できません。");
inline const QString kShortBalanceMessage = QStringLiteral("残高不足のため中止します。");
inline const QString kEnterPaymentMessage = QStringLiteral("支出金額を入力して下さい。");
inline const QString kEnterReceiptMessage = QStringLiteral("収入金額を入力して下さい。");
inline const QString kDepositCancelledMessage = QStringLiteral("【預金への預入】は中止されました。");
inline const QString kWithdrawalCancelledMessage = QStringLiteral("【預金からの払戻】は中止されました。");
inline const QString kAlreadyDepositedMessage = QStringLiteral(
    "この行は預金出納帳への預け入れが済んでいます。\rもう一度行いたい場合は右端セル（ﾏｰｸ）の「預済*-*」を消して下さい。");
inline const QString kCashEraDepositWesternMessage =
    QStringLiteral("預金出納帳が西暦となっております。預金出納帳を表示して保存して下さい。");
inline const QString kCashWesternDepositEraMessage =
    QStringLiteral("預金出納帳が和暦となっております。預金出納帳を表示して保存して下さい。");
inline const QString kNoDateToRenewMessage = QStringLiteral("年月日が無いので更新できません。");
inline const QString kRenewQuestion = QStringLiteral(
    "【預金出納帳の更新処理】\r画面の預金出納帳は１行を残して全て消えます。\r開始してよろしいですか？");

// "預金出納帳（path）が見つかりません。" with the hint to register the account.
QString depositBookMissingMessage(const QString &path);
QString zeroReceiptsMessage(const QString &receiptsTitle);
QString depositQuestion(int row, const QString &description, const QString &amount, const QString &account,
                        const QString &kind);
QString withdrawalQuestion(const QString &account, const QString &amount);
QString withdrawalShortMessage(const QString &account, const QString &balanceWithSeparators);
QString preparedRowCancelledMessage(bool deposit, int row);
QString linkedChangeNotice(const QString &account, const QString &kind);
QString linkedUpdateMismatchMessage(const QString &account, const QString &kind);
QString linkedDeleteMismatchMessage(const QString &account, const QString &kind);
QString linkedBookMissingMessage(const QString &path);

// The cash book's identity number as the deposit rows carry it ("#.######":
// at most six decimals, no trailing zeros, no leading zero).
QString noteCodeText(double noteCode);

// A mark's link number: the text after its first "-" (eight characters at
// most), or its leading digits when it has no "-"; 0 when there are none.
int linkNumberOfMark(const QString &mark);
// Whether a cash mark links the row to a deposit book ("済").
bool isLinkedMark(const QString &mark);
// The H code of a cash link mark: from its third character up to the "-".
QString accountCodeOfMark(const QString &mark);

// The next link number: one more than the largest among the cash book's
// marks and the marks of `deposit` that carry this cash book's identity,
// so that a number never comes back while a row with it exists in either
// book (a deposit row whose cash row was unmarked keeps its number).
int nextLinkNumber(const LedgerTable &cash, const ColumnMap &cashColumns, const DepositBook *deposit,
                   const QString &noteCode);

enum class TransferKind {
    PreparedDeposit, // 預金への預入: a cash payment becomes the deposit's receipt
    SelectedDeposit, // 指定行を預金へ預入: receipts stay receipts
    Withdrawal,      // 預金からの払戻: a cash receipt becomes the deposit's payment
};

struct TransferRowInput
{
    TransferKind kind = TransferKind::SelectedDeposit;
    QStringList cashKeys;
    QStringList cashRow; // the cash row's cells, by the cash keys
    bool depositUsesSettings = false;   // common flag 8
    bool withdrawalDescription = false; // common flag 7
    QString depositTitle, depositDescription, depositCode;          // ynkKamoku, ynkTekiyou, its code
    QString withdrawalTitle, withdrawalDescriptionText, withdrawalCode; // yskKamoku, yskTekiyou, its code
    QString linkMark; // noteCode text "-" N
};

// Puts the transfer row into the deposit book's rows: the first row after
// the last dated row, an empty row kept in front of the total row; rows from
// 3 on without a number get theirs. The row index, or the refusal.
struct [[nodiscard]] TransferPlacement
{
    int row = -1;
    std::optional<QString> refusal;
};
TransferPlacement placeTransferRow(DepositBook &book, const TransferRowInput &input);

// The writes of one transfer, in their order. Each step reports its own
// failure; the caller's message box shows what `runTransferWrites` says.
struct TransferSteps
{
    std::function<Result()> writeDepositBook;   // the book with the new row
    std::function<Result()> restoreDepositBook; // the book as it was before
    std::function<void(bool)> markCashRow;      // true: set the mark, false: take it back
    std::function<Result()> saveCashBook;
    std::function<Result()> writeBankList; // the account's balance
};

struct [[nodiscard]] TransferWritesOutcome
{
    bool linked = false; // both rows are written and marked
    QStringList messages;
};

// Deposit book, then cash book, then bank list. A failed cash save takes the
// mark back and restores the deposit book, so no cash row stays marked
// without its deposit row; a failed bank list keeps the two linked rows
// (the balance follows the deposit book when it is next left).
TransferWritesOutcome runTransferWrites(const TransferSteps &steps, const QString &depositPath);

// Linked rows of a deposit book: rows whose mark is `linkKey` (noteCode "-" N).
QList<int> linkedDepositRows(const DepositBook &book, const QString &linkKey);
// Update: each non-empty amount of the linked rows takes `amount`. Delete:
// the rows go. The number of rows changed.
int updateLinkedDepositRows(DepositBook &book, const QString &linkKey, const QString &amount);
int removeLinkedDepositRows(DepositBook &book, const QString &linkKey);

// Whether a change of a linked cash row's amounts is carried over: only a
// changed amount that was already there; the new amount is the receipts,
// else the payments.
std::optional<QString> linkedAmountChange(const QString &oldReceipts, const QString &oldPayments,
                                          const QString &newReceipts, const QString &newPayments);

// The archive name of 預金出納帳の更新: BankBox/<account><date>.csv, the date
// of the last dated row without dots, a Western year without its century.
std::optional<QString> renewalArchiveName(const QString &account, const QString &lastDate, bool monthDayOnly,
                                          const QString &yearBox, bool westernDates);

} // namespace cashbook

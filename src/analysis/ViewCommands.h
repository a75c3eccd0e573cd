#pragma once

#include "util/CommandId.h"

#include <array>

namespace cashbook {

struct BlockedControl
{
    const char *id;
    Command command;
};

// Controls that may not run while a sorted or summary view is shown: the
// switch between cash and deposit books, the transfers and the list editors
// (they would act on rows or lists the view hides).
inline constexpr std::array<BlockedControl, 16> kBlockedWhileViewShown = {{
    {"Cash1", Command::ShowCashBook},
    {"Deposit1", Command::ShowDepositBook},
    {"CashButton", Command::ShowCashBook},
    {"DepositButton", Command::ShowDepositBook},
    {"KouzaBox", Command::SelectBankAccount},
    {"DepositBox", Command::SelectDepositKind},
    {"makeOutLine", Command::TransferToDeposit},
    {"makeInLine", Command::TransferToDeposit},
    {"SelLineAdd", Command::TransferSelectedRows},
    {"MakeOutLineBtn", Command::TransferToDeposit},
    {"MakeInLineBtn", Command::TransferToDeposit},
    {"SelLineAddBtn", Command::TransferSelectedRows},
    {"MakeKamoku", Command::EditAccountList},
    {"MakeTekiyou", Command::EditDescriptionList},
    {"MakeClient", Command::EditDescriptionList},
    {"MakeKouzaName", Command::EditBankAccounts},
}};

} // namespace cashbook

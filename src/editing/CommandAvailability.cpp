/*
 * Maps an AvailabilityState to a fixed list of control ids, each paired with the command it runs
 * and whether it is enabled now. The closing flag is split into three exclusive periods: yearly
 * for '0', monthly for '1', and daily for any other character. These periods decide which
 * carry-forward and period-total controls are on. Several ids share one command, so menu, popup
 * and button versions of a command are always enabled together.
 */
#include "editing/CommandAvailability.h"

namespace cashbook {

QList<ControlAvailability> commandAvailability(const AvailabilityState &s)
{
    // At most one of yearly and monthly is true, so exactly one of the three flags holds; an
    // unexpected closing character such as '2' or a space counts as daily.
    const bool yearly = s.closing == u'0';
    const bool monthly = s.closing == u'1';
    const bool daily = !yearly && !monthly;
    // Every id below is plain ASCII, so Latin-1 conversion keeps it exact.
    auto c = [](const char *id, Command command, bool enabled) {
        return ControlAvailability{QString::fromLatin1(id), command, enabled};
    };
    // Undo3 and Undo4 also need the sort or summary view. The six transfer entries use
    // !depositShown and yRenewal and fullYmd use depositShown, so exactly one of those two groups
    // is enabled at any time.
    return {
        c("Undo1", Command::Undo, s.canUndo),
        c("PopUndo", Command::Undo, s.canUndo),
        c("UndoButton", Command::Undo, s.canUndo),
        c("Undo3", Command::Undo, s.canUndo && s.sortShown),
        c("Undo4", Command::Undo, s.canUndo && s.summaryShown),
        c("CutItem", Command::Cut, s.cellSelected),
        c("PopCut", Command::Cut, s.cellSelected),
        c("CutButton", Command::Cut, s.cellSelected),
        c("CopyItem", Command::Copy, s.cellSelected),
        c("PopCopy", Command::Copy, s.cellSelected),
        c("CopyButton", Command::Copy, s.cellSelected),
        c("PasteItem", Command::Paste, s.clipboardHasText),
        c("PopPaste", Command::Paste, s.clipboardHasText),
        c("PasteButton", Command::Paste, s.clipboardHasText),
        c("nKurikosi", Command::CarryForward, yearly),
        c("tukiGoukei", Command::PeriodTotals, monthly),
        c("mTransfer", Command::CarryForward, monthly),
        c("hiGoukei", Command::PeriodTotals, daily),
        c("dTransfer", Command::CarryForward, daily),
        c("MakeNewpage", Command::NextMonthPage, !yearly),
        c("makeOutLine", Command::TransferToDeposit, !s.depositShown),
        c("makeInLine", Command::TransferToDeposit, !s.depositShown),
        c("MakeOutLineBtn", Command::TransferToDeposit, !s.depositShown),
        c("MakeInLineBtn", Command::TransferToDeposit, !s.depositShown),
        c("SelLineAdd", Command::TransferSelectedRows, !s.depositShown),
        c("SelLineAddBtn", Command::TransferSelectedRows, !s.depositShown),
        c("yRenewal", Command::RenewDepositBook, s.depositShown),
        c("fullYmd", Command::ToggleFullDepositDates, s.depositShown),
    };
}

} // namespace cashbook

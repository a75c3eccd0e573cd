/*
 * Checks which menu, popup and toolbar controls commandAvailability enables for a given
 * AvailabilityState. enabledIds keeps the returned order, so each case's expected list also fixes
 * that order. It also splits off the deposit-book commands, so the period and edit tests see only
 * their own controls.
 */
#include "editing/CommandAvailability.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The four commands that are checked on their own, in the deposit test.
bool isDepositCommand(Command command)
{
    return command == Command::TransferToDeposit || command == Command::TransferSelectedRows
        || command == Command::RenewDepositBook || command == Command::ToggleFullDepositDates;
}

// The enabled controls; those that follow the book shown (cash or deposit)
// are checked on their own.
QStringList enabledIds(const AvailabilityState &state, bool depositCommands = false)
{
    QStringList out;
    for (const ControlAvailability &a : commandAvailability(state))
        if (a.enabled && isDepositCommand(a.command) == depositCommands)
            out << a.controlId;
    return out;
}

} // namespace

TEST(CommandAvailability, TheUpdateMenuFollowsTheClosingPeriod)
{
    struct Case
    {
        QChar closing;
        QStringList enabled;
    };
    // The closing field picks the period controls: 0 enables only nKurikosi, while 1 and 2 each
    // enable their own pair plus MakeNewpage.
    const QList<Case> cases = {
        {u'0', {"nKurikosi"}},
        {u'1', {"tukiGoukei", "mTransfer", "MakeNewpage"}},
        {u'2', {"hiGoukei", "dTransfer", "MakeNewpage"}},
    };
    for (const Case &c : cases) {
        AvailabilityState s;
        s.closing = c.closing;
        EXPECT_EQ(enabledIds(s), c.enabled) << c.closing.toLatin1();
    }
}

TEST(CommandAvailability, UndoClipboardAndViewItems)
{
    struct Case
    {
        const char *name;
        AvailabilityState state;
        QStringList enabled;
    };
    const QStringList periodMonthly = {"tukiGoukei", "mTransfer", "MakeNewpage"};
    // The six fields are positional: closing, then flags the case names describe as an undo
    // snapshot, a sort view, a summary view, a selected cell and clipboard text. Undo3 and Undo4
    // join the undo controls only with a snapshot; without one, the sort and summary views enable
    // nothing.
    const QList<Case> cases = {
        {"undo in the ledger", {u'1', true, false, false, false, false}, QStringList{"Undo1", "PopUndo", "UndoButton"} + periodMonthly},
        {"undo under a sort", {u'1', true, true, false, false, false},
         QStringList{"Undo1", "PopUndo", "UndoButton", "Undo3"} + periodMonthly},
        {"undo under a summary", {u'1', true, false, true, false, false},
         QStringList{"Undo1", "PopUndo", "UndoButton", "Undo4"} + periodMonthly},
        {"a view without a snapshot", {u'1', false, true, true, false, false}, periodMonthly},
        {"a selected cell", {u'1', false, false, false, true, false},
         QStringList{"CutItem", "PopCut", "CutButton", "CopyItem", "PopCopy", "CopyButton"} + periodMonthly},
        {"text on the clipboard", {u'1', false, false, false, false, true},
         QStringList{"PasteItem", "PopPaste", "PasteButton"} + periodMonthly},
    };
    for (const Case &c : cases)
        EXPECT_EQ(enabledIds(c.state), c.enabled) << c.name;
    // The default state must give each control a real command, with none left as Command::None.
    for (const ControlAvailability &a : commandAvailability(AvailabilityState{}))
        EXPECT_NE(a.command, Command::None) << qPrintable(a.controlId);
}

TEST(CommandAvailability, TransfersWithTheCashBookRenewalWithADepositBook)
{
    AvailabilityState s;
    s.depositShown = false;
    // Without a deposit book the transfer controls are on; with one, only yRenewal and fullYmd
    // are.
    EXPECT_EQ(enabledIds(s, true), (QStringList{"makeOutLine", "makeInLine", "MakeOutLineBtn", "MakeInLineBtn",
                                                "SelLineAdd", "SelLineAddBtn"}));
    s.depositShown = true;
    EXPECT_EQ(enabledIds(s, true), (QStringList{"yRenewal", "fullYmd"}));
}

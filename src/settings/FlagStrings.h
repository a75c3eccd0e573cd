#pragma once

#include <QString>

namespace cashbook {

// The three flag strings hold one option per character. Each has its own
// table of names; positions (counted from 1) appear nowhere else, so a flag is
// always read and written by name.

// The common settings' first flag string (ComList).
enum class ComFlag {
    AllAccountSummaryBalance = 1, // '1' keeps the balance column in the all-account summary
    BackupOnSave = 2,             // '1' writes the backup copy at every explicit save
    PickerOpening = 3,            // list pickers: '0' open on double-click
    AutoBackup = 4,               // '1' automatic backup on
    AutoBackupMethod = 5,         // '0' every bakTime minutes, '1' bakTime seconds after the last operation
    ColourPrint = 6,              // '0' while colour printing is ticked
    WithdrawalDescription = 7,    // '1' a withdrawal row also takes yskTekiyou
    DepositUsesSettings = 8,      // '1' a deposit row uses ynkKamoku / ynkTekiyou
    NetworkSharing = 9,           // '1' the data folder is shared
    NetworkDriveCheck = 10,       // '0' the shared folder is not checked as a network drive
    AccountSummaryBalance = 11,   // '1' keeps the balance column in the per-account summary
    CursorPerAccount = 12,        // '1' remembers the cursor position per account
    AccountCodeAndTitle = 13,     // '1' uses account code and title
    ChooseSaveFolder = 14,        // '1' the user chooses the save folder
    WindowMaximised = 15,         // '1' the main window was maximised at the last exit
    PreviewZoom = 17,             // '0' 100 %, 'S' fitted to the window
    PointerToOk = 19,             // '0' moves the pointer onto the message box's OK button
    GridStyle = 21,               // '0' classic, '1' themed, '2' gradient
    Row1OutOfPeriodTotal = 22,    // '1' leaves row 1 out of a period total
    FullDepositDates = 23,        // '1' full dates in deposit books
    SettingsDialogMark = 24,      // written by the detailed settings; nothing reads it
    RowHeightFromSettings = 25,   // '1' the stored row height, '0' from the font
};

// The common settings' second flag string (ShowList).
enum class ShowFlag {
    StartGuide = 2,          // '0' shown after hintTime, '1' hidden until the next save, '2' never
    PrintTested = 3,         // '1' once a print test was made
    PickersByUsage = 4,      // '1' description and client pickers ordered by usage
    ZeroBalanceHintOff = 5,  // '1' the new-ledger hint on the row-1 balance is not shown again
    LayoutWarningCaption = 6,
    LayoutRefit = 8,         // '1' refit pending, '2' layout rebuilt for a new paper
};

// The page flag string stored with each ledger (pageList).
enum class PageFlag {
    EraDates = 1,           // '1' era years, '0' Western years
    Closing = 2,            // '0' yearly, '1' monthly, '2' daily
    StandardEditing = 3,    // '0' the grid's own input mode, '1' standard grid editing
    SelectAllOnEnter = 4,   // '1' entering a cell selects all its text
    NoAutoCarryForward = 5, // previous month's amount shown automatically while '0'
    PrintNameOnly = 6,      // '1' the print title is the ledger name only
    NoAccountCode = 7,      // '0' while the account code column exists
    NoDescriptionCode = 8,  // '0' while the description code column exists
    Decimals = 9,           // '1' amounts may have decimals
    LayoutGrid = 10,
    PrintRowNumbers = 11,
    PrintMonthHeading = 12,
    PrintOverflowTotal = 13,
    LastPrintedRow = 14,    // '0' data, '1' page subtotal, '2' carry to next page
    SectionCode = 15,
    MonthDayOnly = 16,      // '1' dates are entered as month and day only
    HideMark = 17,          // '1' the mark column is hidden
    HideYearCode = 18,      // '1' the year-code column is hidden
    QuantityTimesPrice = 19,
    PickerByFrequency = 20,
    SectionName = 22,
    RowColoursOnScreen = 23,
    RowColoursInPrint = 24,
    SubAccountTitle = 25,
    SubAccountCode = 26,
    ClientName = 27,
    ClientCode = 28,
    TaxIncluded = 29,
    DataKind = 31,          // '0' rows, '1' per-account, '2' all-account, '3' other summary
    NoPreviousPageRow = 32, // '0' the printed "前ページより繰越" row is used
    Dividends = 33,
    MirrorMargins = 34,
};

namespace flagstring {
// A position past the end reads '0'; writing past the end pads with '0'.
QChar at(const QString &flags, int position);
void set(QString &flags, int position, QChar value);
} // namespace flagstring

// A read-only view of a flag string with its table of names.
template <typename Flag>
class FlagView final
{
public:
    explicit FlagView(const QString &flags) : m_flags(flags) {}
    QChar at(Flag flag) const { return flagstring::at(m_flags, int(flag)); }
    bool is(Flag flag, QChar value) const { return at(flag) == value; }
    bool isOn(Flag flag) const { return is(flag, u'1'); }
    // Whether the string reaches the flag's position at all.
    bool has(Flag flag) const { return m_flags.size() >= int(flag); }

private:
    const QString &m_flags;
};

using PageFlags = FlagView<PageFlag>;
using ComFlags = FlagView<ComFlag>;

template <typename Flag>
QChar flagOf(const QString &flags, Flag flag)
{
    return flagstring::at(flags, int(flag));
}

template <typename Flag>
void setFlagOf(QString &flags, Flag flag, QChar value)
{
    flagstring::set(flags, int(flag), value);
}

} // namespace cashbook

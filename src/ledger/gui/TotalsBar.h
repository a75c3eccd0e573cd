#pragma once

#include "ledger/gui/LedgerGrid.h"

namespace cashbook {

// The one-row totals bar under the ledger. Its table has two rows: row 0 for
// titles (not shown) and row 1 for the totals. It takes the ledger's column
// widths, number settings and horizontal scroll position and takes no input.
class TotalsBar final : public LedgerGrid
{
    Q_OBJECT
public:
    TotalsBar(LedgerTable *totals, LedgerGrid *ledger, QWidget *parent = nullptr);

    // Copies the column count, widths, number settings, row height and scroll
    // from the ledger; done on every change of those, call it after replacing
    // the ledger table.
    void followLedger();
    // The column whose caption ("合計") is drawn right-aligned like the amounts.
    void setCaptionColumn(int col);

private:
    void fitHeight();

    LedgerGrid *m_ledger;
    int m_captionColumn = -1;
};

} // namespace cashbook

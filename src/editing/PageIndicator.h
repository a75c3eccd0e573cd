#pragma once

#include "ledger/PageProperties.h"

#include <QString>

namespace cashbook {

// Rows of the ledger on one printed page: fixed by the pre-printed and OCR
// paper kinds, otherwise the page record's stored row count (0 while the
// print layout has not set it).
int rowsPerPrintedPage(const PageRecord &page);

// "Page:" and the printed page of ledger row `row`: page 1 holds rows 1 to N,
// each later page N − 1 more rows (its first line carries the totals over).
// With fewer than two rows per page every row counts as page 1.
QString pageIndicatorText(int row, int rowsPerPage);

} // namespace cashbook

#pragma once

#include "ledger/PageProperties.h"

#include <QString>

namespace cashbook {

// "Page:" and the printed page of ledger row `row`: page 1 holds rows 1 to N,
// each later page N − 1 more rows (its first line carries the totals over).
// With fewer than two rows per page every row counts as page 1.
QString pageIndicatorText(int row, int rowsPerPage);

} // namespace cashbook

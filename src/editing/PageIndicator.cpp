/*
 * Turns a ledger row into the "Page:n" label of its printed page.
 */
#include "editing/PageIndicator.h"

namespace cashbook {

QString pageIndicatorText(int row, int rowsPerPage)
{
    int page = 1;
    // Example with 20 rows per page: row 20 gives 18 / 19 + 1 = 1, row 21 gives 2.
    if (rowsPerPage >= 2 && row >= 2)
        page = (row - 2) / (rowsPerPage - 1) + 1;
    return QStringLiteral("Page:%1").arg(page);
}

} // namespace cashbook

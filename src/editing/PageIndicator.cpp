#include "editing/PageIndicator.h"

namespace cashbook {

int rowsPerPrintedPage(const PageRecord &page)
{
    switch (page.PaperKind) {
    case 4:
        return 26; // ヒサゴGB773
    case 5:
        return 25; // ヒサゴGB607
    case 6:
    case 8:
        return 27; // OCR用紙JDL461・471, JDL465
    case 7:
        return 16; // OCR用紙JDL577
    default:
        return page.pageRowMax;
    }
}

QString pageIndicatorText(int row, int rowsPerPage)
{
    int page = 1;
    if (rowsPerPage >= 2 && row >= 2)
        page = (row - 2) / (rowsPerPage - 1) + 1;
    return QStringLiteral("Page:%1").arg(page);
}

} // namespace cashbook

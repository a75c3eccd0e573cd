#include "layout/InitialLayout.h"
#include "layout/TableRefit.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(TableRefit, ColumnsTakeTheirContentAndTheSpareGoesToTheDescription)
{
    struct Case
    {
        const char *name;
        TableRefitInput input;
        QList<int> widths;
        int spare;
    };
    TableRefitInput basic;
    basic.widths = {40, 50, 50, 50, 50, 46, 90};
    basic.hidden = {false, false, false, false, false, false, true};
    basic.contentWidths = {0, 60, 0, 100, 80, 0, 0};
    basic.titleWidths = {0, 30, 40, 30, 30, 30, 30};
    basic.descriptionColumn = 3;
    basic.panelWidth = 794;
    TableRefitInput narrow = basic;
    narrow.panelWidth = 600;
    narrow.graphicSample = true;
    TableRefitInput fine;
    fine.widths = QList<int>(10, 50);
    fine.hidden = QList<bool>(10, false);
    fine.contentWidths = {0, 0, 0, 100, 0, 0, 0, 100, 0, 0};
    fine.titleWidths = QList<int>(10, 30);
    fine.perInch = 144;
    fine.panelWidth = 794;
    const Case cases[] = {
        // Content + 13: 73, title 40, 113, 93; the table 405 (the hidden column
        // counts nothing) leaves 794 − 50 − 405 = 339; three columns +4 leave
        // 327, halved 163, which the description column takes: 117 + 163.
        {"room to spare", basic, {40, 77, 40, 280, 97, 46, 90}, 339},
        // The graphic sample keeps 230: 600 − 230 − 405 = −35; three columns −4
        // leave −23, taken from the description column: 109 − 23.
        {"too wide", narrow, {40, 69, 40, 86, 89, 46, 90}, -35},
        // Above 143 dots per inch the gap is 20, as for column 7 always: 120
        // each, the table 540 leaves 204; +4 twice leaves 196, not halved, and
        // without a description column it stays unused.
        {"fine screen", fine, {50, 30, 30, 124, 30, 30, 30, 124, 50, 50}, 204},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TableRefit refit = refitTableColumns(c.input);
        EXPECT_EQ(refit.widths, c.widths);
        EXPECT_EQ(refit.spare, c.spare);
    }
}

TEST(TableRefit, TheTableIsPlacedByPaper)
{
    struct Case
    {
        const char *name;
        int paperKind;
        bool graphic;
        int panelWidth, tableWidth, left;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"graphic sample moves left to 158", paperkind::A4, true, 1123, 800, 200, 158},
        {"graphic sample already further left", paperkind::A4, true, 1123, 800, 100, std::nullopt},
        {"A4 centred", paperkind::A4, false, 794, 600, 50, 97},
        // Centre (1123 − 900) / 2 = 111, then no further right than 96 / 60 × 60 = 96.
        {"corporate right of 60", paperkind::Corporate, false, 1123, 900, 111, 96},
        {"corporate between centre and 60 stays", paperkind::Corporate, false, 1123, 1050, 40, std::nullopt},
        {"corporate left of the centre", paperkind::Corporate, false, 1123, 1050, 30, 36},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refitTableLeft(c.paperKind, c.graphic, c.panelWidth, c.tableWidth, c.left, 1.0, 96), c.expected);
    }
}

/*
 * Tests ListPrintJob for simple lists, a wide account matrix and the denomination grid. The rows
 * that fit a page come from the paper height and the row height. Columns that don't fit the
 * paper's width are split into parts, and each part repeats the row titles. writeListPdf output is
 * read back by running poppler's pdftotext and pdfinfo as separate processes. The tests also cover
 * the mapping between window captions and list kinds.
 */
#include "analysis/AccountMatrix.h"
#include "print/render/ListPrint.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Builds an Accounts list of count rows, numbered from 1, with code 100 + i and name 科目i; only the
// No column is right aligned.
PrintableList accountRows(int count)
{
    PrintableList list;
    list.kind = ListPrintKind::Accounts;
    list.columnTitles = {"  No", " Kｺｰﾄﾞ", "        科目名", "表示"};
    list.rightAligned = {true, false, false, false};
    for (int i = 1; i <= count; ++i)
        list.rows.append({QString::number(i), QString::number(100 + i), QStringLiteral("科目%1").arg(i), "1"});
    return list;
}

// pdftotext writes a form feed after each page, which the tests use to split the text into pages
// with section(); if the tool can't run, the text is empty.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// mid(6) skips the six characters of "Pages:"; -1 means pdfinfo gave no page count.
int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

TEST(ListPrint, ListsRunOverRowsDividedByRowsPerPagePlusOne)
{
    // A4 portrait, 24-pixel rows: trunc((297 − 60) ÷ (24 × 0.254)) = 38 rows a page.
    const struct
    {
        int rows;
        int pages;
    } cases[] = {{0, 1}, {37, 1}, {38, 2}, {39, 2}, {76, 3}};
    for (const auto &c : cases) {
        const ListPrintJob job(accountRows(c.rows));
        EXPECT_EQ(job.rowsPerPage(), 38);
        EXPECT_EQ(job.pageCount(), c.pages) << c.rows;
        EXPECT_EQ(job.partCount(), 1);
    }
    // The display's scale scales the rows as the grid's rows.
    EXPECT_EQ(ListPrintJob(accountRows(10), 1.5).rowsPerPage(), 57);
    PrintableList taller = accountRows(10);
    taller.rowHeight = 30;
    EXPECT_EQ(ListPrintJob(taller).rowsPerPage(), 31); // trunc(237 ÷ 7.62)
}

TEST(ListPrint, PagesCarryTitleLabelAndTheirRows)
{
    QTemporaryDir dir;
    const ListPrintJob job(accountRows(40));
    const QString path = dir.filePath("accounts.pdf");
    // A false result from writeListPdf means it reported no error.
    ASSERT_FALSE(writeListPdf(job, path));
    EXPECT_EQ(pdfPages(path), 2);
    const QString text = pdfText(path);
    // The list's title is printed once on each of the two pages.
    EXPECT_EQ(text.count(QStringLiteral("科目リスト")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 2")));
    // 科目38 is the last row of page 1 and 科目39 the first of page 2, so both must appear somewhere
    // in the file.
    EXPECT_TRUE(text.contains(QStringLiteral("科目38")));
    EXPECT_TRUE(text.contains(QStringLiteral("科目39")));
    // Page 2 starts at row 39: the rows of page 1 are not repeated.
    const QString second = text.section(QChar(0x0c), 1, 1);
    EXPECT_TRUE(second.contains(QStringLiteral("科目39")));
    EXPECT_FALSE(second.contains(QStringLiteral("科目38")));
    EXPECT_TRUE(second.contains(QStringLiteral("Kｺｰﾄﾞ"))); // the titles on every page
}

TEST(ListPrint, WideMatrixPrintsInPartsLedByTheRowTitles)
{
    QTemporaryDir dir;
    const QList<QStringList> rows = {
        {"売上", "1,000", "0", "0", "0", "0", "0", "1,000", "0", "0", "0", "0", "0", "0", "0", "1,000"},
        {"(A)収入金額計", "1,000", "0", "0", "0", "0", "0", "1,000", "0", "0", "0", "0", "0", "0", "0", "1,000"},
        {"(B)支出金額計", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
        {"(A-B)合計", "1,000", "0", "0", "0", "0", "0", "1,000", "0", "0", "0", "0", "0", "0", "0", "1,000"},
    };
    // Rows 1 and 2 are the (A) and (B) totals rows; they are the only rows expected to be shaded.
    PrintableList list = printableMatrix(matrixColumnTitles(QDate(2026, 4, 1)), rows);
    EXPECT_EQ(list.shadedRows, (QList<int>{1, 2}));
    // Sixteen columns of 90 pixels each, the row titles included.
    list.columnWidths = QList<int>(16, 90);
    const ListPrintJob job(list);
    // Landscape A4 inside 20 mm margins is 971 pixels: the titles and nine
    // columns, then the titles and the other six.
    EXPECT_TRUE(job.paper().landscape);
    EXPECT_EQ(job.pageCount(), 1);
    // 10 × 90 = 900 fits in 971 but 11 × 90 = 990 doesn't, so part 1 holds the titles and nine
    // columns and part 2 holds the titles and the remaining six.
    ASSERT_EQ(job.partCount(), 2);
    EXPECT_EQ(job.partColumns(1), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(job.partColumns(2), (QList<int>{0, 10, 11, 12, 13, 14, 15}));
    const QString path = dir.filePath("matrix.pdf");
    ASSERT_FALSE(writeListPdf(job, path));
    EXPECT_EQ(pdfPages(path), 2);
    const QString text = pdfText(path);
    // pdfinfo counts each part as its own PDF page, so the text before the first form feed is part
    // 1 and the text after it is part 2.
    const QString part1 = text.section(QChar(0x0c), 0, 0), part2 = text.section(QChar(0x0c), 1, 1);
    EXPECT_TRUE(part1.contains(QStringLiteral("科目マトリックス表")));
    EXPECT_TRUE(part1.contains(QStringLiteral("Page: 1-1")));
    EXPECT_TRUE(part1.contains(QStringLiteral("前期計")));
    EXPECT_FALSE(part1.contains(QStringLiteral("後期計")));
    EXPECT_TRUE(part2.contains(QStringLiteral("Page: 1-2")));
    EXPECT_TRUE(part2.contains(QStringLiteral("後期計")));
    EXPECT_TRUE(part2.contains(QStringLiteral("(A)収入金額計")));

    // The totals rows are shaded light blue on the page.
    QImage image(job.paper().pageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ASSERT_FALSE(job.paintPage(painter, 1, 1, 1.0));
    painter.end();
    int blue = 0;
    // Only every second pixel in each direction is sampled, so the count is about a quarter of the
    // shaded area; the colour must match exactly.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixelColor(x, y) == QColor(214, 236, 255))
                ++blue;
    EXPECT_GT(blue, 1000);
}

// Ten denomination rows and a total row fit well within one portrait page.
TEST(ListPrint, DenominationCountIsOnePage)
{
    // The denomination window's grid: 金種 and 枚数 by denomination, and the total.
    PrintableList list;
    list.kind = ListPrintKind::DenominationCount;
    list.columnTitles = {"No", "金種", "枚数", "小計", "年月日", "時間"};
    const char *const kinds[] = {"10,000", "5,000", "2,000", "1,000", "500", "100", "50", "10", "5", "1"};
    for (int i = 0; i < 10; ++i)
        list.rows.append({QString::number(i + 1), kinds[i], "", "", "", ""});
    list.rows.append({"合計", "", "", "", "", ""});
    const ListPrintJob job(list);
    EXPECT_EQ(job.pageCount(), 1);
    EXPECT_EQ(job.partCount(), 1);
    EXPECT_FALSE(job.paper().landscape);
    EXPECT_EQ(job.title(), QStringLiteral("金種計算"));
}

// A caption is the list's name followed by プレビュー or 印刷; a bare 印刷 names no list and gives an empty
// result.
TEST(ListPrint, CaptionsNameTheListAndTheMode)
{
    EXPECT_EQ(listPrintKindOfCaption(QStringLiteral("科目リストプレビュー")), ListPrintKind::Accounts);
    EXPECT_EQ(listPrintKindOfCaption(QStringLiteral("摘要リスト印刷")), ListPrintKind::Descriptions);
    EXPECT_EQ(listPrintKindOfCaption(QStringLiteral("科目マトリックス印刷")), ListPrintKind::Matrix);
    EXPECT_EQ(listPrintKindOfCaption(QStringLiteral("金種計算プレビュー")), ListPrintKind::DenominationCount);
    EXPECT_FALSE(listPrintKindOfCaption(QStringLiteral("印刷")));
    EXPECT_TRUE(isPreviewCaption(listPrintCaption(ListPrintKind::Matrix, true)));
    EXPECT_FALSE(isPreviewCaption(listPrintCaption(ListPrintKind::Matrix, false)));
}

} // namespace

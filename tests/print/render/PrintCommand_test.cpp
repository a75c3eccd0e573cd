/*
 * Runs the command-line print command end to end through runCli. Books are either written with
 * newLedger, an initial layout and writeGspFile, or taken from the files that the samples command
 * writes. Each is printed to PDF, and the PDF is read back with pdftotext and pdfinfo to check
 * page counts, page sizes, brought-forward and carried-on totals, page ranges, page numbering, PNG
 * output and failure exits. Tests that need poppler skip when its tools can't be found on the
 * path.
 */
#include "support/CliRunner.h"

#include "layout/InitialLayout.h"
#include "ledger/GspFile.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cashbook::test;

namespace {

// Waits up to 60 s and returns only standard output decoded as UTF-8, so a tool that fails yields
// an empty or partial string rather than an error.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Removing all whitespace makes matches independent of pdftotext's column spacing; the figures of
// a row then run together, e.g. 3,000, 1,200 and 1,800 become "3,0001,2001,800".
QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Returns -1 when pdfinfo's output has no "Pages:" line.
int pdfPages(const QString &pdfinfo, const QString &pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(pdfinfo, {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A yearly book of `rows` rows on a paper kind, each receiving 100 and paying
// 40, 30 rows a page, carried to the next page at the bottom.
QString writeBook(const QString &folder, int rows, int paperKind, int rowsPerPage = 30, QChar overflowTotals = u'0')
{
    NewLedgerOptions options;
    options.title = QStringLiteral("テスト出納帳");
    GspBook book = newLedger(options);
    // Every flag but the last is fixed for all books; overflowTotals is written into
    // PrintOverflowTotal as given, and only the JDL577 case in FixedFormsPrintTheirRowsPerPage
    // passes '1'.
    setFlagOf(book.board.pageList, PageFlag::Closing, u'0');
    setFlagOf(book.board.pageList, PageFlag::LastPrintedRow, u'2');
    setFlagOf(book.board.pageList, PageFlag::PrintNameOnly, u'1');
    setFlagOf(book.board.pageList, PageFlag::PrintOverflowTotal, overflowTotals);
    book.board.PaperKind = paperKind;
    book.board.pageRowMax = rowsPerPage;
    for (int r = 1; r <= rows; ++r)
        book.appendRow({{key::wmd, QStringLiteral("08.04.10")}, {key::wtn, QStringLiteral("行%1").arg(r)},
                        {key::wnk, QStringLiteral("100")}, {key::wsk, QStringLiteral("40")}, {key::wym, QStringLiteral("20260410")}});
    // The frames are rebuilt for the same paper kind with a table 720 wide, so the table frame
    // matches the paper the book prints on.
    InitialLayoutInput input;
    input.paperKind = paperKind;
    input.title = book.title;
    input.monthCaption = QStringLiteral("　4月分");
    input.tableWidth = 720;
    EXPECT_TRUE(restoreInitialLayout(book.frames, input));
    // The file name carries the paper kind, so books of different kinds in one folder don't
    // collide, while a second book of the same kind overwrites the first.
    const QString path = QDir(folder).filePath(QStringLiteral("book%1.gsp").arg(paperKind));
    EXPECT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    return path;
}

} // namespace

TEST(PrintCommand, EachSampleBookPrintsItsRowsOnItsPaper)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler's pdftotext and pdfinfo are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The samples command fills the folder with the sample books named in the cases below.
    ASSERT_EQ(runCli({QStringLiteral("samples"), dir.path()}).exitCode, 0);
    struct Case
    {
        QString file;
        const char *pageSize;
        QStringList texts;
    };
    // Page sizes are in points: 595 × 842 is A4 portrait and 842 × 595 A4 landscape.
    const Case cases[] = {
        {QStringLiteral("一般用(A4タテ)月締.gsp"), "595 x 842", {QStringLiteral("電車代"), QStringLiteral("新宿"), QStringLiteral("221,948"), QStringLiteral("No.1")}},
        {QStringLiteral("法人用(A4ヨコ)年締.gsp"), "842 x 595", {QStringLiteral("現金出納帳")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Every case writes to the same PDF path, replacing the previous case's output.
        const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
        const CliRun run = runCli({QStringLiteral("print"), dir.filePath(c.file), pdf});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(pdfPages(pdfinfo, pdf), 1);
        EXPECT_TRUE(runTool(pdfinfo, {pdf}).contains(QStringLiteral("Page size:       %1 pts").arg(QLatin1String(c.pageSize))));
        const QString text = squeezed(runTool(pdftotext, {pdf, QStringLiteral("-")}));
        for (const QString &expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
}

TEST(PrintCommand, PagesCarryRowsAndTheirRange)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler's pdftotext and pdfinfo are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 65 rows at 30 a page on plain paper: rows 1–30, 31–59, 60–65.
    const QString book = writeBook(dir.path(), 65, 0);
    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    const QString pngs = dir.filePath(QStringLiteral("png"));
    const CliRun run = runCli({QStringLiteral("print"), QStringLiteral("--png-dir"), pngs, book, pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pdfPages(pdfinfo, pdf), 3);
    const QString page2 = squeezed(runTool(pdftotext, {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                       QStringLiteral("2"), pdf, QStringLiteral("-")}));
    // Brought forward: rows 1–30 received 3,000 and paid 1,200, balance 30 × 60; carried on: rows 1–59.
    EXPECT_TRUE(page2.contains(QStringLiteral("前ページより繰越3,0001,2001,800"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("行31"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("行59")));
    EXPECT_FALSE(page2.contains(QStringLiteral("行60")));
    // Row 59 receives 100 and pays 40, leaving 59 × 60 = 3,540; the totals carried on are 59 × 100
    // = 5,900 and 59 × 40 = 2,360, with the same balance of 3,540.
    EXPECT_TRUE(page2.contains(QStringLiteral("行59100403,5405,9002,3603,540次ページへ繰越"))) << page2.toStdString();
    const QString page3 = squeezed(runTool(pdftotext, {QStringLiteral("-f"), QStringLiteral("3"), pdf, QStringLiteral("-")}));
    EXPECT_TRUE(page3.contains(QStringLiteral("行60")));
    // Nothing is carried past the last page.
    EXPECT_FALSE(page3.contains(QStringLiteral("次ページへ繰越")));
    // One 150-dpi PNG per page, A4 portrait.
    const QStringList files = QDir(pngs).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("page-001.png"), QStringLiteral("page-002.png"), QStringLiteral("page-003.png")}));
    // 150 dpi A4 is 8.27 in × 150 ≈ 1240 by 11.69 in × 150 ≈ 1754 pixels.
    EXPECT_EQ(QImage(QDir(pngs).filePath(files.value(0))).size(), QSize(1240, 1754));

    // Pages 2 to 3, numbered from 10: the page-number frame shows 11 and 12.
    const QString range = dir.filePath(QStringLiteral("range.pdf"));
    // The first page number applies to page 1 of the book, so printed pages 2 and 3 are numbered
    // 11 and 12.
    ASSERT_EQ(runCli({QStringLiteral("print"), QStringLiteral("--from"), QStringLiteral("2"), QStringLiteral("--to"),
                      QStringLiteral("3"), QStringLiteral("--first-page-number"), QStringLiteral("10"), book, range})
                  .exitCode,
              0);
    EXPECT_EQ(pdfPages(pdfinfo, range), 2);
    const QString rangeText = squeezed(runTool(pdftotext, {range, QStringLiteral("-")}));
    EXPECT_TRUE(rangeText.contains(QStringLiteral("Page:11"))) << rangeText.toStdString();
    EXPECT_TRUE(rangeText.contains(QStringLiteral("Page:12")));
    // Row 30 is the last row of page 1, which lies outside the range.
    EXPECT_FALSE(rangeText.contains(QStringLiteral("行30")));
}

TEST(PrintCommand, EachPageAddsUpToTheGrandTotal)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler's pdftotext is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 前年度繰越 of 100,000, then seven rows each receiving 1,000 and paying 300; five rows a page.
    NewLedgerOptions options;
    options.title = QStringLiteral("繰越出納帳");
    GspBook book = newLedger(options);
    setFlagOf(book.board.pageList, PageFlag::Closing, u'0');
    setFlagOf(book.board.pageList, PageFlag::LastPrintedRow, u'2');
    book.board.pageRowMax = 5;
    book.appendRow({{key::wmd, QStringLiteral("08.04.01")}, {key::wtn, QStringLiteral("前年度繰越")},
                    {key::wnk, QStringLiteral("100,000")}, {key::wmk, QStringLiteral("NKR")}, {key::wym, QStringLiteral("20260401")}});
    // Zero padding gives dates such as 08.04.02 and 20260402 for row 2.
    for (int r = 2; r <= 8; ++r)
        book.appendRow({{key::wmd, QStringLiteral("08.04.%1").arg(r, 2, 10, QLatin1Char('0'))}, {key::wtn, QStringLiteral("行%1").arg(r)},
                        {key::wnk, QStringLiteral("1,000")}, {key::wsk, QStringLiteral("300")},
                        {key::wym, QStringLiteral("202604%1").arg(r, 2, 10, QLatin1Char('0'))}});
    InitialLayoutInput input;
    input.title = book.title;
    input.tableWidth = 720;
    ASSERT_TRUE(restoreInitialLayout(book.frames, input));
    const QString path = dir.filePath(QStringLiteral("carry.gsp"));
    ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    const QString pdf = dir.filePath(QStringLiteral("carry.pdf"));
    const CliRun run = runCli({QStringLiteral("print"), path, pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto page = [&](int n) {
        return squeezed(runTool(pdftotext, {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                                            pdf, QStringLiteral("-")}));
    };
    // Page 1: rows 1–5, carried on: 100,000 + 4 × 1,000 received, 4 × 300 paid, balance 102,800.
    const QString page1 = page(1);
    EXPECT_TRUE(page1.contains(QStringLiteral("104,0001,200102,800次ページへ繰越"))) << page1.toStdString();
    // Page 2 brings that forward; rows 6–8 add 3,000 and 900, which is the grand total.
    const QString page2 = page(2);
    EXPECT_TRUE(page2.contains(QStringLiteral("前ページより繰越104,0001,200102,800"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("107,0002,100104,900*****合計*****"))) << page2.toStdString();
}

TEST(PrintCommand, FixedFormsPrintTheirRowsPerPage)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler's pdftotext and pdfinfo are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        int paperKind;
        int pages;
        QChar overflowTotals = u'0';
    };
    // 60 rows and the grand total row: GB607 holds 25 then 24 a page (25, 24, 12); GB773 26, 25, 10;
    // the OCR forms follow the month rule with one row fewer: JDL577 15 a page (4 × 15, then the
    // grand total alone, printed only with page flag 13), JDL461 26 (26, 26, 9).
    const Case cases[] = {{5, 3}, {4, 3}, {7, 4}, {7, 5, u'1'}, {6, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperKind);
        // Rows per page are given as 30, yet the cases expect each fixed form's own counts, which
        // differ from 30.
        const QString book = writeBook(dir.path(), 60, c.paperKind, 30, c.overflowTotals);
        const QString pdf = dir.filePath(QStringLiteral("fixed.pdf"));
        const CliRun run = runCli({QStringLiteral("print"), book, pdf});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(pdfPages(pdfinfo, pdf), c.pages);
        const QString page2 = squeezed(runTool(pdftotext, {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                           QStringLiteral("2"), pdf, QStringLiteral("-")}));
        // Each case prints at least two pages, so page 2 always begins with a brought-forward row.
        EXPECT_TRUE(page2.contains(QStringLiteral("前ページより繰越"))) << page2.toStdString();
    }
}

TEST(PrintCommand, AFailureSaysSoAndLeavesNoPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString book = writeBook(dir.path(), 10, 0);
    // A folder in the way of the output.
    const QString blocked = dir.filePath(QStringLiteral("blocked.pdf"));
    // A folder at the output path makes the file impossible to create, so the command must fail
    // with "cannot write".
    ASSERT_TRUE(QDir().mkpath(blocked));
    const CliRun run = runCli({QStringLiteral("print"), book, blocked});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write"))) << run.err.toStdString();
    // A missing folder.
    const QString missing = dir.filePath(QStringLiteral("none/out.pdf"));
    EXPECT_NE(runCli({QStringLiteral("print"), book, missing}).exitCode, 0);
    EXPECT_FALSE(QFile::exists(missing));
    // Rows per page below 2 are refused with their message, and nothing is written.
    const QString tooFew = writeBook(dir.path(), 10, 1, 1);
    const QString pdf = dir.filePath(QStringLiteral("few.pdf"));
    const CliRun few = runCli({QStringLiteral("print"), tooFew, pdf});
    EXPECT_EQ(few.exitCode, 1);
    EXPECT_TRUE(few.err.contains(QStringLiteral("2行未満"))) << few.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // The pattern *.pdf* also catches leftover partial files, and QDir::Files leaves out the
    // blocked.pdf folder.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files).isEmpty());
}

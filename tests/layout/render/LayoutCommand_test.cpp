/*
 * Runs the command-line tool's layout command end to end. Each test first runs samples to write
 * the sample books into a temporary directory, then lays one out to a PDF or a PNG. A PDF is
 * checked through poppler's pdfinfo and pdftotext, and a PNG is loaded with QImage. runCli gives
 * back the exit code and the error text. The last test covers the failures: a wrong output kind, a
 * missing book and a missing argument.
 */
#include "support/CliRunner.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook::test;

namespace {

// Waits up to 60 seconds and returns only standard output as UTF-8. The tool's exit code and error
// text are dropped, so a failing tool gives empty text, which the later expectations then reject.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Removes blanks and line breaks: the text of a PDF comes back in pieces.
QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

} // namespace

// Every sample book draws its layout page: one page of the book's paper in
// its orientation, with the frames' texts selectable in the PDF.
TEST(LayoutCommand, EachSampleBookGivesAOnePagePdfOfItsPaperWithItsTexts)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler's pdftotext and pdfinfo are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CliRun samples = runCli({QStringLiteral("samples"), dir.path()});
    ASSERT_EQ(samples.exitCode, 0) << samples.err.toStdString();

    struct Case
    {
        QString file;
        const char *pageSize; // points: A4 is 595.28 × 841.89
        QStringList texts;
    };
    // Each case gives a sample book, the size pdfinfo prints in whole points with width first (so
    // the landscape books swap the figures), and texts that must appear once blanks are removed.
    const Case cases[] = {
        {QStringLiteral("一般用(A4タテ)月締.gsp"), "595 x 842", {QStringLiteral("現金出納帳"), QStringLiteral("No.1"), QStringLiteral("４月分")}},
        {QStringLiteral("一般用カラー(A4タテ)年締.gsp"), "595 x 842", {QStringLiteral("08年度現金出納帳"), QStringLiteral("No.1")}},
        {QStringLiteral("法人用(A4ヨコ)年締.gsp"), "842 x 595", {QStringLiteral("現金出納帳"), QStringLiteral("No.1")}},
        {QStringLiteral("グラフィック(A4ヨコ)月締.gsp"), "842 x 595",
         {QStringLiteral("現金出納帳"), QStringLiteral("No.1"), QStringLiteral("検印"), QStringLiteral("令和８年度現金出納帳"),
          QStringLiteral("月末に預金残高と照合すること。")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Every case writes to the same path, and an ASSERT stops the loop at the first book that
        // fails.
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        const CliRun run = runCli({QStringLiteral("layout"), dir.filePath(c.file), pdf});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString info = runTool(pdfinfo, {pdf});
        // The trailing newline keeps a count such as 10 or 12 from passing as 1.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        // The run of blanks copies pdfinfo's aligned column exactly.
        EXPECT_TRUE(info.contains(QStringLiteral("Page size:       %1 pts").arg(QLatin1String(c.pageSize))))
            << info.toStdString();
        // The "-" argument sends the text to standard output.
        const QString text = squeezed(runTool(pdftotext, {pdf, QStringLiteral("-")}));
        for (const QString &expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    }
}

TEST(LayoutCommand, APngIsDrawnAt150Dpi)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(runCli({QStringLiteral("samples"), dir.path()}).exitCode, 0);
    const QString png = dir.filePath(QStringLiteral("page.png"));
    const CliRun run = runCli({QStringLiteral("layout"), dir.filePath(QStringLiteral("グラフィック(A4ヨコ)月締.gsp")), png});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(png);
    // 297 × 210 mm at 150 dpi.
    EXPECT_EQ(image.size(), QSize(1754, 1240));
    // QImage keeps resolution per metre: 150 ÷ 0.0254 ≈ 5905.5, and the tolerance of 1 allows for
    // the stored whole number.
    EXPECT_NEAR(image.dotsPerMeterX(), 150 / 0.0254, 1);
    // The main table's outline crosses the middle of the page.
    int dark = 0;
    for (int x = 0; x < image.width(); ++x)
        dark += qGray(image.pixel(x, image.height() / 2)) < 128;
    EXPECT_GE(dark, 2);
}

TEST(LayoutCommand, AnOutputOfAnotherKindOrAMissingBookFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(runCli({QStringLiteral("samples"), dir.path()}).exitCode, 0);
    const QString book = dir.filePath(QStringLiteral("一般用(A4タテ)月締.gsp"));
    // An .svg output is refused with exit code 1 and a message naming the kinds allowed.
    const CliRun wrongKind = runCli({QStringLiteral("layout"), book, dir.filePath(QStringLiteral("page.svg"))});
    EXPECT_EQ(wrongKind.exitCode, 1);
    EXPECT_TRUE(wrongKind.err.contains(QStringLiteral(".pdf or .png")));
    const CliRun missing = runCli({QStringLiteral("layout"), dir.filePath(QStringLiteral("none.gsp")),
                                   dir.filePath(QStringLiteral("page.pdf"))});
    // A missing book only needs a nonzero code, but it must leave no page.pdf behind.
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("page.pdf"))));
    // Without an output path the command fails as a usage error with code 1.
    const CliRun usage = runCli({QStringLiteral("layout"), book});
    EXPECT_EQ(usage.exitCode, 1);
}

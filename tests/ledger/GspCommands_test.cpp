/*
 * Runs the command-line program's show, info and resave commands on a ledger file written in a
 * temporary folder. It checks their output, exit code and written bytes. A damaged file must make
 * each command fail with the broken-page message, print nothing and leave no output file.
 */
#include "ledger/GspFile.h"

#include "ledger/ColumnKeys.h"
#include "support/CliRunner.h"
#include "util/FileIo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cashbook::test;

namespace {

// Writes a ledger with one row and one title text frame. The tab in the description cell checks
// that show escapes it.
QString writeSample(const QTemporaryDir &dir)
{
    NewLedgerOptions o;
    o.title = QStringLiteral("出納帳");
    o.westernDates = true;
    o.noteCode = 45000.5;
    GspBook b = newLedger(o);
    b.appendRow({{key::wmd, "2024.04.01"}, {key::wkm, "売上"}, {key::wtn, "a\tb"}, {key::wnk, "1,000"},
                 {key::wym, "20240401"}});
    FrameFontDefaults font;
    font.FoName = QStringLiteral("F");
    const int k = *b.frames.createFrame(bmpkind::Text, wakukind::Title, font);
    b.frames[k].MojiStr = QStringLiteral("題");
    const QString path = dir.filePath(QStringLiteral("in.gsp"));
    // writeGspFile's failed flag must be clear, or the commands would have no file to read.
    EXPECT_FALSE(writeGspFile(path, b, GspWriteContext{}).failed);
    return path;
}

} // namespace

TEST(GspCommands, ShowPrintsTheRowsByKey)
{
    QTemporaryDir dir;
    const CliRun run = runCli({QStringLiteral("show"), writeSample(dir)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The header lists every key of a new ledger, including columns the row left empty. The tab
    // inside the cell is printed as a backslash and t.
    EXPECT_EQ(run.out, QStringLiteral("wno\twmd\twkc\twkm\twtn\twnk\twsk\twzk\twmk\twym\n"
                                      "\t2024.04.01\t\t売上\ta\\tb\t1,000\t\t\t\t20240401\n"));
}

TEST(GspCommands, InfoNamesEveryField)
{
    QTemporaryDir dir;
    const CliRun run = runCli({QStringLiteral("info"), writeSample(dir)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // The title frame's text comes back with the CR LF that saving appends, printed escaped.
    // Amount columns 5, 6 and 7 store their own index as their number switch.
    for (const char *line : {"title\t出納帳", "frameCount\t1", "PaneScale\t100", "pageList\t010000010000020000001000000000000000",
                             "noteCode\t45000.5", "mainFrame\t-1", "frame[0].wakuKind\t2", "frame[0].MojiStr\t題\\r\\n",
                             "frame[0].wakuPoint[4]\t0,0", "numberSwitches\t0,0,0,0,0,5,6,7,0,0"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

TEST(GspCommands, ResaveGivesTheSameBytes)
{
    QTemporaryDir dir;
    const QString in = writeSample(dir);
    const QString out = dir.filePath(QStringLiteral("out.gsp"));
    const CliRun run = runCli({QStringLiteral("resave"), in, out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // resave on an undamaged file must give exactly the bytes it read.
    EXPECT_EQ(readWholeFile(out).value(), readWholeFile(in).value());
}

TEST(GspCommands, DamagedFileWritesNothing)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("bad.gsp"));
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes four bytes that the reader refuses as a broken page.
    f.write("\xff\xff\xff\x7f", 4);
    f.close();
    const QString out = dir.filePath(QStringLiteral("out.gsp"));
    for (const QStringList &args : {QStringList{QStringLiteral("resave"), in, out}, QStringList{QStringLiteral("show"), in},
                                    QStringList{QStringLiteral("info"), in}}) {
        const CliRun run = runCli(args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.startsWith(kGspBrokenPageMessage)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // resave fails before writing, so the output path is never created.
    EXPECT_FALSE(QFile::exists(out));
}

/*
 * Exercises moving the data folder to and from an external medium, with real files in a temporary
 * folder. saveDataToMedium copies the data root into a named folder on the medium, and
 * mediumCopyOf locates that folder again. restoreDataFromMedium copies it back over the data root
 * and keeps the data as it was in a sibling folder. FolderCopyHooks::beforeFile runs once per
 * file, and returning false fails that copy; the tests use this to check that a failed save or
 * restore leaves the earlier state in place. The rest covers refused medium choices, links in the
 * data folder, and the size and question texts.
 */
#include "exchange/MediaMove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Creates missing parent folders first. An ASSERT inside a void helper only leaves the helper, so
// the calling test keeps running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable or absent file reads as <missing>, which differs from every content these tests
// write.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MediaMoveTest : public ::testing::Test
{
protected:
    // The data root sits under home/ and the medium under media/, so the two never overlap. The
    // root itself comes into being through writeFile's mkpath.
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_root = m_temp.filePath(QStringLiteral("home/Cash7Kiv"));
        m_medium = m_temp.filePath(QStringLiteral("media/stick"));
        QDir().mkpath(m_medium);
        writeFile(m_root + QStringLiteral("/Cash7.ini"), "settings v1");
        writeFile(m_root + QStringLiteral("/CashBox/現金出納帳.gsp"), "book v1");
        writeFile(m_root + QStringLiteral("/BankBox/普通.csv"), "bank v1");
    }

    // Path of a file inside the medium's Cash7Kiv folder, the name passed to every save here.
    QString onMedium(const QString &relative) const { return m_medium + QStringLiteral("/Cash7Kiv/") + relative; }
    QString inRoot(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }
    QStringList mediumEntries() const { return QDir(m_medium).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir m_temp;
    QString m_root;
    QString m_medium;
};

} // namespace

TEST_F(MediaMoveTest, RoundTripThroughTheMedium)
{
    ASSERT_TRUE(saveDataToMedium(m_root, m_medium, QStringLiteral("Cash7Kiv")));
    EXPECT_EQ(readFile(onMedium(QStringLiteral("CashBox/現金出納帳.gsp"))), "book v1");
    // Only the named folder is left on the medium, with no working copies beside it.
    EXPECT_EQ(mediumEntries(), QStringList{QStringLiteral("Cash7Kiv")});

    // The data changes on this computer; the medium's copy comes back.
    writeFile(inRoot(QStringLiteral("CashBox/現金出納帳.gsp")), "book v2");
    writeFile(inRoot(QStringLiteral("CashBox/新しい.gsp")), "only here");
    const QString copy = mediumCopyOf(m_medium, QStringLiteral("Cash7Kiv"));
    // onMedium of an empty path ends in a slash, and chopped(1) removes it.
    ASSERT_EQ(copy, onMedium(QString()).chopped(1));
    const RestoreOutcome outcome = restoreDataFromMedium(copy, m_root);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(readFile(inRoot(QStringLiteral("CashBox/現金出納帳.gsp"))), "book v1");
    // A file that exists only in the data survives the restore. The medium's files are laid over
    // the data, not put in its place.
    EXPECT_EQ(readFile(inRoot(QStringLiteral("CashBox/新しい.gsp"))), "only here");
    EXPECT_EQ(readFile(inRoot(QStringLiteral("BankBox/普通.csv"))), "bank v1");
    // The data as it was before the restore is kept beside it.
    ASSERT_FALSE(outcome.previousDataCopy.isEmpty());
    EXPECT_EQ(readFile(outcome.previousDataCopy + QStringLiteral("/CashBox/現金出納帳.gsp")), "book v2");
    EXPECT_EQ(QFileInfo(outcome.previousDataCopy).absolutePath(), QFileInfo(m_root).absolutePath());
    // No working folders are left behind.
    EXPECT_EQ(QDir(QFileInfo(m_root).absolutePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(MediaMoveTest, AFailedCopyLeavesTheEarlierCopyOnTheMedium)
{
    ASSERT_TRUE(saveDataToMedium(m_root, m_medium, QStringLiteral("Cash7Kiv")));
    writeFile(inRoot(QStringLiteral("CashBox/現金出納帳.gsp")), "book v2");
    int copied = 0;
    FolderCopyHooks failSecond;
    // The first call returns true and the second false, so the second file of this save fails.
    failSecond.beforeFile = [&copied](const QString &) { return ++copied < 2; };
    const Result result = saveDataToMedium(m_root, m_medium, QStringLiteral("Cash7Kiv"), failSecond);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.message(), QStringLiteral("出納帳データの保存に失敗しました。"));
    // The medium still holds v1 and still has only one entry.
    EXPECT_EQ(readFile(onMedium(QStringLiteral("CashBox/現金出納帳.gsp"))), "book v1");
    EXPECT_EQ(mediumEntries(), QStringList{QStringLiteral("Cash7Kiv")});
}

TEST_F(MediaMoveTest, AFailedRestoreLeavesTheDataAsItWas)
{
    ASSERT_TRUE(saveDataToMedium(m_root, m_medium, QStringLiteral("Cash7Kiv")));
    writeFile(onMedium(QStringLiteral("CashBox/現金出納帳.gsp")), "medium v3");
    writeFile(onMedium(QStringLiteral("CashBox/別の.gsp")), "medium only");
    writeFile(inRoot(QStringLiteral("CashBox/現金出納帳.gsp")), "book v2");
    const QString copy = mediumCopyOf(m_medium, QStringLiteral("Cash7Kiv"));
    // Each pass gets a fresh counter and fresh hooks, and since a failed restore changes nothing,
    // every failure point starts from the same data and medium.
    for (int failAt : {1, 5, 8}) {
        // The medium holds four files: 1..4 fail while copying them from the
        // medium, 5..8 while writing them into the data.
        int calls = 0;
        FolderCopyHooks hooks;
        hooks.beforeFile = [&calls, failAt](const QString &) { return ++calls < failAt; };
        const RestoreOutcome outcome = restoreDataFromMedium(copy, m_root, hooks);
        ASSERT_FALSE(outcome.result) << failAt;
        EXPECT_EQ(outcome.result.message(), QStringLiteral("出納帳データのインポートに失敗しました。"));
        // The data keeps book v2 and its settings, gains no 別の.gsp, and no .restoring folder stays
        // beside it.
        EXPECT_EQ(readFile(inRoot(QStringLiteral("CashBox/現金出納帳.gsp"))), "book v2") << failAt;
        EXPECT_EQ(readFile(inRoot(QStringLiteral("Cash7.ini"))), "settings v1") << failAt;
        EXPECT_FALSE(QFileInfo::exists(inRoot(QStringLiteral("CashBox/別の.gsp")))) << failAt;
        const QStringList left = QDir(QFileInfo(m_root).absolutePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_TRUE(left.filter(QStringLiteral(".restoring")).isEmpty()) << failAt;
    }
}

TEST_F(MediaMoveTest, RefusesAMediumThatIsTheDataFolder)
{
    // The data folder's parent chosen as the medium would copy the data onto itself.
    const Result result = saveDataToMedium(m_root, QFileInfo(m_root).absolutePath(), QStringLiteral("Cash7Kiv"));
    ASSERT_FALSE(result);
    EXPECT_EQ(readFile(inRoot(QStringLiteral("Cash7.ini"))), "settings v1");
    // The data root itself as the medium, and a restore from the data root into itself, are
    // refused as well.
    EXPECT_FALSE(saveDataToMedium(m_root, m_root, QStringLiteral("Cash7Kiv")));
    EXPECT_FALSE(restoreDataFromMedium(m_root, m_root).result);
}

TEST_F(MediaMoveTest, LinksAreNotFollowed)
{
    const QString outside = m_temp.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/secret.txt"), "not data");
    // One link points to a folder outside the data and one to a file there.
    ASSERT_TRUE(QFile::link(outside, inRoot(QStringLiteral("linked-folder"))));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), inRoot(QStringLiteral("linked.txt"))));
    // Only the three real files count: 11 + 7 + 7 = 25 bytes. The linked secret.txt adds nothing.
    EXPECT_EQ(folderBytes(m_root), qint64(QByteArray("settings v1book v1bank v1").size()));
    ASSERT_TRUE(saveDataToMedium(m_root, m_medium, QStringLiteral("Cash7Kiv")));
    EXPECT_FALSE(QFileInfo::exists(onMedium(QStringLiteral("linked-folder"))));
    EXPECT_FALSE(QFileInfo::exists(onMedium(QStringLiteral("linked.txt"))));
    EXPECT_EQ(readFile(onMedium(QStringLiteral("Cash7.ini"))), "settings v1");
}

TEST(MediaMoveText, SizeAndMessages)
{
    struct Case { qint64 bytes; const char *text; };
    // Each expected text equals bytes / 1,000,000 + 0.1, shown to one decimal without a trailing
    // .0. For example, 1,234,567 gives 1.33, shown as 1.3; 900,000 gives 1.0, shown as 1; and 0
    // gives 0.1.
    const Case cases[] = {{0, "0.1"}, {900000, "1"}, {1234567, "1.3"}, {49999, "0.1"}, {2000000000, "2000.1"}};
    for (const Case &c : cases)
        EXPECT_EQ(mediumSizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    // The question embeds the same size text: 1.3 for 1,234,567 bytes.
    EXPECT_EQ(mediumSaveQuestion(1234567),
              QStringLiteral("使用中の全データを外部メディアに保存します。\r1.3 メガ以上空きのある外付けメディアをセットしてください。\r　　\r"
                             "なお、このメディアは新ＰＣへの引越にも利用できます。"));
}

#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

TEST(TextCodec, MapsTheCodePageBytes)
{
    struct Case { QByteArray bytes; QString text; };
    const Case cases[] = {
        {QByteArray("\x5c", 1), QStringLiteral("\\")},
        {QByteArray("\x81\x60", 2), QString(QChar(0xFF5E))},
        {QByteArray("\x81\x7c", 2), QString(QChar(0xFF0D))},
        {QByteArray("\xb1\xba\xdd", 3), QStringLiteral("ｱｺﾝ")},
        {QByteArray("\x8c\xbb\x8b\xe0", 4), QStringLiteral("現金")},
        {QByteArray("\x87\x40", 2), QStringLiteral("①")},
    };
    for (const Case &c : cases) {
        const DecodedText d = decodeCp932(c.bytes);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.text, c.text);
        const auto e = encodeCp932(c.text);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(*e, c.bytes);
    }
}

TEST(TextCodec, UnencodableCharacterIsAnErrorNotAQuestionMark)
{
    EncodeError why;
    const QString text = QStringLiteral("現金") + QString::fromUtf8("\xf0\x9f\x98\x80") + QStringLiteral("x");
    EXPECT_FALSE(encodeCp932(text, &why).has_value());
    EXPECT_EQ(why.position, 2);
    EXPECT_FALSE(encodeCp932(QStringLiteral("é")).has_value());
}

TEST(TextCodec, InvalidBytesAreReported)
{
    EXPECT_FALSE(decodeCp932(QByteArray("\x81", 1)).ok);
}

TEST(TextCodec, LinesEndWithCrLfTheLastIncluded)
{
    EXPECT_EQ(joinLinesCrLf({QStringLiteral("a"), QString(), QStringLiteral("b")}), QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n\r\nb\r\n")), QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(splitLines(QStringLiteral("a\nb")), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
}

TEST(FileIo, WritesAtomicallyAndNeverHalfAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_FALSE(writeCp932Lines(path, {QStringLiteral("現金"), QStringLiteral("x")}).has_value());
    EXPECT_EQ(*readWholeFile(path), QByteArray("\x8c\xbb\x8b\xe0\r\nx\r\n"));
    // An unencodable line leaves the old file as it was.
    const auto err = writeCp932Lines(path, {QString::fromUtf8("\xf0\x9f\x98\x80")});
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->kind, FileError::Kind::Unencodable);
    EXPECT_EQ(*readWholeFile(path), QByteArray("\x8c\xbb\x8b\xe0\r\nx\r\n"));
    // A folder that does not exist is reported.
    EXPECT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("no/such/b.txt")), "x").has_value());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

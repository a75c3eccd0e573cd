/*
 * Tests the program's own CP932 text codec and file helpers. decodeCp932 and encodeCp932 convert
 * whole texts, reporting invalid bytes or the position of an unencodable character. splitLines and
 * splitLineViews share one line-ending rule, and Cp932PieceDecoder hands out decoded text in
 * whole-line pieces. writeFileAtomically, writeCp932Lines and readWholeFile handle files, and the
 * last tests compare the codec with Qt's windows-31j converter across every short input.
 */
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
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
    // Each case must decode with ok set and encode back to the very same bytes, so the mapping is
    // checked in both directions.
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
    // The character built from the UTF-8 bytes after 現金 has no CP932 form; position 2 is its
    // UTF-16 index, right after the two leading characters.
    const QString text = QStringLiteral("現金") + QString::fromUtf8("\xf0\x9f\x98\x80") + QStringLiteral("x");
    EXPECT_FALSE(encodeCp932(text, &why).has_value());
    EXPECT_EQ(why.position, 2);
    EXPECT_FALSE(encodeCp932(QStringLiteral("é")).has_value());
}

TEST(TextCodec, InvalidBytesAreReported)
{
    // A lead byte with nothing after it is an incomplete sequence, so the decode is reported as
    // failed.
    EXPECT_FALSE(decodeCp932(QByteArray("\x81", 1)).ok);
}

TEST(TextCodec, LinesEndWithCrLfTheLastIncluded)
{
    // joinLinesCrLf ends every line with CR LF, the last one included. splitLines drops the empty
    // piece after the final ending and also accepts bare LF.
    EXPECT_EQ(joinLinesCrLf({QStringLiteral("a"), QString(), QStringLiteral("b")}), QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n\r\nb\r\n")), QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(splitLines(QStringLiteral("a\nb")), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
}

TEST(TextCodec, LineViewsFollowTheSameRule)
{
    struct Case { QString text; QStringList lines; };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("a"), {"a"}},
        {QStringLiteral("a\r\n"), {"a"}},
        {QStringLiteral("\n"), {""}},
        {QStringLiteral("a\n\n"), {"a", ""}},       // only the last ending's piece is dropped
        {QStringLiteral("a\n\r"), {"a", ""}},       // a CR after the last LF is a line
        {QStringLiteral("a\rb\r\n"), {"a\rb"}},     // a CR inside a line stays
        {QStringLiteral("a\r\r\n"), {"a\r"}},       // one CR is taken off
        {QStringLiteral("a\r\nb"), {"a", "b"}},
    };
    // Both splitters must give the same lines. Every non-empty view must lie inside the source
    // text, so splitLineViews returns pieces of it rather than copies.
    for (const Case &c : cases) {
        EXPECT_EQ(splitLines(c.text), c.lines) << qPrintable(c.text);
        QStringList fromViews;
        for (QStringView line : splitLineViews(c.text)) {
            EXPECT_TRUE(line.isEmpty() || (line.data() >= c.text.constData()
                                           && line.data() + line.size() <= c.text.constData() + c.text.size()));
            fromViews.append(line.toString());
        }
        EXPECT_EQ(fromViews, c.lines) << qPrintable(c.text);
    }
}

TEST(TextCodec, PiecesAreWholeLinesOfTheText)
{
    // pieceBytes is the byte count after which a piece may end at its next LF, so a piece never
    // cuts a line or a multi-byte character. Without a later LF, the piece runs to the end, and
    // the joined pieces must equal the whole decode.
    struct Case { const char *name; QByteArray bytes; qsizetype pieceBytes; QStringList pieces; };
    const Case cases[] = {
        {"each piece ends after the first LF past its size",
         QByteArray("ab\r\n\x8c\xbb\x8b\xe0\r\n\x83\x5c\nx"), 3,
         {"ab\r\n", "現金\r\n", "ソ\n", "x"}},
        {"a line longer than a piece", QByteArray("abcdef\ngh"), 2, {"abcdef\n", "gh"}},
        {"no LF after the size", QByteArray("abc\ndefgh"), 5, {"abc\ndefgh"}},
        {"all in one piece", QByteArray("a\nb\n"), 100, {"a\nb\n"}},
        {"nothing", QByteArray(), 4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cp932PieceDecoder decoder(c.bytes, c.pieceBytes);
        QStringList pieces;
        QStringView piece;
        while (decoder.next(piece))
            pieces.append(piece.toString());
        EXPECT_TRUE(decoder.ok());
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(pieces.join(QString()), decodeCp932(c.bytes).text);
    }
}

TEST(TextCodec, AnInvalidPieceIsReportedToTheEnd)
{
    // One-byte pieces split the input at each LF into three pieces, with the incomplete lead byte
    // in the second. So ok() is still true after the first piece and false at the end.
    Cp932PieceDecoder decoder(QByteArray("a\n\x81\nb"), 1);
    QStringView piece;
    int pieces = 0;
    bool okAfterFirst = false;
    while (decoder.next(piece)) {
        if (++pieces == 1)
            okAfterFirst = decoder.ok();
    }
    EXPECT_EQ(pieces, 3);
    EXPECT_TRUE(okAfterFirst);
    EXPECT_FALSE(decoder.ok()); // the lead byte 0x81 before a LF
}

TEST(FileIo, WritesAtomicallyAndNeverHalfAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    // writeCp932Lines returns an error only on failure, so an empty optional means the file was
    // written.
    ASSERT_FALSE(writeCp932Lines(path, {QStringLiteral("現金"), QStringLiteral("x")}).has_value());
    EXPECT_EQ(*readWholeFile(path), QByteArray("\x8c\xbb\x8b\xe0\r\nx\r\n"));
    // An unencodable line leaves the old file as it was.
    const auto err = writeCp932Lines(path, {QString::fromUtf8("\xf0\x9f\x98\x80")});
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->kind, FileError::Kind::Unencodable);
    EXPECT_EQ(*readWholeFile(path), QByteArray("\x8c\xbb\x8b\xe0\r\nx\r\n"));
    // A folder that does not exist is reported.
    EXPECT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("no/such/b.txt")), "x").has_value());
    // The failed write to a missing folder must leave nothing behind, so a.txt stays the only
    // file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

TEST(FileIo, ReadsWholeFilesOfEverySize)
{
    QTemporaryDir dir;
    // Sizes around the read buffer and page sizes, and an empty file.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(4095), qsizetype(4096), qsizetype(70000)}) {
        QByteArray bytes(size, Qt::Uninitialized);
        // The bytes follow i × 7 + 3, so a shifted or truncated read would not match.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + 3);
        const QString path = dir.filePath(QStringLiteral("f%1").arg(size));
        ASSERT_FALSE(writeFileAtomically(path, bytes).has_value());
        const auto read = readWholeFile(path);
        ASSERT_TRUE(read.has_value()) << size;
        EXPECT_EQ(*read, bytes) << size;
    }
    // A missing file is reported through the out parameter as CannotOpen.
    FileError why;
    EXPECT_FALSE(readWholeFile(dir.filePath(QStringLiteral("missing")), &why).has_value());
    EXPECT_EQ(why.kind, FileError::Kind::CannotOpen);
}

namespace {

// The platform's converter for the same code page: the reference the
// program's own tables must agree with.
QString platformDecode(const QByteArray &bytes, bool *ok)
{
    // Stateless makes each call stand alone, so an incomplete sequence at the end raises an error
    // instead of being held for a later call.
    QStringDecoder d("windows-31j", QStringConverter::Flag::Stateless);
    const QString s = d.decode(bytes);
    *ok = !d.hasError();
    return s;
}

std::optional<QByteArray> platformEncode(const QString &text)
{
    QStringEncoder e("windows-31j", QStringConverter::Flag::Stateless);
    const QByteArray b = e.encode(text);
    // Any character the platform converter cannot map sets hasError, which becomes an empty
    // optional to compare with encodeCp932's refusal.
    if (e.hasError())
        return std::nullopt;
    return b;
}

} // namespace

// Every one- and two-byte sequence decodes, valid or not, exactly as the
// platform converter decodes it, with the same verdict.
TEST(TextCodec, EveryByteSequenceDecodesAsThePlatformConverterDoes)
{
    int differences = 0;
    // The loops cover every single byte, where second is -1, and every two-byte pair, 256 × 257
    // inputs. All mismatches are counted, but only the first five are printed.
    for (int first = 0; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {
            QByteArray bytes(1, char(first));
            if (second >= 0)
                bytes.append(char(second));
            bool ok = false;
            const QString expected = platformDecode(bytes, &ok);
            const DecodedText got = decodeCp932(bytes);
            if (got.text != expected || got.ok != ok) {
                if (++differences <= 5)
                    ADD_FAILURE() << "bytes " << bytes.toHex().constData();
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

// Every character of the basic plane encodes as the platform converter
// encodes it, or is refused as it refuses it.
TEST(TextCodec, EveryCharacterEncodesAsThePlatformConverterDoes)
{
    int differences = 0;
    for (int u = 0; u < 0x10000; ++u) {
        // Surrogate code units are skipped because alone they are not characters. Each character
        // sits between an ASCII letter and a kanji, so it is tested in the middle of text.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString text = QStringLiteral("a") + QChar(char16_t(u)) + QStringLiteral("現");
        if (encodeCp932(text) != platformEncode(text)) {
            if (++differences <= 5)
                ADD_FAILURE() << "U+" << QString::number(u, 16).toStdString();
        }
    }
    EXPECT_EQ(differences, 0);
}

// A longer text with a damaged sequence in the middle keeps the platform
// converter's reading of it, in one piece and piece by piece.
TEST(TextCodec, DamagedTextReadsAsThePlatformConverterReadsIt)
{
    const QByteArray bytes = QByteArray("\x8c\xbb\x8b\xe0\r\n") + QByteArray("\x81\x20x\r\n", 5) + QByteArray("\xfd\xb1\r\n");
    bool ok = true;
    const QString expected = platformDecode(bytes, &ok);
    EXPECT_FALSE(ok);
    const DecodedText whole = decodeCp932(bytes);
    EXPECT_EQ(whole.text, expected);
    EXPECT_FALSE(whole.ok);
    // One-byte pieces make the piece decoder end a piece at each LF, so the damaged lines fall
    // into separate pieces; joined, they must still read as the platform converter reads the
    // whole.
    Cp932PieceDecoder pieces(bytes, 1);
    QString joined;
    QStringView piece;
    while (pieces.next(piece))
        joined += piece;
    EXPECT_EQ(joined, expected);
    EXPECT_FALSE(pieces.ok());
}

/*
 * Checks checkPrintFontForPaper and looksFixedPitch. checkPrintFontForPaper takes a paper kind and
 * a print font with its pitch, and returns the font to use plus a message whenever it replaced the
 * font. looksFixedPitch judges pitch from the name alone. Kind 5 turns a proportional font into a
 * fixed one. Kinds 6 to 8 accept only the two proportional fonts their message names and otherwise
 * substitute the first, whatever the requested pitch. Kinds 0 and 4 keep any font.
 */
#include "print/PaperFonts.h"

#include <QList>

#include <gtest/gtest.h>

using namespace cashbook;

TEST(PaperFonts, EachFormTakesItsFonts)
{
    const QString gb607Message = QStringLiteral(
        "印刷用紙が「ヒサゴGB607」の場合、可変ピッチフォントは使用できません。\rとりあえず固定ピッチフォント（ＭＳ ゴシック）に変更します。");
    // Builds the message for kinds 6 to 8, which differ only by the form name inserted.
    const auto ocrMessage = [](const QString &form) {
        return QStringLiteral("印刷用紙が「") + form
            + QStringLiteral("」の場合、ＭＳ ＰゴシックとＭＳ Ｐ明朝が使用できます。\rとりあえずＭＳ Ｐゴシックに変更します。");
    };
    struct Case
    {
        int paperKind;
        QString font;
        bool fixedPitch;
        QString expectedFont, expectedMessage;
    };
    const QList<Case> cases = {
        {5, QStringLiteral("ＭＳ Ｐゴシック"), false, QStringLiteral("ＭＳ ゴシック"), gb607Message},
        {5, QStringLiteral("ＭＳ 明朝"), true, QStringLiteral("ＭＳ 明朝"), QString()},
        // GB773 and plain paper keep any font.
        {4, QStringLiteral("ＭＳ Ｐゴシック"), false, QStringLiteral("ＭＳ Ｐゴシック"), QString()},
        {0, QStringLiteral("メイリオ"), false, QStringLiteral("メイリオ"), QString()},
        {6, QStringLiteral("ＭＳ ゴシック"), true, QStringLiteral("ＭＳ Ｐゴシック"), ocrMessage(QStringLiteral("JDL461,471"))},
        {7, QStringLiteral("メイリオ"), false, QStringLiteral("ＭＳ Ｐゴシック"), ocrMessage(QStringLiteral("JDL577"))},
        {8, QStringLiteral("IPAGothic"), true, QStringLiteral("ＭＳ Ｐゴシック"), ocrMessage(QStringLiteral("JDL465"))},
        {8, QStringLiteral("ＭＳ Ｐ明朝"), false, QStringLiteral("ＭＳ Ｐ明朝"), QString()},
        {6, QStringLiteral("ＭＳ Ｐゴシック"), false, QStringLiteral("ＭＳ Ｐゴシック"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperKind);
        // The fixed-pitch flag is passed separately from the name, so a case can pair a name with
        // any pitch.
        const PaperFontCheck check = checkPrintFontForPaper(c.paperKind, c.font, c.fixedPitch);
        EXPECT_EQ(check.font, c.expectedFont);
        EXPECT_EQ(check.message, c.expectedMessage);
    }
    // The answer depends on the name alone; a Latin-script proportional name is recognised as well
    // as the full-width ones.
    EXPECT_TRUE(looksFixedPitch(QStringLiteral("ＭＳ ゴシック")));
    EXPECT_TRUE(looksFixedPitch(QStringLiteral("ＭＳ 明朝")));
    EXPECT_FALSE(looksFixedPitch(QStringLiteral("ＭＳ Ｐゴシック")));
    EXPECT_FALSE(looksFixedPitch(QStringLiteral("MS PMincho")));
    EXPECT_FALSE(looksFixedPitch(QStringLiteral("メイリオ")));
}

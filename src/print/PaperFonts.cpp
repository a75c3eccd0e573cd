/*
 * Decides which print font a paper kind may use, and guesses from a font name alone whether the
 * font is fixed pitch. checkPrintFontForPaper takes the pitch as a flag from the caller. It
 * returns either a replacement font with a message for the user, or the given font with an empty
 * message.
 */
#include "print/PaperFonts.h"

#include "print/PrintPagination.h"

namespace cashbook {

PaperFontCheck checkPrintFontForPaper(int paperKind, const QString &printFont, bool fixedPitch)
{
    const QString font = printFont.trimmed();
    // Only the GB607 kind is checked against the caller's pitch flag; the font name plays no part
    // in this check.
    if (paperKind == printpaper::GB607 && !fixedPitch) {
        return {kFixedGothicFont,
                QStringLiteral("印刷用紙が「ヒサゴGB607」の場合、可変ピッチフォントは使用できません。\r"
                               "とりあえず固定ピッチフォント（ＭＳ ゴシック）に変更します。")};
    }
    // The comparison uses the trimmed name, but when the font is kept the untrimmed printFont is
    // returned as given.
    if (isOcrPaper(paperKind) && font != kProportionalGothicFont && font != kProportionalMinchoFont) {
        const QString form = paperKind == printpaper::JDL461 ? QStringLiteral("JDL461,471")
            : paperKind == printpaper::JDL577                ? QStringLiteral("JDL577")
                                                             : QStringLiteral("JDL465");
        return {kProportionalGothicFont, QStringLiteral("印刷用紙が「") + form
                                             + QStringLiteral("」の場合、ＭＳ ＰゴシックとＭＳ Ｐ明朝が使用できます。\r"
                                                              "とりあえずＭＳ Ｐゴシックに変更します。")};
    }
    return {printFont, QString()};
}

bool looksFixedPitch(const QString &fontName)
{
    const QString name = fontName.trimmed();
    // A full-width Ｐ anywhere in the name marks it as proportional, as do the Latin "MS P",
    // "PGothic" and "PMincho" spellings in any case.
    if (name.contains(u'Ｐ') || name.contains(QLatin1String("MS P"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("PGothic"), Qt::CaseInsensitive) || name.contains(QLatin1String("PMincho"), Qt::CaseInsensitive))
        return false;
    static const QString proportional[] = {QStringLiteral("メイリオ"), QStringLiteral("Meiryo"), QStringLiteral("ＭＳ ＵＩ ゴシック"),
                                           QStringLiteral("Yu Gothic"), QStringLiteral("游ゴシック"), QStringLiteral("游明朝")};
    for (const QString &p : proportional) {
        // This is a case-insensitive prefix match, so any name that begins with one of these
        // families counts as proportional.
        if (name.startsWith(p, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

} // namespace cashbook

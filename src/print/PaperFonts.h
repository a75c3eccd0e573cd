#pragma once

#include <QString>

namespace cashbook {

inline const QString kFixedGothicFont = QStringLiteral("ＭＳ ゴシック");
inline const QString kProportionalGothicFont = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kProportionalMinchoFont = QStringLiteral("ＭＳ Ｐ明朝");

// The print font a paper kind takes, and why it was replaced (empty when it stays).
struct PaperFontCheck
{
    QString font;
    QString message;
};

// The GB607 form lines its digits up character by character: a
// variable-pitch font becomes "ＭＳ ゴシック". The OCR forms are read by
// machine in "ＭＳ Ｐゴシック" or "ＭＳ Ｐ明朝" only; another font becomes
// "ＭＳ Ｐゴシック". Other papers keep the font.
PaperFontCheck checkPrintFontForPaper(int paperKind, const QString &printFont, bool fixedPitch);

// Whether a font name that is not installed here names a fixed-pitch font:
// the proportional faces carry a P ("ＭＳ Ｐゴシック", "MS PGothic") or are
// known proportional families.
bool looksFixedPitch(const QString &fontName);

} // namespace cashbook

#pragma once

#include "layout/FrameRecords.h"
#include "layout/LayoutEditing.h"

#include <QSize>
#include <QString>

#include <functional>

namespace cashbook {

// Paper kinds of the ledger print (PaperKind).
namespace paperkind {
inline constexpr int A4 = 0;
inline constexpr int B5 = 1;
inline constexpr int B4 = 2;
inline constexpr int Corporate = 3; // A4 landscape, corporate form
inline constexpr int GB773 = 4;
inline constexpr int GB607 = 5;
inline constexpr int JDL461 = 6; // also 471
inline constexpr int JDL577 = 7;
inline constexpr int JDL465 = 8;
} // namespace paperkind

// What the standard frames are placed from.
struct InitialLayoutInput
{
    int paperKind = paperkind::A4;
    bool landscape = false;
    DesignPage page;
    double scale = 1.0; // display scale: dpiScale ÷ 10000
    double zoom = 1.0;  // designer zoom
    QString title;      // the print title
    QString monthCaption;
    bool monthLabel = true; // page flag 12 is not '0'
    int fontSize = 12;      // the display font size FoSize
    QString printFont;      // the main table's print font
    FrameFontDefaults font;
    int tableWidth = 600; // the ledger's column widths together
    int rowHeight = 21;   // one table row
    // The size of a text in a font (family, point size); the text height is
    // measured on "茨".
    std::function<QSize(const QString &text, const QString &family, int pointSize)> measure;
};

// "初期配置に戻す": user frames stay; every other frame is dropped and the
// main table, title, page number and month label frames are placed anew
// for the paper (the main table keeps its left edge). The standard frames
// come first in that order, the user frames after them. Refused (false,
// nothing changed) when the user frames leave no room for them.
bool restoreInitialLayout(FrameTable &frames, const InitialLayoutInput &input);

// "枠の再配置": the title and month label take the current texts (the
// title keeps its centre and is sized to its text); frames lying wholly off
// the page come back to its top-left corner. Returns how many came back.
int replaceStandardFrames(FrameTable &frames, const InitialLayoutInput &input);
inline const QString kLostFramesMessage = QStringLiteral("消えていた枠を画面左上に復活させました。内容を確認してください。");

// The main table's bounds on a paper when it is placed anew.
FrameBounds initialTableBounds(const InitialLayoutInput &input);

} // namespace cashbook

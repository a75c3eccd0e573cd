/*
 * Tests the layout of the program's message box without drawing it. layoutMessage takes the text,
 * kind, button set, default button, an optional title and a MessageMetrics, and returns the window
 * size, caption, check box place and button rectangles. wrapMessageText breaks lines with a given
 * width function. Fixed metrics make every measured width a plain count of characters.
 */
#include "util/MessageLayout.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Every character 10 pixels wide, lines 16 high: layouts become easy to state.
MessageMetrics fixedMetrics()
{
    MessageMetrics m;
    // Ten pixels per character whatever the character, so each width below is ten times the
    // length.
    m.textWidth = [](const QString &s) { return int(s.size()) * 10; };
    m.textHeight = 16;
    m.iconWidth = 32;
    m.spacerWidth = 16;
    m.designWidth = 600;
    m.designPanelHeight = 72;
    return m;
}

} // namespace

TEST(MessageLayout, WindowWidthFollowsTheLongestLine)
{
    // w = icon 32 + spacer 16 + 10 per character.
    struct Case { int chars; int width; };
    // With w = 48 + 10 per character, the window stays at its minimum of 400 up to w 388, is w +
    // 30 from w 398, and is capped at 600 from w 598. So 54 characters give w 588 and a window of
    // 618, wider than the design width.
    const Case cases[] = {
        {5, 400},   // w 98
        {34, 388 + 12}, // w 388: still 400
        {35, 428},  // w 398: w + 30
        {54, 618},  // w 588, below 600 − 6: w + 30
        {55, 600},  // w 598: the design width
        {80, 600},
    };
    for (const Case &c : cases) {
        const MessageLayout l = layoutMessage(QString(c.chars, u'あ'), MsgKind::Information, {MsgButton::OK},
                                              MsgButton::OK, QString(), fixedMetrics());
        EXPECT_EQ(l.windowWidth, c.width) << c.chars;
    }
}

TEST(MessageLayout, ShortMessageCentresTheOkButton)
{
    // Seven characters give w 118, far under the minimum, so the window is 400 wide and the single
    // 78-pixel button is centred in it.
    const MessageLayout l = layoutMessage(QStringLiteral("保存しました。"), MsgKind::Information, {MsgButton::OK},
                                          MsgButton::OK, QString(), fixedMetrics());
    EXPECT_EQ(l.windowWidth, 400);
    EXPECT_EQ(l.caption, QStringLiteral("情報"));
    ASSERT_EQ(l.buttons.size(), 1);
    EXPECT_EQ(l.buttons[0].caption, QStringLiteral("OK"));
    EXPECT_EQ(l.buttons[0].width, 78);          // "OK" + 20 = 40, at least 78
    EXPECT_EQ(l.buttons[0].height, 26);         // text height + 10
    EXPECT_EQ(l.buttons[0].left, (400 - 78) / 2);
    EXPECT_EQ(l.buttons[0].result, msgresult::OK);
}

TEST(MessageLayout, ButtonSetsGiveCaptionsResultsAndPlaces)
{
    struct Case {
        MsgButtons set;
        QStringList captions;
        QList<int> results;
    };
    const Case cases[] = {
        {{MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
         {"はい(&Y)", "いいえ(&N)", "キャンセル"}, {6, 7, 2}},
        {{MsgButton::OK, MsgButton::Cancel}, {"OK", "キャンセル"}, {1, 2}},
        {{MsgButton::Yes, MsgButton::No}, {"はい(&Y)", "いいえ(&N)"}, {6, 7}},
        {{MsgButton::Yes, MsgButton::No, MsgButton::Cancel, MsgButton::All},
         {"はい(&Y)", "いいえ(&N)", "キャンセル", "すべて(&A)"}, {6, 7, 2, 12}},
        {{MsgButton::No, MsgButton::OK, MsgButton::Cancel}, {"OK", "いいえ(&N)", "キャンセル"}, {1, 7, 2}},
    };
    for (const Case &c : cases) {
        const MessageLayout l = layoutMessage(QStringLiteral("確認"), MsgKind::Confirmation, c.set, MsgButton::OK,
                                              QString(), fixedMetrics());
        ASSERT_EQ(l.buttons.size(), c.captions.size());
        const int count = int(c.captions.size());
        // Buttons run left to right with 5 pixels between them; the first is placed so that its
        // right edge sits 5 pixels short of windowWidth / count.
        EXPECT_EQ(l.buttons[0].left, l.windowWidth / count - l.buttons[0].width - 5);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(l.buttons[i].caption, c.captions[i]);
            EXPECT_EQ(l.buttons[i].result, c.results[i]);
            if (i > 0) {
                EXPECT_EQ(l.buttons[i].left, l.buttons[i - 1].left + l.buttons[i - 1].width + 5);
            }
        }
    }
}

TEST(MessageLayout, WrappingNeverStartsALineWithClosingPunctuation)
{
    // With ten pixels per character and a limit of 50, five characters fit on a line, and a \r
    // already in the text starts a new count.
    auto w = [](const QString &s) { return int(s.size()) * 10; };
    struct Case { const char *text; int width; const char *wrapped; };
    const Case cases[] = {
        {"あいうえお", 50, "あいうえお"},              // fits: unchanged
        {"あいうえおか", 50, "あいうえお\rか"},
        {"あいうえお。", 50, "あいうえ\rお。"},      // 。 takes お down with it
        {"あいうえお」です", 50, "あいうえ\rお」です"},
        {"ab\rあいうえおかき", 50, "ab\rあいうえお\rかき"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wrapMessageText(QString::fromUtf8(c.text), c.width, w), QString::fromUtf8(c.wrapped)) << c.text;
}

TEST(MessageLayout, LongMessageGrowsThePanelAndTheWindow)
{
    const QString text = QString(100, u'あ');
    const MessageLayout l = layoutMessage(text, MsgKind::Warning, {MsgButton::OK}, MsgButton::OK, QString(),
                                          fixedMetrics());
    EXPECT_EQ(l.windowWidth, 600);
    // Usable width is 600 less icon, spacer and a 12-pixel margin, 540. 1000 pixels of text give 1
    // + 2 = 3 lines, so the panel is 16 × 3 + 20 = 68, the button top 80 and the window 126.
    const int usable = 600 - 32 - 16 - 12;
    const int lines = 1 + (1000 + usable - 1) / usable;
    EXPECT_EQ(l.panelHeight, 16 * lines + 20);
    EXPECT_EQ(l.buttons[0].top, l.panelHeight + 12);
    EXPECT_EQ(l.windowHeight, l.buttons[0].top + 26 + 20);
    EXPECT_EQ(l.caption, QStringLiteral("警告"));
}

TEST(MessageLayout, CheckBoxVariantKeepsTheCallersTitle)
{
    const MessageLayout l = layoutMessage(QStringLiteral("注意"), MsgKind::Information, {MsgButton::OK},
                                          MsgButton::Check, QStringLiteral("ファイル新規作成"), fixedMetrics());
    EXPECT_TRUE(l.checkBoxShown);
    EXPECT_EQ(l.caption, QStringLiteral("ファイル新規作成"));
    // The check box pushes the buttons 42 pixels further down and sits 25 pixels above them; the
    // caller's title replaces the kind's caption.
    EXPECT_EQ(l.buttons[0].top, l.panelHeight + 12 + 42);
    EXPECT_EQ(l.checkBoxTop, l.buttons[0].top - 25);
}

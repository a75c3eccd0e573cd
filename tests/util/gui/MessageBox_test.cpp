/*
 * Tests the message box wrapper through a responder hook that receives the built MessageDialog in
 * place of the user and returns a result code. ResponderScope installs a responder for one test
 * and removes it on exit. The modal test installs none, so it drives the real dialog from a
 * zero-delay timer. The pointer tag, title and check-box state are module-wide settings, and the
 * tests that change them set them back.
 */
#include "util/gui/MessageBox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Installs a responder for one test and removes it afterwards.
struct ResponderScope
{
    explicit ResponderScope(MessageBoxResponder r) { setMessageBoxResponder(std::move(r)); }
    ~ResponderScope() { setMessageBoxResponder(nullptr); }
};

} // namespace

TEST(MessageBox, YesNoCancelButtonsReadAndAnswer)
{
    QStringList captions;
    ResponderScope scope([&](MessageDialog &d) {
        for (QPushButton *b : d.shownButtons())
            captions.append(b->text());
        // The test expects the OK button of a Yes/No/Cancel box to give the Yes result.
        return d.resultOf(d.okButton());
    });
    const int r = showMessageBox(QStringLiteral("保存しますか？"), MsgKind::Confirmation,
                                 {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, MsgButton::Yes);
    EXPECT_EQ(r, msgresult::Yes);
    EXPECT_EQ(captions, QStringList({QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), QStringLiteral("キャンセル")}));
}

TEST(MessageBox, ShortMessageIs400WideWithOkCentred)
{
    int calls = 0;
    ResponderScope scope([&calls](MessageDialog &d) {
        ++calls;
        EXPECT_EQ(d.width(), 400);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("情報"));
        QPushButton *ok = d.okButton();
        // The centre of the OK button must be within one pixel of 200, half of the 400-pixel
        // width.
        EXPECT_NEAR(ok->x() + ok->width() / 2, 200, 1);
        EXPECT_TRUE(d.cancelButton()->isHidden());
        return msgresult::OK;
    });
    EXPECT_EQ(showMessageBox(QStringLiteral("完了"), MsgKind::Information), msgresult::OK);
    EXPECT_EQ(calls, 1);
}

// The real modal path: clicking, Escape and the close button.
TEST(MessageBox, ModalAnswersAndClosingIsCancel)
{
    setMessageBoxPointerTag(1); // leave the pointer alone in tests
    struct Case { MsgButtons set; std::function<void(MessageDialog *)> act; int expected; };
    const QList<Case> cases = {
        {{MsgButton::OK, MsgButton::Cancel}, [](MessageDialog *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); }, msgresult::OK},
        {{MsgButton::Yes, MsgButton::No}, [](MessageDialog *d) { QTest::mouseClick(d->noButton(), Qt::LeftButton); }, msgresult::No},
        {{MsgButton::Yes, MsgButton::No}, [](MessageDialog *d) { d->close(); }, msgresult::Cancel},
        {{MsgButton::OK}, [](MessageDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, msgresult::Cancel},
        {{MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, [](MessageDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, msgresult::Cancel},
    };
    for (const Case &c : cases) {
        // showMessageBox blocks in the modal loop, so the action is queued to run once that loop
        // is spinning; c stays alive because the call returns before the loop moves on.
        QTimer::singleShot(0, [&c] {
            auto *d = qobject_cast<MessageDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            c.act(d);
        });
        // The cases show that closing the window and pressing Escape both give Cancel, even for
        // sets with no Cancel button such as Yes/No or OK alone.
        EXPECT_EQ(showMessageBox(QStringLiteral("テスト"), MsgKind::Warning, c.set, MsgButton::OK), c.expected);
    }
    // Resetting the tag to 0 keeps the test setting out of later tests.
    setMessageBoxPointerTag(0);
}

TEST(MessageBox, CheckBoxVariantUsesTheCallersTitle)
{
    setMessageBoxTitle(QStringLiteral("ファイル新規作成"));
    int calls = 0;
    ResponderScope scope([&calls](MessageDialog &d) {
        ++calls;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ファイル新規作成"));
        EXPECT_FALSE(d.checkBox()->isHidden());
        d.checkBox()->setChecked(true);
        return msgresult::OK;
    });
    // Passing MsgButton::Check as the default argument is what shows the check box.
    showMessageBox(QStringLiteral("１行目の残高を入力して下さい。"), MsgKind::Information, {MsgButton::OK}, MsgButton::Check);
    EXPECT_EQ(calls, 1);
    // The ticked state is read after the dialog has gone, through the module-wide accessor.
    EXPECT_TRUE(messageBoxCheckBoxChecked());
    setMessageBoxTitle(QStringLiteral("ダイアログ"));
}

/*
 * Exercises the print-layout designer window against a shared FrameTable by sending it synthetic
 * mouse, key and wheel events, triggering its named actions and reading back the frame records,
 * the undo state and the messages it shows. Message boxes never block: a responder set in SetUp
 * records each box's label text and returns the fixture's `answer`. Modal dialogs are driven from
 * a QTimer::singleShot(0) callback, which runs once the dialog's own event loop starts, finds the
 * dialog as the active modal widget, sets its fields by object name and then accepts or rejects
 * it. The fixture always starts with a rectangle at index 0 and a text frame at index 1; tests
 * that change roles or add frames do so on `frames` before calling open(). Three standalone cases
 * check the colour palette dialog and the colour button apart from the designer.
 */
#include "layout/gui/ColourButton.h"
#include "layout/gui/ColourPaletteDialog.h"
#include "layout/gui/FrameSettingsDialog.h"
#include "layout/gui/GradationDialog.h"
#include "layout/gui/LayoutDesigner.h"
#include "layout/render/FrameItems.h"
#include "ledger/GspFile.h"
#include "support/CliRunner.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QStandardItemModel>
#include <QFile>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Font defaults passed both to every frame-creation call and to the designer setup, so drawn
// frames and the designer agree; the print font name is copied from the screen font name and the
// size is 10.
FrameFontDefaults font()
{
    FrameFontDefaults f;
    f.FoName = QStringLiteral("IPAGothic");
    f.prtFoName = f.FoName;
    f.FoSize = 10;
    return f;
}

// Fixture shared by the designer cases: `frames` is rebuilt for each case, `box` and `text` hold
// the indexes the two drawn frames got, and `modified` counts calls of the designer's markModified
// callback.
class LayoutDesignerTest : public ::testing::Test
{
protected:
    // The responder is installed before any frame or window exists, so every message box in a case
    // lands in `messages` and answers with whatever `answer` holds at that moment (OK unless a
    // case changes it).
    void SetUp() override
    {
        // Capturing `this` lets a case change `answer` between commands, for example No then Yes,
        // and have the next box see the new value.
        setMessageBoxResponder([this](MessageDialog &d) {
            messages << d.messageLayout().labelText;
            return answer;
        });
        // The same default DesignPage is used wherever a case creates frames directly, so page
        // margins match those the designer uses.
        const DesignPage page;
        // Frame 0: a box from (100, 100) to (150, 130), bounds (99, 99, 52, 32).
        box = *createDrawnFrame(frames, DrawTool::Rectangle, {100, 100}, {150, 130}, font(), page);
        // Frame 1: a text frame further down.
        text = *createDrawnFrame(frames, DrawTool::Text, {300, 400}, {400, 440}, font(), page);
        // The sample line "見本" is what the cut-and-paste and the initial-layout cases look for to
        // recognise this frame after it moves index.
        setFrameText(frames[text], {QStringLiteral("見本")});
    }
    // The designer is destroyed while the responder is still set; only after that is the responder
    // cleared.
    void TearDown() override
    {
        designer.reset();
        setMessageBoxResponder(nullptr);
    }

    // Builds the setup, lets `adjust` override any field last, then replaces any earlier designer
    // (the old one is destroyed when the pointer is reassigned). The returned reference is valid
    // only until the next open() or TearDown.
    LayoutDesigner &open(bool grid = false, std::optional<InitialLayoutInput> initial = {},
                         const std::function<void(DesignerSetup &)> &adjust = {})
    {
        DesignerSetup setup;
        setup.initialLayout = initial;
        setup.gridShown = grid;
        setup.font = font();
        // Each change the designer reports bumps the counter; cases only check it is above zero,
        // not an exact number.
        setup.markModified = [this] { ++modified; };
        if (adjust)
            adjust(setup);
        designer = std::make_unique<LayoutDesigner>(frames, setup);
        // Waiting for exposure makes sure grabs and the coordinate mapping used by send() see a
        // laid-out, visible canvas.
        designer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(designer.get()));
        return *designer;
    }

    // Takes a point in page pixels and converts it with toCanvas, so the same page point hits the
    // same frame at any zoom; the changed button is NoButton for moves and Left for presses and
    // releases, while `buttons` carries the buttons held.
    void send(QEvent::Type type, QPoint page, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {})
    {
        QWidget *canvas = designer->canvas();
        const QPointF at = designer->toCanvas(page.x(), page.y());
        // The global position is derived from the canvas position so widgets that read either one
        // agree.
        QMouseEvent e(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
        QApplication::sendEvent(canvas, &e);
    }
    // Press, one move to the midpoint, one to the end, then release; for (120, 115) to (140, 125)
    // the midpoint is (130, 120), so the designer sees motion before the final point.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, mods);
        send(QEvent::MouseMove, to, Qt::LeftButton, mods);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, mods);
    }
    // Press and release at one point with no move in between, which selects without dragging.
    void click(QPoint at, Qt::KeyboardModifiers mods = {})
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton, mods);
    }
    // Keys go to the canvas widget, so arrow, Delete and Escape handling is what the canvas does
    // with focus-less key clicks.
    void key(int k, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(designer->canvas(), Qt::Key(k), mods);
    }

    // Frames the designer edits; cases read the records here directly to see what a command wrote.
    FrameTable frames;
    int box = -1, text = -1;
    int modified = 0;
    // Default reply for every message box until a case sets another one.
    int answer = msgresult::OK;
    QStringList messages;
    std::unique_ptr<LayoutDesigner> designer;
};

} // namespace

// At zoom 1.0 an A4 portrait page is 794 × 1123 canvas pixels; at 1.5 it becomes 1191 × 1684, with
// 1123 × 1.5 = 1684.5 landing on 1684.
TEST_F(LayoutDesignerTest, ShowsThePageAtItsPaperSizeAndZoom)
{
    LayoutDesigner &d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("印刷レイアウト"));
    EXPECT_EQ(d.canvas()->size(), QSize(794, 1123)); // A4 portrait at 100 %
    d.setZoom(1.5);
    EXPECT_EQ(d.canvas()->size(), QSize(1191, 1684));
    // The print entries are there but off until printing exists.
    ASSERT_TRUE(d.action(QStringLiteral("Print")));
    EXPECT_FALSE(d.action(QStringLiteral("Print"))->isEnabled());
    EXPECT_FALSE(d.action(QStringLiteral("PrintPreview"))->isEnabled());

    // The canvas shows the frames as the page painters draw them: the box's
    // outline runs along its bounds (99, 99, 52, 32) in black.
    d.setZoom(1.0);
    // (120, 99) lies on the top edge and (99, 115) on the left edge of the bounds; (120, 98) is
    // one pixel above them and (120, 115) is inside, both still white.
    const QImage shot = d.canvas()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(120, 99)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(99, 115)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(120, 98)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(120, 115)), QColor(Qt::white));
}

// The drag moves the frame by (20, 10), so both stored corner points shift by the same amount:
// (100, 100) to (120, 110) and (150, 130) to (170, 140).
TEST_F(LayoutDesignerTest, DraggingAFrameMovesItsPoints)
{
    LayoutDesigner &d = open();
    drag({120, 115}, {140, 125});
    EXPECT_EQ(d.currentFrame(), box);
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{120, 110}));
    EXPECT_EQ(frames[box].wakuPoint[2], (FramePoint{170, 140}));
    // (119 - 36) / 10 = 8 r 3
    EXPECT_EQ(frames[box].GridSXct, 8);
    // The grid cell count and remainder are recomputed from the new left bound 119; the remainder
    // 3 is stored as the raw amount 3000.
    EXPECT_EQ(frames[box].GridSXpace, Amount::fromRaw(3000));
    EXPECT_GT(modified, 0);
    EXPECT_TRUE(d.canUndo());
    // The text frame stayed.
    EXPECT_EQ(frames[text].wakuPoint[0], (FramePoint{300, 400}));

    // One undo restores the first point and leaves nothing to undo, so the whole drag was recorded
    // as a single step.
    d.undo();
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{100, 100}));
    EXPECT_FALSE(d.canUndo());
}

TEST_F(LayoutDesignerTest, DraggingWithTheGridShownLandsOnTheGrid)
{
    // With the grid shown, a drag's final position snaps to grid lines instead of following the
    // mouse exactly.
    LayoutDesigner &d = open(true);
    EXPECT_TRUE(d.gridShown());
    // Left edge 99 + 13 = 112 snaps to 116 (36 + 8 cells); top 99 + 1 = 100 to 96 (6.4 cells).
    drag({120, 115}, {133, 116});
    // The bounds land on the grid, and the stored point stays one pixel inside them: bounds (116,
    // 96) give the point (117, 97).
    EXPECT_EQ(pointToImage(frames[box]).left, 116);
    EXPECT_EQ(pointToImage(frames[box]).top, 96);
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{117, 97}));
}

TEST_F(LayoutDesignerTest, ResizingByTheBottomRightHandle)
{
    // The first click selects the frame; a drag on a handle only resizes a frame that is already
    // selected.
    LayoutDesigner &d = open();
    click({120, 115});
    ASSERT_EQ(d.selection(), QList<int>{box});
    // The bottom-right handle lies just outside the corner (151, 131).
    drag({153, 133}, {163, 143});
    // Dragging the handle by (10, 10) widens and heightens the bounds by 10 while the left and top
    // stay at 99; Width100 follows the bounds width.
    EXPECT_EQ(pointToImage(frames[box]), (FrameBounds{99, 99, 62, 42}));
    EXPECT_EQ(frames[box].wakuPoint[2], (FramePoint{160, 140}));
    EXPECT_EQ(frames[box].Width100, 62);
}

TEST_F(LayoutDesignerTest, KeysMoveAndResizeTheCurrentFrame)
{
    // Control with an arrow moves by one pixel, Shift with an arrow changes the size by one pixel,
    // and a plain arrow moves to the next grid line.
    LayoutDesigner &d = open();
    click({120, 115});
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{101, 100}));
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{101, 99}));
    // Shift + Up: one pixel lower in height; Shift + Right one wider.
    const FrameBounds before = pointToImage(frames[box]);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(pointToImage(frames[box]).height, before.height - 1);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(pointToImage(frames[box]).width, before.width + 1);
    // A Shift resize to the right keeps the left edge where it was.
    EXPECT_EQ(pointToImage(frames[box]).left, before.left);
    // A plain arrow goes to the next grid line: left 100 → 106 (36 + 7 cells).
    key(Qt::Key_Right);
    EXPECT_EQ(pointToImage(frames[box]).left, 106);
    key(Qt::Key_Right);
    EXPECT_EQ(pointToImage(frames[box]).left, 116);

    // A frame never leaves the page by keys.
    frames[box].wakuPoint = {};
    // The frame is put at the page corner with a 20-pixel size so any further step left would
    // leave the page.
    setFrameBounds(frames[box], {0, 0, 20, 20});
    // Three Control+Left presses at left 0 must leave it at 0 and keep the frame current.
    for (int k = 0; k < 3; ++k)
        key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(pointToImage(frames[box]).left, 0);
    EXPECT_EQ(d.currentFrame(), box);
}

TEST_F(LayoutDesignerTest, DeleteUndoCopyAndPaste)
{
    // Delete removes the box; the text frame then moves down to index 0 and nothing stays current.
    LayoutDesigner &d = open();
    click({120, 115});
    key(Qt::Key_Delete);
    ASSERT_EQ(frames.count, 1);
    EXPECT_EQ(frames[0].BmpKind, bmpkind::Text);
    EXPECT_EQ(d.currentFrame(), -1);
    // Undo puts the box back at its former index 0, ahead of the text frame.
    d.action(QStringLiteral("Undo"))->trigger();
    ASSERT_EQ(frames.count, 2);
    EXPECT_EQ(frames[0].BmpKind, bmpkind::Rectangle);

    click({120, 115});
    d.action(QStringLiteral("Copy"))->trigger();
    // With no mouse move in between, each paste lands 10 pixels right and down from the one
    // before: (110, 110), then (120, 120); the newest copy becomes the selection.
    d.action(QStringLiteral("Paste"))->trigger();
    ASSERT_EQ(frames.count, 3);
    EXPECT_EQ(frames[2].BmpKind, bmpkind::Rectangle);
    EXPECT_EQ(frames[2].wakuPoint[0], (FramePoint{110, 110}));
    EXPECT_EQ(d.selection(), QList<int>{2});
    d.action(QStringLiteral("Paste"))->trigger();
    ASSERT_EQ(frames.count, 4);
    EXPECT_EQ(frames[3].wakuPoint[0], (FramePoint{120, 120}));

    // Cut: copied and gone.
    click({350, 420});
    // Cut removes the text frame and keeps it in the copy buffer, so the next paste brings back a
    // text frame with its lines intact.
    d.action(QStringLiteral("Cut"))->trigger();
    ASSERT_EQ(frames.count, 3);
    d.action(QStringLiteral("Paste"))->trigger();
    ASSERT_EQ(frames.count, 4);
    EXPECT_EQ(frames[3].BmpKind, bmpkind::Text);
    EXPECT_EQ(frames[3].MojiStr, QStringLiteral("見本"));
}

TEST_F(LayoutDesignerTest, CreatingFramesByDrawing)
{
    // Choosing a tool then dragging creates one user frame whose bounds are one pixel outside the
    // dragged points on every side: (300, 600)–(380, 660) gives (299, 599, 82, 62); the tool then
    // drops back to None.
    LayoutDesigner &d = open();
    d.action(QStringLiteral("CreateRounded"))->trigger();
    EXPECT_EQ(d.tool(), DrawTool::RoundedRectangle);
    drag({300, 600}, {380, 660});
    ASSERT_EQ(frames.count, 3);
    EXPECT_EQ(frames[2].BmpKind, bmpkind::RoundedRectangle);
    EXPECT_EQ(frames[2].wakuKind, wakukind::User);
    EXPECT_EQ(pointToImage(frames[2]), (FrameBounds{299, 599, 82, 62}));
    EXPECT_EQ(d.currentFrame(), 2);
    EXPECT_EQ(d.tool(), DrawTool::None);

    // Too small: nothing.
    d.action(QStringLiteral("CreateCircle"))->trigger();
    drag({500, 500}, {501, 540});
    EXPECT_EQ(frames.count, 3);

    // A new text frame opens its editor at once; leaving it stores the lines.
    d.action(QStringLiteral("CreateText"))->trigger();
    drag({100, 700}, {300, 760});
    ASSERT_EQ(frames.count, 4);
    QPlainTextEdit *editor = d.textEditor();
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("de"));
    d.closeTextEditor(true);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(frames[3].MojiStr, QStringLiteral("abc\r\nde"));
    EXPECT_EQ(frames[3].MLineMax, 2);
    // A drawn text frame starts with sParent 1, which another case shows means no outline is
    // painted.
    EXPECT_EQ(frames[3].sParent, 1);
}

TEST_F(LayoutDesignerTest, TheFrameLimitRefusesANewFrame)
{
    // The count is set straight to the limit, so the next drawn frame must be refused with the
    // limit message and the count left unchanged.
    frames.count = kMaxFrameCount;
    LayoutDesigner &d = open();
    d.setTool(DrawTool::Rectangle);
    drag({600, 900}, {700, 1000});
    EXPECT_EQ(frames.count, kMaxFrameCount);
    EXPECT_EQ(messages, QStringList{QStringLiteral("枠の最大数 254を越えます。これ以上は作れません。")});
}

TEST_F(LayoutDesignerTest, GroupedFramesMoveTogetherAndRefuseMixing)
{
    const DesignPage page;
    // A third rectangle is created before the window opens, so the designer sees three frames from
    // the start.
    const int third = *createDrawnFrame(frames, DrawTool::Rectangle, {500, 100}, {550, 130}, font(), page);
    LayoutDesigner &d = open();
    click({120, 115});
    // Shift+click adds the text frame to the selection, and Group marks both selected frames with
    // GroupeMark 1.
    click({350, 420}, Qt::ShiftModifier);
    EXPECT_EQ(d.selection(), (QList<int>{box, text}));
    d.action(QStringLiteral("Group"))->trigger();
    EXPECT_EQ(frames[box].GroupeMark, 1);
    EXPECT_EQ(frames[text].GroupeMark, 1);

    // A click on one member selects the group; a drag moves both.
    click({700, 700});
    EXPECT_TRUE(d.selection().isEmpty());
    drag({120, 115}, {125, 117});
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{105, 102}));
    EXPECT_EQ(frames[text].wakuPoint[0], (FramePoint{305, 402}));

    // Adding a frame outside the group is refused.
    click({520, 115}, Qt::ShiftModifier);
    EXPECT_EQ(messages.last(), QStringLiteral("グループ化された枠と同時に指定することはできません。"));
    EXPECT_FALSE(d.selection().contains(third));
    // Settings cannot open for a grouped frame.
    d.openFrameSettings();
    EXPECT_EQ(messages.last(), QStringLiteral("グループを解除しないと設定できません。"));

    // Ungroup clears the mark on both former members.
    d.action(QStringLiteral("Ungroup"))->trigger();
    EXPECT_EQ(frames[box].GroupeMark, 0);
    EXPECT_EQ(frames[text].GroupeMark, 0);
}

TEST_F(LayoutDesignerTest, StackingOrderRefusesTheStandardFrames)
{
    // The text frame is given the Title role, one of the standard frames whose place in the order
    // may not change.
    frames[text].wakuKind = wakukind::Title;
    LayoutDesigner &d = open();
    click({350, 420});
    d.action(QStringLiteral("BringToFront"))->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("この枠は正しい位置にありますので移動できません。"));

    // A box over the first one goes behind it.
    const DesignPage page;
    // The circle is added straight to `frames` while the first designer is open; the window is
    // closed and opened again before clicking it.
    ASSERT_TRUE(createDrawnFrame(frames, DrawTool::Circle, {110, 110}, {200, 200}, font(), page));
    d.close();
    LayoutDesigner &again = open();
    // (180, 180) is inside the circle but outside the box, which ends at (151, 131), so the circle
    // at index 2 becomes current.
    click({180, 180});
    ASSERT_EQ(again.currentFrame(), 2);
    // Send to back moves the circle to index 0, pushes the rectangle to 1, and the current frame
    // follows the circle to index 0.
    again.action(QStringLiteral("SendToBack"))->trigger();
    EXPECT_EQ(frames[0].BmpKind, bmpkind::Circle);
    EXPECT_EQ(frames[1].BmpKind, bmpkind::Rectangle);
    EXPECT_EQ(again.currentFrame(), 0);
    // Bring to front moves the circle to index 1 here, not to the last index 2.
    again.action(QStringLiteral("BringToFront"))->trigger();
    EXPECT_EQ(frames[1].BmpKind, bmpkind::Circle);

    // F6 / F5 walk the indexes.
    again.action(QStringLiteral("PreviousIndex"))->trigger();
    EXPECT_EQ(again.currentFrame(), 0);
}

TEST_F(LayoutDesignerTest, FrameSettingsWriteTheRecordOnOk)
{
    LayoutDesigner &d = open();
    click({120, 115});
    bool seen = false;
    // Runs once the modal dialog's event loop starts; the dialog is looked up as the active modal
    // widget and its fields by object name.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        seen = true;
        dialog->findChild<QSpinBox *>(QStringLiteral("lineWidth"))->setValue(3);
        dialog->findChild<QComboBox *>(QStringLiteral("lineStyle"))->setCurrentIndex(2);
        // An empty roundness field is stored as 10 on OK.
        dialog->findChild<QLineEdit *>(QStringLiteral("roundH"))->setText(QString());
        dialog->accept();
    });
    d.action(QStringLiteral("FrameSettings"))->trigger();
    ASSERT_TRUE(seen);
    // The chosen line width goes into both SenW100 and SenWidth.
    EXPECT_EQ(frames[box].SenW100, 3);
    EXPECT_EQ(frames[box].SenWidth, 3);
    EXPECT_EQ(frames[box].SenStyle, 2);
    EXPECT_EQ(frames[box].SmaruAngleH, 10); // empty roundness takes 10
    EXPECT_GT(modified, 0);

    // Cancel changes nothing.
    const FrameRecord kept = frames[box];
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QSpinBox *>(QStringLiteral("lineWidth"))->setValue(9);
        dialog->reject();
    });
    d.openFrameSettings();
    EXPECT_EQ(frames[box], kept);
}

TEST_F(LayoutDesignerTest, TheInformationPageChecksIndexAndPosition)
{
    LayoutDesigner &d = open();
    click({120, 115});
    // Each refused OK leaves the dialog open, so the next value is tried in the same dialog; the
    // three refusals add one message each, in order.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->tabs()->tabText(dialog->tabs()->currentIndex()), QStringLiteral("枠の情報"));
        auto *index = dialog->findChild<QSpinBox *>(QStringLiteral("indexBox"));
        // With two frames, index 2 is out of range; -1 is below zero; a left of 10 lies inside the
        // 36-pixel margin.
        index->setValue(2);
        dialog->accept(); // refused: only two frames
        index->setValue(-1);
        dialog->accept();
        index->setValue(0);
        dialog->findChild<QSpinBox *>(QStringLiteral("leftBox"))->setValue(10); // inside the 36 margin: refused
        dialog->accept();
        dialog->findChild<QSpinBox *>(QStringLiteral("leftBox"))->setValue(200);
        dialog->accept();
    });
    d.action(QStringLiteral("FrameInfo"))->trigger();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Indexの数字が大きすぎます。"), QStringLiteral("Indexの数字は０以上です。"),
                                     QStringLiteral("枠サイズの数字が範囲外です。")}));
    // The accepted left of 200 moves the bounds; the stored point stays one pixel inside at 201.
    EXPECT_EQ(pointToImage(frames[box]).left, 200);
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{201, 100}));
}

TEST_F(LayoutDesignerTest, TextSettingsGoOnlyIntoTextFrames)
{
    // Values the dialog's boxes cannot show are carried through an OK.
    frames[text].MojiPitch = 1.5;
    frames[text].BackColor = int(0x8000000F);
    LayoutDesigner &d = open();
    click({350, 420});
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Horizontal alignment index 1 becomes MojiXset 1, and character gradation index 2 becomes
        // Sub2Kind 17.
        dialog->findChild<QComboBox *>(QStringLiteral("xAlign"))->setCurrentIndex(1);
        dialog->findChild<QComboBox *>(QStringLiteral("charGradation"))->setCurrentIndex(2);
        auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("textMemo"));
        // The memo's whole text is replaced by one line, which becomes MojiStr on OK.
        memo->selectAll();
        memo->insertPlainText(QStringLiteral("一行目"));
        dialog->accept();
    });
    d.openFrameSettings(QStringLiteral("文字設定"));
    EXPECT_EQ(frames[text].MojiXset, 1);
    EXPECT_EQ(frames[text].Sub2Kind, 17);
    EXPECT_EQ(frames[text].MojiStr, QStringLiteral("一行目"));
    EXPECT_EQ(frames[text].MojiPitch, 1.5);
    EXPECT_EQ(frames[text].BackColor, int(0x8000000F));
}

TEST_F(LayoutDesignerTest, MovingAllFramesThreeStepsRight)
{
    LayoutDesigner &d = open();
    // Each step of the horizontal box moves every frame at once, so three steps show the box at x
    // 103 while the dialog is still open.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<MoveAllDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *right = dialog->findChild<QSpinBox *>(QStringLiteral("horizontalMove"));
        for (int k = 0; k < 3; ++k)
            right->stepUp();
        // Each step shows at once.
        EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{103, 100}));
        dialog->accept();
    });
    d.action(QStringLiteral("MoveAll"))->trigger();
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{103, 100}));
    EXPECT_EQ(frames[text].wakuPoint[0], (FramePoint{303, 400}));
    EXPECT_GT(modified, 0);
    // One undo takes back the whole three-step move.
    d.undo();
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{100, 100}));

    // Cancel puts every frame back.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<MoveAllDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QSpinBox *>(QStringLiteral("verticalMove"))->setValue(-20);
        dialog->reject();
    });
    d.openMoveAll();
    EXPECT_EQ(frames[box].wakuPoint[0], (FramePoint{100, 100}));
}

TEST_F(LayoutDesignerTest, CancellingTheGradationRestoresTheColours)
{
    LayoutDesigner &d = open();
    click({120, 115});
    const FrameRecord before = frames[box];
    // Colours chosen in the gradation dialog are previewed on the frame right away: GrdColor takes
    // the start colour and Sub2Kind becomes -3 before OK.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<GradationDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<ColourButton *>(QStringLiteral("startColor"))->setColour(0x0000FF);
        dialog->findChild<ColourButton *>(QStringLiteral("endColor"))->setColour(0x00FF00);
        dialog->findChild<QCheckBox *>(QStringLiteral("useMid"))->setChecked(true);
        dialog->findChild<ColourButton *>(QStringLiteral("midColor"))->setColour(0x123456);
        // Previewed on the frame at once.
        EXPECT_EQ(frames[box].GrdColor, 0x0000FF);
        EXPECT_EQ(frames[box].Sub2Kind, -3);
        dialog->reject();
    });
    // Rejecting must restore the frame record exactly, including the previewed fields.
    d.openGradation();
    EXPECT_EQ(frames[box], before);

    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<GradationDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<ColourButton *>(QStringLiteral("endColor"))->setColour(0x00FF00);
        // The right-hand direction is stored as GrdButton 3, and gradation type index 4 as
        // GradeType 4.
        dialog->findChild<QRadioButton *>(QStringLiteral("dirRight"))->setChecked(true);
        dialog->findChild<QComboBox *>(QStringLiteral("gradeType"))->setCurrentIndex(4);
        dialog->accept();
    });
    d.action(QStringLiteral("Gradation"))->trigger();
    EXPECT_EQ(frames[box].GrdEndColor, 0x00FF00);
    EXPECT_EQ(frames[box].GrdButton, 3);
    EXPECT_EQ(frames[box].GradeType, 4);
    // OK also leaves GrdMidErea at 50, Sub2Kind at -3 and tParent at 0.
    EXPECT_EQ(frames[box].GrdMidErea, 50);
    EXPECT_EQ(frames[box].Sub2Kind, -3);
    EXPECT_EQ(frames[box].tParent, 0);
}

TEST_F(LayoutDesignerTest, PicturesComeOnlyFromReadableImageFiles)
{
    // A file with a .png name but text content stands in as an unreadable picture.
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    LayoutDesigner &d = open();
    // An unreadable file creates no frame and shows exactly one message naming the path.
    d.addPicture(broken);
    EXPECT_EQ(frames.count, 2);
    ASSERT_EQ(messages.size(), 1);
    // The window wraps a long line by the width of its glyphs, which depends on
    // the temporary folder's random name: compare the text without its breaks.
    EXPECT_EQ(QString(messages.first()).remove(u'\r'),
              QStringLiteral("画像ファイル") + broken + QStringLiteral(" が見つかりません。画像枠は空白となります。"));
    // A folder path creates no frame either.
    d.addPicture(dir.path()); // a folder
    EXPECT_EQ(frames.count, 2);

    const QString good = dir.filePath(QStringLiteral("red.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    d.addPicture(good);
    ASSERT_EQ(frames.count, 3);
    EXPECT_EQ(frames[2].BmpKind, bmpkind::Picture);
    EXPECT_EQ(frames[2].ImagePath, good);
    // At the top-left margin in its own size.
    EXPECT_EQ(pointToImage(frames[2]), (FrameBounds{35, 35, 42, 32}));
    const QImage shot = d.canvas()->grab().toImage();
    // (55, 50) lies inside the picture frame, so the canvas paints the picture there in red.
    EXPECT_EQ(QColor(shot.pixel(55, 50)), QColor(Qt::red));
}

TEST_F(LayoutDesignerTest, RestoringTheInitialLayoutAsksFirst)
{
    InitialLayoutInput initial;
    initial.title = QStringLiteral("現金出納帳");
    initial.monthCaption = QStringLiteral("　４月分");
    initial.tableWidth = 600;
    // Measures text as one `size`-wide cell per character and `size` + 4 high, so placement in the
    // layout is predictable without real fonts.
    initial.measure = [](const QString &text, const QString &, int size) { return QSize(int(text.size()) * size, size + 4); };
    LayoutDesigner &d = open(false, initial);
    ASSERT_TRUE(d.action(QStringLiteral("InitialLayout"))->isEnabled());
    // Answering No leaves the frames untouched after the single question.
    answer = msgresult::No;
    d.action(QStringLiteral("InitialLayout"))->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(frames.count, 2);

    answer = msgresult::Yes;
    d.action(QStringLiteral("InitialLayout"))->trigger();
    // Table, title, page number, month label; the box and the text frame are the user's own.
    ASSERT_EQ(frames.count, 6);
    EXPECT_EQ(frames[0].wakuKind, wakukind::MainTable);
    EXPECT_EQ(pointToImage(frames[0]), (FrameBounds{50, 90, 600, 983}));
    // The title is centred on the page: (794 − 110) / 2 = 342.
    EXPECT_EQ(pointToImage(frames[1]), (FrameBounds{342, 30, 110, 30}));
    EXPECT_EQ(frames[4].BmpKind, bmpkind::Rectangle);
    EXPECT_EQ(frames[5].MojiStr, QStringLiteral("見本"));
    EXPECT_GT(modified, 0);
    // One undo returns to the two user frames.
    d.undo();
    EXPECT_EQ(frames.count, 2);

    // Without what it needs the command is off.
    LayoutDesigner &plain = open();
    EXPECT_FALSE(plain.action(QStringLiteral("InitialLayout"))->isEnabled());
}

TEST_F(LayoutDesignerTest, TheFontBarWritesTheSelectedTextFrames)
{
    // The box is made the main table so the later font-size checks can hit the table rule.
    frames[box].wakuKind = wakukind::MainTable;
    frames.mainFrame = box;
    LayoutDesigner &d = open();
    auto *size = d.findChild<QSpinBox *>(QStringLiteral("FontSizeBox"));
    ASSERT_TRUE(size);
    click({350, 420});
    // The font-size box holds 5 to 58, so 70 is clamped to 58, which is written to both
    // FontSize100 and dispFont.
    size->setValue(70); // the box holds 5 to 58
    EXPECT_EQ(frames[text].FontSize100, 58);
    EXPECT_EQ(frames[text].dispFont, 58);
    size->setValue(14);
    EXPECT_EQ(frames[text].FontSize100, 14);
    // Bold sets FontStyle to 1 and Vertical sets MojiOrient to 1 on the selected text frame.
    d.action(QStringLiteral("Bold"))->trigger();
    EXPECT_EQ(frames[text].FontStyle, 1);
    d.action(QStringLiteral("Vertical"))->trigger();
    EXPECT_EQ(frames[text].MojiOrient, 1);
    EXPECT_TRUE(messages.isEmpty());

    // The table's font stays between 9 and 14 points.
    click({120, 115});
    const int before = frames[box].FontSize100;
    // For the table, 20 points is refused with a message and the size stays; 12 is within 9 to 14
    // and is stored.
    size->setValue(20);
    EXPECT_EQ(messages.last(), QStringLiteral("表のフォントサイズは９～１４ポイントの間で指定して下さい。"));
    EXPECT_EQ(frames[box].FontSize100, before);
    size->setValue(12);
    EXPECT_EQ(frames[box].FontSize100, 12);
}

TEST_F(LayoutDesignerTest, AMissingPictureIsToldOfAndShowsBlank)
{
    const DesignPage page;
    const QString gone = QStringLiteral("/nonexistent/folder/dalvo.png");
    // Two frames pointing at the same missing file: the report names the file only once.
    ASSERT_TRUE(createPictureFrame(frames, gone, {500, 500, 40, 30}, font(), page));
    ASSERT_TRUE(createPictureFrame(frames, gone, {600, 600, 40, 30}, font(), page));
    LayoutDesigner &d = open();
    d.reportMissingPictures();
    EXPECT_EQ(messages, QStringList{QStringLiteral("画像ファイル") + gone + QStringLiteral(" が見つかりません。画像枠は空白となります。")});
    const QImage shot = d.canvas()->grab().toImage();
    // (520, 515) lies inside the first picture frame, which paints as blank white; both frames
    // stay in the table.
    EXPECT_EQ(QColor(shot.pixel(520, 515)), QColor(Qt::white));
    EXPECT_EQ(frames.count, 4);
}

TEST_F(LayoutDesignerTest, EscapeLeavesCreationThenClosesTheWindow)
{
    LayoutDesigner &d = open();
    d.setTool(DrawTool::Line);
    // The first Escape only leaves the creation tool and keeps the window open; the second closes
    // it.
    key(Qt::Key_Escape);
    EXPECT_EQ(d.tool(), DrawTool::None);
    EXPECT_TRUE(d.isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    // Closing keeps every change in the frames.
    EXPECT_EQ(frames.count, 2);
}

TEST_F(LayoutDesignerTest, TheWheelScrollsTwoAndAHalfTimesItsTurn)
{
    LayoutDesigner &d = open();
    // Shrinking the window makes the page taller than the view, so the scroll bar has room to
    // move.
    d.resize(600, 500);
    QApplication::processEvents();
    QScrollBar *bar = d.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(0);
    // One notch down is a delta of -120; the bar moves 120 × 2.5 = 300.
    QWheelEvent down(QPointF(50, 50), d.canvas()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d.canvas(), &down);
    EXPECT_EQ(bar->value(), 300);
}

TEST_F(LayoutDesignerTest, ReplacingBringsALostFrameBackWithAMessage)
{
    InitialLayoutInput initial;
    initial.measure = [](const QString &text, const QString &, int size) { return QSize(int(text.size()) * size, size + 4); };
    // Moving the box by 2000 pixels puts it beyond the right edge of the page.
    moveFrame(frames[box], 2000, 0); // off the page
    LayoutDesigner &d = open(false, initial);
    // Replace brings the lost frame back to the left margin at 36, says so once, and can be
    // undone.
    d.action(QStringLiteral("Replace"))->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("消えていた枠を画面左上に復活させました。内容を確認してください。")});
    EXPECT_EQ(pointToImage(frames[box]).left, 36);
    EXPECT_TRUE(d.canUndo());
}

TEST_F(LayoutDesignerTest, TheRulersFollowThePageAndMarkTheMouse)
{
    LayoutDesigner &d = open();
    DesignerRuler *top = d.ruler(Qt::Horizontal);
    DesignerRuler *left = d.ruler(Qt::Vertical);
    ASSERT_TRUE(top && left);
    // The two rulers are found by these object names.
    EXPECT_EQ(top->objectName(), QStringLiteral("ScalePanel1"));
    EXPECT_EQ(left->objectName(), QStringLiteral("ScalePanel2"));
    // The ruler's origin is the page's left edge, and a page pixel is a zoomed pixel on it.
    const int origin = top->positionOf(0);
    EXPECT_EQ(top->positionOf(100) - origin, 100);
    d.setZoom(1.5);
    EXPECT_EQ(top->positionOf(100) - top->positionOf(0), 150);
    d.setZoom(1.0);
    // Scrolling down moves the left ruler's marks up by as much.
    const int before = left->positionOf(500);
    // Scrolling the view down by 40 moves the vertical ruler's marks up by 40.
    d.scrollArea()->verticalScrollBar()->setValue(40);
    EXPECT_EQ(left->positionOf(500), before - 40);
    d.scrollArea()->verticalScrollBar()->setValue(0);

    // The 1 cm tick (37.8 page pixels, at 38) runs down to the ruler's edge.
    const QImage shot = top->grab().toImage();
    // At 96 dots per inch one centimetre is 96 / 2.54 ≈ 37.8 pixels, so the tick is drawn at 38;
    // its line reaches two pixels above the ruler's edge, while two pixels further right the
    // ruler's background colour shows.
    const int at = top->positionOf(38);
    EXPECT_NE(QColor(shot.pixel(at, DesignerRuler::kThickness - 2)), QColor(0xF4, 0xF4, 0xEC));
    EXPECT_EQ(QColor(shot.pixel(at + 2, DesignerRuler::kThickness - 2)), QColor(0xF4, 0xF4, 0xEC));

    // While a frame is drawn the rulers mark the mouse; after it, nothing.
    d.setTool(DrawTool::Rectangle);
    // While a frame is being drawn, the ruler mark follows the pressed and moved mouse in page
    // coordinates and is painted red near the top of the horizontal ruler.
    send(QEvent::MouseButtonPress, {200, 600}, Qt::LeftButton);
    EXPECT_EQ(d.rulerMark(), QPoint(200, 600));
    send(QEvent::MouseMove, {260, 650}, Qt::LeftButton);
    EXPECT_EQ(d.rulerMark(), QPoint(260, 650));
    const QImage marked = top->grab().toImage();
    EXPECT_EQ(QColor(marked.pixel(top->positionOf(260), 3)), QColor(Qt::red));
    // After the release the mark is cleared.
    send(QEvent::MouseButtonRelease, {260, 650}, Qt::NoButton);
    EXPECT_FALSE(d.rulerMark().has_value());
}

TEST_F(LayoutDesignerTest, TheRowsPerPageBoxSizesTheTable)
{
    // The box is the table here: bounds (99, 99, 52, 32); a printed row is 25 pixels.
    frames[box].wakuKind = wakukind::MainTable;
    frames.mainFrame = box;
    QList<int> stored;
    // A printed row is 25 pixels and one row is added to the count; each accepted change is
    // reported through `changed`.
    LayoutDesigner &d = open(false, {}, [&](DesignerSetup &setup) {
        setup.rows.rowStep = 25;
        setup.rows.extra = 1;
        setup.rows.changed = [&](int rows) { stored << rows; };
    });
    QSpinBox *rows = d.rowsBox();
    ASSERT_TRUE(rows && rows->isEnabled());
    EXPECT_EQ(rows->toolTip(), QStringLiteral("１ページの行数を変更"));
    // 32 / 25 truncates to 1, plus the extra row gives 2.
    EXPECT_EQ(rows->value(), 2); // trunc(32 / 25) + 1
    // Selects the box's text with Control+A, types the new count and confirms with Return.
    auto type = [&](const char *text) {
        QTest::keyClick(rows, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rows, QString::fromLatin1(text));
        QTest::keyClick(rows, Qt::Key_Return);
    };

    // Without the table's handles shown it is refused and the count goes back.
    type("20");
    EXPECT_EQ(messages, QStringList{QStringLiteral("表をクリックして黒子を表示させて下さい。")});
    EXPECT_EQ(rows->value(), 2);
    EXPECT_TRUE(stored.isEmpty());

    // Once the table is selected, 20 rows become 19 rows of 25 (the extra row is not drawn by the
    // step), so the height is 475.
    click({120, 115});
    type("20");
    // 19 rows of 25 and the closing data row.
    EXPECT_EQ(pointToImage(frames[box]), (FrameBounds{99, 99, 52, 475}));
    EXPECT_EQ(stored, QList<int>{20});
    EXPECT_GT(modified, 0);

    // More than the page holds: (1123 − 36 − 99) / 25 = 39 rows and the data row.
    type("60");
    EXPECT_EQ(pointToImage(frames[box]).height, 975);
    EXPECT_EQ(rows->value(), 40);
    EXPECT_EQ(stored, (QList<int>{20, 40}));
    // Undo restores the 475-pixel height.
    d.undo();
    EXPECT_EQ(pointToImage(frames[box]).height, 475);
}

TEST_F(LayoutDesignerTest, TheRowsPerPageBoxIsOffOnAFixedPaper)
{
    // With a fixed paper the rows box is disabled.
    LayoutDesigner &d = open(false, {}, [](DesignerSetup &setup) {
        setup.rows.fixed = true;
        setup.rows.changed = [](int) {};
    });
    EXPECT_FALSE(d.rowsBox()->isEnabled());
}

TEST_F(LayoutDesignerTest, TheTableRulesAreSetOnTheTableOnly)
{
    frames[box].wakuKind = wakukind::MainTable;
    frames.mainFrame = box;
    QList<TableRules> stored;
    LayoutDesigner &d = open(false, {}, [&](DesignerSetup &setup) {
        // Table rules are a colour and a width; every change is reported through the callback.
        setup.tableRules = {0x0000FF, 1};
        setup.tableRulesChanged = [&](const TableRules &rules) { stored << rules; };
    });
    // A text frame: the rules are shown but cannot be changed.
    click({350, 420});
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->findChild<QGroupBox *>(QStringLiteral("tableRules"))->isEnabled());
        dialog->accept();
    });
    d.openFrameSettings(QStringLiteral("線"));
    EXPECT_TRUE(stored.isEmpty());

    click({120, 115});
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->findChild<QGroupBox *>(QStringLiteral("tableRules"))->isEnabled());
        // The rule width box ranges from -1 to 5, so 9 is cut to 5 on entry.
        auto *width = dialog->findChild<QSpinBox *>(QStringLiteral("ruleWidth"));
        EXPECT_EQ(width->value(), 1);
        EXPECT_EQ(width->minimum(), -1);
        EXPECT_EQ(width->maximum(), 5);
        width->setValue(9); // cut to 5
        dialog->accept();
    });
    d.openFrameSettings(QStringLiteral("線"));
    // OK reports the new rules once and the designer keeps the same value.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0], (TableRules{0x0000FF, 5}));
    EXPECT_EQ(d.tableRules(), (TableRules{0x0000FF, 5}));
}

TEST_F(LayoutDesignerTest, TheInformationPageChangesKindAndRole)
{
    const DesignPage page;
    // A third text frame takes the Title role, so the text frame under test cannot take it too.
    const int title = *createDrawnFrame(frames, DrawTool::Text, {300, 600}, {400, 640}, font(), page);
    frames[title].wakuKind = wakukind::Title;
    LayoutDesigner &d = open();

    // A box becomes a circle.
    click({120, 115});
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // The kind box lists frame kinds by name; choosing the circle entry turns the rectangle
        // into a circle.
        auto *kind = dialog->findChild<QComboBox *>(QStringLiteral("kindBox"));
        EXPECT_EQ(kind->currentText(), QStringLiteral("四角形"));
        kind->setCurrentIndex(kind->findText(QStringLiteral("円形")));
        // Roles are for text frames.
        EXPECT_FALSE(dialog->findChild<QComboBox *>(QStringLiteral("roleBox"))->isEnabled());
        dialog->accept();
    });
    d.action(QStringLiteral("FrameInfo"))->trigger();
    EXPECT_EQ(frames[box].BmpKind, bmpkind::Circle);

    // A text frame takes rounded corners and the page number's role; the
    // title's role is another frame's and the table's is never given.
    click({350, 420});
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *kind = dialog->findChild<QComboBox *>(QStringLiteral("kindBox"));
        EXPECT_EQ(kind->currentText(), QStringLiteral("四角形文字枠"));
        // Choosing the rounded text entry keeps BmpKind at Text and sets SubKind to 1.
        kind->setCurrentIndex(kind->findText(QStringLiteral("隅丸文字枠")));
        auto *role = dialog->findChild<QComboBox *>(QStringLiteral("roleBox"));
        EXPECT_EQ(role->currentText(), QStringLiteral("ユーザー追加枠"));
        auto *model = qobject_cast<QStandardItemModel *>(role->model());
        // Roles held by another frame, and the main table role, are disabled entries in the box's
        // model; the page-number role is free.
        EXPECT_FALSE(model->item(role->findText(QStringLiteral("タイトル枠")))->isEnabled());
        EXPECT_FALSE(model->item(role->findText(QStringLiteral("メイン表枠")))->isEnabled());
        EXPECT_TRUE(model->item(role->findText(QStringLiteral("ページ枠")))->isEnabled());
        role->setCurrentIndex(role->findText(QStringLiteral("ページ枠")));
        dialog->accept();
    });
    d.action(QStringLiteral("FrameInfo"))->trigger();
    EXPECT_EQ(frames[text].BmpKind, bmpkind::Text);
    EXPECT_EQ(frames[text].SubKind, 1);
    EXPECT_EQ(frames[text].wakuKind, wakukind::PageNumber);
    // Undo brings the frame back to the user role.
    d.undo();
    EXPECT_EQ(frames[text].wakuKind, wakukind::User);
}

TEST(ColourPalette, ChoosesByValuesSwatchesAndKeepsWhiteOffWhite)
{
    struct Case
    {
        const char *name;
        std::function<void(ColourPaletteDialog &)> choose;
        int expected;
    };
    // Every case starts from 0x8000000F, a value none of the controls can show.
    const Case cases[] = {
        {"untouched keeps an odd value", [](ColourPaletteDialog &) {}, int(0x8000000F)},
        {"RGB values", [](ColourPaletteDialog &d) {
             // The red, green and blue boxes pack into a value with blue in the high byte: 0x12,
             // 0x34, 0x56 give 0x563412.
             d.findChild<QSpinBox *>(QStringLiteral("red"))->setValue(0x12);
             d.findChild<QSpinBox *>(QStringLiteral("green"))->setValue(0x34);
             d.findChild<QSpinBox *>(QStringLiteral("blue"))->setValue(0x56);
         }, 0x563412},
        {"white is stored off white", [](ColourPaletteDialog &d) {
             // Pure white is stored as 0xFFFFF7, not 0xFFFFFF.
             for (const char *name : {"red", "green", "blue"})
                 d.findChild<QSpinBox *>(QString::fromLatin1(name))->setValue(255);
         }, 0xFFFFF7},
        {"typed value", [](ColourPaletteDialog &d) {
             auto *value = d.findChild<QLineEdit *>(QStringLiteral("colourValue"));
             value->selectAll();
             // A value typed with the $ prefix is read as hex and taken on Return; text that
             // cannot be read leaves the colour as it was.
             QTest::keyClicks(value, QStringLiteral("$0000FF"));
             QTest::keyClick(value, Qt::Key_Return);
         }, 0x0000FF},
        {"unreadable value changes nothing", [](ColourPaletteDialog &d) {
             auto *value = d.findChild<QLineEdit *>(QStringLiteral("colourValue"));
             value->selectAll();
             QTest::keyClicks(value, QStringLiteral("xyz"));
             QTest::keyClick(value, Qt::Key_Return);
         }, int(0x8000000F)},
        {"black swatch, bottom right", [](ColourPaletteDialog &d) {
             auto *grid = d.findChild<PaletteGrid *>(QStringLiteral("paletteGrid"));
             // The swatch grid is clicked five pixels into a cell: column 11, row 8 is black, and
             // column 0, row 8 is white, stored off white.
             QTest::mouseClick(grid, Qt::LeftButton, {},
                               QPoint(11 * PaletteGrid::kCell + 5, 8 * PaletteGrid::kCell + 5));
         }, 0x000000},
        {"white swatch, bottom left", [](ColourPaletteDialog &d) {
             auto *grid = d.findChild<PaletteGrid *>(QStringLiteral("paletteGrid"));
             QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(5, 8 * PaletteGrid::kCell + 5));
         }, 0xFFFFF7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case, so no choice leaks into the next one.
        ColourPaletteDialog dialog(int(0x8000000F));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("カラーパレット"));
        c.choose(dialog);
        EXPECT_EQ(dialog.colour(), c.expected);
    }
}

TEST(ColourPalette, AColourButtonOpensThePalette)
{
    // Clicking the button opens the palette modally with the button's current colour.
    ColourButton button(0x000000);
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<ColourPaletteDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        for (const char *name : {"red", "green", "blue"})
            dialog->findChild<QSpinBox *>(QString::fromLatin1(name))->setValue(255);
        dialog->accept();
    });
    button.click();
    // Accepting white stores the off-white value on the button as well.
    EXPECT_EQ(button.colour(), 0xFFFFF7);
    // Cancel keeps the colour.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<ColourPaletteDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QSpinBox *>(QStringLiteral("red"))->setValue(0);
        dialog->reject();
    });
    button.click();
    EXPECT_EQ(button.colour(), 0xFFFFF7);
}

TEST_F(LayoutDesignerTest, PastedFramesFollowTheMouseUntilAClick)
{
    LayoutDesigner &d = open();
    click({120, 115});
    d.action(QStringLiteral("Copy"))->trigger();
    // A paste waits for placement: the copy exists at once, and the cancel command is enabled
    // while it is pending.
    d.action(QStringLiteral("Paste"))->trigger();
    ASSERT_EQ(frames.count, 3);
    EXPECT_TRUE(d.pastePending());
    EXPECT_TRUE(d.action(QStringLiteral("CancelPaste"))->isEnabled());
    // The copy's top-left follows the mouse.
    send(QEvent::MouseMove, {400, 500}, Qt::NoButton);
    EXPECT_EQ(pointToImage(frames[2]), (FrameBounds{400, 500, 52, 32}));
    EXPECT_EQ(d.rulerMark(), QPoint(400, 500));
    // The click ends the pending paste where the last move put it, (400, 500), not at the click's
    // own point (420, 520).
    click({420, 520});
    EXPECT_FALSE(d.pastePending());
    EXPECT_EQ(pointToImage(frames[2]), (FrameBounds{400, 500, 52, 32}));
    EXPECT_EQ(frames[2].wakuPoint[0], (FramePoint{401, 501}));
    EXPECT_EQ(d.selection(), QList<int>{2});
    // The original stays.
    EXPECT_EQ(pointToImage(frames[box]), (FrameBounds{99, 99, 52, 32}));

    // "中止" takes a pending paste away again; the copy stays for another paste.
    d.action(QStringLiteral("Paste"))->trigger();
    ASSERT_EQ(frames.count, 4);
    d.action(QStringLiteral("CancelPaste"))->trigger();
    EXPECT_EQ(frames.count, 3);
    EXPECT_FALSE(d.pastePending());
    EXPECT_TRUE(d.action(QStringLiteral("Paste"))->isEnabled());
    // Undo still takes back the placed paste.
    d.undo();
    EXPECT_EQ(frames.count, 2);
    // Esc cancels too; then "中止" empties the copy buffer.
    d.action(QStringLiteral("Paste"))->trigger();
    ASSERT_TRUE(d.pastePending());
    // Escape cancels a pending paste without closing the window; a second cancel with nothing
    // pending empties the copy buffer and disables Paste.
    key(Qt::Key_Escape);
    EXPECT_EQ(frames.count, 2);
    EXPECT_TRUE(d.isVisible());
    d.action(QStringLiteral("CancelPaste"))->trigger();
    EXPECT_FALSE(d.action(QStringLiteral("Paste"))->isEnabled());
}

TEST_F(LayoutDesignerTest, TheRefitModeReplacesTheFramesAndCloses)
{
    InitialLayoutInput initial;
    initial.title = QStringLiteral("現金出納帳");
    initial.monthCaption = QStringLiteral("　４月分");
    initial.tableWidth = 600;
    // Same fixed-width measure as the initial-layout case, so the rebuilt layout is predictable.
    initial.measure = [](const QString &text, const QString &, int size) { return QSize(int(text.size()) * size, size + 4); };
    struct Case
    {
        const char *name;
        bool columnsDragged;
        bool scaleChanged;
        int ticks;
        int framesAfter;
    };
    // A normal refit ends on its second tick and a scale change needs a third; both rebuild the
    // layout to six frames. Dragged columns only re-place frames and keep two.
    const Case cases[] = {
        {"initial layout, two ticks", false, false, 2, 6},
        {"scale changed: three ticks", false, true, 3, 6},
        {"columns dragged: re-placing only", true, false, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table and draws the same two frames again.
        frames = FrameTable();
        const DesignPage page;
        createDrawnFrame(frames, DrawTool::Rectangle, {100, 100}, {150, 130}, font(), page);
        createDrawnFrame(frames, DrawTool::Text, {300, 400}, {400, 440}, font(), page);
        int ended = 0;
        LayoutDesigner &d = open(false, initial, [&](DesignerSetup &setup) {
            setup.refit = true;
            setup.refitColumnsDragged = c.columnsDragged;
            setup.refitScaleChanged = c.scaleChanged;
            setup.refitEnded = [&] { ++ended; };
        });
        ASSERT_TRUE(d.refitRunning());
        // Every tick before the last keeps the window open and has not called refitEnded.
        for (int t = 1; t < c.ticks; ++t) {
            d.refitTick();
            EXPECT_TRUE(d.isVisible());
        }
        EXPECT_EQ(ended, 0);
        // The last tick calls refitEnded once, stops the mode and hides the window.
        d.refitTick();
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(d.refitRunning());
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(frames.count, c.framesAfter);
        // No question in this mode.
        EXPECT_TRUE(messages.isEmpty());
        messages.clear();
    }

    // Without frames the mode ends at the first tick; the timer drives it by itself.
    frames = FrameTable();
    int ended = 0;
    LayoutDesigner &d = open(false, initial, [&](DesignerSetup &setup) {
        setup.refit = true;
        setup.refitEnded = [&] { ++ended; };
    });
    QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 5000);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(frames.count, 0);
}

TEST_F(LayoutDesignerTest, TheToolBarSetsColourPlainCharactersAndOpensTheTextPages)
{
    // Style bits 1 and 4 are set here, so the Bold action shows checked when the frame is
    // selected.
    frames[text].FontStyle = 1 | 4; // bold, underlined
    LayoutDesigner &d = open();
    click({350, 420});
    EXPECT_TRUE(d.action(QStringLiteral("Bold"))->isChecked());
    // PlainStyle clears every style bit and unchecks Bold.
    d.action(QStringLiteral("PlainStyle"))->trigger();
    EXPECT_EQ(frames[text].FontStyle, 0);
    EXPECT_FALSE(d.action(QStringLiteral("Bold"))->isChecked());

    QTimer::singleShot(0, [] {
        auto *palette = qobject_cast<ColourPaletteDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(palette);
        // Blue 0x80 alone gives 0x800000, blue again in the high byte; undo returns the colour to
        // 0.
        palette->findChild<QSpinBox *>(QStringLiteral("blue"))->setValue(0x80);
        palette->accept();
    });
    d.action(QStringLiteral("FontColour"))->trigger();
    EXPECT_EQ(frames[text].FontColor, 0x800000);
    d.undo();
    EXPECT_EQ(frames[text].FontColor, 0);

    click({350, 420});
    // Each toolbar action opens the settings dialog on its own page; the callback records the
    // page's tab text and rejects.
    for (const auto &[action, page] : {std::pair{"TextSpacing", "文字設定"}, std::pair{"ToSpecial", "特殊文字"}}) {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            shown = dialog->tabs()->tabText(dialog->tabs()->currentIndex());
            dialog->reject();
        });
        d.action(QString::fromLatin1(action))->trigger();
        EXPECT_EQ(shown, QString::fromUtf8(page));
    }
}

TEST_F(LayoutDesignerTest, ALayoutWithoutTitleOrTableIsReported)
{
    const QString remedy = QStringLiteral("一旦終了してから《印刷レイアウト．．．ファイル．．．初期配置に戻す》を行って下さい。");
    struct Case
    {
        const char *name;
        int titleRole, tableRole;
        bool toPrint;
        QStringList expected;
    };
    // A missing title gives its heading and the remedy joined by CR; a missing table gives the
    // remedy alone; when opened to print, the remedy names the settings menu. With both roles
    // present nothing is said.
    const Case cases[] = {
        {"neither", wakukind::User, wakukind::User, false, {QStringLiteral("タイトルが異常です。\r") + remedy}},
        {"no table", wakukind::Title, wakukind::User, false, {remedy}},
        {"no title, opened to print", wakukind::User, wakukind::MainTable, true,
         {QStringLiteral("タイトルが異常です。\r一旦終了してから《設定．．．印刷レイアウト》を行って下さい。")}},
        {"both", wakukind::Title, wakukind::MainTable, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Roles are set on the shared frames before each open, so each case's designer sees its
        // own combination.
        frames[text].wakuKind = quint8(c.titleRole);
        frames[box].wakuKind = quint8(c.tableRole);
        LayoutDesigner &d = open(false, {}, [&](DesignerSetup &setup) { setup.openedToPrint = c.toPrint; });
        d.reportLayoutProblems();
        EXPECT_EQ(messages, c.expected);
    }
}

TEST_F(LayoutDesignerTest, ATableNotAtIndexZeroIsReported)
{
    // The table role is put on the frame at index 1, which must be reported because the table
    // belongs at index 0.
    ASSERT_NE(text, 0);
    frames[box].wakuKind = quint8(wakukind::Title);
    frames[text].wakuKind = quint8(wakukind::MainTable);
    LayoutDesigner &d = open();
    messages.clear();
    d.reportLayoutProblems();
    EXPECT_EQ(messages, QStringList{QStringLiteral("表ののIndex番号をゼロにしてください。")});
}

TEST_F(LayoutDesignerTest, MakingAFrameOpaqueKeepsItsFormerBackgroundAndUndoRestoresIt)
{
    // The box starts transparent, with tParent 1.
    frames[box].tParent = 1;
    LayoutDesigner &d = open();
    click({120, 115});
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QCheckBox *>(QStringLiteral("transparent"))->setChecked(false);
        dialog->accept();
    });
    // Making the frame opaque sets tParent to 0 and keeps the former value in oldParent; undo
    // restores both fields.
    d.openFrameSettings(QStringLiteral("図形色・丸み"));
    EXPECT_EQ(frames[box].tParent, 0);
    EXPECT_EQ(frames[box].oldParent, 1);
    d.undo();
    EXPECT_EQ(frames[box].tParent, 1);
    EXPECT_EQ(frames[box].oldParent, 0);
}

TEST(ColourPalette, TheDialogKeepsTheNormalPaletteOnlyItsSampleShowsTheColour)
{
    // 線 › 色 of a black line: the button is black.
    QWidget window;
    // The button is parented to a shown window, so the palette opens from a visible widget.
    auto *button = new ColourButton(0x000000, &window);
    window.show();
    QColor background, sample;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ColourPaletteDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // The dialog's own corner shows the application's normal window colour; only the `sample`
        // widget is painted in the chosen black.
        const QImage shot = dialog->grab().toImage();
        background = shot.pixelColor(2, 2);
        QWidget *swatch = dialog->findChild<QWidget *>(QStringLiteral("sample"));
        ASSERT_TRUE(swatch);
        sample = swatch->grab().toImage().pixelColor(swatch->width() / 2, swatch->height() / 2);
        dialog->reject();
    });
    button->click();
    EXPECT_EQ(background, QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(sample, QColor(Qt::black));
}

// 自動改行する: the designer breaks the text at the frame's inner width when
// the text is laid out (here by 枠の設定's OK); a line never begins with "。".
TEST_F(LayoutDesignerTest, AutomaticLineBreaksFollowTheFrameWidth)
{
    // Fifteen kana, each followed by "。", make a line long enough to need breaks in this frame.
    const QString long_ = QStringLiteral("あ。い。う。え。お。か。き。く。け。こ。さ。し。す。せ。そ。");
    setFrameText(frames[text], {long_});
    // setFrameText leaves automatic breaking on, which this case relies on.
    ASSERT_EQ(frames[text].mWrapMode, 1);
    LayoutDesigner &d = open();
    click({350, 420});
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Accepting without changes is enough to lay the text out and break it.
        dialog->accept();
    });
    d.action(QStringLiteral("FrameSettings"))->trigger();
    // Breaking only splits the text: joined again the lines equal the original, and no line starts
    // with "。".
    const QStringList lines = frameTextLines(frames[text]);
    ASSERT_GT(lines.size(), 2) << frames[text].MojiStr.toStdString();
    EXPECT_EQ(lines.join(QString()), long_);
    for (const QString &line : lines)
        EXPECT_FALSE(line.startsWith(u'。')) << line.toStdString();

    // The command line draws the same lines: the text of its PDF, line by line.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The PDF part needs poppler's pdftotext; without it the rest is skipped.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler's pdftotext is not installed";
    QTemporaryDir dir;
    // A new ledger takes these frames, is written as a gsp file and rendered by the command line's
    // layout command to a PDF.
    GspBook book = newLedger(NewLedgerOptions{});
    book.frames = frames;
    const QString gsp = dir.filePath(QStringLiteral("wrap.gsp"));
    ASSERT_FALSE(writeGspFile(gsp, book, GspWriteContext{}).failed);
    const QString pdf = dir.filePath(QStringLiteral("wrap.pdf"));
    const test::CliRun run = test::runCli({QStringLiteral("layout"), gsp, pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QProcess p;
    // "-" sends the extracted text to standard output; the wait allows up to 60 seconds.
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList printed;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // Spaces and empty or form-feed lines are dropped so only the printed text lines are
        // compared with the designer's.
        const QString t = line.trimmed().remove(u' ');
        if (!t.isEmpty() && !t.startsWith(u'\f'))
            printed << t;
    }
    EXPECT_EQ(printed, lines);
}

TEST_F(LayoutDesignerTest, TheGradationDialogKeepsGradatedCharacters)
{
    // S gradation characters on a transparent frame.
    frames[text].Sub2Kind = 17;
    frames[text].tParent = 1;
    LayoutDesigner &d = open();
    click({350, 420});
    int seen = -1;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<GradationDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Read when the dialog opens: the dialog's preview must not have replaced the character
        // gradation.
        seen = frames[text].Sub2Kind;
        dialog->findChild<ColourButton *>(QStringLiteral("endColor"))->setColour(0x00FF00);
        dialog->accept();
    });
    d.action(QStringLiteral("Gradation"))->trigger();
    EXPECT_EQ(seen, 17);
    // OK keeps Sub2Kind 17 and transparency while still storing the new end colour.
    EXPECT_EQ(frames[text].Sub2Kind, 17);
    EXPECT_EQ(frames[text].tParent, 1);
    EXPECT_EQ(frames[text].GrdEndColor, 0x00FF00);
}

TEST_F(LayoutDesignerTest, ADrawnTextFrameGetsAnOutlineWhenALineIsChosen)
{
    ASSERT_EQ(frames[text].sParent, 1); // drawn without one
    // Paints the text frame alone on a white page and counts the rows, two pixels in from top and
    // bottom, where either of its two leftmost columns is dark.
    const auto leftEdgeInk = [&] {
        const FrameBounds b = pointToImage(frames[text]);
        QImage image(794, 1123, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const std::unique_ptr<LayoutItem> item = itemForFrame(frames[text]);
        item->print(painter, item->bounds, 1.0, PrintStatus::Normal);
        painter.end();
        int dark = 0;
        for (int y = b.top + 2; y < b.top + b.height - 2; ++y)
            dark += qGray(image.pixel(b.left, y)) < 128 || qGray(image.pixel(b.left + 1, y)) < 128;
        return dark;
    };
    // No outline is painted before a line is chosen.
    EXPECT_EQ(leftEdgeInk(), 0);
    LayoutDesigner &d = open();
    click({350, 420});
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Choosing a line width of 2 clears sParent, so the outline is painted along more than 20
        // rows.
        dialog->findChild<QSpinBox *>(QStringLiteral("lineWidth"))->setValue(2);
        dialog->accept();
    });
    d.action(QStringLiteral("FrameSettings"))->trigger();
    EXPECT_EQ(frames[text].sParent, 0);
    EXPECT_GT(leftEdgeInk(), 20);
}

TEST_F(LayoutDesignerTest, ANegativeMarginTheDialogAcceptsIsPainted)
{
    // Paints one record alone onto a white A4 image at scale 1.0 so two records' output can be
    // compared pixel for pixel.
    const auto drawn = [](const FrameRecord &r) {
        QImage image(794, 1123, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const std::unique_ptr<LayoutItem> item = itemForFrame(r);
        item->print(painter, item->bounds, 1.0, PrintStatus::Normal);
        painter.end();
        return image;
    };
    LayoutDesigner &d = open();
    click({350, 420});
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *margin = dialog->findChild<QSpinBox *>(QStringLiteral("marginLeft"));
        ASSERT_TRUE(margin);
        // The left margin box accepts -8 and OK stores it in MojiLmg.
        margin->setValue(-8);
        EXPECT_EQ(margin->value(), -8); // accepted
        dialog->accept();
    });
    d.action(QStringLiteral("FrameSettings"))->trigger();
    ASSERT_EQ(frames[text].MojiLmg, -8);
    // The text starts eight pixels left of the frame's inner edge: not where a margin of 0 puts it.
    FrameRecord none = frames[text];
    none.MojiLmg = 0;
    EXPECT_NE(drawn(frames[text]), drawn(none));
}

TEST_F(LayoutDesignerTest, TheFrameSettingsShowEveryTabWithoutScrollArrows)
{
    LayoutDesigner &d = open();
    click({350, 420});
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FrameSettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        seen = true;
        // With every tab fitting in the bar, the bar's scroll arrows stay hidden.
        auto *tabs = dialog->findChild<QTabBar *>();
        ASSERT_TRUE(tabs);
        for (QToolButton *arrow : tabs->findChildren<QToolButton *>())
            EXPECT_FALSE(arrow->isVisible());
        // Every tab lies inside the bar.
        EXPECT_LE(tabs->tabRect(tabs->count() - 1).right(), tabs->width());
        dialog->reject();
    });
    d.action(QStringLiteral("FrameSettings"))->trigger();
    EXPECT_TRUE(seen);
}

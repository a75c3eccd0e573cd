/*
 * A main window for editing a FrameTable of print frames on a zoomable canvas with rulers.
 * DesignerCanvas and DesignerRuler forward painting, mouse, key and wheel events to
 * LayoutDesigner. LayoutDesigner holds the selection, the drag state, a one-step undo table
 * (m_undo, with m_undoOutside for rows per page and table columns), the clipboard copies, a paste
 * that follows the mouse, and an in-place text editor. Most edits run in the same order:
 * remember() snapshots the table and places any pending paste, the frames change,
 * refreshAndRepaint rebuilds their LayoutItems, and changed() marks the book modified, updates the
 * actions and emits framesChanged. A refit mode driven by a timer reruns the layout a few times
 * and then closes the window.
 */
#include "layout/gui/LayoutDesigner.h"

#include "layout/gui/ColourPaletteDialog.h"
#include "layout/gui/FrameSettingsDialog.h"
#include "layout/gui/GradationDialog.h"
#include "layout/render/FrameItems.h"
#include "layout/render/PictureItem.h"
#include "layout/render/RenderTypes.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QTimer>
#include <QSpinBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

#include <cmath>

namespace cashbook {

namespace {

// Zoom bounds for setZoom and for the zoom handed in by the setup; ZoomIn and ZoomOut step by
// 0.25, giving sixteen stops from 0.25 to 4.0.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// Page-pixel shift of each paste: the first paste lands 10 right and 10 down from the copied
// frames, and the stored copies move too, so the next paste lands 20 away.
constexpr int kPasteOffset = 10;
const QString kGroupedSelectionMessage = QStringLiteral("グループ化された枠と同時に指定することはできません。");
const QString kNeedFrameMessage = QStringLiteral("枠をクリックした後で行って下さい。");

// FrameBounds width and height map straight onto QRect's, so bounds of several frames can be
// joined with operator|.
QRect qrect(const FrameBounds &b)
{
    return QRect(b.left, b.top, b.width, b.height);
}

} // namespace

// --- Canvas ---

DesignerCanvas::DesignerCanvas(LayoutDesigner &designer, QWidget *parent)
    : QWidget(parent)
    , m_designer(designer)
{
    setObjectName(QStringLiteral("PPanel1"));
    // StrongFocus lets arrow, Delete and Escape keys reach keyCanvas after a click on the canvas.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    // paintCanvas fills every exposed rectangle with white first, so Qt need not clear the
    // background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DesignerCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the exposed rectangle is passed on, so paintCanvas can skip items that lie wholly
    // outside it.
    m_designer.paintCanvas(painter, event->rect());
}

void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    // Focus is taken before the press is handled, so keys that follow a click go to keyCanvas.
    setFocus(Qt::MouseFocusReason);
    m_designer.pressCanvas(event);
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    m_designer.moveCanvas(event);
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    m_designer.releaseCanvas(event);
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_designer.doubleClickCanvas(event);
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    // Keys keyCanvas leaves unhandled go to the default QWidget handling, which passes them on to
    // the parent.
    if (!m_designer.keyCanvas(event))
        QWidget::keyPressEvent(event);
}

void DesignerCanvas::wheelEvent(QWheelEvent *event)
{
    m_designer.wheelCanvas(event);
}

// --- Rulers ---

DesignerRuler::DesignerRuler(LayoutDesigner &designer, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_designer(designer)
    , m_orientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("ScalePanel1") : QStringLiteral("ScalePanel2"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
}

// Maps a page pixel to a position along this ruler: first to the zoomed canvas point, then through
// the designer window into the ruler's own coordinates, so scrolling the canvas shifts the ticks.
// The same value is used for x and y and only the coordinate along the ruler is kept.
int DesignerRuler::positionOf(int pagePixel) const
{
    const QPoint onCanvas = m_designer.toCanvas(pagePixel, pagePixel);
    const QPoint here = mapFrom(&m_designer, m_designer.canvas()->mapTo(&m_designer, onCanvas));
    return m_orientation == Qt::Horizontal ? here.x() : here.y();
}

void DesignerRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF4, 0xF4, 0xEC));
    const bool across = m_orientation == Qt::Horizontal;
    const DesignPage &page = m_designer.page();
    const int pageLength = across ? page.width : page.height;
    // Page pixels per millimetre, from the page's scale per 100 mm.
    const double pixelsPerMm = kPagePixelsPer100mm / 100.0;
    // Single-millimetre ticks are drawn only when a millimetre spans at least 3 screen pixels at
    // the current zoom.
    const bool everyMm = pixelsPerMm * m_designer.zoom() >= 3.0;
    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    for (int mm = 0; mm * pixelsPerMm <= pageLength; ++mm) {
        // Centimetre ticks are nearly the full thickness, half-centimetre ticks 8 pixels, other
        // millimetres 4 pixels when everyMm holds and none otherwise; mm 25 gives 8, mm 30 gives
        // kThickness - 4, mm 27 at low zoom gives 0.
        const int length = mm % 10 == 0 ? kThickness - 4 : mm % 5 == 0 ? 8 : everyMm ? 4 : 0;
        if (length == 0)
            continue;
        // The millimetre is rounded to the nearest page pixel before it is mapped onto the ruler.
        const int at = positionOf(int(std::lround(mm * pixelsPerMm)));
        if (across)
            painter.drawLine(at, kThickness - length, at, kThickness - 1);
        else
            painter.drawLine(kThickness - length, at, kThickness - 1, at);
        // Labels count centimetres and skip zero: the tick at mm 30 is labelled 3.
        if (mm % 10 == 0 && mm > 0) {
            const QString label = QString::number(mm / 10);
            if (across)
                painter.drawText(at + 2, 10, label);
            else
                painter.drawText(2, at + 11, label);
        }
    }
    // The red mark follows the point set by setRulerMark while drawing, dragging or placing a
    // paste.
    if (const auto mark = m_designer.rulerMark()) {
        painter.setPen(Qt::red);
        const int at = positionOf(across ? mark->x() : mark->y());
        if (across)
            painter.drawLine(at, 0, at, kThickness - 1);
        else
            painter.drawLine(0, at, kThickness - 1, at);
    }
}

// --- Designer ---

LayoutDesigner::LayoutDesigner(FrameTable &frames, DesignerSetup setup, QWidget *parent)
    : QMainWindow(parent)
    , m_frames(frames)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("LayoutForm"));
    setWindowTitle(QStringLiteral("印刷レイアウト"));
    // The zoom from the setup is clamped, so a stored 10.0 opens at 4.0.
    m_zoom = std::clamp(m_setup.zoom, kMinZoom, kMaxZoom);
    m_gridShown = m_setup.gridShown;
    // The selection marks of an earlier session are not this one's.
    for (int i = 0; i < m_frames.count; ++i)
        m_frames[i].SelectChk = 0;

    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_scroll = new QScrollArea(central);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new DesignerCanvas(*this);
    m_scroll->setWidget(m_canvas);
    m_topRuler = new DesignerRuler(*this, Qt::Horizontal, central);
    m_leftRuler = new DesignerRuler(*this, Qt::Vertical, central);
    grid->addWidget(m_topRuler, 0, 1);
    grid->addWidget(m_leftRuler, 1, 0);
    grid->addWidget(m_scroll, 1, 1);
    setCentralWidget(central);
    // Scrolling moves the page under both rulers, so either scroll bar repaints both of them.
    for (QScrollBar *bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            m_topRuler->update();
            m_leftRuler->update();
        });
    }
    // The editor is a child of the canvas, so its geometry uses the canvas coordinates from
    // toCanvas; it stays hidden until openTextEditor, and the event filter closes it on focus loss
    // or Escape.
    m_editor = new QPlainTextEdit(m_canvas);
    m_editor->setObjectName(QStringLiteral("Editor2"));
    m_editor->hide();
    m_editor->installEventFilter(this);

    // updateActions looks up actions by name and showRowsOfTable needs m_rowsBox, so buildMenus
    // must run before them; rebuildItems fills m_items before the first paint.
    buildMenus();
    rebuildItems();
    resizeCanvas();
    updateActions();
    showRowsOfTable();
    resize(900, 700);
    // Refit mode needs an initial layout; the timer fires every 500 ms until refitTick stops it
    // and closes the window.
    if (m_setup.refit && m_setup.initialLayout) {
        m_refitTimer = new QTimer(this);
        m_refitTimer->setObjectName(QStringLiteral("Timer1"));
        m_refitTimer->setInterval(500);
        connect(m_refitTimer, &QTimer::timeout, this, &LayoutDesigner::refitTick);
        m_refitTimer->start();
    }
}

LayoutDesigner::~LayoutDesigner() = default;

// Each missing picture path is reported once, so three frames sharing one missing file give one
// message; picture frames with no path are skipped.
void LayoutDesigner::reportMissingPictures()
{
    QStringList told;
    for (int i = 0; i < m_frames.count; ++i) {
        const FrameRecord &r = m_frames[i];
        if (r.BmpKind != bmpkind::Picture || r.ImagePath.isEmpty() || told.contains(r.ImagePath))
            continue;
        if (!QFileInfo(r.ImagePath).isFile()) {
            told << r.ImagePath;
            showMessageBox(QStringLiteral("画像ファイル") + r.ImagePath + QStringLiteral(" が見つかりません。画像枠は空白となります。"),
                           MsgKind::Warning);
        }
    }
}

void LayoutDesigner::reportLayoutProblems()
{
    // Refit mode shows none of these messages.
    if (m_setup.refit)
        return;
    // Only the first main table frame is checked for its index: a table at any index but 0 warns,
    // and later tables do not.
    bool title = false, table = false;
    for (int i = 0; i < m_frames.count; ++i) {
        title = title || m_frames[i].wakuKind == wakukind::Title;
        // The table prints first, under every other frame.
        if (m_frames[i].wakuKind == wakukind::MainTable && !table && i != 0)
            showMessageBox(QStringLiteral("表ののIndex番号をゼロにしてください。"), MsgKind::Warning);
        table = table || m_frames[i].wakuKind == wakukind::MainTable;
    }
    // A table with no frames has no title, so the message shows unless both a title frame and a
    // main table frame are present; the title line is added only when the title is missing.
    if (title && (table || m_frames.count == 0))
        return;
    // The remedy named depends on whether the designer was opened for printing.
    const QString remedy = m_setup.openedToPrint
        ? QStringLiteral("一旦終了してから《設定．．．印刷レイアウト》を行って下さい。")
        : QStringLiteral("一旦終了してから《印刷レイアウト．．．ファイル．．．初期配置に戻す》を行って下さい。");
    showMessageBox((title ? QString() : QStringLiteral("タイトルが異常です。\r")) + remedy, MsgKind::Warning);
}

// Creates a named action and files it in m_actions. A null command gives a disabled action that
// callers may enable and wire up themselves; a null menu leaves the action for the toolbar only;
// an empty key sets no shortcut.
QAction *LayoutDesigner::addCommand(QMenu *menu, const QString &name, const QString &caption, std::function<void()> run,
                                    const QKeySequence &key)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    if (run)
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    else
        action->setEnabled(false);
    if (menu)
        menu->addAction(action);
    // updateActions, setTool and showFontOf find actions by these names, so a renamed action must
    // be renamed there too.
    m_actions.insert(name, action);
    return action;
}

void LayoutDesigner::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    // The print window opens from here once printing exists; until then the entries stay visible and off.
    addCommand(file, QStringLiteral("PrintPreview"), QStringLiteral("印刷プレビュー(&R)"), nullptr);
    addCommand(file, QStringLiteral("Print"), QStringLiteral("印刷(&P)"), nullptr);
    addCommand(file, QStringLiteral("PrinterSetup"), QStringLiteral("プリンター設定(&U)"), nullptr);
    file->addSeparator();
    // Without an initial layout both commands stay disabled for the whole session, as
    // updateActions never touches them.
    addCommand(file, QStringLiteral("Replace"), QStringLiteral("枠の再配置(&W)"),
               m_setup.initialLayout ? std::function<void()>([this] { replaceFrames(); }) : nullptr);
    addCommand(file, QStringLiteral("InitialLayout"), QStringLiteral("初期配置に戻す(&I)"),
               m_setup.initialLayout ? std::function<void()>([this] { restoreInitial(); }) : nullptr);
    file->addSeparator();
    addCommand(file, QStringLiteral("CloseDesigner"), QStringLiteral("閉じる(&X)"), [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    addCommand(edit, QStringLiteral("Undo"), QStringLiteral("元に戻す(&U)"), [this] { undo(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
    addCommand(edit, QStringLiteral("Delete"), QStringLiteral("削除(&D)"), [this] { deleteSelection(); });
    addCommand(edit, QStringLiteral("Cut"), QStringLiteral("切り取り(&T)"), [this] { cutSelection(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
    addCommand(edit, QStringLiteral("Copy"), QStringLiteral("コピー(&C)"), [this] { copySelection(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    addCommand(edit, QStringLiteral("Paste"), QStringLiteral("貼り付け(&P)"), [this] { paste(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
    addCommand(edit, QStringLiteral("CancelPaste"), QStringLiteral("中止"), [this] { cancelPaste(); });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("ツール(&T)"));
    // An action group is exclusive, so checking one tool unchecks the others.
    auto *toolGroup = new QActionGroup(this);
    // Captures tools and toolGroup by reference; it is only called while buildMenus runs.
    auto toolCommand = [&](const QString &name, const QString &caption, DrawTool tool) {
        QAction *a = addCommand(tools, name, caption, [this, tool] { setTool(tool); });
        a->setCheckable(true);
        toolGroup->addAction(a);
        return a;
    };
    toolCommand(QStringLiteral("StopCreate"), QStringLiteral("作成中止"), DrawTool::None)->setChecked(true);
    toolCommand(QStringLiteral("CreateText"), QStringLiteral("文字枠の作成"), DrawTool::Text);
    toolCommand(QStringLiteral("CreateRectangle"), QStringLiteral("四角形枠の作成"), DrawTool::Rectangle);
    toolCommand(QStringLiteral("CreateRounded"), QStringLiteral("隅丸枠の作成"), DrawTool::RoundedRectangle);
    toolCommand(QStringLiteral("CreateCircle"), QStringLiteral("円の作成"), DrawTool::Circle);
    toolCommand(QStringLiteral("CreateVHLine"), QStringLiteral("垂直水平線の作成"), DrawTool::VHLine);
    toolCommand(QStringLiteral("CreateLine"), QStringLiteral("線の作成"), DrawTool::Line);
    tools->addSeparator();
    addCommand(tools, QStringLiteral("OpenPicture"), QStringLiteral("画像を開く"), [this] { openPicture(); });

    QMenu *arrange = menuBar()->addMenu(QStringLiteral("操作(&O)"));
    addCommand(arrange, QStringLiteral("BringToFront"), QStringLiteral("前面に移動(&F)"), [this] { bringToFront(); });
    addCommand(arrange, QStringLiteral("SendToBack"), QStringLiteral("背面に移動(&B)"), [this] { sendToBack(); });
    arrange->addSeparator();
    addCommand(arrange, QStringLiteral("Group"), QStringLiteral("グループ化(&G)"), [this] { groupSelection(); });
    addCommand(arrange, QStringLiteral("Ungroup"), QStringLiteral("グループ解除(&U)"), [this] { ungroupSelection(); });
    arrange->addSeparator();
    addCommand(arrange, QStringLiteral("PreviousIndex"), QStringLiteral("Index・前を表示(&I)"), [this] { selectNeighbour(-1); },
               QKeySequence(Qt::Key_F5));
    addCommand(arrange, QStringLiteral("NextIndex"), QStringLiteral("Index・次を表示(&N)"), [this] { selectNeighbour(1); },
               QKeySequence(Qt::Key_F6));
    // ShowGrid has no triggered command: it is enabled by hand and its toggled signal drives
    // setGridShown.
    QAction *grid = addCommand(arrange, QStringLiteral("ShowGrid"), QStringLiteral("グリッドを表示する(&G)"), nullptr);
    grid->setEnabled(true);
    grid->setCheckable(true);
    grid->setChecked(m_gridShown);
    connect(grid, &QAction::toggled, this, [this](bool on) { setGridShown(on); });
    addCommand(arrange, QStringLiteral("MoveAll"), QStringLiteral("印字位置の微調整"), [this] { openMoveAll(); });

    QMenu *settings = menuBar()->addMenu(QStringLiteral("設定(&S)"));
    addCommand(settings, QStringLiteral("FrameSettings"), QStringLiteral("枠の設定(&Z)"), [this] { openFrameSettings(); });
    addCommand(settings, QStringLiteral("FrameInfo"), QStringLiteral("枠の情報"),
               [this] { openFrameSettings(QStringLiteral("枠の情報")); });
    addCommand(settings, QStringLiteral("SpecialCharacters"), QStringLiteral("特殊文字"),
               [this] { openFrameSettings(QStringLiteral("特殊文字")); });
    addCommand(settings, QStringLiteral("Gradation"), QStringLiteral("グラデーション"), [this] { openGradation(); });

    QToolBar *bar = addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->addAction(m_actions.value(QStringLiteral("Print")));
    bar->addAction(m_actions.value(QStringLiteral("PrintPreview")));
    // The zoom actions sit on the toolbar only; setZoom clamps their 0.25 steps.
    QAction *zoomOut = addCommand(nullptr, QStringLiteral("ZoomOut"), QStringLiteral("ズームアウト（ページの縮小）"),
                                  [this] { setZoom(m_zoom - 0.25); });
    QAction *zoomIn = addCommand(nullptr, QStringLiteral("ZoomIn"), QStringLiteral("ズームイン（ページの拡大）"),
                                 [this] { setZoom(m_zoom + 0.25); });
    bar->addAction(zoomOut);
    bar->addAction(zoomIn);
    m_rowsBox = new QSpinBox(bar);
    m_rowsBox->setObjectName(QStringLiteral("RowsPerPageBox"));
    m_rowsBox->setToolTip(QStringLiteral("１ページの行数を変更"));
    m_rowsBox->setRange(2, 200);
    // Without keyboard tracking, valueChanged fires on Enter or focus loss rather than at each
    // digit, so typing 25 applies 25 once instead of 2 first.
    m_rowsBox->setKeyboardTracking(false);
    // Rows per page can change only when they are not fixed and a change callback exists.
    m_rowsBox->setEnabled(!m_setup.rows.fixed && bool(m_setup.rows.changed));
    bar->addWidget(m_rowsBox);
    // m_showingRows is set while showRowsOfTable writes the box, so only the user's own changes
    // reach applyRowsPerPage.
    connect(m_rowsBox, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_showingRows)
            applyRowsPerPage(v);
    });
    bar->addSeparator();
    m_fontName = new QFontComboBox(bar);
    m_fontName->setObjectName(QStringLiteral("FontNameBox"));
    bar->addWidget(m_fontName);
    // m_showingFont is set while showFontOf fills these controls, so showing a frame's font does
    // not write it back to the selection.
    connect(m_fontName, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        if (!m_showingFont)
            applyFontName(f.family());
    });
    m_fontSize = new QSpinBox(bar);
    m_fontSize->setObjectName(QStringLiteral("FontSizeBox"));
    m_fontSize->setRange(FrameLimits::minFontSize, FrameLimits::maxFontSize);
    // The box shows 10 until a frame is selected.
    m_fontSize->setValue(10);
    m_fontSize->setKeyboardTracking(false);
    bar->addWidget(m_fontSize);
    connect(m_fontSize, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_showingFont)
            applyFontSize(v);
    });
    // The palette starts from the current frame's colour; the colour chosen goes to every selected
    // text frame.
    bar->addAction(addCommand(nullptr, QStringLiteral("FontColour"), QStringLiteral("文字色"), [this] {
        if (m_current < 0 || m_current >= m_frames.count)
            return;
        ColourPaletteDialog palette(m_frames[m_current].FontColor, this);
        if (palette.exec() == QDialog::Accepted)
            applyFontColour(palette.colour());
    }));
    // Bit 0 tells applyFontStyle to clear every style bit.
    bar->addAction(addCommand(nullptr, QStringLiteral("PlainStyle"), QStringLiteral("標準"), [this] { applyFontStyle(0, false); }));
    // The index is the style bit: Bold 1, Italic 2, Underline 4, StrikeOut 8, in the same order
    // showFontOf reads them back.
    const std::pair<const char *, const char *> styles[] = {{"Bold", "太字"}, {"Italic", "斜体"}, {"Underline", "下線"}, {"StrikeOut", "取消線"}};
    for (int bit = 0; bit < 4; ++bit) {
        QAction *a = addCommand(nullptr, QString::fromLatin1(styles[bit].first), QString::fromUtf8(styles[bit].second), nullptr);
        a->setEnabled(true);
        a->setCheckable(true);
        // triggered carries the action's new checked state, so a click sets or clears that one
        // bit.
        connect(a, &QAction::triggered, this, [this, bit](bool on) { applyFontStyle(1 << bit, on); });
        bar->addAction(a);
    }
    bar->addAction(addCommand(nullptr, QStringLiteral("Horizontal"), QStringLiteral("横書き"), [this] { applyWriting(false); }));
    bar->addAction(addCommand(nullptr, QStringLiteral("Vertical"), QStringLiteral("縦書き"), [this] { applyWriting(true); }));
    bar->addAction(addCommand(nullptr, QStringLiteral("TextSpacing"), QStringLiteral("文字間隔や余白を設定"),
                              [this] { openFrameSettings(QStringLiteral("文字設定")); }));
    bar->addAction(addCommand(nullptr, QStringLiteral("ToSpecial"), QStringLiteral("特殊文字に変更"),
                              [this] { openFrameSettings(QStringLiteral("特殊文字")); }));
    bar->addSeparator();
    // The tool actions made for the menu are reused on the toolbar, so both show the same checked
    // tool.
    for (const char *name : {"StopCreate", "CreateText", "CreateRectangle", "CreateRounded", "CreateCircle", "CreateVHLine",
                             "CreateLine", "OpenPicture"})
        bar->addAction(m_actions.value(QString::fromLatin1(name)));
}

void LayoutDesigner::updateActions()
{
    // Undo follows the snapshot, the selection commands follow a non-empty selection, and
    // CancelPaste is on while there are copies to clear or a paste to take back.
    const bool any = !m_selection.isEmpty();
    m_actions.value(QStringLiteral("Undo"))->setEnabled(m_undo.has_value());
    for (const char *name : {"Delete", "Cut", "Copy", "BringToFront", "SendToBack", "Group", "Ungroup", "FrameSettings",
                             "FrameInfo", "SpecialCharacters", "Gradation", "Horizontal", "Vertical", "FontColour", "PlainStyle",
                             "TextSpacing", "ToSpecial"})
        m_actions.value(QString::fromLatin1(name))->setEnabled(any);
    m_actions.value(QStringLiteral("Paste"))->setEnabled(!m_copies.empty());
    m_actions.value(QStringLiteral("CancelPaste"))->setEnabled(!m_copies.empty() || m_pendingPaste.has_value());
}

QPoint LayoutDesigner::toCanvas(int x, int y) const
{
    // Canvas points are page pixels times the zoom, rounded down: x 7 at zoom 1.5 gives 10.
    return QPoint(int(std::floor(x * m_zoom)), int(std::floor(y * m_zoom)));
}

QRect LayoutDesigner::toCanvas(const FrameBounds &b) const
{
    // The right and bottom edges come from the zoomed far corner less one pixel, as QRect is
    // inclusive: left 10, width 20 at zoom 2 gives canvas x 20 to 59.
    const QPoint tl = toCanvas(b.left, b.top);
    const QPoint br = toCanvas(b.left + b.width, b.top + b.height);
    return QRect(tl, br - QPoint(1, 1));
}

QPoint LayoutDesigner::toPage(const QPoint &p) const
{
    // The inverse of toCanvas, rounded down: canvas x 59 at zoom 2 gives page x 29.
    return QPoint(int(std::floor(p.x() / m_zoom)), int(std::floor(p.y() / m_zoom)));
}

FramePoint LayoutDesigner::snapped(const QPoint &p) const
{
    // Points snap only while the grid is shown; the grid starts at the page's left and top
    // margins.
    if (!m_gridShown)
        return {p.x(), p.y()};
    const DesignPage &page = m_setup.page;
    return {snapToGrid(p.x(), page.gridWidth, page.marginLeft), snapToGrid(p.y(), page.gridHeight, page.marginTop)};
}

void LayoutDesigner::resizeCanvas()
{
    // The canvas is the page at the current zoom, and the rulers repaint to match.
    const QPoint size = toCanvas(m_setup.page.width, m_setup.page.height);
    m_canvas->setFixedSize(size.x(), size.y());
    m_canvas->update();
    m_topRuler->update();
    m_leftRuler->update();
}

void LayoutDesigner::setRulerMark(std::optional<QPoint> mark)
{
    // Rulers repaint only when the mark actually moves, not at every mouse event.
    if (m_rulerMark == mark)
        return;
    m_rulerMark = mark;
    m_topRuler->update();
    m_leftRuler->update();
}

void LayoutDesigner::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    // The editor's geometry was set at the old zoom, so it closes first and keeps its text.
    closeTextEditor(true);
    m_zoom = zoom;
    resizeCanvas();
    // The new zoom and grid state go back to the setup through viewChanged.
    if (m_setup.viewChanged)
        m_setup.viewChanged(m_zoom, m_gridShown);
}

void LayoutDesigner::setGridShown(bool shown)
{
    // When called from outside the action, checking it fires toggled, which re-enters here and
    // sets m_gridShown; the outer call then returns at the next check.
    if (QAction *a = m_actions.value(QStringLiteral("ShowGrid")); a && a->isChecked() != shown)
        a->setChecked(shown); // comes back here through toggled
    if (m_gridShown == shown)
        return;
    m_gridShown = shown;
    m_canvas->update();
    if (m_setup.viewChanged)
        m_setup.viewChanged(m_zoom, m_gridShown);
}

void LayoutDesigner::setTool(DrawTool tool)
{
    // Switching tools first places a pending paste and closes the editor with its text kept.
    endPendingPaste(true);
    closeTextEditor(true);
    m_tool = tool;
    static const std::pair<DrawTool, const char *> names[] = {
        {DrawTool::None, "StopCreate"},        {DrawTool::Text, "CreateText"},   {DrawTool::Rectangle, "CreateRectangle"},
        {DrawTool::RoundedRectangle, "CreateRounded"}, {DrawTool::Circle, "CreateCircle"}, {DrawTool::VHLine, "CreateVHLine"},
        {DrawTool::Line, "CreateLine"},
    };
    // Checks the action for the new tool; the group unchecks the others.
    for (const auto &[t, name] : names) {
        if (t == tool)
            m_actions.value(QString::fromLatin1(name))->setChecked(true);
    }
    m_canvas->setCursor(tool == DrawTool::None ? Qt::ArrowCursor : Qt::CrossCursor);
}

void LayoutDesigner::rebuildItems()
{
    // m_items is indexed by frame index, so it is emptied and resized to the frame count before
    // each item is made again.
    m_items.clear();
    m_items.resize(size_t(std::max(0, m_frames.count)));
    for (int i = 0; i < m_frames.count; ++i)
        rebuildItem(i);
    m_canvas->update();
}

void LayoutDesigner::rebuildItem(int index)
{
    if (index < 0 || index >= m_frames.count)
        return;
    // Grows m_items when frames were added since the last full rebuild.
    if (size_t(index) >= m_items.size())
        m_items.resize(size_t(m_frames.count));
    m_items[size_t(index)] = itemForFrame(m_frames[index]);
}

void LayoutDesigner::remember()
{
    // Another change puts pasted frames down where they are first.
    endPendingPaste(true);
    m_undo = m_frames;
}

void LayoutDesigner::changed()
{
    if (m_setup.markModified)
        m_setup.markModified();
    updateActions();
    Q_EMIT framesChanged();
}

void LayoutDesigner::refreshAndRepaint(const QList<int> &indexes)
{
    // Each frame's placement is worked out again against the page before its item is rebuilt;
    // indexes outside the table are skipped.
    for (int i : indexes) {
        if (i >= 0 && i < m_frames.count) {
            refreshPlacement(m_frames[i], m_setup.page);
            rebuildItem(i);
        }
    }
    m_canvas->update();
}

void LayoutDesigner::setSelection(const QList<int> &indexes, int current)
{
    // SelectChk is cleared on the old selection and set on the new, so the records mirror
    // m_selection.
    for (int i : std::as_const(m_selection)) {
        if (i >= 0 && i < m_frames.count)
            m_frames[i].SelectChk = 0;
    }
    m_selection = indexes;
    for (int i : std::as_const(m_selection)) {
        if (i >= 0 && i < m_frames.count)
            m_frames[i].SelectChk = 1;
    }
    m_current = current;
    // The font controls show the current frame.
    showFontOf(current);
    updateActions();
    m_canvas->update();
}

void LayoutDesigner::showFontOf(int index)
{
    // Returns before buildMenus has made the font controls.
    if (index < 0 || index >= m_frames.count || !m_fontSize)
        return;
    const FrameRecord &r = m_frames[index];
    // Setting these controls fires their change signals; m_showingFont keeps those from writing
    // back to the frames.
    m_showingFont = true;
    m_fontSize->setValue(std::clamp(r.FontSize100, FrameLimits::minFontSize, FrameLimits::maxFontSize));
    // FontPname is shown when set, else FontName.
    const QString family = !r.FontPname.isEmpty() ? r.FontPname : r.FontName;
    if (!family.isEmpty())
        m_fontName->setCurrentFont(QFont(family));
    const char *names[] = {"Bold", "Italic", "Underline", "StrikeOut"};
    for (int bit = 0; bit < 4; ++bit)
        m_actions.value(QString::fromLatin1(names[bit]))->setChecked(r.FontStyle & (1 << bit));
    m_showingFont = false;
}

QList<int> LayoutDesigner::selectedTextFrames(bool withTable) const
{
    QList<int> list;
    for (int i : m_selection) {
        if (i < 0 || i >= m_frames.count)
            continue;
        const FrameRecord &r = m_frames[i];
        // The main table counts only when withTable is set, whatever its BmpKind; other frames
        // count when they are text frames.
        if (r.wakuKind == wakukind::MainTable ? withTable : r.BmpKind == bmpkind::Text)
            list << i;
    }
    return list;
}

// One undoable change of the given frames, then their repaint.
void LayoutDesigner::editFrames(const QList<int> &targets, const std::function<void(FrameRecord &)> &edit)
{
    // The snapshot comes first, so undo returns to the state before every target was edited.
    remember();
    for (int i : targets)
        edit(m_frames[i]);
    refreshAndRepaint(targets);
    changed();
}

void LayoutDesigner::applyFontSize(int pointSize)
{
    const QList<int> targets = selectedTextFrames(true);
    if (targets.isEmpty())
        return;
    // The size is first clamped to the general limits, then checked against the table's narrower
    // range.
    pointSize = std::clamp(pointSize, FrameLimits::minFontSize, FrameLimits::maxFontSize);
    for (int i : targets) {
        // One table outside 9 to 14 points refuses the whole change: with a table and a text frame
        // selected and size 20, nothing changes and the box goes back to the current frame's size.
        if (m_frames[i].wakuKind == wakukind::MainTable && (pointSize < 9 || pointSize > 14)) {
            showMessageBox(QStringLiteral("表のフォントサイズは９～１４ポイントの間で指定して下さい。"), MsgKind::Warning);
            showFontOf(m_current);
            return;
        }
    }
    editFrames(targets, [pointSize](FrameRecord &r) {
        r.FontSize100 = pointSize;
        r.dispFont = pointSize;
    });
}

void LayoutDesigner::applyFontName(const QString &family)
{
    const QList<int> targets = selectedTextFrames(false);
    if (targets.isEmpty() || family.isEmpty())
        return;
    // Only a warning: the @ family is still applied.
    if (family.startsWith(QLatin1Char('@')))
        showMessageBox(QStringLiteral("@マークの付くフォントでは文字が倒れます。"), MsgKind::Warning);
    editFrames(targets, [&family](FrameRecord &r) {
        r.FontName = family;
        r.FontPname = family;
    });
}

void LayoutDesigner::applyFontStyle(int bit, bool on)
{
    const QList<int> targets = selectedTextFrames(false);
    if (targets.isEmpty())
        return;
    remember();
    for (int i : targets) {
        FrameRecord &r = m_frames[i];
        // No bit: plain characters.
        r.FontStyle = bit == 0 ? quint8(0) : quint8(on ? (r.FontStyle | bit) : (r.FontStyle & ~bit));
        // Bold gives a warning for each selected frame with shadow type 3 or 1.
        if (bit == 1 && on && r.ShadowTP == 3)
            showMessageBox(QStringLiteral("太字のぼかし影は印刷でづれる場合があります。"), MsgKind::Warning);
        else if (bit == 1 && on && r.ShadowTP == 1)
            showMessageBox(QStringLiteral("太字の半透明影は印刷でづれる場合があります。"), MsgKind::Warning);
    }
    refreshAndRepaint(targets);
    // Clearing every bit does not uncheck the style actions, so they are read again from the
    // current frame.
    if (bit == 0)
        showFontOf(m_current);
    changed();
}

void LayoutDesigner::applyFontColour(int bgr)
{
    const QList<int> targets = selectedTextFrames(false);
    if (targets.isEmpty())
        return;
    editFrames(targets, [bgr](FrameRecord &r) { r.FontColor = bgr; });
}

void LayoutDesigner::applyWriting(bool vertical)
{
    const QList<int> targets = selectedTextFrames(false);
    if (targets.isEmpty())
        return;
    // MojiOrient is 1 for vertical writing and 0 for horizontal.
    editFrames(targets, [vertical](FrameRecord &r) { r.MojiOrient = vertical ? 1 : 0; });
}

void LayoutDesigner::selectFrame(int index)
{
    // An index outside the table clears the selection; otherwise the frame's whole group is
    // selected with the frame as current.
    if (index < 0 || index >= m_frames.count) {
        setSelection({}, -1);
        return;
    }
    setSelection(groupMembers(m_frames, index), index);
}

// --- Painting ---

void LayoutDesigner::paintCanvas(QPainter &painter, const QRect &exposed)
{
    painter.fillRect(exposed, Qt::white);
    const DesignPage &page = m_setup.page;
    // The grid is drawn only when both steps are positive, which also keeps the division and the
    // loops below from running with a zero step.
    if (m_gridShown && page.gridWidth > 0 && page.gridHeight > 0) {
        QPolygon dots;
        // The exposed canvas area in page pixels, widened by a pixel so dots on its edge are
        // drawn.
        const QRect area = QRect(toPage(exposed.topLeft()), toPage(exposed.bottomRight())).adjusted(-1, -1, 1, 1);
        // The first grid column at or before the area's left edge: margin 20, step 15 and area
        // left 52 give 20 + 2 * 15 = 50.
        const int startX = page.marginLeft + ((area.left() - page.marginLeft) / page.gridWidth) * page.gridWidth;
        const int startY = page.marginTop + ((area.top() - page.marginTop) / page.gridHeight) * page.gridHeight;
        for (int y = startY; y <= area.bottom(); y += page.gridHeight) {
            for (int x = startX; x <= area.right(); x += page.gridWidth)
                dots << toCanvas(x, y);
        }
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawPoints(dots);
    }
    // The page margins, faintly.
    painter.setPen(QPen(QColor(0xC8, 0xD8, 0xF0), 1, Qt::DotLine));
    // The margin rectangle is drawn in canvas coordinates from the page's size less its four
    // margins.
    painter.drawRect(toCanvas(FrameBounds{page.marginLeft, page.marginTop, page.width - page.marginLeft - page.marginRight,
                                          page.height - page.marginTop - page.marginBottom}));

    // The exposed area in page pixels, widened by 2 on each side, for testing item bounds.
    const QRectF pageExposed(exposed.left() / m_zoom - 2, exposed.top() / m_zoom - 2, exposed.width() / m_zoom + 4,
                             exposed.height() / m_zoom + 4);
    // Items paint in index order, so later frames cover earlier ones; the frame under the open
    // editor is skipped because the editor shows its text.
    for (int i = 0; i < int(m_items.size()); ++i) {
        const LayoutItem *item = m_items[size_t(i)].get();
        if (!item || !item->enabled || i == m_editorFrame)
            continue;
        // Items whose bounds, widened by 4 page pixels, miss the exposed area are not painted.
        if (!pageExposed.intersects(QRectF(item->bounds).adjusted(-4, -4, 4, 4)))
            continue;
        painter.save();
        // Each item paints itself from its page-pixel bounds at the current zoom; save and restore
        // keep one item's painter settings from reaching the next.
        item->print(painter, item->bounds, m_zoom, PrintStatus::Normal);
        painter.restore();
    }

    // Grab handles: one set per ungrouped frame, one around each group.
    QList<int> groupsDone;
    // Ungrouped selected frames get black handles each; a group gets one purple set around the
    // union of its members, drawn for its first selected member only.
    for (int i : std::as_const(m_selection)) {
        if (i < 0 || i >= m_frames.count)
            continue;
        const int group = m_frames[i].GroupeMark;
        FrameBounds b = pointToImage(m_frames[i]);
        QColor colour = Qt::black;
        if (group != 0) {
            if (groupsDone.contains(group))
                continue;
            groupsDone << group;
            QRect all;
            for (int k : groupMembers(m_frames, i))
                all |= qrect(pointToImage(m_frames[k]));
            b = {all.left(), all.top(), all.width(), all.height()};
            colour = QColor(0x80, 0x00, 0x80);
        }
        const QRect r = toCanvas(b);
        // The inclusive canvas rectangle is widened back by a pixel, so the handles sit on the
        // frame's full extent.
        for (const FrameBounds &h : handleRects({r.left(), r.top(), r.width() + 1, r.height() + 1}))
            painter.fillRect(QRect(h.left, h.top, h.width, h.height), colour);
    }

    // While drawing, line tools show a dashed line and the other tools a dashed rectangle between
    // the press point and the mouse.
    if (m_drag == Drag::Draw) {
        painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        const QPoint a = toCanvas(m_dragStart.x(), m_dragStart.y()), b = toCanvas(m_dragNow.x(), m_dragNow.y());
        if (m_tool == DrawTool::Line || m_tool == DrawTool::VHLine)
            painter.drawLine(a, b);
        else
            painter.drawRect(QRect(a, b).normalized());
    }
}

// --- Mouse ---

void LayoutDesigner::pressCanvas(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Any open editor closes first and keeps its text.
    closeTextEditor(true);
    const QPoint canvasPos = event->position().toPoint();
    const QPoint p = toPage(canvasPos);
    // The drag state from the last press is cleared before a new one can start.
    m_dragChanged = false;
    m_dragOriginals.clear();

    if (m_pendingPaste) {
        // A click puts the pasted frames down where they are; a click on
        // another frame goes on to select it.
        const QList<int> pasted = m_pendingPaste->frames;
        endPendingPaste(true);
        // After the paste is placed, a click on empty canvas or on a pasted frame ends here; a
        // click on another frame goes on to tool or selection handling.
        const int hit = frameAt(m_frames, p.x(), p.y());
        if (hit < 0 || pasted.contains(hit))
            return;
    }
    // With a drawing tool the press starts a draw drag at the snapped point and leaves the
    // selection as it is.
    if (m_tool != DrawTool::None) {
        const FramePoint s = snapped(p);
        m_drag = Drag::Draw;
        m_dragStart = m_dragNow = QPoint(s.x, s.y);
        setRulerMark(m_dragStart);
        return;
    }

    // A handle of the selection.
    if (m_current >= 0 && m_current < m_frames.count && m_selection.contains(m_current)) {
        const FrameRecord &r = m_frames[m_current];
        // Handles of a frame whose group has more than one member cover the whole group, as in
        // paintCanvas.
        const bool grouped = r.GroupeMark != 0 && groupMembers(m_frames, m_current).size() > 1;
        FrameBounds b = pointToImage(r);
        if (grouped) {
            QRect all;
            for (int k : groupMembers(m_frames, m_current))
                all |= qrect(pointToImage(m_frames[k]));
            b = {all.left(), all.top(), all.width(), all.height()};
        }
        const QRect c = toCanvas(b);
        // Handles are hit-tested in canvas pixels, so their size on screen does not change with
        // the zoom.
        const Handle h = handleAt({c.left(), c.top(), c.width() + 1, c.height() + 1}, canvasPos.x(), canvasPos.y());
        if (h != Handle::None) {
            // A non-empty refusal from handleRefusal ends the press with its message.
            const QString refusal = handleRefusal(r, h, grouped, m_setup.page.plainPaper);
            if (!refusal.isEmpty()) {
                showMessageBox(refusal, MsgKind::Warning);
                return;
            }
            // effectiveHandle can turn the handle into None, and fixed frames (WakuFix not 0)
            // never resize; both end the press without a drag and without changing the selection.
            const Handle along = effectiveHandle(r, h);
            if (along == Handle::None || r.WakuFix != 0)
                return;
            m_drag = Drag::Resize;
            m_handle = along;
            m_dragStart = m_dragNow = p;
            // The whole table is kept for undo, and the current frame's starting record for
            // working out the size at each move.
            m_dragSnapshot = m_frames;
            m_dragOriginals[m_current] = r;
            return;
        }
    }

    const int hit = frameAt(m_frames, p.x(), p.y());
    if (hit < 0) {
        setSelection({}, -1);
        return;
    }
    const QList<int> members = groupMembers(m_frames, hit);
    // Ctrl or Shift adds the clicked frame's group to the selection, or removes it.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        QList<int> selection = m_selection;
        // Clicking a selected frame removes its whole group; the last frame left becomes current,
        // or none.
        if (selection.contains(hit)) {
            for (int k : members)
                selection.removeAll(k);
            setSelection(selection, selection.isEmpty() ? -1 : selection.last());
            return;
        }
        // A group is selected alone.
        const bool mixing = !selection.isEmpty()
            && (members.size() > 1 || m_frames[selection.first()].GroupeMark != 0);
        // A group joins only an empty selection, and nothing joins a selection that starts with a
        // grouped frame.
        if (mixing) {
            showMessageBox(kGroupedSelectionMessage, MsgKind::Warning);
            return;
        }
        selection += members;
        setSelection(selection, hit);
    } else if (!m_selection.contains(hit)) {
        setSelection(members, hit);
    } else {
        // A plain click on a selected frame keeps the whole selection, so it can be dragged
        // together; only the current frame changes.
        m_current = hit;
        showFontOf(hit);
    }
    // Every press that reaches here starts a move drag, even after Ctrl or Shift; only frames that
    // are not fixed are recorded and move.
    m_drag = Drag::Move;
    m_dragStart = m_dragNow = p;
    m_dragSnapshot = m_frames;
    for (int i : movableSelection())
        m_dragOriginals[i] = m_frames[i];
}

QList<int> LayoutDesigner::movableSelection() const
{
    QList<int> list;
    for (int i : m_selection) {
        // Frames with WakuFix not 0 are left out of every move.
        if (i >= 0 && i < m_frames.count && m_frames[i].WakuFix == 0)
            list << i;
    }
    return list;
}

void LayoutDesigner::moveCanvas(QMouseEvent *event)
{
    const QPoint p = toPage(event->position().toPoint());
    // Without a drag, mouse moves matter only for a pending paste, the only time mouse tracking is
    // on.
    if (m_drag == Drag::None) {
        if (m_pendingPaste)
            placePending(p);
        return;
    }
    if (m_drag == Drag::Draw) {
        const FramePoint s = snapped(p);
        m_dragNow = QPoint(s.x, s.y);
        setRulerMark(m_dragNow);
        m_canvas->update();
        return;
    }
    setRulerMark(p);
    // Offsets are measured from the press point, not from the last move, and frames are placed
    // again from their starting records each time.
    int dx = p.x() - m_dragStart.x(), dy = p.y() - m_dragStart.y();
    const DesignPage &page = m_setup.page;
    if (m_drag == Drag::Move) {
        if (m_dragOriginals.empty())
            return;
        // The current frame's starting record is the anchor when it moves; otherwise the first
        // recorded frame is.
        const FrameRecord &anchor = m_dragOriginals.count(m_current) ? m_dragOriginals[m_current] : m_dragOriginals.begin()->second;
        const FrameBounds a = pointToImage(anchor);
        // On the grid the offset is chosen so the anchor's top-left lands on the grid, and every
        // other frame moves by the same offset, keeping their spacing: anchor left 13 and mouse dx
        // 8 give dx = snapToGrid(21, gridWidth, marginLeft) - 13.
        if (m_gridShown) {
            dx = snapToGrid(a.left + dx, page.gridWidth, page.marginLeft) - a.left;
            dy = snapToGrid(a.top + dy, page.gridHeight, page.marginTop) - a.top;
        }
        QRect dirty;
        // Each frame goes back to its starting wakuPoint before moving by the full offset, so
        // nothing builds up over many moves; only the item's bounds move here, and the full
        // rebuild waits for the release.
        for (const auto &[i, original] : m_dragOriginals) {
            dirty |= toCanvas(pointToImage(m_frames[i]));
            m_frames[i].wakuPoint = original.wakuPoint;
            moveFrame(m_frames[i], dx, dy);
            const FrameBounds nb = pointToImage(m_frames[i]);
            if (LayoutItem *item = m_items[size_t(i)].get())
                item->bounds.moveTo(nb.left, nb.top);
            dirty |= toCanvas(nb);
        }
        m_dragChanged = m_dragChanged || dx != 0 || dy != 0;
        // Only the old and new places of the moved frames, plus 12 pixels for handles, are
        // repainted.
        m_canvas->update(dirty.adjusted(-12, -12, 12, 12));
        return;
    }
    // Resize.
    const auto it = m_dragOriginals.find(m_current);
    if (it == m_dragOriginals.end())
        return;
    const FrameBounds ob = pointToImage(it->second);
    if (m_gridShown) {
        // On the grid the edge the handle drags is snapped: the left or top edge for handles on
        // that side, the right or bottom edge otherwise.
        const bool left = m_handle == Handle::TopLeft || m_handle == Handle::Left || m_handle == Handle::BottomLeft;
        const bool top = m_handle == Handle::TopLeft || m_handle == Handle::Top || m_handle == Handle::TopRight;
        const int ex = left ? ob.left : ob.left + ob.width, ey = top ? ob.top : ob.top + ob.height;
        dx = snapToGrid(ex + dx, page.gridWidth, page.marginLeft) - ex;
        dy = snapToGrid(ey + dy, page.gridHeight, page.marginTop) - ey;
    }
    const QRect before = toCanvas(pointToImage(m_frames[m_current]));
    // The frame goes back to its starting record and is resized from its starting bounds each
    // time, so the size follows the mouse without drift.
    m_frames[m_current] = it->second;
    if (dx != 0 || dy != 0)
        setFrameBounds(m_frames[m_current], resizedBounds(ob, m_handle, dx, dy));
    // Unlike a move, a resize rebuilds the item at every mouse event.
    rebuildItem(m_current);
    m_dragChanged = m_dragChanged || dx != 0 || dy != 0;
    m_canvas->update((before | toCanvas(pointToImage(m_frames[m_current]))).adjusted(-12, -12, 12, 12));
}

void LayoutDesigner::releaseCanvas(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag state is cleared before any message or dialog below can run.
    const Drag drag = std::exchange(m_drag, Drag::None);
    setRulerMark(std::nullopt);
    if (drag == Drag::Draw) {
        const FramePoint a{m_dragStart.x(), m_dragStart.y()};
        const FramePoint b{m_dragNow.x(), m_dragNow.y()};
        m_canvas->update();
        // At the frame limit nothing is made, a warning shows and the tool is dropped.
        if (!m_frames.canCreate()) {
            showMessageBox(frameLimitMessage(), MsgKind::Warning);
            setTool(DrawTool::None);
            return;
        }
        // The table is copied before the frame is made, but becomes the undo step only when a
        // frame was actually made.
        const FrameTable before = m_frames;
        const DrawTool tool = m_tool;
        const auto index = createDrawnFrame(m_frames, tool, a, b, m_setup.font, m_setup.page);
        if (!index)
            return; // too small: nothing was made
        m_undo = before;
        m_items.resize(size_t(m_frames.count));
        rebuildItem(*index);
        // The tool is dropped after each frame, and a new text frame opens straight into the
        // editor.
        setTool(DrawTool::None);
        selectFrame(*index);
        changed();
        if (tool == DrawTool::Text)
            openTextEditor(*index);
        return;
    }
    // The undo snapshot is taken only when the frames actually moved or changed size; a click
    // without motion leaves the earlier undo step alone.
    if ((drag == Drag::Move || drag == Drag::Resize) && m_dragChanged) {
        m_undo = std::move(m_dragSnapshot);
        QList<int> moved;
        for (const auto &[i, original] : m_dragOriginals)
            moved << i;
        // Placement and items of every recorded frame are worked out again at the release.
        refreshAndRepaint(moved);
        changed();
    }
    // The drag snapshot and starting records go in every case, so the next press starts clean.
    m_dragSnapshot.reset();
    m_dragOriginals.clear();
}

void LayoutDesigner::doubleClickCanvas(QMouseEvent *event)
{
    const QPoint p = toPage(event->position().toPoint());
    const int hit = frameAt(m_frames, p.x(), p.y());
    // A double-click edits text frames in place, except the main table.
    if (hit >= 0 && m_frames[hit].BmpKind == bmpkind::Text && m_frames[hit].wakuKind != wakukind::MainTable)
        openTextEditor(hit);
}

// --- Keys ---

void LayoutDesigner::moveSelectionBy(int dx, int dy, bool keepOnPage)
{
    const QList<int> movable = movableSelection();
    if (movable.isEmpty())
        return;
    if (keepOnPage) {
        QRect all;
        for (int i : movable)
            all |= qrect(pointToImage(m_frames[i]));
        // The move is clamped for the union of the frames, so they stay on the page together and
        // keep their spacing.
        std::tie(dx, dy) = clampMoveToPage({all.left(), all.top(), all.width(), all.height()}, dx, dy, m_setup.page);
    }
    if (dx == 0 && dy == 0)
        return;
    // The snapshot is taken only once a move is sure to happen.
    remember();
    for (int i : movable)
        moveFrame(m_frames[i], dx, dy);
    refreshAndRepaint(movable);
    changed();
}

bool LayoutDesigner::keyCanvas(QKeyEvent *event)
{
    const int key = event->key();
    // While a paste is pending, Escape takes it back; any other key places it and is then handled
    // as usual.
    if (m_pendingPaste) {
        if (key == Qt::Key_Escape) {
            endPendingPaste(false);
            return true;
        }
        endPendingPaste(true);
    }
    if (key == Qt::Key_Escape) {
        // Escape first drops a drawing tool; with no tool it closes the window.
        if (m_tool != DrawTool::None)
            setTool(DrawTool::None);
        else
            close();
        return true;
    }
    if (key == Qt::Key_Delete) {
        deleteSelection();
        return true;
    }
    // Keys handled nowhere here go back to the canvas for default handling.
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // Arrow keys are taken even with no current frame, so they do nothing else.
    if (m_current < 0 || m_current >= m_frames.count)
        return true;
    const int sx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int sy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    // Only Ctrl and Shift count: Ctrl with Shift matches no branch and the arrow is taken with no
    // effect.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (mods == Qt::ControlModifier) {
        // Ctrl moves the movable selection by one page pixel, kept on the page.
        moveSelectionBy(sx, sy, true);
    } else if (mods == Qt::ShiftModifier) {
        // One pixel narrower, wider, lower or higher: the bottom-right corner moves.
        FrameRecord &r = m_frames[m_current];
        // Shift does not resize fixed or grouped frames.
        if (r.WakuFix != 0 || r.GroupeMark != 0)
            return true;
        // Left and Right drag the right edge, Up and Down the bottom edge: Left makes the frame
        // one pixel narrower, Down one pixel taller.
        const Handle along = effectiveHandle(r, sx != 0 ? Handle::Right : Handle::Bottom);
        if (along == Handle::None)
            return true;
        if (r.wakuKind == wakukind::MainTable) {
            const QString refusal = handleRefusal(r, along, false, m_setup.page.plainPaper);
            if (!refusal.isEmpty()) {
                showMessageBox(refusal, MsgKind::Warning);
                return true;
            }
        }
        const FrameBounds b = pointToImage(r);
        // Shrinking stops at one pixel.
        if ((sx < 0 && b.width <= 1) || (sy < 0 && b.height <= 1))
            return true;
        remember();
        setFrameBounds(r, resizedBounds(b, along, sx, sy));
        refreshAndRepaint({m_current});
        changed();
    } else if (mods == Qt::NoModifier) {
        // A whole grid cell, landing on the grid.
        const DesignPage &page = m_setup.page;
        const FrameBounds b = pointToImage(m_frames[m_current]);
        // Without a modifier an off-grid frame first snaps, when snapping moves it the way of the
        // key; otherwise it moves one cell and snaps. A frame already on the grid moves exactly
        // one cell.
        int dx = 0, dy = 0;
        if (sx != 0) {
            // A grid size of zero or less counts as one pixel.
            const int cell = std::max(1, page.gridWidth);
            const int snappedLeft = snapToGrid(b.left, cell, page.marginLeft);
            dx = snappedLeft != b.left && (snappedLeft - b.left) * sx > 0 ? snappedLeft - b.left
                                                                            : snapToGrid(b.left + sx * cell, cell, page.marginLeft) - b.left;
        }
        if (sy != 0) {
            const int cell = std::max(1, page.gridHeight);
            const int snappedTop = snapToGrid(b.top, cell, page.marginTop);
            dy = snappedTop != b.top && (snappedTop - b.top) * sy > 0 ? snappedTop - b.top
                                                                       : snapToGrid(b.top + sy * cell, cell, page.marginTop) - b.top;
        }
        // The grid step is clamped to the page like the Ctrl step.
        moveSelectionBy(dx, dy, true);
    }
    return true;
}

void LayoutDesigner::wheelCanvas(QWheelEvent *event)
{
    // Two and a half pixels per unit of the wheel's turn.
    const QPoint delta = event->angleDelta();
    // The horizontal bar scrolls when the wheel turns only sideways or when Shift is held.
    QScrollBar *bar = (delta.x() != 0 && delta.y() == 0) || (event->modifiers() & Qt::ShiftModifier)
        ? m_scroll->horizontalScrollBar()
        : m_scroll->verticalScrollBar();
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    // One standard notch of 120 units scrolls 300 pixels; turning the wheel away from the user
    // gives a positive delta and scrolls up.
    bar->setValue(bar->value() - int(std::lround(turn * 2.5)));
    event->accept();
}

// --- Commands ---

void LayoutDesigner::undo()
{
    // A pending paste is placed first, so undo removes the pasted frames.
    endPendingPaste(true);
    if (!m_undo)
        return;
    // The editor closes without keeping its text, as the whole table is about to be replaced.
    closeTextEditor(false);
    FrameTable restored = std::move(*m_undo);
    m_undo.reset();
    std::optional<UndoOutside> outside = std::move(m_undoOutside);
    m_undoOutside.reset();
    // Row and column settings come back only when this undo step is the one that saved them, shown
    // by the saved table matching the one restored.
    if (outside && outside->frames == restored) {
        if (outside->restoreColumns)
            outside->restoreColumns();
        if (outside->rowsPerPage != m_setup.rows.perPage) {
            m_setup.rows.perPage = outside->rowsPerPage;
            if (m_setup.rows.changed)
                m_setup.rows.changed(outside->rowsPerPage);
        }
    }
    m_frames = std::move(restored);
    for (int i = 0; i < m_frames.count; ++i) {
        // A frame made transparent by a change gets its earlier background back.
        m_frames[i].SelectChk = 0;
    }
    // The restored table may hold different frames at the same indexes, so the selection is
    // cleared and every item rebuilt.
    m_selection.clear();
    m_current = -1;
    rebuildItems();
    showRowsOfTable();
    changed();
}

void LayoutDesigner::deleteSelection()
{
    // While the editor is visible, Delete removes its selected text instead of frames.
    if (m_editor->isVisible()) {
        m_editor->textCursor().removeSelectedText();
        return;
    }
    if (m_selection.isEmpty())
        return;
    remember();
    // Deleting shifts later indexes down, so the selection is cleared and every item rebuilt.
    deleteFrames(m_frames, m_selection);
    m_selection.clear();
    m_current = -1;
    rebuildItems();
    changed();
}

void LayoutDesigner::copySelection()
{
    endPendingPaste(true);
    if (m_selection.isEmpty())
        return;
    // Copies keep table order, so pasted frames keep their stacking order.
    QList<int> order = m_selection;
    std::sort(order.begin(), order.end());
    m_copies.clear();
    for (int i : order)
        m_copies.push_back(m_frames[i]);
    // Copying leaves the frames unchanged, so only the actions update.
    updateActions();
}

void LayoutDesigner::cutSelection()
{
    // Cut is a copy followed by a delete, undone as a delete.
    copySelection();
    deleteSelection();
}

void LayoutDesigner::paste()
{
    endPendingPaste(true);
    if (m_copies.empty())
        return;
    closeTextEditor(true);
    // The undo step from before the paste is kept, so taking the paste back can restore it.
    const std::optional<FrameTable> undoBefore = m_undo;
    const FrameTable before = m_frames;
    const auto added = pasteFrames(m_frames, m_copies, kPasteOffset, kPasteOffset, m_setup.page);
    // When the copies would exceed the frame limit, the paste stops with a warning and no undo
    // step.
    if (!added) {
        showMessageBox(pasteLimitMessage(), MsgKind::Warning);
        return;
    }
    m_undo = before;
    // The next paste lands a step further on.
    for (FrameRecord &copy : m_copies)
        moveFrame(copy, kPasteOffset, kPasteOffset);
    // Items are made only for the new frames; the older ones keep theirs.
    m_items.resize(size_t(m_frames.count));
    for (int i : *added)
        rebuildItem(i);
    setSelection(*added, added->isEmpty() ? -1 : added->last());
    changed();
    if (added->isEmpty())
        return;
    // The copies follow the mouse until a click puts them down; "中止" takes them away again.
    QRect all;
    for (int i : *added)
        all |= qrect(pointToImage(m_frames[i]));
    // The pending paste records the new frame indexes, the earlier undo step and the copies'
    // top-left; mouse tracking lets moveCanvas follow the mouse with no button held.
    m_pendingPaste = PendingPaste{*added, undoBefore, all.topLeft()};
    m_canvas->setMouseTracking(true);
    updateActions();
}

void LayoutDesigner::cancelPaste()
{
    if (m_pendingPaste) {
        endPendingPaste(false);
        return;
    }
    m_copies.clear();
    updateActions();
}

void LayoutDesigner::bringToFront()
{
    moveCurrentInStack(frontIndex);
}

void LayoutDesigner::sendToBack()
{
    moveCurrentInStack(backIndex);
}

// Front or back: the standard frames keep their places.
void LayoutDesigner::moveCurrentInStack(int (*target)(const FrameTable &, int))
{
    if (m_current < 0 || m_current >= m_frames.count) {
        showMessageBox(kNeedFrameMessage, MsgKind::Warning);
        return;
    }
    // Standard frames keep their places in the stack.
    if (isStandardFrame(m_frames[m_current])) {
        showMessageBox(kStandardFrameMoveMessage, MsgKind::Warning);
        return;
    }
    const int to = target(m_frames, m_current);
    // A frame already at its target makes no undo step.
    if (to == m_current)
        return;
    remember();
    if (!restack(m_current, to))
        return;
    selectFrame(to);
    changed();
}

// Moves the frame to its new index, then checks with isRestackOf that the result holds the same
// frames reordered; otherwise the old table and items come back with an error message.
bool LayoutDesigner::restack(int from, int to)
{
    const FrameTable before = m_frames;
    moveFrameToIndex(m_frames, from, to);
    if (!isRestackOf(before, m_frames)) {
        // Never keep a table where a frame was lost or doubled.
        m_frames = before;
        rebuildItems();
        showMessageBox(kIndexDuplicatedMessage, MsgKind::Error);
        return false;
    }
    rebuildItems();
    return true;
}

void LayoutDesigner::groupSelection()
{
    // Grouping needs at least two selected frames.
    if (m_selection.size() < 2)
        return;
    remember();
    // When groupFrames makes no group, the snapshot just taken is dropped, leaving no undo step.
    if (groupFrames(m_frames, m_selection) == 0) {
        m_undo.reset();
        showMessageBox(QStringLiteral("グループは作成できません。(GetGroupeNum)"), MsgKind::Warning);
        return;
    }
    m_canvas->update();
    changed();
}

void LayoutDesigner::ungroupSelection()
{
    if (m_selection.isEmpty())
        return;
    remember();
    // The current frame is kept because ungrouping clears the selection; selectFrame then selects
    // it alone.
    const int current = m_current;
    ungroupFrames(m_frames, m_selection);
    m_selection.clear();
    selectFrame(current);
    changed();
}

void LayoutDesigner::selectNeighbour(int step)
{
    if (m_current < 0 || m_current >= m_frames.count) {
        showMessageBox(kNeedFrameMessage, MsgKind::Warning);
        return;
    }
    // F5 and F6 step one index back or on and stop at either end of the table.
    const int next = m_current + step;
    if (next >= 0 && next < m_frames.count)
        selectFrame(next);
}

void LayoutDesigner::openPicture()
{
    const QString filter = QStringLiteral(
        "すべて (*.bmp *.jpg *.jpeg *.png *.gif);;ビットマップ (*.bmp);;JPEG (*.jpg *.jpeg);;PNG (*.png);;GIF (*.gif)");
    FileDialogRequest request;
    request.title = QStringLiteral("画像を開く");
    request.folder = m_setup.pictureFolder;
    request.filter = filter;
    const QString path = chooseFile(this, request);
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        addPicture(path);
}

void LayoutDesigner::addPicture(const QString &path)
{
    // The frame limit is checked before the file is loaded.
    if (!m_frames.canCreate()) {
        showMessageBox(frameLimitMessage(), MsgKind::Warning);
        return;
    }
    const QImage image = loadPicture(path);
    if (image.isNull()) {
        // The frame would stay blank: say so rather than add an empty frame.
        showMessageBox(QStringLiteral("画像ファイル") + path + QStringLiteral(" が見つかりません。画像枠は空白となります。"),
                       MsgKind::Warning);
        return;
    }
    const DesignPage &page = m_setup.page;
    // At its own size, but never larger than the page inside the margins.
    QSize size = image.size();
    const QSize room(std::max(1, page.width - page.marginLeft - page.marginRight),
                     std::max(1, page.height - page.marginTop - page.marginBottom));
    if (size.width() > room.width() || size.height() > room.height())
        size = size.scaled(room, Qt::KeepAspectRatio);
    const FrameTable before = m_frames;
    // The new frame sits at the top-left corner of the margins.
    const auto index = createPictureFrame(m_frames, path, {page.marginLeft, page.marginTop, size.width(), size.height()},
                                          m_setup.font, page);
    if (!index)
        return;
    m_undo = before;
    m_items.resize(size_t(m_frames.count));
    rebuildItem(*index);
    selectFrame(*index);
    changed();
}

void LayoutDesigner::openFrameSettings(const QString &pageName)
{
    if (m_current < 0 || m_current >= m_frames.count) {
        showMessageBox(kNeedFrameMessage, MsgKind::Warning);
        return;
    }
    // Settings are refused while any selected frame is grouped.
    for (int i : std::as_const(m_selection)) {
        if (m_frames[i].GroupeMark != 0) {
            showMessageBox(QStringLiteral("グループを解除しないと設定できません。"), MsgKind::Warning);
            return;
        }
    }
    closeTextEditor(true);
    // The dialog shows the current frame's values; on OK they go to every selected frame.
    FrameSettingsDialog dialog(m_frames[m_current], m_current, m_frames.count, m_setup.page, this);
    const bool table = m_frames[m_current].wakuKind == wakukind::MainTable;
    // The table rules can be edited only for the main table and only when a change callback
    // exists.
    dialog.setTableRules(m_setup.tableRules, table && m_setup.tableRulesChanged);
    // The kinds of every other frame are passed on, so the information page can tell which
    // standard roles are taken.
    QList<int> rolesTaken;
    for (int i = 0; i < m_frames.count; ++i) {
        if (i != m_current)
            rolesTaken << m_frames[i].wakuKind;
    }
    dialog.setRolesTaken(rolesTaken);
    if (!pageName.isEmpty())
        dialog.showPage(pageName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The snapshot is taken only after OK, so Cancel leaves no undo step.
    remember();
    int current = m_current;
    for (int i : std::as_const(m_selection)) {
        FrameRecord &r = m_frames[i];
        const FrameBounds before = pointToImage(r);
        dialog.applyTo(r);
        // A wider line widens the bounds around the same points; keep the frame where it was.
        if (pointToImage(r).left != before.left || pointToImage(r).top != before.top)
            pointToRatio(r, pointToImage(r));
    }
    // Whether the frame was standard is taken before applyInfoTo can change its kind; a frame that
    // was or becomes standard is not moved in the stack.
    const bool wasStandard = isStandardFrame(m_frames[current]);
    dialog.applyInfoTo(m_frames[current]);
    // Bounds typed on the information page apply to the current frame only.
    if (const auto b = dialog.requestedBounds())
        setFrameBounds(m_frames[current], *b);
    // The text is laid out again with the frame's font, margins and size.
    bool cut = false;
    // Every selected frame is wrapped again; any cut line gives one warning.
    for (int i : std::as_const(m_selection))
        cut = wrapFrameText(i) || cut;
    if (cut)
        showMessageBox(textLineLimitMessage(), MsgKind::Warning);
    // The table rules go back to the setup only when they changed.
    if (table && m_setup.tableRulesChanged && dialog.tableRules() != m_setup.tableRules) {
        m_setup.tableRules = dialog.tableRules();
        m_setup.tableRulesChanged(m_setup.tableRules);
    }
    refreshAndRepaint(m_selection);
    const int index = dialog.requestedIndex();
    // An index typed for a user frame moves it in the stack: frame 3 given index 1 becomes frame 1
    // and is selected again.
    if (index != current && !wasStandard && !isStandardFrame(m_frames[current])) {
        if (restack(current, index)) {
            current = index;
            selectFrame(current);
        }
    } else if (index != current) {
        showMessageBox(kStandardFrameMoveMessage, MsgKind::Warning);
    }
    changed();
    // The gradation dialog opens after these changes are saved, as its own undo step.
    if (dialog.gradationRequested())
        openGradation();
}

void LayoutDesigner::openGradation()
{
    if (m_current < 0 || m_current >= m_frames.count) {
        showMessageBox(kNeedFrameMessage, MsgKind::Warning);
        return;
    }
    const FrameRecord &r = m_frames[m_current];
    // Pictures, lines and the main table take no gradation, and the command returns without a
    // message.
    if (r.BmpKind == bmpkind::Picture || r.BmpKind == bmpkind::Line || r.BmpKind == bmpkind::VHLine
        || r.wakuKind == wakukind::MainTable)
        return;
    closeTextEditor(true);
    // The undo step from before is kept because remember replaces it; Cancel restores it, while
    // the dialog's reject has already put back the frame's fields.
    const std::optional<FrameTable> previousUndo = m_undo;
    remember();
    const int index = m_current;
    // The preview rebuilds the frame's item at each change, including the write the dialog makes
    // while it is built.
    GradationDialog dialog(m_frames[index], [this, index] {
        rebuildItem(index);
        m_canvas->update();
    }, this);
    if (dialog.exec() != QDialog::Accepted) {
        m_undo = previousUndo;
        rebuildItem(index);
        m_canvas->update();
        return;
    }
    changed();
}

void LayoutDesigner::replaceFrames()
{
    if (!m_setup.initialLayout)
        return;
    closeTextEditor(true);
    InitialLayoutInput input = *m_setup.initialLayout;
    input.page = m_setup.page;
    // The records are in page pixels, so layout always runs at zoom 1.
    input.zoom = 1.0;
    if (!input.measure) {
        // Without a measure from the setup, text is measured with QFontMetrics: the text's advance
        // as width and the line height as height, with the point size clamped to 1..500.
        input.measure = [](const QString &text, const QString &family, int pointSize) {
            QFont font(family);
            font.setPointSize(std::clamp(pointSize, 1, 500));
            const QFontMetrics metrics(font);
            return QSize(metrics.horizontalAdvance(text), metrics.height());
        };
    }
    const FrameTable before = m_frames;
    const int rescued = replaceStandardFrames(m_frames, input);
    // A replacement that changes nothing leaves the earlier undo step as it was.
    if (m_frames == before)
        return;
    m_undo = before;
    rebuildItems();
    changed();
    // When frames were rescued, an information message follows.
    if (rescued > 0)
        showMessageBox(kLostFramesMessage, MsgKind::Information);
}

void LayoutDesigner::restoreInitial()
{
    runInitialLayout(true);
}

void LayoutDesigner::runInitialLayout(bool ask)
{
    if (!m_setup.initialLayout)
        return;
    // Refit ticks pass false and run without asking.
    if (ask) {
        const int answer = showMessageBox(QStringLiteral("印刷レイアウトを初期配置に戻します。\rよろしいですか？"),
                                          MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No}, MsgButton::No);
        if (answer != msgresult::Yes)
            return;
    }
    endPendingPaste(true);
    closeTextEditor(true);
    InitialLayoutInput input = *m_setup.initialLayout;
    input.page = m_setup.page;
    input.zoom = 1.0; // the records are page pixels at any zoom
    if (!input.measure) {
        input.measure = [](const QString &text, const QString &family, int pointSize) {
            QFont font(family);
            font.setPointSize(std::clamp(pointSize, 1, 500));
            const QFontMetrics metrics(font);
            return QSize(metrics.horizontalAdvance(text), metrics.height());
        };
    }
    const FrameTable before = m_frames;
    // A trial run on a copy finds a full frame table before the table columns are refitted.
    FrameTable trial = m_frames;
    if (!restoreInitialLayout(trial, input)) {
        showMessageBox(frameLimitMessage(), MsgKind::Warning);
        return;
    }
    // The undo step also keeps the rows per page and, below, a way to put the table columns back.
    UndoOutside outside{before, m_setup.rows.perPage, nullptr};
    // Only paper kinds from A4 to Corporate, in the enum's order, refit the table.
    const bool layoutPaper = input.paperKind >= paperkind::A4 && input.paperKind <= paperkind::Corporate;
    if (layoutPaper && m_setup.refitTable) {
        // The ledger's columns are fitted to the page first; the table keeps its
        // left edge, so a moved table is moved before the frames are placed.
        int table = -1;
        for (int i = 0; i < m_frames.count && table < 0; ++i) {
            if (m_frames[i].wakuKind == wakukind::MainTable)
                table = i;
        }
        // The table's left edge comes from the existing table, or from the initial table bounds
        // when there is none.
        const int left = table >= 0 ? pointToImage(m_frames[table]).left : initialTableBounds(input).left;
        if (m_setup.keepTableColumns)
            outside.restoreColumns = m_setup.keepTableColumns();
        if (const auto placement = m_setup.refitTable(left)) {
            // The width the refit reports is clamped to 1..page width.
            input.tableWidth = std::clamp(placement->width, 1, input.page.width);
            // When the refit gives a new left edge, the table moves by the difference before the
            // frames are laid out.
            if (placement->left && table >= 0)
                moveFrame(m_frames[table], *placement->left - left, 0);
        }
    }
    // When the real run fails, the frames and the table columns go back to how they were.
    if (!restoreInitialLayout(m_frames, input)) {
        m_frames = before;
        if (outside.restoreColumns)
            outside.restoreColumns();
        showMessageBox(frameLimitMessage(), MsgKind::Warning);
        return;
    }
    m_undo = before;
    // Undoing this step also restores rows and columns, because outside.frames equals the table
    // undo restores.
    m_undoOutside = std::move(outside);
    m_selection.clear();
    m_current = -1;
    rebuildItems();
    showRowsOfTable();
    changed();
}

void LayoutDesigner::openMoveAll()
{
    // With no frames the command does nothing.
    if (m_frames.count == 0)
        return;
    closeTextEditor(true);
    // The undo step from before is kept because remember replaces it; it comes back when nothing
    // moved.
    const std::optional<FrameTable> previousUndo = m_undo;
    remember();
    const FrameTable start = m_frames;
    // start is captured by reference, which is sound because exec runs inside this function. Each
    // call starts again from start and moves by the total offset, so stepping to 3 and back to 2
    // leaves an offset of 2.
    MoveAllDialog dialog([this, &start](int dx, int dy) {
        m_frames = start;
        moveAllFrames(m_frames, dx, dy, m_setup.page);
        rebuildItems();
    }, this);
    // Cancel puts back the frames and the earlier undo step.
    if (dialog.exec() != QDialog::Accepted) {
        m_frames = start;
        m_undo = previousUndo;
        rebuildItems();
        return;
    }
    // OK with both offsets at zero makes no undo step and marks nothing modified.
    if (m_frames == start) {
        m_undo = previousUndo;
        return;
    }
    changed();
}

// --- Rows per page ---

int LayoutDesigner::rowsOfTable() const
{
    const DesignerRows &rows = m_setup.rows;
    // A stored rows-per-page wins; without one the count comes from the table's height: height
    // 300, rowStep 20 and extra 2 give 17.
    if (rows.perPage > 0)
        return rows.perPage;
    for (int i = 0; i < m_frames.count; ++i) {
        if (m_frames[i].wakuKind == wakukind::MainTable)
            return pointToImage(m_frames[i]).height / std::max(1, rows.rowStep) + rows.extra;
    }
    return 0;
}

void LayoutDesigner::showRowsOfTable()
{
    if (!m_rowsBox)
        return;
    // m_showingRows keeps this setValue from reaching applyRowsPerPage.
    m_showingRows = true;
    m_rowsBox->setValue(rowsOfTable());
    m_showingRows = false;
}

void LayoutDesigner::applyRowsPerPage(int rows)
{
    DesignerRows &setup = m_setup.rows;
    // Rows that are fixed, or with no change callback, cannot change here.
    if (setup.fixed || !setup.changed)
        return;
    // The main table must be the current frame; otherwise the box goes back to the present count.
    if (m_current < 0 || m_current >= m_frames.count || m_frames[m_current].wakuKind != wakukind::MainTable) {
        showMessageBox(QStringLiteral("表をクリックして黒子を表示させて下さい。"), MsgKind::Warning);
        showRowsOfTable();
        return;
    }
    // The table is sized to hold the rows, as far as the page lets it.
    const int step = std::max(1, setup.rowStep);
    const FrameBounds b = pointToImage(m_frames[m_current]);
    // The room runs from the table's top to the bottom margin, never less than one row step.
    const int room = std::max(step, m_setup.page.height - m_setup.page.marginBottom - b.top);
    // With rowStep 20, extra 2 and 30 rows asked for, 28 rows would need 560 pixels; a room of 400
    // cuts them to 20 printed rows, so 22 rows are stored.
    int printed = std::max(1, rows - setup.extra);
    if (printed * step > room)
        printed = room / step;
    rows = printed + setup.extra;
    remember();
    // After remember, *m_undo is the snapshot just taken, so undo also puts back the old rows per
    // page with that table.
    m_undoOutside = UndoOutside{*m_undo, setup.perPage, nullptr};
    // The table is resized only when its height differs from the printed rows.
    if (b.height != printed * step) {
        setFrameBounds(m_frames[m_current], {b.left, b.top, b.width, printed * step});
        refreshAndRepaint({m_current});
    }
    setup.perPage = rows;
    setup.changed(rows);
    showRowsOfTable();
    changed();
}

// --- Refit mode ---

void LayoutDesigner::refitTick()
{
    // Ticks that arrive after the timer was stopped do nothing.
    if (!m_refitTimer)
        return;
    // The layout runs twice, or three times when the scale changed, at 500 ms apart; an empty
    // table ends at once, without counting a tick.
    const bool last = m_frames.count == 0 || ++m_refitTicks >= (m_setup.refitScaleChanged ? 3 : 2);
    if (m_frames.count > 0) {
        // Dragged columns reuse the frames in place; otherwise the initial layout runs again
        // without asking.
        if (m_setup.refitColumnsDragged)
            replaceFrames();
        else
            runInitialLayout(false);
    }
    if (!last)
        return;
    m_refitTimer->stop();
    // deleteLater, because this runs inside the timer's own timeout.
    m_refitTimer->deleteLater();
    m_refitTimer = nullptr;
    if (m_setup.refitEnded)
        m_setup.refitEnded();
    close();
}

// --- Pending paste ---

void LayoutDesigner::placePending(const QPoint &page)
{
    if (!m_pendingPaste || m_pendingPaste->frames.isEmpty())
        return;
    QRect all;
    for (int i : std::as_const(m_pendingPaste->frames))
        all |= qrect(pointToImage(m_frames[i]));
    // The snapped mouse point becomes the new top-left of the union of the pasted frames.
    const FramePoint target = snapped(page);
    // The shift is clamped so the pasted frames stay on the page.
    auto [dx, dy] = clampMoveToPage({all.left(), all.top(), all.width(), all.height()}, target.x - all.left(),
                                    target.y - all.top(), m_setup.page);
    if (dx == 0 && dy == 0)
        return;
    for (int i : std::as_const(m_pendingPaste->frames)) {
        moveFrame(m_frames[i], dx, dy);
        refreshPlacement(m_frames[i], m_setup.page);
        rebuildItem(i);
    }
    // The anchor and ruler mark follow the union's new top-left.
    m_pendingPaste->anchor = QPoint(all.left() + dx, all.top() + dy);
    setRulerMark(m_pendingPaste->anchor);
    m_canvas->update();
}

void LayoutDesigner::endPendingPaste(bool keep)
{
    if (!m_pendingPaste)
        return;
    // The pending paste is moved out and cleared first, so calls below see no paste in progress.
    PendingPaste pending = std::move(*m_pendingPaste);
    m_pendingPaste.reset();
    m_canvas->setMouseTracking(false);
    setRulerMark(std::nullopt);
    // Taking the paste back restores the table from before it, held in m_undo, and undo goes back
    // to the step saved before the paste.
    if (!keep) {
        // The pasted frames go again; the undo step is the one before the paste.
        m_frames = *m_undo;
        m_undo = pending.undoBefore;
        setSelection({}, -1);
        rebuildItems();
    }
    updateActions();
    // Placing or taking back both mark the book modified.
    changed();
}

// --- In-place text ---

void LayoutDesigner::openTextEditor(int index)
{
    if (index < 0 || index >= m_frames.count || m_frames[index].BmpKind != bmpkind::Text)
        return;
    closeTextEditor(true);
    // Setting m_editorFrame makes paintCanvas skip this frame while the editor covers it.
    m_editorFrame = index;
    const QRect r = toCanvas(pointToImage(m_frames[index]));
    // One pixel wider and taller, to cover the inclusive canvas rectangle.
    m_editor->setGeometry(r.adjusted(0, 0, 1, 1));
    m_editor->setPlainText(frameTextLines(m_frames[index]).join(QLatin1Char('\n')));
    // The modified flag is cleared, so closing without typing writes nothing and makes no undo
    // step.
    m_editor->document()->setModified(false);
    m_editor->show();
    m_editor->setFocus();
    m_canvas->update();
}

bool LayoutDesigner::wrapFrameText(int index)
{
    if (index < 0 || index >= m_frames.count)
        return false;
    FrameRecord &r = m_frames[index];
    // The texts of the standard and corporate frames are made when printing.
    const bool ownText = r.wakuKind == wakukind::Unknown || r.wakuKind >= wakukind::User;
    if (r.BmpKind != bmpkind::Text || r.mWrapMode == 0 || !ownText)
        return false;
    const QStringList before = frameTextLines(r);
    const QStringList lines = wrappedFrameLines(r);
    if (lines == before)
        return false;
    // WrapCount records how many lines wrapping added, or 0 when there are fewer.
    r.WrapCount = std::max(0, int(lines.size() - before.size()));
    return setFrameText(r, lines);
}

void LayoutDesigner::closeTextEditor(bool keep)
{
    if (m_editorFrame < 0)
        return;
    // m_editorFrame is cleared before hide, because hiding the focused editor can send FocusOut to
    // the event filter, which then finds no open editor.
    const int index = std::exchange(m_editorFrame, -1);
    m_editor->hide();
    // The frame is written only when the text was edited and the index is still inside the table.
    if (keep && m_editor->document()->isModified() && index < m_frames.count) {
        remember();
        QStringList lines = m_editor->toPlainText().split(QLatin1Char('\n'));
        // The text is set and then wrapped; a cut from either step gives one warning.
        bool cut = setFrameText(m_frames[index], lines);
        cut = wrapFrameText(index) || cut;
        if (cut)
            showMessageBox(textLineLimitMessage(), MsgKind::Warning);
        rebuildItem(index);
        changed();
    }
    m_canvas->setFocus();
    m_canvas->update();
}

bool LayoutDesigner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && m_editorFrame >= 0) {
        // Losing focus keeps the text; Escape keeps it too and is consumed.
        if (event->type() == QEvent::FocusOut) {
            closeTextEditor(true);
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            closeTextEditor(true);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void LayoutDesigner::closeEvent(QCloseEvent *event)
{
    // Closing places any pending paste, keeps edited text and drops a drag in progress without an
    // undo step.
    endPendingPaste(true);
    // The frames are the book's own: every change stays with the book and is saved with it.
    closeTextEditor(true);
    m_dragSnapshot.reset();
    m_drag = Drag::None;
    event->accept();
}

} // namespace cashbook

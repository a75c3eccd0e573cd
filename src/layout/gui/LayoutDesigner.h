#pragma once

#include "layout/FrameRecords.h"
#include "layout/InitialLayout.h"
#include "layout/LayoutEditing.h"
#include "layout/render/LayoutItem.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFontComboBox;
class QSpinBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTimer;

namespace cashbook {

class LayoutDesigner;

// The page panel: paints and takes the mouse and keys for the designer.
class DesignerCanvas final : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerCanvas(LayoutDesigner &designer, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    LayoutDesigner &m_designer;
};

// A ruler beside the page ("ScalePanel1" on top, "ScalePanel2" on the
// left): millimetre ticks of the page at the zoom, following the scrolling,
// and a mark at the mouse while a frame is drawn, moved or resized.
class DesignerRuler final : public QWidget
{
    Q_OBJECT
public:
    DesignerRuler(LayoutDesigner &designer, Qt::Orientation orientation, QWidget *parent = nullptr);
    static constexpr int kThickness = 20;
    // The ruler position of a page pixel.
    int positionOf(int pagePixel) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LayoutDesigner &m_designer;
    Qt::Orientation m_orientation;
};

// The rows of the ledger on a printed page, for the box "１ページの行数を変更".
struct DesignerRows
{
    int perPage = 0;       // the book's stored count; 0 while none was set
    int rowStep = 25;      // one printed row: the row height and its spacing
    int extra = 1;         // a data row more when the page ends with one
    bool fixed = false;    // the paper prints a fixed number of rows
    std::function<void(int rows)> changed;
};

// Where the main table goes after its columns were fitted to the page.
struct TablePlacement
{
    int width = 0;
    std::optional<int> left; // unchanged when empty
};

// What the designer gets from the book it designs for.
struct DesignerSetup
{
    DesignPage page;
    double zoom = 1.0;
    bool gridShown = false;
    FrameFontDefaults font;
    QString pictureFolder; // where the picture dialog starts
    // The frames changed: the book needs saving.
    std::function<void()> markModified;
    // What "初期配置に戻す" places the standard frames from; without it the command is off.
    std::optional<InitialLayoutInput> initialLayout;
    // The zoom or the grid display changed (stored with the page, not a change of the layout).
    std::function<void(double zoom, bool gridShown)> viewChanged;
    // "初期配置に戻す" on the layout papers first fits the ledger's columns to
    // the page (given the table's left edge); without it the table keeps the
    // width the layout was given.
    std::function<std::optional<TablePlacement>(int tableLeft)> refitTable;
    // Takes note of the ledger's column widths before a refit; what it returns
    // puts them back (元に戻す after "初期配置に戻す").
    std::function<std::function<void()>()> keepTableColumns;
    DesignerRows rows;
    TableRules tableRules;
    std::function<void(const TableRules &)> tableRulesChanged;
    // Refit mode: while set, a half-second timer re-places the frames
    // ("枠の再配置" when columns were dragged wider, else "初期配置に戻す"
    // without its question) and closes the window after its ticks.
    bool openedToPrint = false; // the print command opened the window
    bool refit = false;
    bool refitColumnsDragged = false; // the ledger's columns were resized by hand
    bool refitScaleChanged = false;   // the display scale changed: one tick more
    // The refit mode ended (the window closes next).
    std::function<void()> refitEnded;
};

// The window "印刷レイアウト": the page at its paper size and zoom with every
// frame painted by the page painters, the design grid, selection with grab
// handles, moving and resizing by mouse and keys, creating, deleting,
// copying, pasting, grouping and restacking frames, and the frame settings.
// The frame records are edited in place; one level of undo restores the
// frames as they were before the last change.
class LayoutDesigner final : public QMainWindow
{
    Q_OBJECT
public:
    LayoutDesigner(FrameTable &frames, DesignerSetup setup, QWidget *parent = nullptr);
    // Tells of picture frames whose file is gone (they show blank); once, after the window shows.
    void reportMissingPictures();
    // Tells of a layout without a title frame, or with frames but no main
    // table, and how to put it right; once, after the window shows.
    void reportLayoutProblems();
    ~LayoutDesigner() override;

    DesignerCanvas *canvas() const { return m_canvas; }
    DesignerRuler *ruler(Qt::Orientation orientation) const
    {
        return orientation == Qt::Horizontal ? m_topRuler : m_leftRuler;
    }
    // The page position the rulers mark, if any.
    std::optional<QPoint> rulerMark() const { return m_rulerMark; }
    QSpinBox *rowsBox() const { return m_rowsBox; }
    const TableRules &tableRules() const { return m_setup.tableRules; }
    // Frames pasted and following the mouse until a click puts them down.
    bool pastePending() const { return m_pendingPaste.has_value(); }
    bool refitRunning() const { return m_refitTimer != nullptr; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    int currentFrame() const { return m_current; }
    QList<int> selection() const { return m_selection; }
    double zoom() const { return m_zoom; }
    bool gridShown() const { return m_gridShown; }
    DrawTool tool() const { return m_tool; }
    bool canUndo() const { return m_undo.has_value(); }
    QPlainTextEdit *textEditor() const { return m_editor; }
    const DesignPage &page() const { return m_setup.page; }
    // The canvas position of a page pixel.
    QPoint toCanvas(int x, int y) const;
    QRect toCanvas(const FrameBounds &bounds) const;

    void selectFrame(int index);
    void setTool(DrawTool tool);
    void setGridShown(bool shown);
    void setZoom(double zoom);

    void undo();
    void deleteSelection();
    void copySelection();
    void cutSelection();
    void paste();
    void cancelPaste();
    void bringToFront();
    void sendToBack();
    void groupSelection();
    void ungroupSelection();
    void selectNeighbour(int step);
    void openPicture();
    void addPicture(const QString &path);
    // Opens the frame settings on a page ("線", "図形色・丸み", "文字設定", "文字作成", "枠の情報").
    void openFrameSettings(const QString &pageName = QString());
    // "グラデーション" on the current frame; "印字位置の微調整" on every frame.
    void openGradation();
    // "初期配置に戻す" after its question.
    void restoreInitial();
    // "枠の再配置": the standard frames take the current texts; lost frames come back.
    void replaceFrames();
    // The font tool bar on the selected text frames (and the main table's size).
    void applyFontSize(int pointSize);
    void applyFontName(const QString &family);
    void applyFontStyle(int bit, bool on);
    void applyWriting(bool vertical);
    void applyFontColour(int bgr);
    void openMoveAll();
    void openTextEditor(int index);
    // 自動改行する: breaks a text frame's lines at its inner width; true when lines were cut off.
    bool wrapFrameText(int index);
    void closeTextEditor(bool keep);
    // "１ページの行数を変更" on the current main table frame.
    void applyRowsPerPage(int rows);
    // One tick of the refit mode's timer.
    void refitTick();

Q_SIGNALS:
    void framesChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void editFrames(const QList<int> &targets, const std::function<void(FrameRecord &)> &edit);
    friend class DesignerCanvas;

    void buildMenus();
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption, std::function<void()> run,
                        const QKeySequence &key = {});
    void updateActions();
    void showFontOf(int index);
    QList<int> selectedTextFrames(bool withTable) const;
    void resizeCanvas();
    void placeRulers();
    void setRulerMark(std::optional<QPoint> mark);
    int rowsOfTable() const;
    void showRowsOfTable();
    // Restacking ends with every frame once; otherwise the table is put back.
    bool restack(int from, int to);
    void placePending(const QPoint &page);
    void endPendingPaste(bool keep);
    void runInitialLayout(bool ask);

    // The painted items, one per frame in use, rebuilt when a frame changes.
    void rebuildItems();
    void moveCurrentInStack(int (*target)(const FrameTable &, int));
    void rebuildItem(int index);
    void remember();
    void changed();
    void refreshAndRepaint(const QList<int> &indexes);

    // Canvas events.
    void paintCanvas(QPainter &painter, const QRect &exposed);
    void pressCanvas(QMouseEvent *event);
    void moveCanvas(QMouseEvent *event);
    void releaseCanvas(QMouseEvent *event);
    void doubleClickCanvas(QMouseEvent *event);
    bool keyCanvas(QKeyEvent *event);
    void wheelCanvas(QWheelEvent *event);

    QPoint toPage(const QPoint &canvas) const;
    FramePoint snapped(const QPoint &page) const;
    QList<int> movableSelection() const;
    void moveSelectionBy(int dx, int dy, bool keepOnPage);
    void setSelection(const QList<int> &indexes, int current);

    FrameTable &m_frames;
    DesignerSetup m_setup;
    double m_zoom = 1.0;
    bool m_gridShown = false;
    DesignerCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    DesignerRuler *m_topRuler = nullptr;
    DesignerRuler *m_leftRuler = nullptr;
    std::optional<QPoint> m_rulerMark;
    QSpinBox *m_rowsBox = nullptr;
    bool m_showingRows = false;
    QTimer *m_refitTimer = nullptr;
    int m_refitTicks = 0;
    struct PendingPaste
    {
        QList<int> frames;
        std::optional<FrameTable> undoBefore; // the undo step the paste replaced
        QPoint anchor;                        // page position of the pasted frames' top-left
    };
    std::optional<PendingPaste> m_pendingPaste;
    QPlainTextEdit *m_editor = nullptr;
    int m_editorFrame = -1;
    QHash<QString, QAction *> m_actions;
    QSpinBox *m_fontSize = nullptr;
    QFontComboBox *m_fontName = nullptr;
    bool m_showingFont = false;
    std::vector<std::unique_ptr<LayoutItem>> m_items;

    int m_current = -1;
    QList<int> m_selection;
    std::optional<FrameTable> m_undo;
    // What else the undo step in `frames` takes back: the rows per page and the
    // ledger's column widths that "初期配置に戻す" or the rows box changed.
    struct UndoOutside
    {
        FrameTable frames;
        int rowsPerPage = 0;
        std::function<void()> restoreColumns;
    };
    std::optional<UndoOutside> m_undoOutside;
    std::vector<FrameRecord> m_copies;
    DrawTool m_tool = DrawTool::None;

    enum class Drag { None, Move, Resize, Draw };
    Drag m_drag = Drag::None;
    QPoint m_dragStart; // page pixels
    QPoint m_dragNow;
    Handle m_handle = Handle::None;
    bool m_dragChanged = false;
    std::map<int, FrameRecord> m_dragOriginals;
    std::optional<FrameTable> m_dragSnapshot;
};

} // namespace cashbook

/*
 * Builds the main window's menus, toolbars and grid pop-up menu from the command table, and sends
 * every control's activation to a handler registered per command. The constructor runs the three
 * builders before wiring, because wiring finds each control only through the maps they fill:
 * m_actions for actions, m_controls for box widgets, m_holders for the toolbar actions that hold
 * those widgets, and m_separators keyed by the id of the control a separator precedes. Wired
 * controls start disabled. bind stores the handler for a Command and enables every control that
 * runs it, and run calls that handler with the control id. An event filter on the grid opens the
 * pop-up and keeps keys owned by window shortcuts away from the grid's own bindings.
 */
#include "window/gui/MainCommands.h"

#include "ledger/LedgerFileRules.h"
#include "settings/CommonSettings.h"
#include "window/CommandTable.h"
#include "window/gui/MainWindow.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QSysInfo>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace cashbook {

namespace {

using namespace commandflag;

// Button images: a glyph on a coloured tile, drawn here so the program carries
// no image files.
struct ImageGlyph
{
    // UTF-16 text drawn in white at the centre of the tile.
    const char16_t *glyph;
    // Tile fill colour as 0xRRGGBB.
    QRgb colour;
};

// Maps each toolbar image name to its glyph and tile colour. The map is built on the first call
// and shared after that; an image name missing here gives its button no icon.
const QHash<QString, ImageGlyph> &imageGlyphs()
{
    static const QHash<QString, ImageGlyph> glyphs = {
        {QStringLiteral("newDocument32"), {u"新", 0x3b7dd8}},
        {QStringLiteral("folder_open_32"), {u"開", 0xd89b2b}},
        {QStringLiteral("save_32aero"), {u"保", 0x2f6fb5}},
        {QStringLiteral("print_32"), {u"印", 0x546e7a}},
        {QStringLiteral("print_preview_32"), {u"覧", 0x607d8b}},
        {QStringLiteral("layout32"), {u"配", 0x7e57c2}},
        {QStringLiteral("cut_clipboard_32"), {u"切", 0xc0504d}},
        {QStringLiteral("copy32"), {u"写", 0x4f81bd}},
        {QStringLiteral("paste32"), {u"貼", 0x9bbb59}},
        {QStringLiteral("undo32"), {u"戻", 0xf79646}},
        {QStringLiteral("gotop32"), {u"▲", 0x2e8b57}},
        {QStringLiteral("goDown32"), {u"▼", 0x2e8b57}},
        {QStringLiteral("initBack32"), {u"初", 0x8064a2}},
        {QStringLiteral("enterRight32"), {u"→", 0x1e88e5}},
        {QStringLiteral("enterDown32"), {u"↓", 0x1e88e5}},
        {QStringLiteral("enterStop32"), {u"■", 0x1e88e5}},
        {QStringLiteral("mony32b"), {u"現", 0xc9a227}},
        {QStringLiteral("deposi32c"), {u"預", 0x00897b}},
        {QStringLiteral("depoin32"), {u"入", 0x43a047}},
        {QStringLiteral("depoout32"), {u"払", 0xe53935}},
        {QStringLiteral("depoin32s"), {u"特", 0x6d4c41}},
        {QStringLiteral("title32"), {u"題", 0x5c6bc0}},
        {QStringLiteral("delete_x_32"), {u"✕", 0xb71c1c}},
    };
    return glyphs;
}

// Paints a 32x32 icon: a rounded tile inset by 1 pixel with 6-pixel corners in the entry's colour,
// then the glyph centred over it in the bold window font at 20 pixels. An unknown name returns a
// null QIcon, so the action shows no image. A new pixmap is painted on every call.
QIcon imageIcon(const QString &image)
{
    const auto it = imageGlyphs().constFind(image);
    if (it == imageGlyphs().constEnd())
        return {};
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(it->colour));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont font(QString::fromLatin1(kWindowFontName));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromUtf16(it->glyph));
    return QIcon(pixmap);
}

// Returns the combined int of the first key chord, the same form eventFilter builds from key
// events; for example, "Ctrl+N" gives the Ctrl modifier bits ORed with Qt::Key_N. Empty or
// unparseable text gives 0.
int keyOf(const QString &portable)
{
    const QKeySequence seq(portable, QKeySequence::PortableText);
    return seq.isEmpty() ? 0 : seq[0].toCombined();
}

// On only when the network-sharing flag is the character '1'; any other value counts as off.
bool sharingOn()
{
    return com().comFlag(ComFlag::NetworkSharing) == u'1';
}

} // namespace

MainCommands::MainCommands(MainWindow &window)
    : QObject(&window)
    , m_window(window)
{
    buildMenus();
    buildToolBars();
    buildPopup();
    // Wiring comes after all three builders, since wireControl looks controls up only in the maps
    // they fill.
    for (const CommandSpec &spec : commandTable())
        wireControl(spec);

    // The grid must not take the window's keys for itself (Ctrl+A is 行の追加,
    // not select-all; Ctrl+C is the ledger copy, not the view's copy).
    if (QTableView *grid = m_window.ledgerGrid()) {
        // Key events are filtered on the view itself, where keyboard focus sits.
        grid->installEventFilter(this);
        // With this policy the viewport receives QContextMenuEvent, which the filter turns into
        // the pop-up.
        grid->setContextMenuPolicy(Qt::DefaultContextMenu);
        grid->viewport()->installEventFilter(this);
    }
}

MainCommands::~MainCommands() = default;

// Returns null for an unknown id and for box controls, which are kept in m_controls instead.
QAction *MainCommands::action(const QString &id) const
{
    return m_actions.value(id);
}

QWidget *MainCommands::control(const QString &id) const
{
    return m_controls.value(id);
}

QMenu *MainCommands::menu(const QString &id) const
{
    return m_menus.value(id);
}

// Creates one QAction and stores it in m_actions under the spec id, replacing any earlier entry
// with the same id. The text falls back to the hint, so an image-only button still has text. The
// Checked and Hidden flags set only the starting state.
QAction *MainCommands::makeAction(const CommandSpec &spec, QObject *parent)
{
    const bool onToolBar = spec.place == CommandPlace::ToolBar1 || spec.place == CommandPlace::ToolBar2;
    QString text = spec.caption.isEmpty() ? spec.hint : spec.caption;
    // A key owned by another item is only shown, so the shortcut map holds
    // each key once.
    if (spec.has(ShortcutShown))
        text += u'\t' + QKeySequence(spec.shortcut, QKeySequence::PortableText).toString(QKeySequence::NativeText);
    auto *a = new QAction(text, parent);
    a->setObjectName(spec.id);
    if (onToolBar) {
        a->setToolTip(spec.hint);
        a->setIcon(imageIcon(spec.image));
    }
    if (spec.ownsShortcut()) {
        a->setShortcut(QKeySequence(spec.shortcut, QKeySequence::PortableText));
        // The shortcut fires while any widget in the window has focus.
        a->setShortcutContext(Qt::WindowShortcut);
        // eventFilter compares the grid's key events against this set.
        m_windowKeys.insert(keyOf(spec.shortcut));
    }
    a->setCheckable(spec.has(Checkable));
    a->setChecked(spec.has(Checked));
    a->setVisible(!spec.has(Hidden));
    m_actions.insert(spec.id, a);
    return a;
}

// Top-level menus are created first, so every Menu spec's menu id resolves in m_menus. A submenu
// adds its own entry only when its spec is reached, so a child naming a submenu must come after it
// in the table, or the lookup returns null.
void MainCommands::buildMenus()
{
    QMenuBar *bar = m_window.menuBar();
    for (const MenuSpec &ms : mainMenus()) {
        QMenu *menu = bar->addMenu(ms.caption);
        menu->setObjectName(ms.id);
        m_menus.insert(ms.id, menu);
        // Sharing-only menus start hidden.
        if (ms.sharingOnly)
            menu->menuAction()->setVisible(false);
        if (ms.refreshesAvailability) {
            // Every opening runs all registered refreshers, so enabled states match the moment the
            // menu opens.
            connect(menu, &QMenu::aboutToShow, this, &MainCommands::refreshAvailability);
        }
    }

    // This hash is local, so a menu group and a toolbar group with the same name become separate
    // QActionGroups.
    QHash<QString, QActionGroup *> groups;
    for (const CommandSpec &spec : commandTable()) {
        if (spec.place != CommandPlace::Menu)
            continue;
        QMenu *menu = m_menus.value(spec.menu);
        Q_ASSERT(menu);
        if (spec.has(SeparatorBefore))
            m_separators.insert(spec.id, menu->addSeparator());
        // A Hidden item also hides the separator stored under its id.
        if (QAction *sep = m_separators.value(spec.id))
            sep->setVisible(!spec.has(Hidden));
        if (spec.kind == CommandKind::Submenu) {
            QMenu *sub = menu->addMenu(spec.caption);
            sub->setObjectName(spec.id);
            m_menus.insert(spec.id, sub);
            // The submenu's own menu action stands in m_actions, so wiring, bind and visibility
            // calls treat it like an item.
            m_actions.insert(spec.id, sub->menuAction());
            continue;
        }
        QAction *a = makeAction(spec, menu);
        menu->addAction(a);
        // Registered on the window too, so the keys work whatever has focus.
        if (spec.ownsShortcut())
            m_window.addAction(a);
        if (!spec.group.isEmpty()) {
            // The first member creates the group, owned by this object. QActionGroup is exclusive
            // by default, so ticking one member unticks the others.
            QActionGroup *&g = groups[spec.group];
            if (!g) {
                g = new QActionGroup(this);
                g->setObjectName(spec.group);
            }
            g->addAction(a);
        }
    }
}

// Items become QActions, and their tool button takes the spec id as object name. Other kinds reuse
// a widget action from existing when one has the spec id, or else get a new widget. Taking an
// entry removes it from existing, so the caller is left with only what the table does not place.
void MainCommands::placeOnToolBar(QToolBar *bar, const CommandSpec &spec, QHash<QString, QAction *> &existing)
{
    if (spec.has(SeparatorBefore))
        m_separators.insert(spec.id, bar->addSeparator());
    if (QAction *sep = m_separators.value(spec.id))
        sep->setVisible(!spec.has(Hidden));
    if (spec.kind == CommandKind::Item) {
        QAction *a = makeAction(spec, bar);
        bar->addAction(a);
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a))) {
            button->setObjectName(spec.id);
            if (spec.has(TextButton))
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        return;
    }

    // The window's own boxes keep their widget; they only move here.
    if (QAction *moved = existing.take(spec.id)) {
        // Reparenting ties the moved action's lifetime to this bar.
        moved->setParent(bar);
        bar->addAction(moved);
        auto *wa = qobject_cast<QWidgetAction *>(moved);
        QWidget *w = wa ? wa->defaultWidget() : nullptr;
        if (w) {
            w->setToolTip(spec.hint);
            // A reused label gets the sunken panel frame in every case; the Panel11 exception
            // applies only to new labels.
            if (auto *label = qobject_cast<QLabel *>(w))
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // The widget is recorded only when the action carries a default widget; the holder is
            // recorded either way.
            m_controls.insert(spec.id, w);
        }
        moved->setVisible(!spec.has(Hidden));
        m_holders.insert(spec.id, moved);
        return;
    }

    QWidget *w = nullptr;
    switch (spec.kind) {
    case CommandKind::ComboBox: {
        auto *box = new QComboBox(bar);
        // The box stays wide enough for at least 10 characters.
        box->setMinimumContentsLength(10);
        w = box;
        break;
    }
    case CommandKind::EditBox: {
        auto *edit = new QLineEdit(bar);
        // A toolbar would stretch it over the whole bar.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("現金出納帳　令和０年度分")) + 16);
        w = edit;
        break;
    }
    case CommandKind::Label: {
        auto *label = new QLabel(spec.caption, bar);
        // Panel11 stays frameless; every other new label gets a sunken panel.
        if (spec.id != QLatin1String("Panel11"))
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMargin(2);
        w = label;
        break;
    }
    case CommandKind::Item:
    case CommandKind::Submenu:
        break;
    }
    // A Submenu spec on a toolbar makes no control and leaves no entry in any map.
    if (!w)
        return;
    w->setObjectName(spec.id);
    w->setToolTip(spec.hint);
    // Qt shows or hides a toolbar widget through the QAction returned here, so that action goes
    // into m_holders for the visibility calls.
    QAction *holder = bar->addWidget(w);
    holder->setVisible(!spec.has(Hidden));
    m_holders.insert(spec.id, holder);
    m_controls.insert(spec.id, w);
}

// Widget actions whose default widget has an object name are taken off both bars and keyed by that
// name, which has to equal a spec id to be reused. Unnamed widgets and plain actions stay where
// they are, and table controls are appended after them.
void MainCommands::buildToolBars()
{
    QToolBar *bars[] = {m_window.toolBar1(), m_window.toolBar2()};
    // Collect the window's boxes from wherever they were put, then lay out
    // both bars in table order.
    QHash<QString, QAction *> existing;
    for (QToolBar *bar : bars) {
        const QList<QAction *> actions = bar->actions();
        for (QAction *a : actions) {
            auto *wa = qobject_cast<QWidgetAction *>(a);
            if (wa && wa->defaultWidget() && !wa->defaultWidget()->objectName().isEmpty()) {
                existing.insert(wa->defaultWidget()->objectName(), a);
                bar->removeAction(a);
            }
        }
    }
    QHash<QString, QActionGroup *> groups;
    for (const CommandSpec &spec : commandTable()) {
        if (spec.place != CommandPlace::ToolBar1 && spec.place != CommandPlace::ToolBar2)
            continue;
        QToolBar *bar = spec.place == CommandPlace::ToolBar1 ? bars[0] : bars[1];
        placeOnToolBar(bar, spec, existing);
        if (!spec.group.isEmpty()) {
            QActionGroup *&g = groups[spec.group];
            if (!g) {
                g = new QActionGroup(this);
                g->setObjectName(spec.group);
            }
            // Box controls have no entry in m_actions, so only items join toolbar groups.
            g->addAction(m_actions.value(spec.id));
        }
    }
    // Anything the window put there that the table does not place stays at the end.
    for (QAction *a : std::as_const(existing))
        bars[1]->addAction(a);

    if (auto *year = qobject_cast<QComboBox *>(control(QStringLiteral("yearBox")))) {
        if (QLineEdit *edit = year->lineEdit()) {
            // The validator matches the whole text, so the year field accepts from zero to four
            // digits; "2024" passes and "20a" does not.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edit));
            edit->setAlignment(Qt::AlignCenter);
        }
    }
}

// Pop-up actions are parented to the menu and recorded in m_actions like menu items. A separator
// goes before an item only when its spec asks for one.
void MainCommands::buildPopup()
{
    m_popup = new QMenu(&m_window);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const CommandSpec &spec : commandTable()) {
        if (spec.place != CommandPlace::Popup)
            continue;
        if (spec.has(SeparatorBefore))
            m_separators.insert(spec.id, m_popup->addSeparator());
        m_popup->addAction(makeAction(spec, m_popup));
    }
}

// A spec without a command gets no connection and keeps its state. A spec with an action connects
// through triggered. Otherwise an editable combo runs on its line edit's editingFinished, any
// other combo on activated, and a line edit on editingFinished. Every wired control stays disabled
// until bind enables it.
void MainCommands::wireControl(const CommandSpec &spec)
{
    if (spec.command == Command::None)
        return;
    // Each lambda holds this copy of the id, which it passes to run.
    const QString id = spec.id;
    if (QAction *a = m_actions.value(id)) {
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, id] { run(id); });
        return;
    }
    QWidget *w = m_controls.value(id);
    if (!w)
        return;
    w->setEnabled(false);
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        if (box->isEditable() && box->lineEdit())
            connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, id] { run(id); });
        else
            connect(box, &QComboBox::activated, this, [this, id] { run(id); });
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        connect(edit, &QLineEdit::editingFinished, this, [this, id] { run(id); });
    }
}

// Replaces any earlier handler for the command. It enables every control that runs that command,
// whether visible or not, looking first in m_actions and then in m_controls.
void MainCommands::bind(Command command, Handler handler)
{
    m_handlers.insert(command, std::move(handler));
    for (const CommandSpec &spec : commandTable()) {
        if (spec.command != command)
            continue;
        if (QAction *a = m_actions.value(spec.id))
            a->setEnabled(true);
        else if (QWidget *w = m_controls.value(spec.id))
            w->setEnabled(true);
    }
}

void MainCommands::addAvailabilityRefresher(std::function<void()> refresh)
{
    // Empty functions are dropped, so refreshAvailability can call each entry unchecked.
    if (refresh)
        m_refreshers.append(std::move(refresh));
}

void MainCommands::refreshAvailability()
{
    // Refreshers run in the order they were added.
    for (const auto &refresh : std::as_const(m_refreshers))
        refresh();
}

// Nothing happens for an id missing from the table or for a command with no handler or an empty
// one. The handler gets the control id, which lets one routine serve several controls.
void MainCommands::run(const QString &controlId)
{
    const CommandSpec *spec = findCommand(controlId);
    if (!spec)
        return;
    const auto it = m_handlers.constFind(spec->command);
    if (it != m_handlers.constEnd() && *it)
        (*it)(controlId);
}

// Requires kmkCurPos, fullYmd, OutputNet, OutputButton and OldOpen1 to OldOpen4 to have actions,
// because action() results are used without a null check.
void MainCommands::applySettings()
{
    const ComSettings &c = com();
    action(QStringLiteral("kmkCurPos"))->setChecked(c.comFlag(ComFlag::CursorPerAccount) == u'1');
    // The tick follows the stored flag, so the toggle can never run inverted.
    action(QStringLiteral("fullYmd"))->setChecked(c.comFlag(ComFlag::FullDepositDates) == u'1');
    setSharingControlsVisible(sharingOn());
    // With sharing on, both output controls are ticked; with it off their ticks are left as they
    // were.
    if (sharingOn()) {
        action(QStringLiteral("OutputNet"))->setChecked(true);
        action(QStringLiteral("OutputButton"))->setChecked(true);
    }
    refreshFileHistory();
}

// Fills the four slots OldOpen1 to OldOpen4 from BfileName[0] to [3], and hides a slot whose path
// is empty.
void MainCommands::refreshFileHistory()
{
    const ComSettings &c = com();
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        QAction *item = action(QStringLiteral("OldOpen%1").arg(i + 1));
        const QString &path = c.BfileName[size_t(i)];
        // Each '&' is doubled so Qt draws it literally instead of as a mnemonic marker; a caption
        // "A&B" is set as "A&&B" and still reads "A&B".
        item->setText(fileHistoryCaption(path).replace(u'&', QStringLiteral("&&")));
        item->setVisible(!path.isEmpty());
        any = any || !path.isEmpty();
    }
    // The separator before the first slot shows only when at least one path is set.
    if (QAction *sep = m_separators.value(QStringLiteral("OldOpen1")))
        sep->setVisible(any);
}

// Only changes visibility. The mNetWork menu, every SharingOnly spec (through its action, or else
// its holder) and the separator stored under InputButton all follow the switch; DividendOnly specs
// are left alone.
void MainCommands::setSharingControlsVisible(bool on)
{
    if (QMenu *net = menu(QStringLiteral("mNetWork")))
        net->menuAction()->setVisible(on);
    for (const CommandSpec &spec : commandTable()) {
        if (!spec.has(SharingOnly))
            continue;
        if (QAction *a = action(spec.id)) {
            a->setVisible(on);
        } else if (QAction *holder = m_holders.value(spec.id)) {
            holder->setVisible(on);
        }
    }
    if (QAction *sep = m_separators.value(QStringLiteral("InputButton")))
        sep->setVisible(on);
}

void MainCommands::setControlVisible(const QString &controlId, bool visible)
{
    if (QAction *a = action(controlId))
        a->setVisible(visible);
    else if (QAction *holder = m_holders.value(controlId))
        holder->setVisible(visible);
    // The separator stored under the id follows too, so hiding a control also hides the line
    // before it.
    if (QAction *sep = m_separators.value(controlId))
        sep->setVisible(visible);
}

bool MainCommands::eventFilter(QObject *watched, QEvent *event)
{
    QTableView *grid = m_window.ledgerGrid();
    if (grid && watched == grid->viewport() && event->type() == QEvent::ContextMenu) {
        auto *ce = static_cast<QContextMenuEvent *>(event);
        // The pop-up opens at the cursor's screen position, and the event is consumed so the view
        // gets no menu of its own.
        m_popup->popup(ce->globalPos());
        return true;
    }
    if (watched == grid && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The keypad modifier is dropped so number-pad keys match the same entries as
        // main-keyboard keys; Ctrl with keypad '+' compares as Ctrl+Key_Plus.
        const QKeyCombination key(ke->modifiers() & ~Qt::KeypadModifier, Qt::Key(ke->key()));
        if (m_windowKeys.contains(key.toCombined())) {
            // Left unaccepted, the override lets the window's shortcut run; a
            // key press that still arrives belongs to a disabled command and
            // must not fall back to the view's own binding.
            event->ignore();
            return true;
        }
    }
    // All other events continue to their normal handling.
    return QObject::eventFilter(watched, event);
}

} // namespace cashbook

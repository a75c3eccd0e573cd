#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace cashbook {

class MainWindow;
struct CommandSpec;

// The main window's menus, toolbars, shortcuts and pop-up menu, built from the
// command table. A control whose routine is not connected yet stays visible
// and disabled; setHandler connects a routine and enables its controls.
class MainCommands final : public QObject
{
    Q_OBJECT
public:
    // Where the cursor goes after Enter.
    enum class EnterMove { Right, Down, Stop };
    // A routine gets the id of the control that ran it (several controls share
    // one routine and it tells them apart by that).
    using Handler = std::function<void(const QString &id)>;

    explicit MainCommands(MainWindow &window);
    ~MainCommands() override;

    // Menu items, tool buttons and pop-up items by id; nullptr when unknown.
    QAction *action(const QString &id) const;
    // Combo boxes, edit boxes and static texts of the toolbars by id.
    QWidget *control(const QString &id) const;
    // Top-level menus and submenus by id.
    QMenu *menu(const QString &id) const;
    QMenu *gridPopup() const { return m_popup; }

    // Connects every control whose routine is `name` and enables it.
    void setHandler(const QString &name, Handler handler);
    bool hasHandler(const QString &name) const { return m_handlers.contains(name); }
    // Runs when one of the menus 表示, データ, 更新, 設定, 預金 opens, to
    // refresh which commands are available.
    void setAvailabilityRefresher(std::function<void()> refresh) { m_refresher = std::move(refresh); }

    // The ticks and visible controls that follow the settings read at start.
    void applySettings();
    // History items: shown for non-empty entries of the settings' file history.
    void refreshFileHistory();
    // Network sharing controls (menu, input buttons, computer name, cancel).
    void setSharingControlsVisible(bool on);
    void setDividendButtonVisible(bool on);

    EnterMove enterMove() const { return m_enterMove; }

Q_SIGNALS:
    // A toggle command changed its tick (markShow, seirekiShow, kmkCurPos,
    // fullYmd, and the Enter commands with the chosen one); the ledger reacts
    // to it (column shown or hidden, page flags).
    void commandToggled(const QString &id, bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolBars();
    void buildPopup();
    void wireControl(const CommandSpec &spec);
    void installBuiltHandlers();
    void run(const QString &id);
    QAction *makeAction(const CommandSpec &spec, QObject *parent);
    void placeOnToolBar(QToolBar *bar, const CommandSpec &spec, QHash<QString, QAction *> &existing);

    void EnterRightClick(const QString &id);
    void markShowClick(const QString &id);
    void kmkCurPosClick(const QString &id);
    void oldFileClearClick(const QString &id);

    MainWindow &m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QAction *> m_holders;    // the toolbar action that carries a control
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QAction *> m_separators; // the separator shown above an item
    QHash<QString, Handler> m_handlers;
    QSet<int> m_windowKeys;                 // key combinations owned by window commands
    QMenu *m_popup = nullptr;
    std::function<void()> m_refresher;
    EnterMove m_enterMove = EnterMove::Right;
};

} // namespace cashbook

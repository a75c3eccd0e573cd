#pragma once

#include "util/gui/CommandRegistry.h"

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
// command table. A control whose command has no bound routine stays visible
// and disabled; binding a routine enables its controls.
class MainCommands final : public QObject, public CommandRegistry
{
    Q_OBJECT
public:
    explicit MainCommands(MainWindow &window);
    ~MainCommands() override;

    void bind(Command command, Handler handler) override;
    bool isBound(Command command) const override { return m_handlers.contains(command); }
    QAction *action(const QString &controlId) const override;
    QWidget *control(const QString &controlId) const override;
    // Top-level menus and submenus by id.
    QMenu *menu(const QString &id) const;
    QMenu *gridPopup() const { return m_popup; }

    void addAvailabilityRefresher(std::function<void()> refresh) override;
    void refreshAvailability() override;

    // The ticks and visible controls that follow the settings read at start.
    void applySettings();
    // History items: shown for non-empty entries of the settings' file history.
    void refreshFileHistory();
    // Network sharing controls (menu, input buttons, computer name, cancel).
    void setSharingControlsVisible(bool on);
    void setControlVisible(const QString &controlId, bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolBars();
    void buildPopup();
    void wireControl(const CommandSpec &spec);
    void run(const QString &controlId);
    QAction *makeAction(const CommandSpec &spec, QObject *parent);
    void placeOnToolBar(QToolBar *bar, const CommandSpec &spec, QHash<QString, QAction *> &existing);

    MainWindow &m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QAction *> m_holders;    // the toolbar action that carries a control
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QAction *> m_separators; // the separator shown above an item
    QHash<Command, Handler> m_handlers;
    QSet<int> m_windowKeys;                 // key combinations owned by window commands
    QMenu *m_popup = nullptr;
    QList<std::function<void()>> m_refreshers;
};

} // namespace cashbook

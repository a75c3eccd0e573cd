#pragma once

#include <QObject>

namespace cashbook {

class MainWindow;

// The main window's menus, toolbars, shortcuts and pop-up menu, with one table
// of commands and their handlers.
class MainCommands final : public QObject
{
    Q_OBJECT
public:
    explicit MainCommands(MainWindow &window);

private:
    MainWindow &m_window;
};

} // namespace cashbook

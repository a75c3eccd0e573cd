/*
 * The main window is made the Qt parent, so it owns this object.
 */
#include "startup/gui/MainCommands.h"

#include "startup/gui/MainWindow.h"

namespace cashbook {

MainCommands::MainCommands(MainWindow &window)
    : QObject(&window)
    , m_window(window)
{
}

} // namespace cashbook

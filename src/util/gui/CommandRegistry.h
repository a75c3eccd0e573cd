#pragma once

#include "util/CommandId.h"

#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace cashbook {

// Where each subsystem binds the routines of its commands. The window builds
// the controls from the command table; a command without a bound routine stays
// visible and disabled.
class CommandRegistry
{
public:
    // A routine gets the name of the control that ran it (several controls
    // share one routine and it tells them apart by that).
    using Handler = std::function<void(const QString &controlId)>;

    virtual ~CommandRegistry() = default;

    // Binds the routine of `command` and enables every control that runs it.
    virtual void bind(Command command, Handler handler) = 0;
    virtual bool isBound(Command command) const = 0;
    // Menu items, tool buttons and pop-up items by control name; nullptr when unknown.
    virtual QAction *action(const QString &controlId) const = 0;
    // Combo boxes, edit boxes and labels of the toolbars by control name.
    virtual QWidget *control(const QString &controlId) const = 0;
    // Shows or hides a control together with the separator placed before it.
    virtual void setControlVisible(const QString &controlId, bool visible) = 0;

    // Routines that enable or disable commands by the state of the book and
    // the view. They run when one of the menus 表示, データ, 更新, 設定, 預金
    // opens and whenever refreshAvailability() is called.
    virtual void addAvailabilityRefresher(std::function<void()> refresh) = 0;
    virtual void refreshAvailability() = 0;
};

} // namespace cashbook

#pragma once

#include "settings/Session.h"

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace cashbook {

class Book;
class CommandRegistry;
class LedgerGrid;

// What the main window offers the subsystems that act on the open book: its
// widgets, its command surface and a few window-wide actions. Each subsystem's
// controller gets this and never the window class itself.
class WindowServices
{
public:
    virtual ~WindowServices() = default;

    virtual QWidget *dialogParent() = 0;
    virtual Book &book() = 0;
    virtual const Session &session() const = 0;
    virtual LedgerGrid *grid() = 0;
    virtual CommandRegistry &commands() = 0;
    virtual QComboBox *yearBox() = 0;
    virtual QComboBox *eraBox() = 0;
    virtual QLabel *insertIndicator() = 0;

    virtual QString titleBox() const = 0;
    virtual void setTitleBox(const QString &title) = 0;
    // The window caption: the ledger title and its path.
    virtual void setCaption(const QString &caption) = 0;
    // The history items of the File menu follow the settings.
    virtual void refreshFileHistory() = 0;
    // Stores the window's placement into the settings.
    virtual void storeWindowPlacement() = 0;
    virtual bool isMaximized() const = 0;
    // Closes the window without asking anything more.
    virtual void closeWithoutQuestions() = 0;
    // Pauses and resumes the one-second timer around long work.
    virtual void pauseTimer() = 0;
    virtual void resumeTimer() = 0;
};

} // namespace cashbook

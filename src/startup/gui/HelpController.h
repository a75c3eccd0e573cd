#pragma once

#include <QObject>

namespace cashbook {

class AboutBox;
class WindowServices;

// The small tool windows of the Help and Data menus: the denomination count
// (金種計算) and the about box.
class HelpController final : public QObject
{
    Q_OBJECT
public:
    explicit HelpController(WindowServices &window, QObject *parent = nullptr);

    void openDenominationCount();
    void showAbout();

private:
    WindowServices &m_window;
    AboutBox *m_about = nullptr;
};

} // namespace cashbook

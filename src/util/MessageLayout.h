#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace cashbook {

enum class MsgKind { Warning, Error, Information, Confirmation, Custom };

// Bit n of a button set is member n.
enum class MsgButton {
    Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help,
    NotMouse, // as default button: leave the mouse pointer alone
    Check,    // as default button: show the do-not-show-again check box
};

class MsgButtons final
{
public:
    constexpr MsgButtons() = default;
    constexpr MsgButtons(std::initializer_list<MsgButton> buttons)
    {
        for (MsgButton b : buttons)
            m_bits |= quint16(1u << int(b));
    }
    constexpr bool has(MsgButton b) const { return m_bits & (1u << int(b)); }
    constexpr quint16 bits() const { return m_bits; }
    // Members among the first 13 bits.
    int count() const;

private:
    quint16 m_bits = 0;
};

namespace msgresult {
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int All = 12;
} // namespace msgresult

QString messageCaption(MsgKind kind);

// Wraps text to a pixel width; a line never begins with 。、？）」 — the last
// character of the line before moves down with it.
QString wrapMessageText(const QString &text, int width, const std::function<int(const QString &)> &textWidth);

struct MessageMetrics
{
    std::function<int(const QString &)> textWidth;
    int textHeight = 16;
    int iconWidth = 32;
    int spacerWidth = 16;
    int designWidth = 600;     // the window width as designed
    int designPanelHeight = 72; // the top panel's height as designed
    int frameWidth = 0;        // window width minus client width
    int frameHeight = 0;       // window height minus client height
    bool fontIsMeiryo = false;
};

struct MessageButtonPlace
{
    MsgButton button = MsgButton::OK; // OK stands for the first button (OK or Yes)
    QString caption;
    int result = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct MessageLayout
{
    int windowWidth = 0;
    int windowHeight = 0;
    int panelHeight = 0;
    int labelWidth = 0;
    QString labelText;
    QList<MessageButtonPlace> buttons; // shown buttons in tab order
    bool checkBoxShown = false;
    int checkBoxTop = 0;
    QString caption;
};

MessageLayout layoutMessage(const QString &message, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                            const QString &callerTitle, const MessageMetrics &metrics);

} // namespace cashbook

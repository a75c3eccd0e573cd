/*
 * Computes the geometry of a message box from text metrics supplied by the caller, without drawing
 * anything. layoutMessage picks a window width from the longest line, places the buttons left to
 * right as OK or Yes, then No, Cancel and All, estimates the panel height from the display lines
 * the text needs, and wraps the label with wrapMessageText. Lines are separated by carriage
 * returns throughout, and wrapping keeps the characters of isLineStartForbidden off the start of a
 * line.
 */
#include "util/MessageLayout.h"

#include "util/LineBreaking.h"

#include <QStringList>

#include <bit>

namespace cashbook {

int MsgButtons::count() const
{
    // Counts the set bits among the low thirteen; higher bits are ignored.
    return std::popcount(unsigned(m_bits & 0x1FFFu));
}

QString messageCaption(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStringLiteral("警告");
    case MsgKind::Error: return QStringLiteral("エラー");
    case MsgKind::Information: return QStringLiteral("情報");
    case MsgKind::Confirmation: return QStringLiteral("確認");
    case MsgKind::Custom: return QString();
    }
    return QString();
}

bool isLineStartForbidden(QChar c)
{
    return c == u'。' || c == u'、' || c == u'？' || c == u'）' || c == u'」';
}

namespace {

// Returns the greatest measured width of the carriage-return-separated lines; when longest is
// given it also receives the line with the most characters.
int widestLine(const QString &text, const std::function<int(const QString &)> &textWidth, QString *longest = nullptr)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\r'))) {
        const int w = textWidth(line);
        if (w > widest)
            widest = w;
        if (longest && line.size() > longest->size())
            *longest = line;
    }
    return widest;
}

} // namespace

QString wrapMessageText(const QString &text, int width, const std::function<int(const QString &)> &textWidth)
{
    // Text whose every line fits is returned unchanged.
    if (widestLine(text, textWidth) <= width)
        return text;
    QString out;
    QString line;
    for (QChar c : text) {
        if (c == u'\r') {
            out += line + QLatin1Char('\r');
            line.clear();
            continue;
        }
        // A character wider than width still gets a line of its own, since an empty line always
        // takes the next character.
        if (!line.isEmpty() && textWidth(line + c) > width) {
            // When c may not start a line, the last character moves down with it: a 。 overflowing
            // after す starts the new line as す。. A one-character line is left whole so it never
            // empties.
            if (isLineStartForbidden(c) && line.size() > 1) {
                const QChar carried = line.back();
                line.chop(1);
                out += line + QLatin1Char('\r');
                line = QString(carried) + c;
            } else {
                out += line + QLatin1Char('\r');
                line = QString(c);
            }
            continue;
        }
        line += c;
    }
    out += line;
    return out;
}

MessageLayout layoutMessage(const QString &message, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                            const QString &callerTitle, const MessageMetrics &m)
{
    MessageLayout out;

    // Width from the longest line (by characters), measured in the font.
    QString longest;
    const QStringList lines = message.split(QLatin1Char('\r'));
    for (const QString &l : lines) {
        if (l.size() > longest.size())
            longest = l;
    }
    // The longest line is chosen by character count, not by width, so a shorter line of wide
    // characters may measure wider.
    const int w = m.iconWidth + m.spacerWidth + m.textWidth(longest);
    // Example: w = 500 with designWidth 800 gives 530; up to 393 the window stays 400, and from
    // designWidth - 6 it is capped at designWidth.
    if (w <= 393)
        out.windowWidth = 400;
    else if (w < m.designWidth - 6)
        out.windowWidth = w + 30;
    else
        out.windowWidth = m.designWidth;
    const int clientWidth = out.windowWidth - m.frameWidth;

    const bool yes = buttons.has(MsgButton::Yes);
    const int textHeight = m.textHeight;
    const int buttonHeight = textHeight + 10;
    MessageButtonPlace first{MsgButton::OK, yes ? QStringLiteral("はい(&Y)") : QStringLiteral("OK"),
                             yes ? msgresult::Yes : msgresult::OK};
    first.width = qMax(m.textWidth(first.caption) + 20, 78);
    first.height = buttonHeight;

    const int count = buttons.count();
    if (count <= 1)
        first.left = (clientWidth - first.width) / 2;
    else
        first.left = out.windowWidth / qMin(count, 4) - first.width - 5;
    out.buttons.append(first);
    auto addAfter = [&](MsgButton b, const QString &caption, int result) {
        MessageButtonPlace p{b, caption, result};
        p.width = m.textWidth(caption) + 20;
        p.height = buttonHeight;
        const MessageButtonPlace &prev = out.buttons.last();
        // Each later button sits 5 pixels right of the previous one.
        p.left = prev.left + prev.width + 5;
        out.buttons.append(p);
    };
    if (buttons.has(MsgButton::No))
        addAfter(MsgButton::No, QStringLiteral("いいえ(&N)"), msgresult::No);
    if (buttons.has(MsgButton::Cancel))
        addAfter(MsgButton::Cancel, QStringLiteral("キャンセル"), msgresult::Cancel);
    if (buttons.has(MsgButton::All))
        addAfter(MsgButton::All, QStringLiteral("すべて(&A)"), msgresult::All);

    out.caption = messageCaption(kind);

    const int usable = clientWidth - m.iconWidth - m.spacerWidth - 12;
    int displayLines = 1;
    // displayLines starts at 1 and adds each line's width divided by usable, rounded up: widths
    // 250 and 650 with usable 300 give 1 + 1 + 3 = 5, so the panel is 5 * textHeight + 20. Only
    // lines that all measure zero keep designPanelHeight.
    for (const QString &l : lines) {
        const int tw = m.textWidth(l);
        displayLines += usable > 0 ? (tw + usable - 1) / usable : 1;
    }
    out.panelHeight = displayLines > 1 ? textHeight * displayLines + 20 : m.designPanelHeight;
    out.labelWidth = usable;
    // Wrapping 12 short of the label width leaves a margin, so a line close to usable is already
    // broken.
    out.labelText = wrapMessageText(message, usable - 12, m.textWidth);
    if (m.fontIsMeiryo)
        out.labelText.prepend(QLatin1Char('\r'));

    int buttonTop = out.panelHeight + 12;
    // The check-box variant adds 42 pixels above the buttons, places the check box 25 above them
    // and shows callerTitle in place of the kind's caption.
    if (defaultButton == MsgButton::Check) {
        buttonTop += 42;
        out.caption = callerTitle;
        out.checkBoxShown = true;
        out.checkBoxTop = buttonTop - 25;
    }
    for (MessageButtonPlace &p : out.buttons)
        p.top = buttonTop;
    out.windowHeight = m.frameHeight + buttonTop + buttonHeight + 20;
    return out;
}

} // namespace cashbook

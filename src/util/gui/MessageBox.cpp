/*
 * Builds and runs the program's message window. The constructor hands the text, kind, buttons and
 * font measures to layoutMessage. From the returned layout it places a white panel holding the
 * icon and label, the requested buttons and an optional check box, and wires each button to finish
 * the dialog with its own result code. showMessageBox reads the title, pointer tag and responder
 * from one static state, runs either the dialog or the responder, and keeps the check box state
 * for messageBoxCheckBoxChecked. Esc and the close box both end as Cancel.
 */
#include "util/gui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace cashbook {

namespace {

// Shared by every call: the title passed to the next box, whether the last box's check box was
// ticked, the pointer tag and the test responder.
struct MessageBoxState
{
    QString title = QStringLiteral("ダイアログ");
    bool checked = false;
    int pointerTag = 0;
    MessageBoxResponder responder;
};

MessageBoxState &state()
{
    static MessageBoxState s;
    return s;
}

QStyle::StandardPixmap iconFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStyle::SP_MessageBoxWarning;
    case MsgKind::Error: return QStyle::SP_MessageBoxCritical;
    case MsgKind::Information: return QStyle::SP_MessageBoxInformation;
    case MsgKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
    case MsgKind::Custom: break;
    }
    return QStyle::SP_CustomBase;
}

// Also used to place the label, which starts 8 + 32 + 16 = 56 pixels from the panel's left edge.
constexpr int kIconSize = 32;
constexpr int kSpacer = 16;

} // namespace

MessageDialog::MessageDialog(const QString &message, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                             const QString &callerTitle, int pointerTag, QWidget *parent)
    : QDialog(parent)
    , m_default(defaultButton)
    , m_pointerTag(pointerTag)
{
    // Replaced below by the caption the layout returns.
    setWindowTitle(callerTitle);
    setModal(true);
    const QFontMetrics fm(font());
    MessageMetrics metrics;
    metrics.textWidth = [fm](const QString &s) { return fm.horizontalAdvance(s); };
    metrics.textHeight = fm.height();
    metrics.iconWidth = kIconSize;
    metrics.spacerWidth = kSpacer;
    metrics.designWidth = 600;
    metrics.designPanelHeight = 72;
    metrics.fontIsMeiryo = font().family() == QStringLiteral("メイリオ");
    m_layout = layoutMessage(message, kind, buttons, defaultButton, callerTitle, metrics);

    setWindowTitle(m_layout.caption);
    setFixedSize(m_layout.windowWidth, m_layout.windowHeight);

    m_panel = new QWidget(this);
    m_panel->setAutoFillBackground(true);
    QPalette pal = m_panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    m_panel->setPalette(pal);
    m_panel->setGeometry(0, 0, m_layout.windowWidth, m_layout.panelHeight);

    m_icon = new QLabel(m_panel);
    m_icon->setGeometry(8, 12, kIconSize, kIconSize);
    if (kind != MsgKind::Custom)
        m_icon->setPixmap(style()->standardIcon(iconFor(kind)).pixmap(kIconSize, kIconSize));

    m_label = new QLabel(m_panel);
    // Plain text stops markup-like characters in the message from being interpreted; each carriage
    // return then becomes a line feed so the label breaks there.
    m_label->setTextFormat(Qt::PlainText);
    QString shown = m_layout.labelText;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_label->setText(shown);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setGeometry(8 + kIconSize + kSpacer, 0, m_layout.labelWidth, m_layout.panelHeight);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // All four buttons exist on every box; Cancel, No and All start hidden and are shown only when
    // the layout places them.
    m_ok = new QPushButton(this);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_no = new QPushButton(QStringLiteral("いいえ(&N)"), this);
    m_all = new QPushButton(QStringLiteral("すべて(&A)"), this);
    m_cancel->hide();
    m_no->hide();
    m_all->hide();
    for (const MessageButtonPlace &p : m_layout.buttons) {
        QPushButton *b = p.button == MsgButton::OK ? m_ok
            : p.button == MsgButton::No           ? m_no
            : p.button == MsgButton::Cancel       ? m_cancel
                                                  : m_all;
        b->setText(p.caption);
        b->setGeometry(p.left, p.top, p.width, p.height);
        b->show();
        const int result = p.result;
        // The result is copied into the lambda so that each button ends the dialog with its own
        // code.
        connect(b, &QPushButton::clicked, this, [this, result] { finishWith(result); });
    }
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_no);
    setTabOrder(m_no, m_all);

    m_check = new QCheckBox(QStringLiteral("今後、このメッセージは表示しない"), this);
    m_check->setVisible(m_layout.checkBoxShown);
    // Lined up with the first placed button, so the layout must place at least one.
    m_check->move(m_layout.buttons.first().left, m_layout.checkBoxTop);
    m_check->adjustSize();

    // Cancel or No takes the default and the focus only when it is among the requested buttons;
    // otherwise OK does.
    QPushButton *focus = m_ok;
    if (defaultButton == MsgButton::Cancel && buttons.has(MsgButton::Cancel))
        focus = m_cancel;
    else if (defaultButton == MsgButton::No && buttons.has(MsgButton::No))
        focus = m_no;
    focus->setDefault(true);
    focus->setFocus();
}

QString MessageDialog::labelText() const
{
    return m_layout.labelText;
}

QList<QPushButton *> MessageDialog::shownButtons() const
{
    QList<QPushButton *> out;
    for (QPushButton *b : {m_ok, m_no, m_cancel, m_all}) {
        if (!b->isHidden())
            out.append(b);
    }
    return out;
}

// Matches by caption rather than by widget, and answers Cancel for a button whose text the layout
// did not place.
int MessageDialog::resultOf(QPushButton *button) const
{
    for (const MessageButtonPlace &p : m_layout.buttons) {
        if (p.caption == button->text())
            return p.result;
    }
    return msgresult::Cancel;
}

void MessageDialog::finishWith(int result)
{
    // m_result is kept because clickResult is read after exec returns; done also ends exec.
    m_result = result;
    done(result);
}

void MessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With tag 0 the pointer jumps onto the default button, Yes and Check aiming at OK, once the
    // window is visible: 60 pixels right of that button's left edge and 25 above the window's
    // bottom.
    if (m_pointerTag != 0 || m_default == MsgButton::NotMouse)
        return;
    QPushButton *target = m_ok;
    if (m_default == MsgButton::Cancel)
        target = m_cancel;
    else if (m_default == MsgButton::No)
        target = m_no;
    else if (m_default != MsgButton::OK && m_default != MsgButton::Yes && m_default != MsgButton::Check)
        return;
    if (target->isHidden())
        return;
    QCursor::setPos(mapToGlobal(QPoint(target->x() + 60, height() - 25)));
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape means Cancel, and on a one-button box it closes it.
        if (!m_cancel->isHidden() || m_layout.buttons.size() == 1)
            finishWith(msgresult::Cancel);
        // The key is accepted even when nothing happens, so on a box with several buttons and no
        // Cancel, Esc does nothing.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageDialog::closeEvent(QCloseEvent *event)
{
    // Closing the window is never an answer that throws data away: it is Cancel.
    m_result = msgresult::Cancel;
    setResult(msgresult::Cancel);
    QDialog::closeEvent(event);
}

int showMessageBox(const QString &message, MsgKind kind, MsgButtons buttons, MsgButton defaultButton)
{
    MessageBoxState &s = state();
    // The active window, which may be none, becomes the parent.
    QWidget *parent = QApplication::activeWindow();
    MessageDialog dialog(message, kind, buttons, defaultButton, s.title, s.pointerTag, parent);
    // The beep sounds even when a responder answers.
    QApplication::beep();
    int result;
    if (s.responder) {
        // The responder gets the laid-out dialog without exec, and its return value becomes the
        // result.
        result = s.responder(dialog);
    } else {
        dialog.exec();
        result = dialog.clickResult();
    }
    // Recorded after every box, so messageBoxCheckBoxChecked reports only the most recent one.
    s.checked = dialog.checkBox()->isChecked();
    return result;
}

void setMessageBoxTitle(const QString &title) { state().title = title; }
bool messageBoxCheckBoxChecked() { return state().checked; }
void setMessageBoxPointerTag(int tag) { state().pointerTag = tag; }
int messageBoxPointerTag() { return state().pointerTag; }

MessageBoxResponder setMessageBoxResponder(MessageBoxResponder responder)
{
    // The previous responder is handed back so that a test can restore it.
    MessageBoxResponder previous = std::move(state().responder);
    state().responder = std::move(responder);
    return previous;
}

} // namespace cashbook

#pragma once

#include "util/MessageLayout.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace cashbook {

// The program's own message window: sized to its text, wrapped with the
// line-start rule, with the buttons the caller asks for.
class MessageDialog final : public QDialog
{
    Q_OBJECT
public:
    MessageDialog(const QString &message, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                  const QString &callerTitle, int pointerTag, QWidget *parent = nullptr);

    const MessageLayout &messageLayout() const { return m_layout; }
    QString labelText() const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *noButton() const { return m_no; }
    QPushButton *allButton() const { return m_all; }
    QCheckBox *checkBox() const { return m_check; }
    QList<QPushButton *> shownButtons() const;

    // What clicking a button returns; for tests and the responder.
    int resultOf(QPushButton *button) const;
    int clickResult() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void finishWith(int result);

    MessageLayout m_layout;
    MsgButton m_default;
    int m_pointerTag = 0;
    int m_result = msgresult::Cancel;
    QWidget *m_panel = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_no = nullptr;
    QPushButton *m_all = nullptr;
    QCheckBox *m_check = nullptr;
};

// The only way the program shows a message. Returns 1 OK, 6 Yes, 7 No,
// 2 Cancel (also when the window is closed), 12 All.
int showMessageBox(const QString &message, MsgKind kind, MsgButtons buttons = {MsgButton::OK},
                   MsgButton defaultButton = MsgButton::OK);

// Title used by the check-box variant; read the box afterwards.
void setMessageBoxTitle(const QString &title);
bool messageBoxCheckBoxChecked();
// 0 moves the pointer onto the default button; anything else leaves it alone.
void setMessageBoxPointerTag(int tag);
int messageBoxPointerTag();

// Tests answer messages without a modal loop: the responder gets the laid-out
// window (not shown) and returns the result code.
using MessageBoxResponder = std::function<int(MessageDialog &)>;
MessageBoxResponder setMessageBoxResponder(MessageBoxResponder responder);

} // namespace cashbook

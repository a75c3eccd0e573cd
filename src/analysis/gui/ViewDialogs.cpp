/*
 * Builds the three dialogs the view commands use and runs them through one replaceable responder.
 * runViewDialog gives the dialog to the installed responder when there is one, and otherwise runs
 * it modally. setViewDialogResponder returns the previous responder so a caller can put it back.
 * DateRangeDialog accepts only digits and keeps itself open in done() until both dates are long
 * enough. SearchTextDialog asks for one text with a prompt chosen by its caption, and
 * LinkedBooksDialog offers a multiple choice of account names plus a banks-only switch.
 */
#include "analysis/gui/ViewDialogs.h"

#include "util/gui/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace cashbook {

namespace {

ViewDialogResponder &responder()
{
    // A function-local static created on first use; every call in the program shares this one
    // responder.
    static ViewDialogResponder r;
    return r;
}

QDialogButtonBox *okCancel(QDialog *dialog)
{
    // Both buttons carry object names and are wired to accept and reject; the caller places the
    // box in its layout.
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

ViewDialogResponder setViewDialogResponder(ViewDialogResponder r)
{
    // The current responder is moved out first, so the caller receives it and can reinstall it
    // later.
    ViewDialogResponder old = std::move(responder());
    responder() = std::move(r);
    return old;
}

int runViewDialog(QDialog &dialog)
{
    // The responder's return value stands in for the dialog result, and exec is not called.
    if (responder())
        return responder()(dialog);
    return dialog.exec();
}

DateRangeDialog::DateRangeDialog(bool monthDayOnly, QWidget *parent)
    : QDialog(parent)
    , m_monthDayOnly(monthDayOnly)
{
    setObjectName(QStringLiteral("SerchYmdDlg"));
    setWindowTitle(QStringLiteral("年月日別集計"));
    auto *layout = new QVBoxLayout(this);
    // One validator serves both boxes and accepts only ASCII digits, including the empty text.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto row = [&](QLineEdit *&edit, const char *name, const QString &label) {
        auto *line = new QHBoxLayout;
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setValidator(digits);
        // Eight digits fit the longest form, a western date such as 20230120.
        edit->setMaxLength(8);
        line->addWidget(edit);
        line->addWidget(new QLabel(label, this));
        layout->addLayout(line);
    };
    row(m_from, "FromEdit", QStringLiteral("日から"));
    row(m_to, "ToEdit", QStringLiteral("日までを集計します。"));
    if (monthDayOnly) {
        layout->addWidget(new QLabel(QStringLiteral("月日の入力例"), this));
        layout->addWidget(new QLabel(QStringLiteral("５月２０日．．．0520"), this));
        layout->addWidget(new QLabel(QString(), this));
    } else {
        layout->addWidget(new QLabel(QStringLiteral("年月日の入力例"), this));
        layout->addWidget(new QLabel(QStringLiteral("和暦（令和５年1月20日）．．．050120"), this));
        layout->addWidget(new QLabel(QStringLiteral("西暦（2023年1月20日）．．．20230120"), this));
    }
    m_buttons = okCancel(this);
    // Auto-default and default are both switched off so that Enter in a box never presses OK.
    for (QPushButton *b : m_buttons->findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    layout->addWidget(m_buttons);
    // Enter in the first box moves on (the box keeps the key from the dialog);
    // Enter in the second is OK.
    m_from->installEventFilter(this);
    // Accepting here still goes through done(), so the length checks apply.
    connect(m_to, &QLineEdit::returnPressed, this, &QDialog::accept);
    m_from->setFocus();
}

void DateRangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A shown button box makes OK the default button; Enter belongs to the boxes here.
    for (QPushButton *b : m_buttons->findChildren<QPushButton *>())
        b->setDefault(false);
}

bool DateRangeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter in the first box only move focus to the second; returning true keeps the
    // key from reaching the dialog.
    if (watched == m_from && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_to->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString DateRangeDialog::fromText() const
{
    return m_from->text();
}

QString DateRangeDialog::toText() const
{
    return m_to->text();
}

void DateRangeDialog::setTexts(const QString &from, const QString &to)
{
    m_from->setText(from);
    m_to->setText(to);
}

// The checks apply only to acceptance; cancelling closes the dialog at once. At least 4 digits are
// needed for month-day dates and 6 otherwise: "0520" passes in month-day mode, while "05012" is
// refused in year mode.
void DateRangeDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        const int least = m_monthDayOnly ? 4 : 6;
        const QString need = m_monthDayOnly ? QStringLiteral("（４文字入力）") : QStringLiteral("（６文字入力）");
        QString refusal;
        // Checks run in order (empty start, empty end, short start, short end), and only the first
        // failure is reported.
        if (m_from->text().isEmpty())
            refusal = QStringLiteral("開始年月日が空白です。");
        else if (m_to->text().isEmpty())
            refusal = QStringLiteral("終了年月日が空白です。");
        else if (m_from->text().size() < least)
            refusal = QStringLiteral("開始年月日の文字数が不足しています") + need;
        else if (m_to->text().size() < least)
            refusal = QStringLiteral("終了年月日の文字数が不足しています") + need;
        if (!refusal.isEmpty()) {
            showMessageBox(refusal, MsgKind::Information);
            return; // the dialog stays open
        }
    }
    QDialog::done(result);
}

SearchTextDialog::SearchTextDialog(const QString &caption, const QString &start, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SerchDlg"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    QString prompt = QStringLiteral("検索したい文字を入力して下さい。");
    // The summary prompt wins for any caption containing 集計, such as 列指定の集計; the delete prompt
    // applies only to 列指定の削除, and any other caption keeps the search prompt.
    if (caption.contains(QStringLiteral("集計")))
        prompt = QStringLiteral("集計したい文字を入力して下さい。");
    else if (caption.contains(QStringLiteral("列指定の削除")))
        prompt = QStringLiteral("削除したい文字を入力して下さい。");
    m_prompt = new QLabel(prompt, this);
    layout->addWidget(m_prompt);
    m_edit = new QLineEdit(start, this);
    m_edit->setObjectName(QStringLiteral("SerchEdit"));
    layout->addWidget(m_edit);
    layout->addWidget(okCancel(this));
}

QString SearchTextDialog::text() const
{
    return m_edit->text();
}

void SearchTextDialog::setText(const QString &text)
{
    m_edit->setText(text);
}

QString SearchTextDialog::prompt() const
{
    return m_prompt->text();
}

LinkedBooksDialog::LinkedBooksDialog(const QStringList &accounts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FileSelDlg"));
    setWindowTitle(QStringLiteral("ファイル選択ダイアログ"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("FileList"));
    // A click adds or removes one account, as a multiple choice should.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->addItems(accounts);
    layout->addWidget(m_list);
    m_banksOnly = new QCheckBox(QStringLiteral("銀行間だけでの並べ替え"), this);
    m_banksOnly->setObjectName(QStringLiteral("BanksOnlyBox"));
    layout->addWidget(m_banksOnly);
    QDialogButtonBox *buttons = okCancel(this);
    QPushButton *help = buttons->addButton(QStringLiteral("ヘルプ"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setEnabled(false); // no help is installed
    layout->addWidget(buttons);
}

// Returns the selected names in list order; the result is empty when nothing was chosen.
QStringList LinkedBooksDialog::chosen() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->isSelected())
            names.append(m_list->item(i)->text());
    }
    return names;
}

bool LinkedBooksDialog::banksOnly() const
{
    return m_banksOnly->isChecked();
}

} // namespace cashbook

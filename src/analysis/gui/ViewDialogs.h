#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

class QDialogButtonBox;

namespace cashbook {

// Runs a dialog of the views modally; while a responder is set (tests), the
// responder gets the dialog instead and its answer is the result.
using ViewDialogResponder = std::function<int(QDialog &)>;
ViewDialogResponder setViewDialogResponder(ViewDialogResponder responder);
int runViewDialog(QDialog &dialog);

// The date range of 年月日別集計: two digit-only boxes; OK only with both
// filled to at least 4 (month-day books) or 6 digits.
class DateRangeDialog final : public QDialog
{
    Q_OBJECT
public:
    DateRangeDialog(bool monthDayOnly, QWidget *parent = nullptr);
    QString fromText() const;
    QString toText() const;
    void setTexts(const QString &from, const QString &to);
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_monthDayOnly = false;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

// One text for the search commands; the prompt follows the caption.
class SearchTextDialog final : public QDialog
{
    Q_OBJECT
public:
    SearchTextDialog(const QString &caption, const QString &start, QWidget *parent = nullptr);
    QString text() const;
    void setText(const QString &text);
    QString prompt() const;

private:
    QLabel *m_prompt = nullptr;
    QLineEdit *m_edit = nullptr;
};

// ファイル選択ダイアログ: the deposit accounts to read with the cash book
// (several may be selected) and whether only the banks' rows are sorted.
class LinkedBooksDialog final : public QDialog
{
    Q_OBJECT
public:
    LinkedBooksDialog(const QStringList &accounts, QWidget *parent = nullptr);
    // The selected accounts in the list's order.
    QStringList chosen() const;
    bool banksOnly() const;
    QListWidget *list() const { return m_list; }
    QCheckBox *banksOnlyBox() const { return m_banksOnly; }

private:
    QListWidget *m_list = nullptr;
    QCheckBox *m_banksOnly = nullptr;
};

} // namespace cashbook

/*
 * A dialog that asks for a search text, a replacement text and where the scan starts. Both texts
 * are editable combo boxes filled from history files under the data root. accept refuses an empty
 * search. Otherwise it moves each non-empty text into its history through historyWith, refills
 * that box, writes the file and only then closes the dialog.
 */
#include "analysis/gui/ReplaceDialog.h"

#include "analysis/SearchReplace.h"
#include "util/gui/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cashbook {

namespace {

QComboBox *historyBox(const QString &path, const QString &failedMessage, const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps typed text out of the list until accept stores it.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(24);
    const HistoryRead read = readHistory(path);
    // A failed read shows its message, but the box still gets whatever entries the read returned.
    if (read.failed)
        showMessageBox(failedMessage, MsgKind::Information);
    box->addItems(read.entries);
    // The newest entry is shown.
    box->setCurrentIndex(read.entries.isEmpty() ? -1 : 0);
    return box;
}

} // namespace

ReplaceDialog::ReplaceDialog(const QString &caption, const QString &root, const QString &startText, QWidget *parent)
    : QDialog(parent)
    , m_root(root)
{
    setObjectName(QStringLiteral("ReplaceDlg"));
    setWindowTitle(caption);
    m_search = historyBox(searchHistoryPath(root), kSearchHistoryReadFailed, QStringLiteral("ComboBox1"));
    m_replace = historyBox(replaceHistoryPath(root), kReplaceHistoryReadFailed, QStringLiteral("ComboBox2"));
    // A start text replaces only the shown text; the history list is unchanged.
    if (!startText.isEmpty())
        m_search->setEditText(startText);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("検索文字列"), m_search);
    form->addRow(QStringLiteral("置換文字列"), m_replace);
    auto *start = new QGroupBox(QStringLiteral("置換開始位置"));
    auto *startLayout = new QVBoxLayout(start);
    m_fromCursor = new QRadioButton(QStringLiteral("カーソル位置から"));
    m_fromCursor->setObjectName(QStringLiteral("FromCursor"));
    m_fromTop = new QRadioButton(QStringLiteral("ノートの先頭から"));
    m_fromTop->setObjectName(QStringLiteral("FromTop"));
    m_fromCursor->setChecked(true);
    startLayout->addWidget(m_fromCursor);
    startLayout->addWidget(m_fromTop);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    // OK is the default button, so Enter in either box accepts the dialog.
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(start);
    layout->addWidget(buttons);
}

QString ReplaceDialog::searchText() const
{
    return m_search->currentText();
}

QString ReplaceDialog::replacementText() const
{
    return m_replace->currentText();
}

bool ReplaceDialog::fromTop() const
{
    return m_fromTop->isChecked();
}

void ReplaceDialog::accept()
{
    // An empty search keeps the dialog open and stores nothing.
    if (searchText().isEmpty()) {
        showMessageBox(kSearchTextMissingMessage, MsgKind::Information);
        return;
    }
    const auto store = [](QComboBox *box, const QString &path) {
        const QString text = box->currentText();
        // An empty text leaves its history and file untouched.
        if (text.isEmpty())
            return;
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries.append(box->itemText(i));
        entries = historyWith(entries, text);
        box->clear();
        box->addItems(entries);
        // The refilled list comes from historyWith, and its first entry is shown.
        box->setCurrentIndex(0);
        // A history that cannot be written only loses the history.
        (void)writeHistory(path, entries);
    };
    store(m_search, searchHistoryPath(m_root));
    store(m_replace, replaceHistoryPath(m_root));
    QDialog::accept();
}

} // namespace cashbook

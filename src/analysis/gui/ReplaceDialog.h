#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QRadioButton;

namespace cashbook {

// The dialog of 科目の検索・置換, 摘要の検索・置換 and 全ての検索・置換: the search
// and replacement texts with their histories, and where the scan starts.
// OK with a search text stores both histories in the data root.
class ReplaceDialog final : public QDialog
{
    Q_OBJECT
public:
    // `startText` is the ledger's selected text in the cursor cell, if any.
    ReplaceDialog(const QString &caption, const QString &root, const QString &startText, QWidget *parent = nullptr);

    QString searchText() const;
    QString replacementText() const;
    bool fromTop() const;

    QComboBox *searchBox() const { return m_search; }
    QComboBox *replaceBox() const { return m_replace; }
    QRadioButton *fromCursorButton() const { return m_fromCursor; }
    QRadioButton *fromTopButton() const { return m_fromTop; }

    void accept() override;

private:
    QString m_root;
    QComboBox *m_search = nullptr;
    QComboBox *m_replace = nullptr;
    QRadioButton *m_fromCursor = nullptr;
    QRadioButton *m_fromTop = nullptr;
};

} // namespace cashbook

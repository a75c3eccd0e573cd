#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace cashbook {

// The first run's choice of the sample ledger that opens first.
class InstallDialog final : public QDialog
{
    Q_OBJECT
public:
    InstallDialog(const QString &programDir, QWidget *parent = nullptr);

    int choice() const;
    void setChoice(int item);
    QString chosenFontName() const;

private:
    void showPicture();
    void updateDescription();

    QString m_programDir;
    QButtonGroup *m_group = nullptr;
    QLabel *m_description = nullptr;
    QPushButton *m_view = nullptr;
};

} // namespace cashbook

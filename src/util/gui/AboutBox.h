#pragma once

#include <QDialog>

class QPushButton;

namespace cashbook {

// "バージョン情報": the product and version, the date it was made and the
// operating system it runs on.
class AboutBox final : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    QPushButton *closeButton() const { return m_close; }

private:
    QPushButton *m_close = nullptr;
};

} // namespace cashbook

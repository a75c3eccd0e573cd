/*
 * Builds the version dialog: three centred lines (the product, the creation line and the system
 * name from QSysInfo) above a close button.
 */
#include "util/gui/AboutBox.h"

#include "util/SystemName.h"

#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace cashbook {

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setObjectName(QStringLiteral("AboutBox"));
    auto *layout = new QVBoxLayout(this);
    // The system line is computed once, when the box is built.
    const QString lines[] = {
        kAboutProductLine, kAboutCreatedLine,
        aboutSystemName(QSysInfo::productType(), QSysInfo::kernelVersion(), QSysInfo::prettyProductName(),
                        QSysInfo::WordSize),
    };
    for (const QString &text : lines) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    // Because this is the default button, Enter closes the box through accept.
    m_close->setDefault(true);
    layout->addWidget(m_close, 0, Qt::AlignCenter);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumSize(465, 330);
}

} // namespace cashbook

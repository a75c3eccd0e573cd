/*
 * Shows the first-run sample choices as radio buttons with a description and a picture viewer, and
 * gives back the checked index for the set-up. Button ids are indices into sampleChoices, so
 * choice, updateDescription and showPicture all read the same table entry. The description follows
 * each button that becomes checked.
 */
#include "startup/gui/InstallDialog.h"

#include "startup/FirstRun.h"
#include "util/gui/MessageBox.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace cashbook {

InstallDialog::InstallDialog(const QString &programDir, QWidget *parent)
    : QDialog(parent)
    , m_programDir(programDir)
{
    setWindowTitle(QStringLiteral("サンプルの初期設定"));
    QFont f = font();
    // The font is raised to at least 12 points and never lowered. chosenFontName reports the
    // family of this font.
    if (f.pointSize() < 12)
        f.setPointSize(12);
    setFont(f);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("１回目の起動時に表示されるサンプルを選んで下さい。"), this));
    auto *box = new QGroupBox(QStringLiteral("▼インストール済みサンプル"), this);
    auto *grid = new QGridLayout(box);
    m_group = new QButtonGroup(this);
    const QList<SampleChoice> &choices = sampleChoices();
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(choices.at(i).radioText, box);
        m_group->addButton(radio, i);
        // Two buttons per row, so index 3 lands at row 1, column 1.
        grid->addWidget(radio, i / 2, i % 2);
    }
    m_group->button(0)->setChecked(true);
    layout->addWidget(box);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    layout->addWidget(m_description);
    layout->addWidget(new QLabel(QStringLiteral("『ファイル．．．開く』を利用して後からでも自由に変更できます。"), this));

    auto *buttons = new QHBoxLayout;
    m_view = new QPushButton(QStringLiteral("帳票を見る"), this);
    auto *decide = new QPushButton(QStringLiteral("決定"), this);
    decide->setDefault(true);
    buttons->addWidget(m_view);
    buttons->addStretch();
    buttons->addWidget(decide);
    layout->addLayout(buttons);

    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            updateDescription();
    });
    connect(m_view, &QPushButton::clicked, this, &InstallDialog::showPicture);
    connect(decide, &QPushButton::clicked, this, &QDialog::accept);
    updateDescription();
}

int InstallDialog::choice() const
{
    // With no button checked the id is -1, which becomes 0, the first sample.
    return qMax(0, m_group->checkedId());
}

void InstallDialog::setChoice(int item)
{
    // An index without a button is ignored, and the current choice stays.
    if (QAbstractButton *b = m_group->button(item))
        b->setChecked(true);
}

QString InstallDialog::chosenFontName() const
{
    return font().family();
}

void InstallDialog::updateDescription()
{
    m_description->setText(sampleChoices().at(choice()).description);
}

void InstallDialog::showPicture()
{
    const SampleChoice &c = sampleChoices().at(choice());
    // The picture is looked up under samples relative to the program folder given at construction.
    const QString path = QDir(m_programDir).filePath(QStringLiteral("samples/") + c.picture);
    QPixmap picture(path);
    if (picture.isNull()) {
        showMessageBox(QStringLiteral("帳票の画像「") + c.picture + QStringLiteral("」がありません。"),
                       MsgKind::Information);
        return;
    }
    QDialog window(this);
    window.setWindowTitle(c.pictureCaption);
    auto *layout = new QVBoxLayout(&window);
    auto *scroll = new QScrollArea(&window);
    auto *label = new QLabel;
    label->setPixmap(picture);
    scroll->setWidget(label);
    layout->addWidget(scroll);
    // The window fits the picture plus a 40-pixel margin, capped at 1000 by 800. A larger picture
    // scrolls inside it.
    window.resize(qMin(picture.width() + 40, 1000), qMin(picture.height() + 40, 800));
    window.exec();
}

} // namespace cashbook

/*
 * Edits one frame's gradation live and undoes it on Cancel. The constructor seeds the colour
 * buttons, direction radios, type list and middle-area slider from the frame. It connects every
 * control to write, then calls write once, so the frame already holds gradation settings before
 * the dialog shows. write copies the controls into the referenced record and runs the preview
 * callback. reject copies the fields saved at opening back from m_opened, previews again and
 * closes. MoveAllDialog only passes the two stepper values to its callback at each change and
 * keeps no offsets itself.
 */
#include "layout/gui/GradationDialog.h"

#include "layout/gui/ColourButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cashbook {

namespace {
// Starting slider value when the stored value lies outside the slider's 1–99 range; a stored 0 or
// 120 both start the slider at 50.
constexpr int kDefaultMiddleArea = 50;
} // namespace

// m_opened is copied from the record before write first runs, so it holds the fields reject puts
// back; m_record stays a reference, so the caller's record must outlive the dialog.
GradationDialog::GradationDialog(FrameRecord &record, std::function<void()> preview, QWidget *parent)
    : QDialog(parent)
    , m_record(record)
    , m_opened(record)
    , m_preview(std::move(preview))
{
    setWindowTitle(QStringLiteral("グラデーション"));
    setObjectName(QStringLiteral("GradationDlg"));
    auto *form = new QFormLayout;
    m_start = new ColourButton(record.GrdColor);
    m_start->setObjectName(QStringLiteral("startColor"));
    m_middle = new ColourButton(record.GrdMidColor);
    m_middle->setObjectName(QStringLiteral("midColor"));
    m_useMiddle = new QCheckBox(QStringLiteral("中央色を使う"));
    m_useMiddle->setObjectName(QStringLiteral("useMid"));
    // Only a stored 1 counts as using the middle colour; any other value leaves the box unchecked
    // and the middle button disabled.
    m_useMiddle->setChecked(record.useGradeMid == 1);
    m_middle->setEnabled(m_useMiddle->isChecked());
    m_end = new ColourButton(record.GrdEndColor);
    m_end->setObjectName(QStringLiteral("endColor"));
    form->addRow(QStringLiteral("開始色"), m_start);
    form->addRow(m_useMiddle);
    form->addRow(QStringLiteral("中央色"), m_middle);
    form->addRow(QStringLiteral("終了色"), m_end);

    auto *directions = new QHBoxLayout;
    const char *names[4] = {"dirTop", "dirLeft", "dirBottom", "dirRight"};
    const QString captions[4] = {QStringLiteral("上"), QStringLiteral("左"), QStringLiteral("下"), QStringLiteral("右")};
    for (int i = 0; i < 4; ++i) {
        m_direction[i] = new QRadioButton(captions[i]);
        m_direction[i]->setObjectName(QString::fromLatin1(names[i]));
        directions->addWidget(m_direction[i]);
    }
    // The stored direction is clamped to 0..3 so one radio is always checked; a stored 7 checks 右.
    // The order of names and captions is the index write stores back into GrdButton.
    m_direction[std::clamp(int(record.GrdButton), 0, 3)]->setChecked(true);
    form->addRow(QStringLiteral("方向"), directions);

    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("gradeType"));
    m_type->addItems({QStringLiteral("縦・横"), QStringLiteral("斜め"), QStringLiteral("四角形拡散"), QStringLiteral("菱形拡散"),
                      QStringLiteral("円形拡散")});
    // The list index is the stored GradeType, clamped to the five entries.
    m_type->setCurrentIndex(std::clamp(int(record.GradeType), 0, 4));
    form->addRow(QStringLiteral("種類"), m_type);
    m_area = new QSlider(Qt::Horizontal);
    m_area->setObjectName(QStringLiteral("midArea"));
    m_area->setRange(1, 99);
    m_area->setValue(record.GrdMidErea >= 1 && record.GrdMidErea <= 99 ? record.GrdMidErea : kDefaultMiddleArea);
    form->addRow(QStringLiteral("中央色の範囲設定"), m_area);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &GradationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GradationDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Every control change goes through write, so the frame and its preview follow each click.
    for (ColourButton *b : {m_start, m_middle, m_end})
        connect(b, &ColourButton::colourChanged, this, &GradationDialog::write);
    connect(m_useMiddle, &QCheckBox::toggled, this, [this](bool on) {
        m_middle->setEnabled(on);
        write();
    });
    // toggled fires for the radio turned off as well as the one turned on; only the one turned on
    // writes, so a direction change writes once.
    for (QRadioButton *r : m_direction)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                write();
        });
    connect(m_type, &QComboBox::currentIndexChanged, this, &GradationDialog::write);
    connect(m_area, &QSlider::valueChanged, this, &GradationDialog::write);
    // Writing before exec means opening the dialog already changes the frame's kind fields and
    // previews them; reject undoes this.
    write();
}

void GradationDialog::write()
{
    FrameRecord &r = m_record;
    // A gradation fills the frame: boxes take the box gradation, text frames
    // a gradation background behind their characters, unless their characters
    // are gradated already (N, S and D gradation characters keep their effect).
    const bool gradatedCharacters = r.BmpKind == bmpkind::Text && r.Sub2Kind >= 16 && r.Sub2Kind <= 18;
    // Text frames with Sub2Kind 16 to 18 keep their tParent and Sub2Kind; every other frame gets
    // tParent 0.
    if (!gradatedCharacters)
        r.tParent = 0;
    // Text frames keep Sub2Kind 4 or 8 and any other plain value becomes 8, so 0 becomes 8 while
    // 17 stays 17; frames of every other kind get -3.
    if (r.BmpKind == bmpkind::Text) {
        if (r.Sub2Kind != 4 && r.Sub2Kind != 8 && !gradatedCharacters)
            r.Sub2Kind = 8;
    } else {
        r.Sub2Kind = -3;
    }
    r.GrdColor = m_start->colour();
    r.GrdMidColor = m_middle->colour();
    r.useGradeMid = m_useMiddle->isChecked() ? 1 : 0;
    r.GrdEndColor = m_end->colour();
    // When no radio is checked, GrdButton keeps its earlier value.
    for (int i = 0; i < 4; ++i) {
        if (m_direction[i]->isChecked())
            r.GrdButton = quint8(i);
    }
    r.GradeType = quint8(m_type->currentIndex());
    // The slider's range keeps this within 1..99.
    r.GrdMidErea = m_area->value();
    if (m_preview)
        m_preview();
}

// Puts back each field write changes, plus BmpKind, then previews so the canvas shows the frame as
// it was before QDialog::reject closes the dialog.
void GradationDialog::reject()
{
    FrameRecord &r = m_record;
    r.tParent = m_opened.tParent;
    r.BmpKind = m_opened.BmpKind;
    r.Sub2Kind = m_opened.Sub2Kind;
    r.GrdColor = m_opened.GrdColor;
    r.GrdMidColor = m_opened.GrdMidColor;
    r.GrdEndColor = m_opened.GrdEndColor;
    r.GrdButton = m_opened.GrdButton;
    r.GradeType = m_opened.GradeType;
    r.useGradeMid = m_opened.useGradeMid;
    r.GrdMidErea = m_opened.GrdMidErea;
    if (m_preview)
        m_preview();
    QDialog::reject();
}

// Both steppers run from -200 to 200 page pixels. Each change passes the total offsets of both
// steppers, not the step just taken, so the callback must move from a fixed starting state; OK and
// Cancel only close the dialog.
MoveAllDialog::MoveAllDialog(std::function<void(int dx, int dy)> moveTo, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("全枠移動ダイアログ"));
    setObjectName(QStringLiteral("MovingDlg"));
    auto *form = new QFormLayout;
    auto *horizontal = new QSpinBox;
    horizontal->setObjectName(QStringLiteral("horizontalMove"));
    horizontal->setRange(-200, 200);
    auto *vertical = new QSpinBox;
    vertical->setObjectName(QStringLiteral("verticalMove"));
    vertical->setRange(-200, 200);
    form->addRow(QStringLiteral("左右移動"), horizontal);
    form->addRow(QStringLiteral("上下移動"), vertical);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &MoveAllDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MoveAllDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The callback is moved into one lambda that both connections then share a copy of; a null
    // callback makes every change do nothing.
    auto apply = [horizontal, vertical, moveTo = std::move(moveTo)] {
        if (moveTo)
            moveTo(horizontal->value(), vertical->value());
    };
    connect(horizontal, &QSpinBox::valueChanged, this, apply);
    connect(vertical, &QSpinBox::valueChanged, this, apply);
}

} // namespace cashbook

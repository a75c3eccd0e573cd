/*
 * Builds the "枠の設定" dialog for one frame record and turns its edits back into that record. The
 * constructor copies the record and builds six tabs from the copy; the three text tabs are enabled
 * only for text frames. After construction the caller may fill the table-rule group with
 * setTableRules and narrow the roles with setRolesTaken. After acceptance it reads the result
 * through applyTo, applyInfoTo, requestedIndex, requestedBounds and tableRules. accept checks the
 * index and any changed bounds first and keeps the dialog open on a bad value; no record changes
 * until applyTo or applyInfoTo runs.
 */
#include "layout/gui/FrameSettingsDialog.h"

#include "layout/gui/ColourButton.h"
#include "util/gui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace cashbook {

namespace {

// Used by roundOf when a roundness box holds no readable number.
constexpr int kDefaultRound = 10;
// Bound of the position and size boxes on the information tab, in both directions.
constexpr int kMaxCoordinate = 100000;

QSpinBox *spin(const QString &name, int min, int max, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(min, max);
    // An out-of-range record value shows as the nearest bound, and that bound is what applyTo
    // writes back.
    box->setValue(std::clamp(value, min, max));
    return box;
}

// Empty means the default roundness.
int roundOf(const QLineEdit *edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    // Typed numbers are clamped to the roundness limits, so "250" gives 100, and empty or
    // unreadable text gives 10.
    return ok ? std::clamp(v, FrameLimits::minRound, FrameLimits::maxRound) : kDefaultRound;
}

} // namespace

int buttonColour(const QPushButton *button)
{
    // Reads the "bgr" property that ColourButton::setColour keeps in step with its colour; a null
    // button reads as 0.
    return button ? button->property("bgr").toInt() : 0;
}

FrameSettingsDialog::FrameSettingsDialog(const FrameRecord &current, int currentIndex, int frameCount,
                                         const DesignPage &page, QWidget *parent)
    : QDialog(parent)
    , m_current(current)
    , m_currentIndex(currentIndex)
    , m_frameCount(frameCount)
    , m_page(page)
{
    setWindowTitle(QStringLiteral("枠の設定"));
    setObjectName(QStringLiteral("InitForm"));
    m_tabs = new QTabWidget(this);
    // The order of these tabs fixes the indexes 2, 3 and 4 used just below for the text tabs; a
    // tab inserted before them would enable the wrong ones.
    m_tabs->addTab(linePage(), QStringLiteral("線"));
    m_tabs->addTab(shapePage(), QStringLiteral("図形色・丸み"));
    m_tabs->addTab(textSettingsPage(), QStringLiteral("文字設定"));
    m_tabs->addTab(textInputPage(), QStringLiteral("文字作成"));
    m_tabs->addTab(specialPage(), QStringLiteral("特殊文字"));
    m_tabs->addTab(infoPage(), QStringLiteral("枠の情報"));
    const bool text = current.BmpKind == bmpkind::Text;
    m_tabs->setTabEnabled(2, text);
    m_tabs->setTabEnabled(3, text);
    m_tabs->setTabEnabled(4, text);
    // Wide enough for every tab caption: no scroll arrows on the tab row.
    m_tabs->setMinimumWidth(m_tabs->tabBar()->sizeHint().width() + 2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Connected to this class's accept so OK goes through the index and bounds checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &FrameSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FrameSettingsDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

void FrameSettingsDialog::showPage(const QString &caption)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        // Only an enabled tab with exactly that caption is shown; for a non-text frame, a text
        // tab's caption leaves the current tab as it is.
        if (m_tabs->tabText(i) == caption && m_tabs->isTabEnabled(i))
            m_tabs->setCurrentIndex(i);
    }
}

QPushButton *FrameSettingsDialog::colourButton(const QString &name, int bgr)
{
    // Built as a ColourButton but returned as a plain button; buttonColour reads it back through
    // the property, and setTableRules casts it back.
    auto *button = new ColourButton(bgr);
    button->setObjectName(name);
    return button;
}

QWidget *FrameSettingsDialog::linePage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_lineStyle = new QComboBox;
    m_lineStyle->setObjectName(QStringLiteral("lineStyle"));
    m_lineStyle->addItems({QStringLiteral("実線"), QStringLiteral("破線"), QStringLiteral("点線"),
                           QStringLiteral("一点鎖線"), QStringLiteral("二点鎖線")});
    // Out-of-range styles show as the nearest of items 0 to 4.
    m_lineStyle->setCurrentIndex(std::clamp(m_current.SenStyle, 0, 4));
    form->addRow(QStringLiteral("種類"), m_lineStyle);
    m_lineColour = colourButton(QStringLiteral("lineColor"), m_current.SenColor);
    form->addRow(QStringLiteral("色"), m_lineColour);
    m_lineWidth = spin(QStringLiteral("lineWidth"), FrameLimits::minLineWidth, FrameLimits::maxLineWidth, m_current.SenW100);
    form->addRow(QStringLiteral("太さ"), m_lineWidth);
    // Both connections are made after the start values are set, so building the page does not
    // count as a choice; activated fires only when the user picks an item.
    connect(m_lineStyle, &QComboBox::activated, this, [this] { m_lineChosen = true; });
    connect(m_lineWidth, &QSpinBox::valueChanged, this, [this] { m_lineChosen = true; });
    // Not set from the record; when ticked, applyTo leaves the line width as the record had it.
    m_tableParent = new QCheckBox(QStringLiteral("表親枠"));
    m_tableParent->setObjectName(QStringLiteral("tableParent"));
    form->addRow(m_tableParent);
    auto *rules = new QGroupBox(QStringLiteral("表の縦横線"));
    rules->setObjectName(QStringLiteral("tableRules"));
    auto *rulesForm = new QFormLayout(rules);
    // Black and width 1 hold only until setTableRules; the group stays disabled unless that call
    // makes it editable.
    m_ruleColour = colourButton(QStringLiteral("ruleColor"), 0);
    m_ruleWidth = spin(QStringLiteral("ruleWidth"), TableRules::minWidth, TableRules::maxWidth, 1);
    rulesForm->addRow(QStringLiteral("色"), m_ruleColour);
    rulesForm->addRow(QStringLiteral("太さ"), m_ruleWidth);
    rules->setEnabled(false);
    form->addRow(rules);
    return page;
}

QWidget *FrameSettingsDialog::shapePage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // One validator serves both boxes and is owned by the page.
    auto *validator = new QIntValidator(FrameLimits::minRound, FrameLimits::maxRound, page);
    m_roundH = new QLineEdit(QString::number(m_current.SmaruAngleH));
    m_roundH->setObjectName(QStringLiteral("roundH"));
    m_roundH->setValidator(validator);
    m_roundV = new QLineEdit(QString::number(m_current.SmaruAngleV));
    m_roundV->setObjectName(QStringLiteral("roundV"));
    m_roundV->setValidator(validator);
    m_roundLinked = new QCheckBox(QStringLiteral("縦横連動"));
    m_roundLinked->setObjectName(QStringLiteral("roundLinked"));
    // Linked from the start only when both roundnesses are equal.
    m_roundLinked->setChecked(m_current.SmaruAngleH == m_current.SmaruAngleV);
    // textEdited fires for typing but not for setText, so the mirrored box does not echo back into
    // this one.
    connect(m_roundH, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_roundLinked->isChecked())
            m_roundV->setText(t);
    });
    connect(m_roundV, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_roundLinked->isChecked())
            m_roundH->setText(t);
    });
    form->addRow(QStringLiteral("隅丸枠丸み　横"), m_roundH);
    form->addRow(QStringLiteral("縦"), m_roundV);
    form->addRow(m_roundLinked);
    m_backColour = colourButton(QStringLiteral("backColor"), m_current.BackColor);
    form->addRow(QStringLiteral("図形塗色"), m_backColour);
    m_transparent = new QCheckBox(QStringLiteral("透明にする"));
    m_transparent->setObjectName(QStringLiteral("transparent"));
    // Only tParent 1 counts as transparent; applyTo writes 0 or 1.
    m_transparent->setChecked(m_current.tParent == 1);
    form->addRow(m_transparent);
    auto *removeGradation = new QPushButton(QStringLiteral("グラデーション化のキャンセル"));
    removeGradation->setObjectName(QStringLiteral("removeGradation"));
    // The same three Sub2Kind values that applyTo clears; other effects leave nothing to remove.
    removeGradation->setEnabled(m_current.Sub2Kind == -3 || m_current.Sub2Kind == 4 || m_current.Sub2Kind == 8);
    auto *gradation = new QPushButton(QStringLiteral("グラデーション化"));
    gradation->setObjectName(QStringLiteral("gradation"));
    gradation->setEnabled(m_current.BmpKind != bmpkind::Picture && m_current.BmpKind != bmpkind::Line
                          && m_current.BmpKind != bmpkind::VHLine);
    // Goes through the same index and bounds checks as OK before the dialog closes.
    connect(gradation, &QPushButton::clicked, this, [this] {
        m_gradationRequested = true;
        accept();
    });
    form->addRow(gradation);
    // Only marks the request and greys out the button; the effect is cleared in applyTo, so Cancel
    // leaves the record as it was.
    connect(removeGradation, &QPushButton::clicked, this, [this, removeGradation] {
        m_gradationRemoved = true;
        removeGradation->setEnabled(false);
    });
    form->addRow(removeGradation);
    return page;
}

QWidget *FrameSettingsDialog::textSettingsPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_horizontal = new QRadioButton(QStringLiteral("横書き"));
    m_horizontal->setObjectName(QStringLiteral("horizontal"));
    m_vertical = new QRadioButton(QStringLiteral("縦書き"));
    // Any MojiOrient other than 1 shows as horizontal writing.
    m_vertical->setObjectName(QStringLiteral("vertical"));
    (m_current.MojiOrient == 1 ? m_vertical : m_horizontal)->setChecked(true);
    form->addRow(m_horizontal, m_vertical);
    m_marginLeft = spin(QStringLiteral("marginLeft"), FrameLimits::minMargin, FrameLimits::maxMargin, m_current.MojiLmg);
    m_marginTop = spin(QStringLiteral("marginTop"), FrameLimits::minMargin, FrameLimits::maxMargin, m_current.MojiTmg);
    m_marginRight = spin(QStringLiteral("marginRight"), FrameLimits::minMargin, FrameLimits::maxMargin, m_current.MojiRmg);
    m_marginBottom = spin(QStringLiteral("marginBottom"), FrameLimits::minMargin, FrameLimits::maxMargin, m_current.MojiBmg);
    form->addRow(QStringLiteral("左余白"), m_marginLeft);
    form->addRow(QStringLiteral("上余白"), m_marginTop);
    form->addRow(QStringLiteral("右余白"), m_marginRight);
    form->addRow(QStringLiteral("下余白"), m_marginBottom);
    m_linePitch = spin(QStringLiteral("linePitch"), FrameLimits::minMargin, FrameLimits::maxMargin, m_current.LinePitch);
    // A non-finite pitch shows as 0, and a fraction is cut toward zero, so 2.5 shows as 2.
    m_charPitch = spin(QStringLiteral("charPitch"), FrameLimits::minMargin, FrameLimits::maxMargin,
                       std::isfinite(m_current.MojiPitch) ? int(m_current.MojiPitch) : 0);
    form->addRow(QStringLiteral("行間隔"), m_linePitch);
    form->addRow(QStringLiteral("文字間隔"), m_charPitch);
    m_xAlign = new QComboBox;
    m_xAlign->setObjectName(QStringLiteral("xAlign"));
    m_xAlign->addItems({QStringLiteral("左寄せ"), QStringLiteral("中央"), QStringLiteral("右寄せ"), QStringLiteral("等間隔")});
    m_xAlign->setCurrentIndex(std::clamp(m_current.MojiXset, 0, 3));
    form->addRow(QStringLiteral("行横の配置"), m_xAlign);
    m_yAlign = new QComboBox;
    m_yAlign->setObjectName(QStringLiteral("yAlign"));
    m_yAlign->addItems({QStringLiteral("上寄せ"), QStringLiteral("中央"), QStringLiteral("下寄せ")});
    m_yAlign->setCurrentIndex(std::clamp(m_current.MojiYset, 0, 2));
    form->addRow(QStringLiteral("行縦の配置"), m_yAlign);
    m_returnMark = new QCheckBox(QStringLiteral("改行マーク表示"));
    m_returnMark->setObjectName(QStringLiteral("returnMark"));
    m_returnMark->setChecked(m_current.mReturnMark != 0);
    m_wrapMode = new QCheckBox(QStringLiteral("自動改行する"));
    m_wrapMode->setObjectName(QStringLiteral("wrapMode"));
    m_wrapMode->setChecked(m_current.mWrapMode != 0);
    m_ymdAuto = new QCheckBox(QStringLiteral("年月日自動更新"));
    m_ymdAuto->setObjectName(QStringLiteral("ymdAuto"));
    m_ymdAuto->setChecked(m_current.mYmdAuto != 0);
    form->addRow(m_returnMark);
    form->addRow(m_wrapMode);
    form->addRow(m_ymdAuto);
    return page;
}

QWidget *FrameSettingsDialog::textInputPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("textMemo"));
    // The lines are joined by line breaks for editing; the modified flag is cleared after filling,
    // so applyTo rewrites the text only when the user changed it.
    m_text->setPlainText(frameTextLines(m_current).join(QLatin1Char('\n')));
    m_text->document()->setModified(false);
    layout->addWidget(m_text);
    auto *form = new QFormLayout;
    m_fontColour = colourButton(QStringLiteral("fontColor"), m_current.FontColor);
    form->addRow(QStringLiteral("文字色"), m_fontColour);
    layout->addLayout(form);
    return page;
}

QWidget *FrameSettingsDialog::specialPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_shadowKind = new QComboBox;
    m_shadowKind->setObjectName(QStringLiteral("shadowKind"));
    m_shadowKind->addItems({QStringLiteral("標準文字"), QStringLiteral("未使用"), QStringLiteral("標準影付文字"),
                            QStringLiteral("ぼかし影付文字"), QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝ影付文字")});
    // A ShadowTP above 4 shows as the last item.
    m_shadowKind->setCurrentIndex(std::clamp(int(m_current.ShadowTP), 0, 4));
    form->addRow(QStringLiteral("影の種類"), m_shadowKind);
    // Distances outside ±100 show as the nearest bound, and so do the other special-text values
    // outside their box ranges.
    m_shadowX = spin(QStringLiteral("shadowX"), -100, 100, m_current.ShadowmmX);
    m_shadowY = spin(QStringLiteral("shadowY"), -100, 100, m_current.ShadowmmY);
    form->addRow(QStringLiteral("影の距離Ｘ"), m_shadowX);
    form->addRow(QStringLiteral("影の距離Ｙ"), m_shadowY);
    m_shadowColour = colourButton(QStringLiteral("shadowColor"), m_current.ShadowColor);
    m_shadowEndColour = colourButton(QStringLiteral("shadowEndColor"), m_current.ShadowEndColor);
    form->addRow(QStringLiteral("影の色"), m_shadowColour);
    form->addRow(QStringLiteral("影の終了色"), m_shadowEndColour);
    m_shadowBalance = spin(QStringLiteral("shadowBalance"), 0, 60, m_current.ShadowBarance);
    m_shadowWidth = spin(QStringLiteral("shadowWidth"), 0, 20, m_current.ShadowWidth);
    form->addRow(QStringLiteral("ぼかし濃さ"), m_shadowBalance);
    form->addRow(QStringLiteral("影の太さ"), m_shadowWidth);
    m_charGradation = new QComboBox;
    m_charGradation->setObjectName(QStringLiteral("charGradation"));
    m_charGradation->addItems({QStringLiteral("標準文字"), QStringLiteral("Nｸﾞﾗﾃﾞｰｼｮﾝ文字"),
                               QStringLiteral("Sｸﾞﾗﾃﾞｰｼｮﾝ文字"), QStringLiteral("Dｸﾞﾗﾃﾞｰｼｮﾝ文字")});
    const int effect = m_current.Sub2Kind;
    // Sub2Kind 16, 17 and 18 select the gradated items; any other value shows 標準文字, and applyTo
    // keeps it unless a gradation is picked.
    m_charGradation->setCurrentIndex(effect == 16 ? 1 : effect == 17 ? 2 : effect == 18 ? 3 : 0);
    form->addRow(QStringLiteral("グラデーション文字"), m_charGradation);
    m_outlined = new QCheckBox(QStringLiteral("する"));
    m_outlined->setObjectName(QStringLiteral("outlined"));
    m_outlined->setChecked(m_current.FukuroMj == 1);
    m_outlineColour = colourButton(QStringLiteral("outlineColor"), m_current.FukuroColor);
    m_outlineWidth = spin(QStringLiteral("outlineWidth"), 1, 9, m_current.FukuroWidth);
    form->addRow(QStringLiteral("袋文字"), m_outlined);
    form->addRow(QStringLiteral("袋文字の色"), m_outlineColour);
    form->addRow(QStringLiteral("袋文字の太さ"), m_outlineWidth);
    m_doubleOutlined = new QCheckBox(QStringLiteral("する"));
    m_doubleOutlined->setObjectName(QStringLiteral("doubleOutlined"));
    m_doubleOutlined->setChecked(m_current.wFukuroMj == 1);
    m_doubleOutlineColour = colourButton(QStringLiteral("doubleOutlineColor"), m_current.wFukuroColor);
    m_doubleOutlineWidth = spin(QStringLiteral("doubleOutlineWidth"), 1, 9, m_current.wFukuroWidth);
    form->addRow(QStringLiteral("二重袋文字"), m_doubleOutlined);
    form->addRow(QStringLiteral("二重袋文字の色"), m_doubleOutlineColour);
    form->addRow(QStringLiteral("二重袋文字の太さ"), m_doubleOutlineWidth);
    return page;
}

QWidget *FrameSettingsDialog::infoPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Out-of-range numbers are typed through and refused on OK with the message that explains them.
    m_index = spin(QStringLiteral("indexBox"), -999, 999, m_currentIndex);
    form->addRow(QStringLiteral("Index番号"), m_index);
    QString kindLabel;
    switch (m_current.BmpKind) {
    case bmpkind::Picture: kindLabel = QStringLiteral("画像"); break;
    case bmpkind::Rectangle: kindLabel = QStringLiteral("四角形"); break;
    case bmpkind::Circle: kindLabel = QStringLiteral("円形"); break;
    case bmpkind::RoundedRectangle: kindLabel = QStringLiteral("隅丸四角形"); break;
    case bmpkind::Text:
        kindLabel = m_current.SubKind == 1 ? QStringLiteral("隅丸文字枠")
            : m_current.SubKind == 2       ? QStringLiteral("円形文字枠")
                                           : QStringLiteral("四角形文字枠");
        break;
    case bmpkind::Line: kindLabel = QStringLiteral("直線"); break;
    case bmpkind::VHLine: kindLabel = QStringLiteral("垂直・水平線"); break;
    default: kindLabel = QStringLiteral("不明"); break;
    }
    // The kinds a frame may change into: boxes among the box shapes, text
    // frames among the text shapes; the others keep their kind.
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("kindBox"));
    // The main table is recognised by its role, so a main-table text frame keeps both its kind and
    // its role.
    const bool table = m_current.wakuKind == wakukind::MainTable;
    const bool box = m_current.BmpKind == bmpkind::Rectangle || m_current.BmpKind == bmpkind::Circle
        || m_current.BmpKind == bmpkind::RoundedRectangle;
    // Sub2Kind 1 or 2 also keeps a text frame from changing shape.
    const bool shapedText = m_current.BmpKind == bmpkind::Text && !table && m_current.Sub2Kind != 1 && m_current.Sub2Kind != 2;
    // Each item carries {BmpKind, SubKind}; applyInfoTo uses it only when the list holds both.
    auto addKind = [this](const QString &label, int bmp, int sub) { m_kind->addItem(label, QList<QVariant>{bmp, sub}); };
    if (box) {
        addKind(QStringLiteral("四角形"), bmpkind::Rectangle, 0);
        addKind(QStringLiteral("円形"), bmpkind::Circle, 0);
        addKind(QStringLiteral("隅丸四角形"), bmpkind::RoundedRectangle, 0);
        // A circle selects item 1, a rounded rectangle item 2 and a rectangle item 0.
        m_kind->setCurrentIndex(m_current.BmpKind == bmpkind::Circle ? 1 : m_current.BmpKind == bmpkind::RoundedRectangle ? 2 : 0);
    } else if (shapedText) {
        addKind(QStringLiteral("四角形文字枠"), bmpkind::Text, 0);
        addKind(QStringLiteral("隅丸文字枠"), bmpkind::Text, 1);
        addKind(QStringLiteral("円形文字枠"), bmpkind::Text, 2);
        // A SubKind outside 0 to 2 shows as the nearest shape, and applyInfoTo writes that shape
        // back.
        m_kind->setCurrentIndex(std::clamp(m_current.SubKind, 0, 2));
    } else {
        // One disabled item names the kind; applyInfoTo skips a disabled box, so the kind stays.
        addKind(kindLabel, m_current.BmpKind, m_current.SubKind);
        m_kind->setEnabled(false);
    }
    form->addRow(QStringLiteral("枠の種類"), m_kind);
    // The roles in the order of the list; the main table's role is never given or taken here.
    m_role = new QComboBox;
    m_role->setObjectName(QStringLiteral("roleBox"));
    // A wakuKind outside 1 to 10 shows as role 0, for which an extra first item is added so that
    // findData finds it.
    const int normalRole = m_current.wakuKind >= 1 && m_current.wakuKind <= 10 ? m_current.wakuKind : 0;
    if (normalRole == 0)
        m_role->addItem(wakuKindLabel(0), 0);
    for (int role : {2, 3, 1, 4, 5, 6, 7, 8, 9, 10})
        m_role->addItem(wakuKindLabel(role), role);
    m_role->setCurrentIndex(m_role->findData(normalRole));
    // With nothing taken, every item stays selectable except a main-table item that is not
    // selected; the caller may narrow this later.
    setRolesTaken({});
    // Roles change only for text frames that are not the main table.
    m_role->setEnabled(m_current.BmpKind == bmpkind::Text && !table);
    form->addRow(QStringLiteral("枠名称"), m_role);
    auto *path = new QLabel(m_current.ImagePath);
    path->setObjectName(QStringLiteral("fileName"));
    form->addRow(QStringLiteral("ファイル名"), path);
    // requestedBounds compares with these same bounds, so untouched boxes report no change.
    const FrameBounds b = pointToImage(m_current);
    m_left = spin(QStringLiteral("leftBox"), -kMaxCoordinate, kMaxCoordinate, b.left);
    m_top = spin(QStringLiteral("topBox"), -kMaxCoordinate, kMaxCoordinate, b.top);
    // Width and height start at 1 or more, even when the record's bounds are smaller.
    m_width = spin(QStringLiteral("widthBox"), 1, kMaxCoordinate, b.width);
    m_height = spin(QStringLiteral("heightBox"), 1, kMaxCoordinate, b.height);
    form->addRow(QStringLiteral("左位置"), m_left);
    form->addRow(QStringLiteral("上位置"), m_top);
    form->addRow(QStringLiteral("枠巾"), m_width);
    form->addRow(QStringLiteral("枠高さ"), m_height);
    // Read-only figures: the size at 100 % and the count that bounds the index.
    form->addRow(QStringLiteral("100％枠サイズ　枠巾"), new QLabel(QString::number(m_current.Width100)));
    form->addRow(QStringLiteral("枠高"), new QLabel(QString::number(m_current.Height100)));
    form->addRow(QStringLiteral("最大枠数"), new QLabel(QString::number(m_frameCount)));
    return page;
}

void FrameSettingsDialog::setTableRules(const TableRules &rules, bool editable)
{
    // m_ruleColour was built by colourButton as a ColourButton, and this cast relies on that.
    static_cast<ColourButton *>(m_ruleColour)->setColour(rules.colour);
    m_ruleWidth->setValue(std::clamp(rules.width, TableRules::minWidth, TableRules::maxWidth));
    // The group is found by its object name.
    if (auto *group = findChild<QGroupBox *>(QStringLiteral("tableRules")))
        group->setEnabled(editable);
}

TableRules FrameSettingsDialog::tableRules() const
{
    // Reads the boxes as shown, even while the group is disabled.
    return {buttonColour(m_ruleColour), m_ruleWidth->value()};
}

void FrameSettingsDialog::setRolesTaken(const QList<int> &rolesTaken)
{
    // QComboBox's default model is a QStandardItemModel; with any other model nothing is greyed
    // out.
    auto *model = qobject_cast<QStandardItemModel *>(m_role->model());
    if (!model)
        return;
    for (int i = 0; i < m_role->count(); ++i) {
        const int role = m_role->itemData(i).toInt();
        // The selected item stays enabled, so a frame can keep a role that is counted as taken.
        const bool own = i == m_role->currentIndex();
        // One frame per standard role: a second title or table would be printed twice.
        const bool free = role == 0 || role == wakukind::User || !rolesTaken.contains(role);
        // With {2} taken, role 2 greys out unless it is selected, roles 0 and User stay enabled,
        // and the main table greys out unless it is selected.
        model->item(i)->setEnabled(own || (role != wakukind::MainTable && free));
    }
}

void FrameSettingsDialog::applyInfoTo(FrameRecord &record) const
{
    // A disabled box means the kind may not change here.
    if (m_kind->isEnabled()) {
        const QList<QVariant> kind = m_kind->currentData().toList();
        if (kind.size() == 2) {
            record.BmpKind = kind[0].toInt();
            record.SubKind = kind[1].toInt();
        }
    }
    // The role is written only when its box was enabled.
    if (m_role->isEnabled())
        record.wakuKind = m_role->currentData().toInt();
}

int FrameSettingsDialog::requestedIndex() const
{
    // The raw box value; accept refuses anything below 0 or at frameCount and above.
    return m_index->value();
}

std::optional<FrameBounds> FrameSettingsDialog::requestedBounds() const
{
    const FrameBounds b{m_left->value(), m_top->value(), m_width->value(), m_height->value()};
    // Bounds equal to the shown ones mean no move or resize was asked for.
    if (b == pointToImage(m_current))
        return std::nullopt;
    return b;
}

void FrameSettingsDialog::accept()
{
    const int index = requestedIndex();
    // Each refusal shows its message and returns, so the dialog stays open for a correction.
    if (index < 0) {
        showMessageBox(QStringLiteral("Indexの数字は０以上です。"), MsgKind::Warning);
        return;
    }
    if (index >= m_frameCount) {
        showMessageBox(QStringLiteral("Indexの数字が大きすぎます。"), MsgKind::Warning);
        return;
    }
    // Only changed bounds are checked, so a frame already outside the margins can still be
    // accepted if it is not moved.
    if (const auto b = requestedBounds()) {
        // On the default page (794 wide, margins 36), a frame 100 wide may start anywhere from 36
        // to 658.
        const bool inside = b->left >= m_page.marginLeft && b->left <= m_page.width - b->width - m_page.marginRight
            && b->top >= m_page.marginTop && b->top <= m_page.height - b->height - m_page.marginBottom;
        if (!inside) {
            showMessageBox(QStringLiteral("枠サイズの数字が範囲外です。"), MsgKind::Warning);
            return;
        }
    }
    // Only here does the dialog close as accepted.
    QDialog::accept();
}

void FrameSettingsDialog::applyTo(FrameRecord &r) const
{
    // Choosing a line style or width asks for an outline: a frame drawn without
    // one (a new text frame) gets it.
    const bool lineChosen = m_lineChosen || m_lineStyle->currentIndex() != std::clamp(m_current.SenStyle, 0, 4)
        || m_lineWidth->value() != m_current.SenW100;
    // The comparison above also catches clamped start values: a record width of 500 shows as 300
    // and counts as chosen even if untouched.
    r.SenStyle = m_lineStyle->currentIndex();
    r.SenColor = buttonColour(m_lineColour);
    // A ticked 表親枠 leaves SenW100 and SenWidth as they were.
    if (!m_tableParent->isChecked()) {
        r.SenW100 = std::clamp(m_lineWidth->value(), FrameLimits::minLineWidth, FrameLimits::maxLineWidth);
        r.SenWidth = r.SenW100;
    }
    if (lineChosen)
        r.sParent = 0;
    // Empty or unreadable roundness boxes become 10.
    r.SmaruAngleH = roundOf(m_roundH);
    r.SmaruAngleV = roundOf(m_roundV);
    r.BackColor = buttonColour(m_backColour);
    const quint8 transparent = m_transparent->isChecked() ? 1 : 0;
    // oldParent changes only when transparency is toggled; an unchanged choice leaves it as it
    // was.
    if (transparent != r.tParent)
        r.oldParent = r.tParent; // the background it had, kept with the frame
    r.tParent = transparent;
    // Checked against the record's effect, so the request does nothing when the effect is not one
    // of these three.
    if (m_gradationRemoved && (r.Sub2Kind == -3 || r.Sub2Kind == 4 || r.Sub2Kind == 8))
        r.Sub2Kind = 0;
    // For other kinds the text and special-text tabs are ignored, even though their widgets were
    // built.
    if (r.BmpKind != bmpkind::Text)
        return;
    r.MojiOrient = m_vertical->isChecked() ? 1 : 0;
    r.MojiLmg = m_marginLeft->value();
    r.MojiTmg = m_marginTop->value();
    r.MojiRmg = m_marginRight->value();
    r.MojiBmg = m_marginBottom->value();
    r.LinePitch = m_linePitch->value();
    // The pitch may hold a fraction the box cannot show: it is kept unless changed.
    if (m_charPitch->value() != (std::isfinite(m_current.MojiPitch) ? int(m_current.MojiPitch) : 0))
        r.MojiPitch = m_charPitch->value();
    r.MojiXset = m_xAlign->currentIndex();
    r.MojiYset = m_yAlign->currentIndex();
    r.mReturnMark = m_returnMark->isChecked() ? 1 : 0;
    r.mWrapMode = m_wrapMode->isChecked() ? 1 : 0;
    r.mYmdAuto = m_ymdAuto->isChecked() ? 1 : 0;
    r.FontColor = buttonColour(m_fontColour);
    // setFrameText keeps at most 99 lines; its report of a cut is dropped here.
    if (m_text->document()->isModified())
        (void)setFrameText(r, m_text->toPlainText().split(QLatin1Char('\n')));
    // The item index is the shadow kind, so 未使用 writes 1.
    r.ShadowTP = quint8(m_shadowKind->currentIndex());
    // Justified lines cannot carry a transparent or blurred shadow: those lines are left-aligned.
    if (r.MojiXset == 3 && (r.ShadowTP == 1 || r.ShadowTP == 3))
        r.MojiXset = 0;
    r.ShadowmmX = m_shadowX->value();
    r.ShadowmmY = m_shadowY->value();
    r.ShadowColor = buttonColour(m_shadowColour);
    r.ShadowEndColor = buttonColour(m_shadowEndColour);
    r.ShadowBarance = m_shadowBalance->value();
    r.ShadowWidth = m_shadowWidth->value();
    // Item indexes map to Sub2Kind: 4 with 標準文字 chosen stays 4, but 17 with 標準文字 becomes 0.
    static const int effects[] = {0, 16, 17, 18};
    const int chosen = effects[std::clamp(m_charGradation->currentIndex(), 0, 3)];
    // Gradated characters replace a character effect; other effects stay.
    if (chosen != 0 || r.Sub2Kind > 15)
        r.Sub2Kind = chosen;
    r.FukuroMj = m_outlined->isChecked() ? 1 : 0;
    r.FukuroColor = buttonColour(m_outlineColour);
    // The width boxes range from 1 to 9, so narrowing to quint8 cannot wrap.
    r.FukuroWidth = quint8(m_outlineWidth->value());
    r.wFukuroMj = m_doubleOutlined->isChecked() ? 1 : 0;
    r.wFukuroColor = buttonColour(m_doubleOutlineColour);
    r.wFukuroWidth = quint8(m_doubleOutlineWidth->value());
}

} // namespace cashbook

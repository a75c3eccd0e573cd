/*
 * Builds four settings pages: paper, two print pages and fonts. Each one lays out its widgets in
 * its constructor, connects their signals to handlers that write the user's choices into the
 * settings values m_v, and uses fill() to push m_v back into the widgets. Handlers test loading()
 * so that widget changes made by fill() inside load() are not stored as user choices. Choosing a
 * paper reruns the paper-dependent font and size checks, may clear mirrored margins and month-day
 * dates, and then emits paperChanged. The font handlers store a corrected value when a choice is
 * refused, then call load() so the widgets show what was kept.
 */
#include "print/gui/SettingsTabs.h"

#include "print/PrintPagination.h"
#include "print/PrinterPaper.h"
#include "util/gui/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace cashbook {

// 印刷用紙 -----------------------------------------------------------------

PaperTab::PaperTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("PaperSheet"));
    auto *grid = new QGridLayout(this);
    // Radio button ids are the item indices. The id a paper button reports is therefore the paper
    // kind passed to paperChosen and stored in m_v.paperKind, so the order of paperChoiceNames()
    // must follow the paper kind numbers.
    m_paperGroup = radioGroup(QStringLiteral("PaperGroup"), QStringLiteral("用紙選択"), paperChoiceNames(), m_paper);
    // Orientation buttons have id 0 for 縦 and id 1 for 横. The handler below and fill() translate
    // these ids to and from the stored values 1 and 2.
    m_orientationGroup = radioGroup(QStringLiteral("RadioGroup9"), QStringLiteral("印刷の向き"),
                                    {QStringLiteral("縦"), QStringLiteral("横")}, m_orientation, true);
    auto *printerGroup = new QGroupBox(QStringLiteral("プリンタ用紙一覧"), this);
    auto *printerLayout = new QVBoxLayout(printerGroup);
    m_printerPapers = new QComboBox(printerGroup);
    m_printerPapers->setObjectName(QStringLiteral("ComboBox1"));
    // Names and codes come from the context as parallel lists. The combo index the user picks is
    // also used to look up the code in m_ctx.printerPapers.codes.
    m_printerPapers->addItems(m_ctx.printerPapers.names);
    printerLayout->addWidget(m_printerPapers);
    printerLayout->addStretch();
    grid->addWidget(m_paperGroup, 0, 0, 2, 1);
    grid->addWidget(m_orientationGroup, 0, 1);
    grid->addWidget(printerGroup, 1, 1);
    grid->setRowStretch(2, 1);

    connect(m_paper, &QButtonGroup::idClicked, this, [this](int kind) {
        if (!loading())
            paperChosen(kind);
    });
    // Stores 2 when 横 (id 1) is clicked and 1 for any other id. For example, clicking 縦 stores 1.
    connect(m_orientation, &QButtonGroup::idClicked, this, [this](int id) {
        if (!loading())
            m_v.orientation = id == 1 ? 2 : 1;
    });
    connect(m_printerPapers, &QComboBox::activated, this, [this](int index) {
        // The index test keeps a negative index from reaching itemText and paperCodeAt.
        if (loading() || index < 0)
            return;
        // The name and the code are written together, so the stored pair always comes from the
        // same list entry.
        m_v.printerPaper = m_printerPapers->itemText(index);
        m_v.printerPaperCode = paperCodeAt(m_ctx.printerPapers.codes, index);
    });
}

void PaperTab::fill()
{
    // setChecked leaves the buttons unchanged when no button has the stored id.
    setChecked(m_paper, m_v.paperKind);
    setChecked(m_orientation, m_v.orientation == 2 ? 1 : 0);
    // Orientation can be chosen only for paper kinds up to B4. paperChosen applies the same rule
    // when the kind changes.
    m_orientationGroup->setEnabled(m_v.paperKind <= printpaper::B4);
    // A stored printer paper that is missing from the list leaves the combo at its current entry;
    // it is not added.
    const int at = m_printerPapers->findText(m_v.printerPaper);
    if (at >= 0)
        m_printerPapers->setCurrentIndex(at);
    // With a graphic sample, the whole page is disabled, whatever was filled in above.
    setEnabled(!m_ctx.graphicSample);
}

void PaperTab::warnIfLocked()
{
    // Shows nothing unless the graphic sample is active. m_warned limits the message to once per
    // tab object.
    if (!m_ctx.graphicSample || m_warned)
        return;
    m_warned = true;
    showMessageBox(settingsmsg::kGraphicSamplePaper, MsgKind::Information);
}

void PaperTab::paperChosen(int kind)
{
    // Clicking the paper already chosen changes nothing and shows no messages.
    if (kind == m_v.paperKind)
        return;
    // The effects are worked out before m_v.paperKind is replaced, so paperChoiceEffects receives
    // the new kind together with the settings that still hold the old kind.
    const PaperChoiceEffects effects = paperChoiceEffects(kind, m_v, m_ctx.dpiScale);
    m_v.paperKind = kind;
    if (effects.mirrorMarginsOff)
        m_v.mirrorMargins = false;
    if (effects.monthDayOff)
        m_v.monthDayOnly = false;
    m_orientationGroup->setEnabled(kind <= printpaper::B4);
    // Each message from the effects is shown in turn, before any font messages.
    for (const QString &message : effects.messages)
        showMessageBox(message, MsgKind::Information);
    // The print font must suit the new paper.
    if (m_ctx.pitchOf) {
        // The display font is checked first because the print-font check below takes the possibly
        // replaced display font and its pitch as input.
        const FontChoice display = checkDisplayFont(kind, m_v.displayFont, m_ctx.pitchOf(m_v.displayFont));
        if (!display.message.isEmpty()) {
            showMessageBox(display.message, MsgKind::Information);
            m_v.displayFont = display.font;
        }
        const FontChoice print = checkPrintFont(kind, m_v.displayFont, m_ctx.pitchOf(m_v.displayFont), m_v.printFont,
                                                m_ctx.pitchOf(m_v.printFont));
        if (!print.message.isEmpty())
            showMessageBox(print.message, MsgKind::Information);
        // The print font takes whatever checkPrintFont returns even when there is no message, so a
        // silent replacement is still stored.
        m_v.printFont = print.font;
    }
    // A display size refused for the new paper is reset to 12.
    if (const auto size = checkFontSize(kind, m_v.displaySize)) {
        showMessageBox(*size, MsgKind::Information);
        m_v.displaySize = 12;
    }
    // Emitted only after m_v holds the new kind and the corrected fonts and size, so listeners
    // read the final values.
    Q_EMIT paperChanged();
}

// 印刷１ -------------------------------------------------------------------

PrintOneTab::PrintOneTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("PrintSheet"));
    auto *grid = new QGridLayout(this);
    // Id 1 (出納帳名のみ) sets printNameOnly, and id 0 clears it.
    QGroupBox *title = radioGroup(QStringLiteral("RadioGroup12"), QStringLiteral("タイトルの印刷"),
                                  {QStringLiteral("年号＋出納帳名"), QStringLiteral("出納帳名のみ")}, m_title);
    // Stores the button id 0 to 2 directly. fill() clamps the stored value into that range before
    // checking a button, so a stored 5 shows the third button checked.
    QGroupBox *lastRow = radioGroup(QStringLiteral("RadioGroup13"), QStringLiteral("普通紙最下行"),
                                    {QStringLiteral("データ行印刷"), QStringLiteral("「ページ小計」を印刷"),
                                     QStringLiteral("「次ページへ繰越」を印刷")},
                                    m_lastRow);
    auto *options = new QGroupBox(QStringLiteral("印刷"), this);
    auto *layout = new QVBoxLayout(options);
    m_rowNumbers = checkBox(QStringLiteral("CheckBox1"), QStringLiteral("行番号を印刷する"));
    m_month = checkBox(QStringLiteral("CheckBox2"), QStringLiteral("「○○月分」を印刷する"));
    m_overflow = checkBox(QStringLiteral("CheckBox3"), QStringLiteral("はみ出し合計行を印刷する"));
    m_colour = checkBox(QStringLiteral("CheckBox4"), QStringLiteral("カラー印刷をする"));
    m_previousPage = checkBox(QStringLiteral("CheckBox6"), QStringLiteral("「前ページより繰越」を使う"));
    m_mirror = checkBox(QStringLiteral("CheckBox7"), QStringLiteral("偶数ページの余白を反転"));
    for (QCheckBox *box : {m_rowNumbers, m_month, m_overflow, m_colour, m_previousPage, m_mirror})
        layout->addWidget(box);
    grid->addWidget(title, 0, 0);
    grid->addWidget(lastRow, 1, 0);
    grid->addWidget(options, 0, 1, 2, 1);
    grid->setRowStretch(2, 1);

    connect(m_title, &QButtonGroup::idClicked, this, [this](int id) {
        if (!loading())
            m_v.printNameOnly = id == 1;
    });
    connect(m_lastRow, &QButtonGroup::idClicked, this, [this](int id) {
        if (!loading())
            m_v.lastPrintedRow = id;
    });
    // Pointer-to-member pairs let one loop connect five check boxes to their bool fields. The
    // mirror box is left out because it needs a paper check first.
    const struct
    {
        QCheckBox *box;
        bool DetailedSettingsValues::*field;
    } bindings[] = {{m_rowNumbers, &DetailedSettingsValues::printRowNumbers},
                    {m_month, &DetailedSettingsValues::printMonthHeading},
                    {m_overflow, &DetailedSettingsValues::printOverflowTotal},
                    {m_colour, &DetailedSettingsValues::colourPrint},
                    {m_previousPage, &DetailedSettingsValues::previousPageRow}};
    for (const auto &b : bindings) {
        // The member pointer is copied out of the array because the bindings array is local to the
        // constructor and is gone by the time a toggle arrives.
        auto field = b.field;
        connect(b.box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!loading())
                m_v.*field = on;
        });
    }
    connect(m_mirror, &QCheckBox::toggled, this, [this](bool on) {
        if (loading())
            return;
        // Mirrored margins are refused for paper kinds numbered Corporate and above. In that case
        // m_v.mirrorMargins keeps its earlier value.
        if (on && m_v.paperKind >= printpaper::Corporate) {
            showMessageBox(paperKindName(m_v.paperKind) + settingsmsg::kNotOnThisPaper, MsgKind::Information);
            // The blocker stops the unchecking from calling this handler again.
            const QSignalBlocker block(m_mirror);
            m_mirror->setChecked(false);
            return;
        }
        m_v.mirrorMargins = on;
    });
}

void PrintOneTab::fill()
{
    setChecked(m_title, m_v.printNameOnly ? 1 : 0);
    setChecked(m_lastRow, std::clamp(m_v.lastPrintedRow, 0, 2));
    m_rowNumbers->setChecked(m_v.printRowNumbers);
    m_month->setChecked(m_v.printMonthHeading);
    m_overflow->setChecked(m_v.printOverflowTotal);
    m_colour->setChecked(m_v.colourPrint);
    m_previousPage->setChecked(m_v.previousPageRow);
    // The stored mirror setting is shown as it is; the paper check is made only when the user
    // toggles the box.
    m_mirror->setChecked(m_v.mirrorMargins);
}

// 印刷２ -------------------------------------------------------------------

PrintTwoTab::PrintTwoTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("PrintSheet2"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("会社・部門"), this);
    auto *form = new QFormLayout(group);
    m_userCode = lineEdit(QStringLiteral("Edit6"));
    m_userName = lineEdit(QStringLiteral("Edit1"));
    m_sectCode = lineEdit(QStringLiteral("Edit7"));
    m_sectName = lineEdit(QStringLiteral("Edit8"));
    m_depoCode = lineEdit(QStringLiteral("Edit9"));
    m_depoKind = lineEdit(QStringLiteral("Edit10"));
    m_hojyo = lineEdit(QStringLiteral("Edit11"));
    m_useCodes = checkBox(QStringLiteral("CheckBox5"), QStringLiteral("科目コード、科目名を使う"));
    form->addRow(QStringLiteral("会社ｺｰﾄﾞ"), m_userCode);
    form->addRow(QStringLiteral("会社名"), m_userName);
    form->addRow(QStringLiteral("部門ｺｰﾄﾞ"), m_sectCode);
    form->addRow(QStringLiteral("部門名"), m_sectName);
    form->addRow(QStringLiteral("科目ｺｰﾄﾞ"), m_depoCode);
    form->addRow(QStringLiteral("科目名"), m_depoKind);
    form->addRow(QStringLiteral("補助ｺｰﾄﾞ"), m_hojyo);
    form->addRow(m_useCodes);
    layout->addWidget(group);
    layout->addStretch();

    // Binds each edit to a QString field. textEdited fires only when the user types, not for
    // setText in fill(), so these handlers need no loading() test.
    const struct
    {
        QLineEdit *edit;
        QString DetailedSettingsValues::*field;
    } bindings[] = {{m_userCode, &DetailedSettingsValues::userCode},   {m_userName, &DetailedSettingsValues::userName},
                    {m_sectCode, &DetailedSettingsValues::sectCode},   {m_sectName, &DetailedSettingsValues::sectionNameText},
                    {m_depoCode, &DetailedSettingsValues::depoCode},   {m_depoKind, &DetailedSettingsValues::depoKind},
                    {m_hojyo, &DetailedSettingsValues::hojyoCode}};
    for (const auto &b : bindings) {
        auto field = b.field;
        connect(b.edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_v.*field = text; });
    }
    // This box does need the test, because setChecked in fill() emits toggled.
    connect(m_useCodes, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading())
            m_v.accountCodeAndTitle = on;
    });
}

void PrintTwoTab::fill()
{
    m_userCode->setText(m_v.userCode);
    m_userName->setText(m_v.userName);
    m_sectCode->setText(m_v.sectCode);
    m_sectName->setText(m_v.sectionNameText);
    m_depoCode->setText(m_v.depoCode);
    m_depoKind->setText(m_v.depoKind);
    m_hojyo->setText(m_v.hojyoCode);
    m_useCodes->setChecked(m_v.accountCodeAndTitle);
    // What each form prints: the section name on the corporate form, the
    // codes on the OCR forms; the rest is kept but not edited here.
    const bool ocr = isOcrPaper(m_v.paperKind);
    m_userCode->setEnabled(false);
    m_userName->setEnabled(false);
    m_hojyo->setEnabled(false);
    // Enablement is recomputed from the paper kind on every load(). The section name is editable
    // only on the corporate form, and the codes and the codes check box only on OCR paper.
    m_sectName->setEnabled(m_v.paperKind == printpaper::Corporate);
    for (QWidget *w : std::initializer_list<QWidget *>{m_sectCode, m_depoCode, m_depoKind, m_useCodes})
        w->setEnabled(ocr);
}

// フォント -----------------------------------------------------------------

namespace {

// Pairs a colour caption with the integer that is stored in m_v.fontColour and kept as the combo
// item's data.
struct NamedColour
{
    const char16_t *name;
    int bgr; // Windows colour value
};
// Red sits in the low byte and blue in the high byte, so 赤 is 0x0000FF and 青 is 0xFF0000.
const NamedColour kColours[] = {
    {u"黒", 0x000000},   {u"栗色", 0x000080}, {u"緑", 0x008000},   {u"オリーブ", 0x008080}, {u"紺", 0x800000},
    {u"紫", 0x800080},   {u"青緑", 0x808000}, {u"灰色", 0x808080}, {u"赤", 0x0000FF},       {u"青", 0xFF0000},
};

} // namespace

FontTab::FontTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("FontSheet"));
    auto *grid = new QGridLayout(this);
    auto *fonts = new QGroupBox(QStringLiteral("フォント"), this);
    auto *form = new QFormLayout(fonts);
    m_display = new QComboBox(fonts);
    m_display->setObjectName(QStringLiteral("FoNameBox"));
    m_print = new QComboBox(fonts);
    m_print->setObjectName(QStringLiteral("pFoNameBox"));
    // Both combos start from the same font list in the context. fill() may append a stored name
    // that is missing from that list.
    for (QComboBox *box : {m_display, m_print})
        box->addItems(m_ctx.fonts);
    // Screen size and form size are both limited to 9 to 14. A stored value outside that range is
    // clamped by the spin box when fill() sets it.
    m_size = spinBox(QStringLiteral("FoSizeBox"), 9, 14);
    m_colour = new QComboBox(fonts);
    m_colour->setObjectName(QStringLiteral("ColorComboBox1"));
    for (const NamedColour &c : kColours)
        m_colour->addItem(QString::fromUtf16(c.name), c.bgr);
    m_formSize = spinBox(QStringLiteral("GB773Box"), 9, 14);
    m_formSizeLabel = new QLabel(QStringLiteral("GB773印刷文字サイズ"), fonts);
    form->addRow(QStringLiteral("表示用フォント名"), m_display);
    form->addRow(QStringLiteral("文字サイズ"), m_size);
    form->addRow(QStringLiteral("文字色"), m_colour);
    form->addRow(QStringLiteral("印刷用フォント名"), m_print);
    form->addRow(m_formSizeLabel, m_formSize);
    QGroupBox *kind = radioGroup(QStringLiteral("FontGroup"), QStringLiteral("フォント種類"),
                                 {QStringLiteral("和文フォントのみを使う")}, m_kind);
    // The font-kind group has a single choice and is disabled, so it only displays. fill() always
    // checks its one button.
    kind->setEnabled(false);
    QGroupBox *range = radioGroup(QStringLiteral("FontEriaGroup"), QStringLiteral("フォントの適用範囲"),
                                  {QStringLiteral("出納帳（表）だけを変更"), QStringLiteral("現金出納帳KIV全体を変更")},
                                  m_range);
    grid->addWidget(fonts, 0, 0, 2, 1);
    grid->addWidget(kind, 0, 1);
    grid->addWidget(range, 1, 1);
    grid->setRowStretch(2, 1);

    // activated comes only from user picks. The handlers pass on the chosen text, not the index.
    connect(m_display, &QComboBox::activated, this, [this](int) { displayFontChosen(m_display->currentText()); });
    connect(m_print, &QComboBox::activated, this, [this](int) { printFontChosen(m_print->currentText()); });
    // sizeChosen makes its own loading() test, so setValue in fill() never writes m_v.displaySize
    // through it.
    connect(m_size, &QSpinBox::valueChanged, this, &FontTab::sizeChosen);
    connect(m_colour, &QComboBox::activated, this, [this](int index) {
        if (!loading())
            m_v.fontColour = m_colour->itemData(index).toInt();
    });
    connect(m_formSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (!loading())
            m_v.formFontSize = size;
    });
    connect(m_range, &QButtonGroup::idClicked, this, [this](int id) {
        if (!loading())
            m_v.wholeProgramFont = id == 1;
    });
}

void FontTab::fill()
{
    for (QComboBox *box : {m_display, m_print}) {
        const QString name = box == m_display ? m_v.displayFont : m_v.printFont;
        // A stored font missing from the list is appended once so that setCurrentText can select
        // it. Later loads find the entry and add nothing more. Empty names are never added.
        if (!name.isEmpty() && box->findText(name) < 0)
            box->addItem(name);
        box->setCurrentText(name);
    }
    m_size->setValue(m_v.displaySize);
    // The size is locked when the screen scale has changed. warnIfScaleChanged gives the reason.
    m_size->setEnabled(!m_ctx.scaleChanged);
    // An unknown colour value is appended as # plus six lowercase hex digits of the stored number,
    // then selected. For example, 0x1A2B3C is shown as #1a2b3c. Later loads find it by its data.
    int colour = m_colour->findData(m_v.fontColour);
    if (colour < 0) {
        m_colour->addItem(QStringLiteral("#%1").arg(m_v.fontColour, 6, 16, QLatin1Char('0')), m_v.fontColour);
        colour = m_colour->count() - 1;
    }
    m_colour->setCurrentIndex(colour);
    m_formSize->setValue(m_v.formFontSize);
    // The label names the form the size applies to. JDL461 and JDL465 get their own text, and
    // every other kind shows the GB773 text.
    m_formSizeLabel->setText(m_v.paperKind == printpaper::JDL461   ? QStringLiteral("JDL461印刷文字サイズ(摘要と科目名)")
                             : m_v.paperKind == printpaper::JDL465 ? QStringLiteral("JDL465印刷文字サイズ(摘要と科目名)")
                                                                   : QStringLiteral("GB773印刷文字サイズ"));
    setChecked(m_kind, 0);
    setChecked(m_range, m_v.wholeProgramFont ? 1 : 0);
}

void FontTab::warnIfScaleChanged()
{
    // Shows nothing unless the scale has changed. m_warned limits the message to once per tab
    // object.
    if (!m_ctx.scaleChanged || m_warned)
        return;
    m_warned = true;
    showMessageBox(settingsmsg::kScaleChanged, MsgKind::Information);
}

void FontTab::displayFontChosen(const QString &font)
{
    // Without pitchOf the checks cannot run, so the pick is ignored and m_v keeps the earlier
    // fonts. The combo still shows the pick until the next load().
    if (loading() || !m_ctx.pitchOf)
        return;
    const FontChoice display = checkDisplayFont(m_v.paperKind, font, m_ctx.pitchOf(font));
    if (!display.message.isEmpty())
        showMessageBox(display.message, MsgKind::Information);
    m_v.displayFont = display.font;
    // The print font follows the display font.
    m_v.printFont = display.font;
    // The print font, now equal to the display font, is checked against it. Any replacement is
    // stored without a message.
    const FontChoice print = checkPrintFont(m_v.paperKind, m_v.displayFont, m_ctx.pitchOf(m_v.displayFont),
                                            m_v.printFont, m_ctx.pitchOf(m_v.printFont));
    m_v.printFont = print.font;
    // load() moves both combos to the accepted fonts, which undoes the pick on screen if a check
    // replaced it.
    load();
}

void FontTab::printFontChosen(const QString &font)
{
    if (loading() || !m_ctx.pitchOf)
        return;
    const FontChoice print = checkPrintFont(m_v.paperKind, m_v.displayFont, m_ctx.pitchOf(m_v.displayFont), font,
                                            m_ctx.pitchOf(font));
    if (!print.message.isEmpty())
        showMessageBox(print.message, MsgKind::Information);
    // Stores the font checkPrintFont returns, which is the pick itself unless it was replaced.
    m_v.printFont = print.font;
    load();
}

void FontTab::sizeChosen(int size)
{
    if (loading())
        return;
    // A refused size resets m_v.displaySize to 12 and reloads. The spin box then moves to 12 while
    // loading() is set, so this handler ignores that change.
    if (const auto message = checkFontSize(m_v.paperKind, size)) {
        showMessageBox(*message, MsgKind::Information);
        m_v.displaySize = 12;
        load();
        return;
    }
    m_v.displaySize = size;
}

} // namespace cashbook

/*
 * Provides the shared base for the settings tabs, plus the two screen-related pages. SettingsTab
 * keeps the settings values and the dialog context, builds named widgets for subclasses, and
 * offers load(). load() raises a loading flag around the subclass's fill(), so handlers can tell
 * changes made by code from user input. ScreenAndEraTab covers date style, era name and year,
 * closing period, input behaviour and row sizes. ScreenAndPrintTab covers optional columns and
 * input and calculation options, and keeps quantity calculation and decimal amounts from being on
 * together. Refused toggles are reverted on the widget under a QSignalBlocker, so the handler is
 * not called again.
 */
#include "print/gui/SettingsTabs.h"

#include "print/PrintPagination.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace cashbook {

// Only stores the values and the context. Subclasses build their widgets in their own constructors
// and show the values through load().
SettingsTab::SettingsTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_v(values)
    , m_ctx(ctx)
{
}

void SettingsTab::load()
{
    // The flag must be up before fill() runs, because the setters fill() calls emit toggled and
    // valueChanged, and handlers that test loading() then skip writing to m_v.
    m_loading = true;
    fill();
    m_loading = false;
}

QGroupBox *SettingsTab::radioGroup(const QString &name, const QString &caption, const QStringList &items,
                                   QButtonGroup *&buttons, bool horizontal)
{
    auto *group = new QGroupBox(caption, this);
    group->setObjectName(name);
    // horizontal puts the buttons in one row; otherwise they are stacked.
    QBoxLayout *layout = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(group)) : new QVBoxLayout(group);
    // Each button's id is its index in items, so handlers and setChecked work with 0-based
    // positions. For example, the third caption has id 2.
    buttons = new QButtonGroup(group);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), group);
        buttons->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

QCheckBox *SettingsTab::checkBox(const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(name);
    return box;
}

QLineEdit *SettingsTab::lineEdit(const QString &name, int maxLength)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    // A maxLength of zero or less leaves the edit's default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QSpinBox *SettingsTab::spinBox(const QString &name, int min, int max)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(name);
    // Values set outside this range are clamped by QSpinBox.
    box->setRange(min, max);
    return box;
}

void SettingsTab::setChecked(QButtonGroup *buttons, int id)
{
    // An id with no button is ignored, which leaves the current selection. Checking one button in
    // an exclusive group unchecks the others.
    if (QAbstractButton *b = buttons->button(id))
        b->setChecked(true);
}

// 画面と年号 ---------------------------------------------------------------

ScreenAndEraTab::ScreenAndEraTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("InpSheet"));
    auto *grid = new QGridLayout(this);

    // Id 1 (和暦) sets eraDates and enables the era-name combo.
    QGroupBox *calendar = radioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("西暦・和暦の選択"),
                                     {QStringLiteral("西暦"), QStringLiteral("和暦")}, m_calendar, true);
    auto *eraGroup = new QGroupBox(QStringLiteral("和暦"), this);
    auto *eraForm = new QFormLayout(eraGroup);
    m_eraName = new QComboBox(eraGroup);
    m_eraName->setObjectName(QStringLiteral("nengouBox"));
    // The combo is editable, so names beyond the two listed can be typed. eraNameLeft checks
    // whatever is entered.
    m_eraName->setEditable(true);
    m_eraName->addItems({QStringLiteral("平成"), QStringLiteral("令和")});
    // The current era year takes at most 3 characters and the new-era start date at most 8.
    m_eraYear = lineEdit(QStringLiteral("NenBox"), 3);
    m_newEra = lineEdit(QStringLiteral("newGenBox"), 8);
    eraForm->addRow(QStringLiteral("和暦の元号"), m_eraName);
    eraForm->addRow(QStringLiteral("和暦の現在年"), m_eraYear);
    eraForm->addRow(QStringLiteral("新元号の開始年月日（西暦）"), m_newEra);

    // Stores the id 0 to 2 directly. fill() clamps the stored value into that range.
    QGroupBox *closing = radioGroup(QStringLiteral("RadioGroup11"), QStringLiteral("合計・繰越"),
                                    {QStringLiteral("年次締め"), QStringLiteral("月次締め"), QStringLiteral("日次締め")},
                                    m_closing);
    m_cursorGroup = radioGroup(QStringLiteral("RadioGroup7"), QStringLiteral("カーソル右端"),
                               {QStringLiteral("何もしない"), QStringLiteral("全文字を選択")}, m_cursor);
    QGroupBox *mode = radioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("入力モード"),
                                 {QStringLiteral("KIV入力モード"), QStringLiteral("標準入力モード")}, m_mode);
    QGroupBox *lists = radioGroup(QStringLiteral("RadioGroup3"), QStringLiteral("リストの表示"),
                                  {QStringLiteral("ダブルクリックで表示"), QStringLiteral("使用しない")}, m_lists);

    auto *rows = new QGroupBox(QStringLiteral("行"), this);
    auto *rowForm = new QFormLayout(rows);
    m_lines = spinBox(QStringLiteral("PageLineBox2"), 10, 100);
    m_autoHeight = checkBox(QStringLiteral("AutoCheckBox"), QStringLiteral("自動で決定"));
    m_rowHeight = spinBox(QStringLiteral("gRowHeightBox"), 10, 50);
    rowForm->addRow(QStringLiteral("１ページの行数"), m_lines);
    rowForm->addRow(m_autoHeight);
    rowForm->addRow(QStringLiteral("画面の行高さ"), m_rowHeight);

    grid->addWidget(calendar, 0, 0);
    grid->addWidget(eraGroup, 1, 0, 2, 1);
    grid->addWidget(closing, 0, 1, 2, 1);
    grid->addWidget(m_cursorGroup, 2, 1);
    grid->addWidget(mode, 0, 2);
    grid->addWidget(lists, 1, 2);
    grid->addWidget(rows, 2, 2);
    grid->setRowStretch(3, 1);

    connect(m_calendar, &QButtonGroup::idClicked, this, [this](int id) {
        if (loading())
            return;
        m_v.eraDates = id == 1;
        m_eraName->setEnabled(m_v.eraDates);
    });
    connect(m_closing, &QButtonGroup::idClicked, this, [this](int id) {
        if (!loading())
            m_v.closing = id;
    });
    connect(m_cursor, &QButtonGroup::idClicked, this, [this](int id) {
        if (!loading())
            m_v.selectAllOnEnter = id == 1;
    });
    connect(m_mode, &QButtonGroup::idClicked, this, [this](int id) {
        if (loading())
            return;
        m_v.standardEditing = id == 1;
        // The right-edge cursor option is disabled in standard mode. The notice is shown only when
        // switching to standard mode.
        m_cursorGroup->setEnabled(!m_v.standardEditing);
        if (m_v.standardEditing)
            showMessageBox(settingsmsg::kStandardModeNoMinus, MsgKind::Information);
    });
    connect(m_lists, &QButtonGroup::idClicked, this, [this](int id) {
        if (!loading())
            m_v.pickersUnused = id == 1;
    });
    // The era name is checked both when editing in the combo's line edit ends and when a list
    // entry is picked.
    connect(m_eraName->lineEdit(), &QLineEdit::editingFinished, this, &ScreenAndEraTab::eraNameLeft);
    connect(m_eraName, &QComboBox::activated, this, [this] { eraNameLeft(); });
    // textEdited comes only from typing, so these two handlers write m_v directly without a
    // loading() test.
    connect(m_eraYear, &QLineEdit::textEdited, this, [this](const QString &text) { m_v.eraYear = text; });
    connect(m_newEra, &QLineEdit::textEdited, this, [this](const QString &text) { m_v.newEraStart = text; });
    // The new-era date is already stored as typed. Leaving the field only warns when the text is
    // invalid.
    connect(m_newEra, &QLineEdit::editingFinished, this, &ScreenAndEraTab::newEraStartLeft);
    connect(m_lines, &QSpinBox::valueChanged, this, [this](int n) {
        if (!loading())
            m_v.linesPerPage = n;
    });
    connect(m_autoHeight, &QCheckBox::toggled, this, [this](bool on) {
        if (loading())
            return;
        m_v.autoRowHeight = on;
        // The manual row height is editable only while automatic height is off. fill() applies the
        // same rule.
        m_rowHeight->setEnabled(!on);
    });
    connect(m_rowHeight, &QSpinBox::valueChanged, this, [this](int n) {
        if (!loading())
            m_v.rowHeight = n;
    });
}

void ScreenAndEraTab::fill()
{
    setChecked(m_calendar, m_v.eraDates ? 1 : 0);
    m_eraName->setEnabled(m_v.eraDates);
    // setCurrentText on the editable combo shows a stored name even when it is not in the list.
    m_eraName->setCurrentText(m_v.eraName);
    m_eraYear->setText(m_v.eraYear);
    m_newEra->setText(m_v.newEraStart);
    setChecked(m_closing, std::clamp(m_v.closing, 0, 2));
    setChecked(m_cursor, m_v.selectAllOnEnter ? 1 : 0);
    setChecked(m_mode, m_v.standardEditing ? 1 : 0);
    m_cursorGroup->setEnabled(!m_v.standardEditing);
    setChecked(m_lists, m_v.pickersUnused ? 1 : 0);
    m_lines->setValue(m_v.linesPerPage);
    m_autoHeight->setChecked(m_v.autoRowHeight);
    m_rowHeight->setValue(m_v.rowHeight);
    m_rowHeight->setEnabled(!m_v.autoRowHeight);
}

void ScreenAndEraTab::eraNameLeft()
{
    if (loading())
        return;
    const QString name = m_eraName->currentText().trimmed();
    // A valid date in the context is used instead of the system date.
    const QDate today = m_ctx.today.isValid() ? m_ctx.today : QDate::currentDate();
    // Packs the date as year*10000 + month*100 + day, so a later date always gives a larger
    // number.
    const int todayYmd = today.year() * 10000 + today.month() * 100 + today.day();
    // Gives the Western year in which the current era began: this year minus the era year. For
    // example, an era year of 5 gives a year five less than today's. A non-numeric era year reads
    // as 0 and gives this year itself.
    const int jpSeireki = today.year() - m_v.eraYear.toInt();
    // The new-era start is passed as the number read from its text, which is 0 when the text is
    // not numeric.
    const EraNameCheck check = checkEraName(name, jpSeireki, m_v.newEraStart.toInt(), todayYmd);
    // A refused name is replaced by 平成 in both the combo and m_v. The era year is left as it was.
    if (check.refused) {
        showMessageBox(settingsmsg::kEraNotStarted, MsgKind::Information);
        m_eraName->setCurrentText(QStringLiteral("平成"));
        m_v.eraName = QStringLiteral("平成");
        return;
    }
    // An accepted name also takes the era year that checkEraName computes, which updates both m_v
    // and the year field.
    m_v.eraName = name;
    m_v.eraYear = check.eraYear;
    m_eraYear->setText(check.eraYear);
}

void ScreenAndEraTab::newEraStartLeft()
{
    // Only warns. The typed text stays in m_v.newEraStart whether or not it passes
    // validNewEraStart.
    if (loading() || validNewEraStart(m_newEra->text()))
        return;
    showMessageBox(settingsmsg::kEightDigits, MsgKind::Information);
}

// 画面と印刷 ---------------------------------------------------------------

ScreenAndPrintTab::ScreenAndPrintTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx,
                                     QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("InitSheet1"));
    auto *grid = new QGridLayout(this);
    auto *columns = new QGroupBox(QStringLiteral("列"), this);
    auto *left = new QVBoxLayout(columns);
    m_accountCode = checkBox(QStringLiteral("KamoChkBox"), QStringLiteral("科目コードを使用する"));
    m_descriptionCode = checkBox(QStringLiteral("TekiChkBox"), QStringLiteral("摘要コードを使用する"));
    m_subCode = checkBox(QStringLiteral("sCodeChkBox"), QStringLiteral("補助科目コードを使用する"));
    m_sub = checkBox(QStringLiteral("sKamokuChkBox"), QStringLiteral("補助科目を使用する"));
    m_clientName = checkBox(QStringLiteral("ClientNameBox"), QStringLiteral("顧客名を使用する"));
    m_clientCode = checkBox(QStringLiteral("ClientCodBox"), QStringLiteral("顧客ｺｰﾄﾞを使用する"));
    m_sectionCode = checkBox(QStringLiteral("SectCodeChkBox"), QStringLiteral("部門コードを使用する"));
    m_section = checkBox(QStringLiteral("SectChkBox"), QStringLiteral("部門名を使用する"));
    m_tax = checkBox(QStringLiteral("ZeiCheckBox"), QStringLiteral("消費税区分を使用する"));
    for (QCheckBox *box : {m_accountCode, m_descriptionCode, m_subCode, m_sub, m_clientName, m_clientCode,
                           m_sectionCode, m_section, m_tax})
        left->addWidget(box);
    // The account code is always used.
    m_accountCode->setChecked(true);
    // The box is not bound to any field, and fill() never touches it, so it stays checked and
    // disabled.
    m_accountCode->setEnabled(false);

    auto *options = new QGroupBox(QStringLiteral("入力と計算"), this);
    auto *right = new QVBoxLayout(options);
    m_carry = checkBox(QStringLiteral("KuriChkBox"), QStringLiteral("前月繰越額を自動表示する"));
    m_monthDay = checkBox(QStringLiteral("ymdCheckBox"), QStringLiteral("年月日は月日だけを使用"));
    m_quantity = checkBox(QStringLiteral("KeisanChkBox"), QStringLiteral("数量計算機能を使う"));
    m_formula = new QPushButton(QStringLiteral("設定"), this);
    m_formula->setObjectName(QStringLiteral("CalcButton"));
    m_decimals = checkBox(QStringLiteral("DotChkBox"), QStringLiteral("金額に小数点を使う"));
    m_accountBalance = checkBox(QStringLiteral("kZanCheckBox"), QStringLiteral("科目別集計の残高が必要"));
    m_allBalance = checkBox(QStringLiteral("ZandakaChkBox"), QStringLiteral("全科目集計表の残高が必要"));
    m_saveFolder = checkBox(QStringLiteral("SaveChkBox"), QStringLiteral("保存先を自分で決定する"));
    m_pointer = checkBox(QStringLiteral("mMoveBox"), QStringLiteral("マウスをOKボタンに自動移動する"));
    m_row1 = checkBox(QStringLiteral("GetujiKeisanBox"), QStringLiteral("月次計に１行目を加算しない"));
    right->addWidget(m_carry);
    right->addWidget(m_monthDay);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(m_quantity);
    quantityRow->addWidget(m_formula);
    quantityRow->addStretch();
    right->addLayout(quantityRow);
    for (QCheckBox *box : {m_decimals, m_accountBalance, m_allBalance, m_saveFolder, m_pointer, m_row1})
        right->addWidget(box);
    grid->addWidget(columns, 0, 0);
    grid->addWidget(options, 0, 1);
    grid->setRowStretch(1, 1);

    // Each bind() call ties one check box to one bool field. The client name, quantity, decimals
    // and month-day boxes get their own handlers because they check or change other settings.
    bind(m_descriptionCode, &DetailedSettingsValues::descriptionCode);
    bind(m_subCode, &DetailedSettingsValues::subAccountCode);
    bind(m_sub, &DetailedSettingsValues::subAccount);
    bind(m_clientCode, &DetailedSettingsValues::clientCode);
    bind(m_sectionCode, &DetailedSettingsValues::sectionCode);
    bind(m_section, &DetailedSettingsValues::sectionName);
    bind(m_tax, &DetailedSettingsValues::taxIncluded);
    bind(m_carry, &DetailedSettingsValues::autoCarryForward);
    bind(m_accountBalance, &DetailedSettingsValues::accountSummaryBalance);
    bind(m_allBalance, &DetailedSettingsValues::allAccountSummaryBalance);
    bind(m_saveFolder, &DetailedSettingsValues::chooseSaveFolder);
    bind(m_pointer, &DetailedSettingsValues::pointerToOk);
    bind(m_row1, &DetailedSettingsValues::row1OutOfPeriodTotal);
    connect(m_clientName, &QCheckBox::toggled, this, [this](bool on) {
        if (loading())
            return;
        m_v.clientName = on;
        // The client code goes with the client name.
        if (!on) {
            // Clearing the client name also clears the client code, in m_v and on screen. The code
            // box's own bound handler then writes the same false value.
            m_v.clientCode = false;
            m_clientCode->setChecked(false);
        }
        // The code box is enabled only while the client name is on and the client-name box is
        // itself enabled, which fill() ties to the paper kind.
        m_clientCode->setEnabled(on && m_clientName->isEnabled());
    });
    connect(m_quantity, &QCheckBox::toggled, this, &ScreenAndPrintTab::quantityToggled);
    connect(m_decimals, &QCheckBox::toggled, this, &ScreenAndPrintTab::decimalsToggled);
    connect(m_monthDay, &QCheckBox::toggled, this, &ScreenAndPrintTab::monthDayToggled);
    connect(m_formula, &QPushButton::clicked, this, [this] {
        // The button does nothing when no openFormulaSettings callback is set. fill() also keeps
        // it disabled in that case.
        if (openFormulaSettings)
            openFormulaSettings();
    });
}

void ScreenAndPrintTab::bind(QCheckBox *box, bool DetailedSettingsValues::*field)
{
    // field is captured by value, so each connection writes its own member.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (!loading())
            m_v.*field = on;
    });
}

void ScreenAndPrintTab::fill()
{
    // Each setChecked here emits toggled. The handlers see loading() and leave m_v alone.
    m_descriptionCode->setChecked(m_v.descriptionCode);
    m_subCode->setChecked(m_v.subAccountCode);
    m_sub->setChecked(m_v.subAccount);
    m_clientName->setChecked(m_v.clientName);
    m_clientCode->setChecked(m_v.clientCode);
    m_sectionCode->setChecked(m_v.sectionCode);
    m_section->setChecked(m_v.sectionName);
    m_tax->setChecked(m_v.taxIncluded);
    m_carry->setChecked(m_v.autoCarryForward);
    m_monthDay->setChecked(m_v.monthDayOnly);
    m_quantity->setChecked(m_v.quantity);
    m_decimals->setChecked(m_v.decimals);
    m_accountBalance->setChecked(m_v.accountSummaryBalance);
    m_allBalance->setChecked(m_v.allAccountSummaryBalance);
    m_saveFolder->setChecked(m_v.chooseSaveFolder);
    m_pointer->setChecked(m_v.pointerToOk);
    m_row1->setChecked(m_v.row1OutOfPeriodTotal);
    // The corporate form and JDL577 print fixed columns: only the codes and
    // the quantity columns may change there.
    const bool freeColumns = m_v.paperKind != printpaper::Corporate && m_v.paperKind != printpaper::JDL577;
    for (QCheckBox *box : {m_subCode, m_sub, m_clientName, m_sectionCode, m_section, m_tax})
        box->setEnabled(freeColumns);
    // The client-code box also needs the client name on, the same rule its toggle handler applies.
    m_clientCode->setEnabled(freeColumns && m_v.clientName);
    // The formula button needs both a callback and quantity calculation turned on.
    m_formula->setEnabled(bool(openFormulaSettings) && m_v.quantity);
}

void ScreenAndPrintTab::quantityToggled(bool on)
{
    if (loading())
        return;
    // Quantity and decimal amounts exclude each other. Turning quantity on while decimals are on
    // is refused, and the box is unchecked under a blocker, leaving m_v.quantity unchanged.
    if (on && m_v.decimals) {
        showMessageBox(settingsmsg::kQuantityWithDecimals, MsgKind::Information);
        const QSignalBlocker block(m_quantity);
        m_quantity->setChecked(false);
        return;
    }
    // On paper that is not a layout paper, quantity is still accepted, with a notice.
    if (on && !isLayoutPaper(m_v.paperKind))
        showMessageBox(settingsmsg::kQuantityOnForms, MsgKind::Information);
    m_v.quantity = on;
    m_formula->setEnabled(bool(openFormulaSettings) && on);
}

void ScreenAndPrintTab::decimalsToggled(bool on)
{
    if (loading())
        return;
    // The same exclusion, from the decimals side: decimals cannot be turned on while quantity is
    // on.
    if (on && m_v.quantity) {
        showMessageBox(settingsmsg::kDecimalsWithQuantity, MsgKind::Information);
        const QSignalBlocker block(m_decimals);
        m_decimals->setChecked(false);
        return;
    }
    // Asks for confirmation only when the bookHasDecimals callback exists and reports true. Any
    // answer other than OK rechecks the box and leaves m_v.decimals unchanged.
    if (!on && m_ctx.bookHasDecimals && m_ctx.bookHasDecimals()) {
        const int answer = showMessageBox(settingsmsg::kDecimalsGo, MsgKind::Confirmation,
                                          {MsgButton::OK, MsgButton::Cancel}, MsgButton::OK);
        if (answer != msgresult::OK) {
            const QSignalBlocker block(m_decimals);
            m_decimals->setChecked(true);
            return;
        }
    }
    m_v.decimals = on;
}

void ScreenAndPrintTab::monthDayToggled(bool on)
{
    if (loading())
        return;
    // Month-day-only dates are refused for paper kinds numbered GB773 and above, and
    // m_v.monthDayOnly keeps its earlier value.
    if (on && m_v.paperKind >= printpaper::GB773) {
        showMessageBox(settingsmsg::kNotOnForms, MsgKind::Information);
        const QSignalBlocker block(m_monthDay);
        m_monthDay->setChecked(false);
        return;
    }
    m_v.monthDayOnly = on;
}

} // namespace cashbook

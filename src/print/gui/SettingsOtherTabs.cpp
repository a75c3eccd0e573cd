/*
 * Four tabs of the detailed settings dialog: backup, transfer names, data sharing and tax rates.
 * Each tab edits the shared DetailedSettingsValues m_v. Widget signals write into it, and fill()
 * writes it back into the widgets. Most handlers check loading() so that changes fill() makes to
 * the widgets do not loop back into m_v. Some choices call load() after updating m_v. The sharing
 * tab alone keeps an unsaved state, held in whether its save button is enabled.
 */
#include "print/gui/SettingsTabs.h"

#include "util/gui/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace cashbook {

namespace {
// Unit labels for the interval box; fill() picks one by backupMethod.
const QString kMinutesLabel = QStringLiteral("分おきにバックアップします。");
const QString kSecondsLabel = QStringLiteral("秒後にバックアップします。");
} // namespace

// バックアップ -------------------------------------------------------------

BackupTab::BackupTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("BackupSheet"));
    auto *grid = new QGridLayout(this);
    QGroupBox *onSave = radioGroup(QStringLiteral("RadioGroup4"), QStringLiteral("保存時バックアップ"),
                                   {QStringLiteral("しない"), QStringLiteral("する")}, m_onSave, true);
    // The backup at every save is always made.
    onSave->setEnabled(false);
    QGroupBox *autoGroup = radioGroup(QStringLiteral("RadioGroup5"), QStringLiteral("自動バックアップ"),
                                      {QStringLiteral("しない"), QStringLiteral("する")}, m_auto, true);
    m_methodGroup = radioGroup(QStringLiteral("RadioGroup6"), QStringLiteral("バックアップ方法"),
                               {QStringLiteral("常に？分おきにバックアップ"), QStringLiteral("操作を止めてから？秒後にバックアップ")},
                               m_method);
    auto *intervalRow = new QHBoxLayout;
    // The range set here is replaced in fill() according to the method.
    m_interval = spinBox(QStringLiteral("Edit12"), 1, 10800);
    m_unit = new QLabel(this);
    intervalRow->addWidget(m_interval);
    intervalRow->addWidget(m_unit);
    intervalRow->addStretch();
    grid->addWidget(onSave, 0, 0);
    grid->addWidget(autoGroup, 1, 0);
    grid->addWidget(m_methodGroup, 2, 0);
    grid->addLayout(intervalRow, 3, 0);
    grid->setRowStretch(4, 1);

    connect(m_auto, &QButtonGroup::idClicked, this, [this](int id) {
        if (loading())
            return;
        m_v.autoBackup = id == 1;
        enableByAuto();
    });
    // After the method changes, load() is called; fill() is where the interval's range and unit
    // label follow backupMethod.
    connect(m_method, &QButtonGroup::idClicked, this, [this](int id) {
        if (loading())
            return;
        m_v.backupMethod = id;
        load();
    });
    // The interval is stored as text, as it is read back in fill().
    connect(m_interval, &QSpinBox::valueChanged, this, [this](int n) {
        if (!loading())
            m_v.backupInterval = QString::number(n);
    });
}

// Method 0 uses minutes from 1 to 10800; any other method uses seconds from 5 to 7200. Stored text
// that does not parse gives 20. The clamped value is then written back, so "3" under the seconds
// method becomes "5".
void BackupTab::fill()
{
    setChecked(m_onSave, 1);
    setChecked(m_auto, m_v.autoBackup ? 1 : 0);
    setChecked(m_method, m_v.backupMethod == 0 ? 0 : 1);
    if (m_v.backupMethod == 0) {
        m_interval->setRange(1, 10800);
        m_unit->setText(kMinutesLabel);
    } else {
        m_interval->setRange(5, 7200);
        m_unit->setText(kSecondsLabel);
    }
    bool ok = false;
    const int interval = m_v.backupInterval.toInt(&ok);
    m_interval->setValue(ok ? interval : 20);
    m_v.backupInterval = QString::number(m_interval->value());
    enableByAuto();
}

// When automatic backup is off, only the method and the interval are disabled; the on/off choice
// itself stays usable.
void BackupTab::enableByAuto()
{
    m_methodGroup->setEnabled(m_v.autoBackup);
    m_interval->setEnabled(m_v.autoBackup);
}

// 転記名称 -----------------------------------------------------------------

TransferNamesTab::TransferNamesTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("TenkiSheet"));
    auto *layout = new QVBoxLayout(this);
    const QStringList choices{QStringLiteral("現金出納帳の内容をそのまま転記"), QStringLiteral("内容を変更して記帳")};
    QGroupBox *deposit = radioGroup(QStringLiteral("RadioGroup15"), QStringLiteral("預金への入金記帳"), choices, m_deposit);
    QGroupBox *withdrawal =
        radioGroup(QStringLiteral("RadioGroup16"), QStringLiteral("預金からの出金記帳"), choices, m_withdrawal);
    m_ynkKamoku = lineEdit(QStringLiteral("Edit2"));
    m_ynkTekiyou = lineEdit(QStringLiteral("Edit3"));
    m_yskKamoku = lineEdit(QStringLiteral("Edit4"));
    m_yskTekiyou = lineEdit(QStringLiteral("Edit5"));
    auto *depositForm = new QFormLayout;
    depositForm->addRow(QStringLiteral("科目名"), m_ynkKamoku);
    depositForm->addRow(QStringLiteral("摘要"), m_ynkTekiyou);
    static_cast<QVBoxLayout *>(deposit->layout())->addLayout(depositForm);
    auto *withdrawalForm = new QFormLayout;
    withdrawalForm->addRow(QStringLiteral("科目名"), m_yskKamoku);
    withdrawalForm->addRow(QStringLiteral("摘要"), m_yskTekiyou);
    static_cast<QVBoxLayout *>(withdrawal->layout())->addLayout(withdrawalForm);
    layout->addWidget(deposit);
    layout->addWidget(withdrawal);
    layout->addStretch();

    // Choice 1 turns on the deposit account name and description fields, which fill() enables from
    // depositUsesSettings.
    connect(m_deposit, &QButtonGroup::idClicked, this, [this](int id) {
        if (loading())
            return;
        m_v.depositUsesSettings = id == 1;
        load();
    });
    connect(m_withdrawal, &QButtonGroup::idClicked, this, [this](int id) {
        if (loading())
            return;
        m_v.withdrawalDescription = id == 1;
        load();
    });
    // These text handlers use textEdited, which setText in fill() does not emit, so they need no
    // loading() check.
    connect(m_ynkKamoku, &QLineEdit::textEdited, this, [this](const QString &t) { m_v.ynkKamoku = t; });
    connect(m_ynkTekiyou, &QLineEdit::textEdited, this, [this](const QString &t) { m_v.ynkTekiyou = t; });
    connect(m_yskTekiyou, &QLineEdit::textEdited, this, [this](const QString &t) { m_v.yskTekiyou = t; });
}

void TransferNamesTab::fill()
{
    setChecked(m_deposit, m_v.depositUsesSettings ? 1 : 0);
    setChecked(m_withdrawal, m_v.withdrawalDescription ? 1 : 0);
    m_ynkKamoku->setText(m_v.ynkKamoku);
    m_ynkTekiyou->setText(m_v.ynkTekiyou);
    m_yskKamoku->setText(m_v.yskKamoku);
    m_yskTekiyou->setText(m_v.yskTekiyou);
    m_ynkKamoku->setEnabled(m_v.depositUsesSettings);
    m_ynkTekiyou->setEnabled(m_v.depositUsesSettings);
    // The withdrawal account name is always disabled; only its description follows the withdrawal
    // choice.
    m_yskKamoku->setEnabled(false);
    m_yskTekiyou->setEnabled(m_v.withdrawalDescription);
}

// データ共有 ---------------------------------------------------------------

SharingTab::SharingTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("LanSheet"));
    auto *layout = new QVBoxLayout(this);
    m_sharing = checkBox(QStringLiteral("LanCheckBox"), QStringLiteral("ネットワークドライブでデータを共有をする"));
    m_drive = checkBox(QStringLiteral("DataCheckBox"), QStringLiteral("データをネットワークドライブに保存する"));
    m_admin = lineEdit(QStringLiteral("LanEdit1"));
    m_path = lineEdit(QStringLiteral("LanEdit2"));
    auto *browse = new QPushButton(QStringLiteral("フォルダーの参照"), this);
    browse->setObjectName(QStringLiteral("VewButton"));
    m_save = new QPushButton(QStringLiteral("変更内容を保存する"), this);
    m_save->setObjectName(QStringLiteral("SaveButton1"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("管理者のコンピュータ名"), m_admin);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    form->addRow(QStringLiteral("データの保存場所"), pathRow);
    layout->addWidget(m_sharing);
    layout->addWidget(m_drive);
    layout->addLayout(form);
    layout->addWidget(m_save, 0, Qt::AlignRight);
    layout->addStretch();

    // toggled also fires for setChecked in fill(), so the loading() check keeps a refill from
    // marking the tab edited.
    connect(m_sharing, &QCheckBox::toggled, this, [this](bool on) {
        if (loading())
            return;
        m_v.sharing = on;
        edited();
    });
    connect(m_drive, &QCheckBox::toggled, this, [this](bool on) {
        if (loading())
            return;
        m_v.networkDrive = on;
        edited();
    });
    connect(m_admin, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_v.administrator = t;
        edited();
    });
    connect(m_path, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_v.dataPath = t;
        edited();
    });
    // Cancelling the folder dialog returns an empty string and changes nothing. A chosen folder is
    // stored with native separators.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダーの参照"), m_v.dataPath);
        if (folder.isEmpty())
            return;
        m_v.dataPath = QDir::toNativeSeparators(folder);
        m_path->setText(m_v.dataPath);
        edited();
    });
    // The result is dropped here; on failure the button stays enabled, so the changes still count
    // as unsaved.
    connect(m_save, &QPushButton::clicked, this, [this] { (void)saveChanges(); });
}

// Disabling save last makes a freshly filled tab count as saved.
void SharingTab::fill()
{
    m_sharing->setChecked(m_v.sharing);
    m_drive->setChecked(m_v.networkDrive);
    m_admin->setText(m_v.administrator);
    m_path->setText(m_v.dataPath);
    m_save->setEnabled(false);
}

void SharingTab::edited()
{
    m_save->setEnabled(true);
}

bool SharingTab::hasUnsavedChanges() const
{
    return m_save->isEnabled();
}

// An empty path skips the folder check. A missing folder is created only after the user confirms,
// and mkpath also makes any missing parent folders. Cancel, a failed creation or a failing store
// returns false and leaves save enabled. With no store set, only the folder step runs before save
// is disabled.
bool SharingTab::saveChanges()
{
    const QString path = m_v.dataPath.trimmed();
    if (!path.isEmpty() && !QDir(path).exists()) {
        const int answer = showMessageBox(QStringLiteral("データの保存場所（ホルダ）が見つかりません。作成しますか？"),
                                          MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel}, MsgButton::OK);
        if (answer != msgresult::OK)
            return false;
        if (!QDir().mkpath(path)) {
            showMessageBox(QStringLiteral("ホルダの作成に失敗しました"), MsgKind::Warning);
            return false;
        }
        showMessageBox(QStringLiteral("作成しました"), MsgKind::Information);
    }
    if (store && !store(m_v))
        return false;
    m_save->setEnabled(false);
    return true;
}

// 税率 ---------------------------------------------------------------------

TaxTab::TaxTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent)
    : SettingsTab(values, ctx, parent)
{
    setObjectName(QStringLiteral("ZeiSheet"));
    auto *layout = new QVBoxLayout(this);
    auto *consumption = new QGroupBox(QStringLiteral("消費税"), this);
    auto *consumptionForm = new QFormLayout(consumption);
    m_rate = lineEdit(QStringLiteral("ZeiEdit"), 6);
    consumptionForm->addRow(QStringLiteral("消費税 ％"), m_rate);
    QGroupBox *rounding = radioGroup(QStringLiteral("ZeiGroup"), QStringLiteral("消費税端数処理"),
                                     {QStringLiteral("切り上げ"), QStringLiteral("四捨五入"), QStringLiteral("切り捨て")},
                                     m_rounding, true);
    auto *stock = new QGroupBox(QStringLiteral("株式税率"), this);
    auto *stockForm = new QFormLayout(stock);
    m_income = lineEdit(QStringLiteral("sZeiEdit"), 6);
    m_resident = lineEdit(QStringLiteral("jZeiEdit"), 6);
    stockForm->addRow(QStringLiteral("所得税 ％"), m_income);
    stockForm->addRow(QStringLiteral("住民税 ％"), m_resident);
    layout->addWidget(consumption);
    layout->addWidget(rounding);
    layout->addWidget(stock);
    layout->addStretch();

    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString &t) { m_v.taxRate = t; });
    connect(m_income, &QLineEdit::textEdited, this, [this](const QString &t) { m_v.incomeTax = t; });
    connect(m_resident, &QLineEdit::textEdited, this, [this](const QString &t) { m_v.residentTax = t; });
    // Rounding ids: 0 rounds up, 1 rounds to nearest, 2 cuts off.
    connect(m_rounding, &QButtonGroup::idClicked, this, [this](int id) {
        if (!loading())
            m_v.taxRounding = id;
    });
}

void TaxTab::fill()
{
    m_rate->setText(m_v.taxRate);
    // An out-of-range stored value is only clamped for display; 5 shows 切り捨て, but m_v keeps 5
    // until a button is clicked.
    setChecked(m_rounding, std::clamp(m_v.taxRounding, 0, 2));
    m_income->setText(m_v.incomeTax);
    m_resident->setText(m_v.residentTax);
}

} // namespace cashbook

#pragma once

#include "print/DetailedSettings.h"
#include "print/gui/PrinterSettings.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace cashbook {

// What the detailed settings' pages read besides the values they edit.
struct SettingsDialogContext
{
    QDate today;
    qint64 dpiScale = 10000;
    bool scaleChanged = false;  // the display scale changed since start
    bool graphicSample = false; // the graphic sample book: its paper stays
    PrinterPaperList printerPapers;
    QStringList fonts;          // installed Japanese fonts, sorted, without vertical ones
    // Whether the book holds amounts with decimals (unticking 金額に小数点を使う).
    std::function<bool()> bookHasDecimals;
    // The pitch of a font as measured on the screen.
    std::function<FontPitch(const QString &)> pitchOf;
};

// One page of the dialog. It writes each control's change into the shared
// values at once; load() fills the controls from them again (another page
// changed something this one shows).
class SettingsTab : public QWidget
{
    Q_OBJECT
public:
    SettingsTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

    void load();

Q_SIGNALS:
    // The paper kind changed: other pages enable their controls by it.
    void paperChanged();
    // A value another page shows changed.
    void valuesChanged();

protected:
    virtual void fill() = 0;

    // Change handlers do nothing while the controls are being filled.
    bool loading() const { return m_loading; }

    // Helpers that build the controls with their object names.
    QGroupBox *radioGroup(const QString &name, const QString &caption, const QStringList &items,
                          QButtonGroup *&buttons, bool horizontal = false);
    QCheckBox *checkBox(const QString &name, const QString &caption);
    QLineEdit *lineEdit(const QString &name, int maxLength = 0);
    QSpinBox *spinBox(const QString &name, int min, int max);
    static void setChecked(QButtonGroup *buttons, int id);

    DetailedSettingsValues &m_v;
    const SettingsDialogContext &m_ctx;

private:
    bool m_loading = false;
};

// 画面と年号
class ScreenAndEraTab final : public SettingsTab
{
    Q_OBJECT
public:
    ScreenAndEraTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

private:
    void fill() override;
    void eraNameLeft();
    void newEraStartLeft();

    QButtonGroup *m_calendar = nullptr, *m_closing = nullptr, *m_cursor = nullptr, *m_mode = nullptr,
                 *m_lists = nullptr;
    QComboBox *m_eraName = nullptr;
    QLineEdit *m_eraYear = nullptr, *m_newEra = nullptr;
    QSpinBox *m_lines = nullptr, *m_rowHeight = nullptr;
    QCheckBox *m_autoHeight = nullptr;
    QGroupBox *m_cursorGroup = nullptr;
};

// 画面と印刷
class ScreenAndPrintTab final : public SettingsTab
{
    Q_OBJECT
public:
    ScreenAndPrintTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

    // The formula dialog of the quantity calculation, when the program has one.
    std::function<void()> openFormulaSettings;

private:
    void fill() override;
    void bind(QCheckBox *box, bool DetailedSettingsValues::*field);
    void quantityToggled(bool on);
    void decimalsToggled(bool on);
    void monthDayToggled(bool on);

    QCheckBox *m_accountCode = nullptr, *m_descriptionCode = nullptr, *m_subCode = nullptr, *m_sub = nullptr,
              *m_clientName = nullptr, *m_clientCode = nullptr, *m_sectionCode = nullptr, *m_section = nullptr,
              *m_tax = nullptr, *m_carry = nullptr, *m_monthDay = nullptr, *m_quantity = nullptr,
              *m_decimals = nullptr, *m_accountBalance = nullptr, *m_allBalance = nullptr, *m_saveFolder = nullptr,
              *m_pointer = nullptr, *m_row1 = nullptr;
    QPushButton *m_formula = nullptr;
};

// 印刷用紙
class PaperTab final : public SettingsTab
{
    Q_OBJECT
public:
    PaperTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

    // The graphic sample's paper cannot change: the message, once per opening.
    void warnIfLocked();

private:
    void fill() override;
    void paperChosen(int kind);

    QButtonGroup *m_paper = nullptr, *m_orientation = nullptr;
    QGroupBox *m_orientationGroup = nullptr, *m_paperGroup = nullptr;
    QComboBox *m_printerPapers = nullptr;
    bool m_warned = false;
};

// 印刷１
class PrintOneTab final : public SettingsTab
{
    Q_OBJECT
public:
    PrintOneTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

private:
    void fill() override;

    QButtonGroup *m_title = nullptr, *m_lastRow = nullptr;
    QCheckBox *m_rowNumbers = nullptr, *m_month = nullptr, *m_overflow = nullptr, *m_colour = nullptr,
              *m_previousPage = nullptr, *m_mirror = nullptr;
};

// 印刷２
class PrintTwoTab final : public SettingsTab
{
    Q_OBJECT
public:
    PrintTwoTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

private:
    void fill() override;

    QLineEdit *m_userCode = nullptr, *m_userName = nullptr, *m_sectCode = nullptr, *m_sectName = nullptr,
              *m_depoCode = nullptr, *m_depoKind = nullptr, *m_hojyo = nullptr;
    QCheckBox *m_useCodes = nullptr;
};

// フォント
class FontTab final : public SettingsTab
{
    Q_OBJECT
public:
    FontTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

    // The scale changed since start: the message, and the size stays.
    void warnIfScaleChanged();

private:
    void fill() override;
    void displayFontChosen(const QString &font);
    void printFontChosen(const QString &font);
    void sizeChosen(int size);

    QComboBox *m_display = nullptr, *m_print = nullptr, *m_colour = nullptr;
    QSpinBox *m_size = nullptr, *m_formSize = nullptr;
    QLabel *m_formSizeLabel = nullptr;
    QButtonGroup *m_kind = nullptr, *m_range = nullptr;
    bool m_warned = false;
};

// バックアップ
class BackupTab final : public SettingsTab
{
    Q_OBJECT
public:
    BackupTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

private:
    void fill() override;
    void enableByAuto();

    QButtonGroup *m_onSave = nullptr, *m_auto = nullptr, *m_method = nullptr;
    QGroupBox *m_methodGroup = nullptr;
    QSpinBox *m_interval = nullptr;
    QLabel *m_unit = nullptr;
};

// 転記名称
class TransferNamesTab final : public SettingsTab
{
    Q_OBJECT
public:
    TransferNamesTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

private:
    void fill() override;

    QButtonGroup *m_deposit = nullptr, *m_withdrawal = nullptr;
    QLineEdit *m_ynkKamoku = nullptr, *m_ynkTekiyou = nullptr, *m_yskKamoku = nullptr, *m_yskTekiyou = nullptr;
};

// データ共有: stored only by 変更内容を保存する (or OK while it is enabled).
class SharingTab final : public SettingsTab
{
    Q_OBJECT
public:
    SharingTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

    bool hasUnsavedChanges() const;
    // Runs 変更内容を保存する; false when it stopped.
    bool saveChanges();
    // Stores the page's values (the caller marks them as the settings').
    std::function<bool(const DetailedSettingsValues &)> store;

private:
    void fill() override;
    void edited();

    QCheckBox *m_sharing = nullptr, *m_drive = nullptr;
    QLineEdit *m_admin = nullptr, *m_path = nullptr;
    QPushButton *m_save = nullptr;
};

// 税率
class TaxTab final : public SettingsTab
{
    Q_OBJECT
public:
    TaxTab(DetailedSettingsValues &values, const SettingsDialogContext &ctx, QWidget *parent = nullptr);

private:
    void fill() override;

    QLineEdit *m_rate = nullptr, *m_income = nullptr, *m_resident = nullptr;
    QButtonGroup *m_rounding = nullptr;
};

} // namespace cashbook

/*
 * Builds the two settings dialogs "列の設定" and "行の設定", plus the replaceable hooks that run them and
 * pick colours. The column dialog edits its own copy of the column lists, number formats and
 * full-width flags. Each widget handler writes one field of that copy for the current column and
 * emits preview with the whole copy. showColumn refills the widgets while m_showing is raised, so
 * the signals it sets off never write back. The row dialog keeps an array of row colours where -1
 * means none, and previews after every choice or clearing; both dialogs pick colours through
 * chooseColourValue, which uses the test hook when one is set.
 */
#include "editing/gui/ColumnDialogs.h"

#include "layout/gui/ColourPaletteDialog.h"
#include "ledger/ColumnKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cashbook {

namespace {

// A function-local static, created on first use; an empty std::function means no responder is
// installed.
ColumnDialogResponder &responder()
{
    static ColumnDialogResponder r;
    return r;
}

ColourChooser &chooser()
{
    static ColourChooser c;
    return c;
}

// With a chooser hook installed, its answer is used as is; otherwise the palette dialog runs
// modally and a cancel gives nullopt.
std::optional<int> chooseColourValue(int current, QWidget *parent)
{
    if (chooser())
        return chooser()(current, parent);
    ColourPaletteDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.colour();
}

// Colours are kept as $00BBGGRR, so the low byte is red: 0x0000FF gives QColor(255, 0, 0) and
// 0xFF0000 gives QColor(0, 0, 255).
QColor colourOf(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// No colour is drawn as white, with the same grey border as a coloured swatch.
void showSwatch(QLabel *swatch, std::optional<int> bgr)
{
    swatch->setStyleSheet(bgr ? QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colourOf(*bgr).name())
                              : QStringLiteral("background-color: white; border: 1px solid gray;"));
}

// The object names let tests find the two buttons without relying on their texts.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Either value counts as white, and a chosen white is stored as no colour.
bool isWhite(int bgr)
{
    return bgr == 0xFFFFFF || bgr == kDesignerWhite;
}

} // namespace

// Returns the previous responder so the caller can put it back afterwards.
ColumnDialogResponder setColumnDialogResponder(ColumnDialogResponder r)
{
    ColumnDialogResponder old = std::move(responder());
    responder() = std::move(r);
    return old;
}

// With a responder the dialog is never shown; its return value stands in for exec's Accepted or
// Rejected.
int runColumnDialog(QDialog &dialog)
{
    if (responder())
        return responder()(dialog);
    return dialog.exec();
}

ColourChooser setColourChooser(ColourChooser c)
{
    ColourChooser old = std::move(chooser());
    chooser() = std::move(c);
    return old;
}

// Compares only number, comma, minus, showZero and decimals, for the first count columns and never
// past kMaxColumns; a count of 0 always gives true.
bool ColumnDialogState::formatsEqual(const GridColumnFormats &a, const GridColumnFormats &b, int count)
{
    for (int c = 0; c < count && c < GridColumnFormats::kMaxColumns; ++c) {
        const ColumnFormat x = a.column(c), y = b.column(c);
        if (x.number != y.number || x.comma != y.comma || x.minus != y.minus || x.showZero != y.showZero ||
            x.decimals != y.decimals)
            return false;
    }
    return true;
}

ColumnSettingsDialog::ColumnSettingsDialog(const ColumnDialogState &state, int column, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("ColumDlg"));
    setWindowTitle(QStringLiteral("列の設定"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("列の名前"), this), 0, 0);
    m_titles = named(new QComboBox(this), "ItemBox1");
    m_titles->setEditable(true);
    m_titles->setInsertPolicy(QComboBox::NoInsert);
    m_titles->addItems(m_state.lists.itemList);
    top->addWidget(m_titles, 0, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("列幅"), this), 1, 0);
    m_width = named(new QLineEdit(this), "WidthEdit");
    m_width->setMaximumWidth(80);
    top->addWidget(m_width, 1, 1);
    m_applyWidth = named(new QPushButton(QStringLiteral("適用"), this), "WidthApply");
    top->addWidget(m_applyWidth, 1, 2);
    layout->addLayout(top);

    m_print = named(new QCheckBox(QStringLiteral("この列を印刷する"), this), "PrintCheck");
    layout->addWidget(m_print);
    auto *colourRow = new QHBoxLayout;
    m_colour = named(new QCheckBox(QStringLiteral("この列に色を付ける"), this), "ColourCheck");
    m_swatch = named(new QLabel(this), "ColourSwatch");
    m_swatch->setFixedSize(40, 18);
    m_chooseColour = named(new QPushButton(QStringLiteral("色選択"), this), "ColourButton");
    colourRow->addWidget(m_colour);
    colourRow->addWidget(m_swatch);
    colourRow->addWidget(m_chooseColour);
    colourRow->addStretch();
    layout->addLayout(colourRow);

    auto *kind = new QGroupBox(QStringLiteral("セル形式"), this);
    auto *kindLayout = new QGridLayout(kind);
    m_textCell = named(new QRadioButton(QStringLiteral("文字列セル"), kind), "TextCell");
    m_numberCell = named(new QRadioButton(QStringLiteral("数値セル"), kind), "NumberCell");
    kindLayout->addWidget(m_textCell, 0, 0);
    kindLayout->addWidget(m_numberCell, 0, 1);
    m_comma = named(new QCheckBox(QStringLiteral("金額カンマを使う"), kind), "CommaCheck");
    m_minus = named(new QCheckBox(QStringLiteral("マイナス金額を使う"), kind), "MinusCheck");
    m_decimals = named(new QCheckBox(QStringLiteral("小数点を使う"), kind), "DecimalCheck");
    m_places = named(new QSpinBox(kind), "DecimalPlaces");
    m_places->setRange(1, 2);
    m_places->setValue(2);
    m_zero = named(new QCheckBox(QStringLiteral("ゼロ円を表示する"), kind), "ZeroCheck");
    kindLayout->addWidget(m_comma, 1, 0, 1, 2);
    kindLayout->addWidget(m_minus, 2, 0, 1, 2);
    kindLayout->addWidget(m_decimals, 3, 0);
    kindLayout->addWidget(m_places, 3, 1);
    kindLayout->addWidget(m_zero, 4, 0, 1, 2);
    layout->addWidget(kind);
    m_fullWidth = named(new QCheckBox(QStringLiteral("全角（２バイト）文字を使う"), this), "FullWidthCheck");
    layout->addWidget(m_fullWidth);
    layout->addWidget(okCancel(this));

    // A current index of -1 is ignored; while m_showing is raised the index change is only being
    // displayed.
    connect(m_titles, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showing && index >= 0)
            showColumn(index);
    });
    // Only what the user types retitles; choosing another column sets the text too.
    connect(m_titles->lineEdit(), &QLineEdit::textEdited, this, &ColumnSettingsDialog::retitle);
    connect(m_applyWidth, &QPushButton::clicked, this, &ColumnSettingsDialog::applyWidth);
    connect(m_width, &QLineEdit::returnPressed, this, &ColumnSettingsDialog::applyWidth);
    // Writes "1" or "0" into prtList at the current column and previews the change.
    connect(m_print, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        m_state.lists.prtList[m_column] = on ? QStringLiteral("1") : QStringLiteral("0");
        changed();
    });
    // Unticking resets the column to kColorWhite at once; ticking opens the chooser, which unticks
    // the box again when it is cancelled.
    connect(m_colour, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        if (!on) {
            m_state.lists.colorList[m_column] = kColorWhite;
            showSwatch(m_swatch, std::nullopt);
            changed();
        } else {
            chooseColour();
        }
    });
    connect(m_chooseColour, &QPushButton::clicked, this, &ColumnSettingsDialog::chooseColour);
    // Every option shares one handler that recomputes all the format fields from the widgets, so
    // it makes no difference which one changed.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(m_numberCell), static_cast<QAbstractButton *>(m_comma),
                               static_cast<QAbstractButton *>(m_minus), static_cast<QAbstractButton *>(m_decimals),
                               static_cast<QAbstractButton *>(m_zero), static_cast<QAbstractButton *>(m_fullWidth)})
        connect(b, &QAbstractButton::toggled, this, &ColumnSettingsDialog::optionChanged);
    connect(m_places, &QSpinBox::valueChanged, this, &ColumnSettingsDialog::optionChanged);

    // Keeps the starting column inside the title list; the index is set with m_showing raised so
    // the lambda above skips it and showColumn runs exactly once.
    column = qBound(0, column, int(m_state.lists.itemList.size()) - 1);
    m_showing = true;
    m_titles->setCurrentIndex(column);
    m_showing = false;
    showColumn(column);
}

// The code of the current column, or an empty string when m_column is past the end of codeList.
QString ColumnSettingsDialog::key() const
{
    return m_state.lists.codeList.value(m_column);
}

void ColumnSettingsDialog::showColumn(int column)
{
    m_showing = true;
    m_column = column;
    const QString k = key();
    const ColumnFormat f = m_state.formats.column(column);
    m_width->setText(m_state.lists.colList.value(column));
    m_print->setChecked(m_state.lists.prtList.value(column) == QLatin1String("1"));
    // A colour counts as set only if it differs from kColorWhite and parses as an integer;
    // anything else shows an unticked box and a white swatch.
    const QString colour = m_state.lists.colorList.value(column, kColorWhite);
    bool isNumber = false;
    const int bgr = colour.toInt(&isNumber);
    m_colour->setChecked(colour != kColorWhite && isNumber);
    showSwatch(m_swatch, colour != kColorWhite && isNumber ? std::optional<int>(bgr) : std::nullopt);

    // Some column codes fix the cell kind, and the radio buttons are then disabled. Text takes
    // precedence over number, so column 0 is text even if its code is wnk.
    const bool alwaysNumber = k == key::wnk || k == key::wsk || k == key::wzk || k == key::wsz;
    const bool alwaysText = k == key::wmk || k == key::wym || column == 0;
    const bool number = !alwaysText && (alwaysNumber || f.number);
    m_numberCell->setChecked(number);
    m_textCell->setChecked(!number);
    m_textCell->setEnabled(!alwaysNumber && !alwaysText);
    m_numberCell->setEnabled(!alwaysNumber && !alwaysText);
    // Comma, minus, decimals and zero apply only to number cells, and never to wsz.
    const bool options = number && k != key::wsz;
    m_comma->setChecked(f.comma);
    m_minus->setChecked(f.minus);
    m_decimals->setChecked(f.decimals > 0);
    // An unset decimal count shows 2, so ticking the decimals box starts at 2 places; a stored 3
    // is shown as 2.
    m_places->setValue(f.decimals > 0 ? qBound(1, f.decimals, 2) : 2);
    m_zero->setChecked(f.showZero);
    for (QWidget *w : {static_cast<QWidget *>(m_comma), static_cast<QWidget *>(m_minus),
                       static_cast<QWidget *>(m_decimals), static_cast<QWidget *>(m_places),
                       static_cast<QWidget *>(m_zero)})
        w->setEnabled(options);
    // The full-width switch is off and disabled for number cells and the listed codes. A column
    // past the end of byte2Cell shows unchecked.
    const bool noFullWidth = number || k == key::wmd || k == key::wkc || k == key::wtc || k == key::wmk;
    m_fullWidth->setChecked(!noFullWidth && column < m_state.byte2Cell.size() && m_state.byte2Cell.at(column) == u'1');
    m_fullWidth->setEnabled(!noFullWidth);
    m_showing = false;
}

void ColumnSettingsDialog::retitle(const QString &text)
{
    // Ignores text changes made while showing a column, and a column outside the title list.
    if (m_showing || m_column < 0 || m_column >= m_state.lists.itemList.size())
        return;
    m_state.lists.itemList[m_column] = text;
    m_showing = true;
    // setItemText on the current item can rewrite the editor's text, so the cursor position is
    // saved and restored to keep the user typing in place.
    const int pos = m_titles->lineEdit() ? m_titles->lineEdit()->cursorPosition() : -1;
    m_titles->setItemText(m_column, text);
    if (pos >= 0)
        m_titles->lineEdit()->setCursorPosition(pos);
    m_showing = false;
    changed();
}

void ColumnSettingsDialog::applyWidth()
{
    bool ok = false;
    // Surrounding spaces are trimmed, so " 120 " stores "120". Text such as "12a" or "-5" is
    // dropped without a preview.
    const int width = m_width->text().trimmed().toInt(&ok);
    if (!ok || width < 0)
        return; // a width that is not a number is not applied
    m_state.lists.colList[m_column] = QString::number(width);
    changed();
}

void ColumnSettingsDialog::chooseColour()
{
    bool isNumber = false;
    const int current = m_state.lists.colorList.value(m_column).toInt(&isNumber);
    // The palette opens on the stored colour, or on 0xFFFFFF when the stored value is not a
    // number.
    const std::optional<int> chosen = chooseColourValue(isNumber ? current : 0xFFFFFF, this);
    // m_showing keeps the colour box's toggled handler from resetting the colour or opening the
    // chooser again.
    m_showing = true;
    if (chosen) {
        m_state.lists.colorList[m_column] = QString::number(*chosen);
        m_colour->setChecked(true);
        showSwatch(m_swatch, *chosen);
    } else {
        // After a cancel the box follows the stored colour again, and no preview is sent.
        m_colour->setChecked(m_state.lists.colorList.value(m_column) != kColorWhite);
    }
    m_showing = false;
    if (chosen)
        changed();
}

void ColumnSettingsDialog::optionChanged()
{
    if (m_showing)
        return;
    GridColumnFormats &f = m_state.formats;
    const int c = m_column;
    f.setNumber(c, m_numberCell->isChecked());
    f.setComma(c, m_comma->isChecked());
    f.setMinus(c, m_minus->isChecked());
    f.setShowZero(c, m_zero->isChecked());
    // With the decimals box ticked the spin box value (1 or 2) is stored; unticked stores 0.
    f.setDecimals(c, m_decimals->isChecked() ? m_places->value() : 0);
    // byte2Cell is written only where it already has a character for this column.
    if (c < m_state.byte2Cell.size())
        m_state.byte2Cell[c] = m_fullWidth->isChecked() ? u'1' : u'0';
    // The choice of cell kind decides which options apply.
    showColumn(c);
    changed();
}

void ColumnSettingsDialog::changed()
{
    Q_EMIT preview(m_state);
}

// Returns a copy, so the live state that the preview shows keeps any full-width switch the user
// set.
ColumnDialogState ColumnSettingsDialog::finalState() const
{
    ColumnDialogState s = m_state;
    // The codes whose columns must be half-width when saved, whatever their byte2Cell character
    // was.
    static const QStringList halfWidth = {key::wmd, key::wkc, key::wtc, key::wnk, key::wsk, key::wzk, key::wmk};
    for (int c = 0; c < s.lists.codeList.size() && c < s.byte2Cell.size(); ++c)
        if (halfWidth.contains(s.lists.codeList.at(c)))
            s.byte2Cell[c] = u'0';
    return s;
}

// The rows of the type list are used directly as indexes into the colour array, so this order and
// count must match it.
QStringList rowColourTypes()
{
    return {QStringLiteral("項目行"),
            QStringLiteral("前年度繰越行(NKR)"),
            QStringLiteral("前月繰越行(TKR)"),
            QStringLiteral("合計行(NGK)"),
            QStringLiteral("小計行(SK)"),
            QStringLiteral("月次計行(TGK)"),
            QStringLiteral("月次累計行(TRK)"),
            QStringLiteral("銀行への預け入れ（預済）"),
            QStringLiteral("銀行からの払い戻し（払済）"),
            QStringLiteral("科目別並べ替え小計行(KSK)"),
            QStringLiteral("次ページへ繰越"),
            QStringLiteral("隔行ごとの色")};
}

// Takes a copy of the colours; the caller reads them back through colours() after the dialog ends.
RowSettingsDialog::RowSettingsDialog(const Colours &colours, bool onScreen, bool inPrint, QWidget *parent)
    : QDialog(parent)
    , m_colours(colours)
{
    setObjectName(QStringLiteral("RowDlg"));
    setWindowTitle(QStringLiteral("行の設定"));
    auto *layout = new QHBoxLayout(this);
    m_types = named(new QListWidget(this), "RowTypeList");
    m_types->addItems(rowColourTypes());
    m_types->setMinimumWidth(220);
    layout->addWidget(m_types);
    auto *side = new QVBoxLayout;
    m_swatch = named(new QLabel(this), "RowSwatch");
    m_swatch->setFixedSize(80, 30);
    side->addWidget(m_swatch);
    auto *choose = named(new QPushButton(QStringLiteral("色選択"), this), "RowColourButton");
    auto *clear = named(new QPushButton(QStringLiteral("色取り消し"), this), "RowColourClear");
    side->addWidget(choose);
    side->addWidget(clear);
    m_screen = named(new QCheckBox(QStringLiteral("画面表示に使う"), this), "ScreenCheck");
    m_print = named(new QCheckBox(QStringLiteral("印刷に使う"), this), "PrintCheck");
    m_screen->setChecked(onScreen);
    m_print->setChecked(inPrint);
    side->addWidget(m_screen);
    side->addWidget(m_print);
    side->addStretch();
    side->addWidget(okCancel(this));
    layout->addLayout(side);

    connect(m_types, &QListWidget::currentRowChanged, this, &RowSettingsDialog::showType);
    connect(choose, &QPushButton::clicked, this, &RowSettingsDialog::chooseColour);
    connect(clear, &QPushButton::clicked, this, &RowSettingsDialog::clearColour);
    // Only the screen switch previews at once; the print switch is read through inPrint when the
    // dialog ends.
    connect(m_screen, &QCheckBox::toggled, this, [this](bool on) { Q_EMIT preview(m_colours, on); });
    // Selects the first row type and shows its swatch.
    m_types->setCurrentRow(0);
    showType();
}

bool RowSettingsDialog::onScreen() const
{
    return m_screen->isChecked();
}

bool RowSettingsDialog::inPrint() const
{
    return m_print->isChecked();
}

void RowSettingsDialog::showType()
{
    // A current row of -1 (nothing selected) falls back to row 0; a negative colour means none and
    // is drawn white.
    const int i = qMax(0, m_types->currentRow());
    showSwatch(m_swatch, m_colours.at(i) >= 0 ? std::optional<int>(m_colours.at(i)) : std::nullopt);
}

void RowSettingsDialog::chooseColour()
{
    const int i = qMax(0, m_types->currentRow());
    // Choosing white stores -1. Any other colour is stored as chosen and also ticks the print box.
    const std::optional<int> chosen = chooseColourValue(m_colours.at(i) >= 0 ? m_colours.at(i) : 0xFFFFFF, this);
    if (!chosen)
        return;
    if (isWhite(*chosen)) {
        m_colours[i] = -1; // white is no colour
    } else {
        m_colours[i] = *chosen;
        m_print->setChecked(true);
    }
    showType();
    Q_EMIT preview(m_colours, onScreen());
}

// Clearing stores -1 and leaves both switches unchanged.
void RowSettingsDialog::clearColour()
{
    const int i = qMax(0, m_types->currentRow());
    m_colours[i] = -1;
    showType();
    Q_EMIT preview(m_colours, onScreen());
}

} // namespace cashbook

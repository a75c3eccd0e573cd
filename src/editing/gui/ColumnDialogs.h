#pragma once

#include "ledger/ColumnLists.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/PageProperties.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace cashbook {

// Tests drive the two dialogs without a modal loop: the responder gets the
// dialog (not shown) and returns its result.
using ColumnDialogResponder = std::function<int(QDialog &)>;
ColumnDialogResponder setColumnDialogResponder(ColumnDialogResponder responder);
int runColumnDialog(QDialog &dialog);

// The colour palette, replaceable by tests: the chosen $00BBGGRR colour, or
// nothing when cancelled.
using ColourChooser = std::function<std::optional<int>(int current, QWidget *parent)>;
ColourChooser setColourChooser(ColourChooser chooser);

// What the column settings dialog edits: the ledger's column lists, its
// number formats and its full-width switches.
struct ColumnDialogState
{
    ColumnLists lists;
    GridColumnFormats formats;
    QString byte2Cell;
    bool operator==(const ColumnDialogState &other) const
    {
        return lists == other.lists && byte2Cell == other.byte2Cell &&
               formatsEqual(formats, other.formats, int(lists.codeList.size()));
    }
    static bool formatsEqual(const GridColumnFormats &a, const GridColumnFormats &b, int count);
};

// "列の設定": one column at a time, chosen by its title in the combo box.
// It works on a copy; `preview` shows each change on the grid at once.
// キャンセル leaves the copy unused: the caller puts back what it showed.
class ColumnSettingsDialog final : public QDialog
{
    Q_OBJECT
public:
    ColumnSettingsDialog(const ColumnDialogState &state, int column, QWidget *parent = nullptr);

    const ColumnDialogState &state() const { return m_state; }
    int column() const { return m_column; }
    // The state as OK stores it: the full-width switch forced off for the
    // date, code, amount and mark columns.
    ColumnDialogState finalState() const;

    QComboBox *titleBox() const { return m_titles; }
    QLineEdit *widthEdit() const { return m_width; }

Q_SIGNALS:
    void preview(const ColumnDialogState &state);

private:
    void showColumn(int column);
    void retitle(const QString &text);
    void applyWidth();
    void chooseColour();
    void optionChanged();
    void changed();
    QString key() const;

    ColumnDialogState m_state;
    int m_column = 0;
    bool m_showing = false;
    QComboBox *m_titles = nullptr;
    QLineEdit *m_width = nullptr;
    QPushButton *m_applyWidth = nullptr;
    QCheckBox *m_print = nullptr;
    QCheckBox *m_colour = nullptr;
    QPushButton *m_chooseColour = nullptr;
    QLabel *m_swatch = nullptr;
    QRadioButton *m_textCell = nullptr;
    QRadioButton *m_numberCell = nullptr;
    QCheckBox *m_comma = nullptr;
    QCheckBox *m_minus = nullptr;
    QCheckBox *m_decimals = nullptr;
    QSpinBox *m_places = nullptr;
    QCheckBox *m_zero = nullptr;
    QCheckBox *m_fullWidth = nullptr;
};

// The twelve row types of "行の設定", in the order of their colour indexes.
QStringList rowColourTypes();

// "行の設定": the row colours used on screen and in print.
class RowSettingsDialog final : public QDialog
{
    Q_OBJECT
public:
    using Colours = std::array<int, kSelLineColorCount>;
    RowSettingsDialog(const Colours &colours, bool onScreen, bool inPrint, QWidget *parent = nullptr);

    const Colours &colours() const { return m_colours; }
    bool onScreen() const;
    bool inPrint() const;
    QListWidget *typeList() const { return m_types; }

Q_SIGNALS:
    void preview(const RowSettingsDialog::Colours &colours, bool onScreen);

private:
    void showType();
    void chooseColour();
    void clearColour();

    Colours m_colours;
    QListWidget *m_types = nullptr;
    QLabel *m_swatch = nullptr;
    QCheckBox *m_screen = nullptr;
    QCheckBox *m_print = nullptr;
};

} // namespace cashbook

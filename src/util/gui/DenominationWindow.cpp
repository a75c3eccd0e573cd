/*
 * A dialog for counting cash by denomination, backed by a DenominationSheet that holds the data.
 * showSheet copies the sheet into the table, with sheet row 0 as the header and sheet row r at
 * table row r − 1, and onCellChanged writes typed text back. Enter or 再計算 recalculates rows and
 * totals, and 金種を書き換える switches typing from the count column to the denomination column. Every
 * edit sets m_changed, which makes closeCheck offer to save to m_setup.filePath before closing.
 */
#include "util/gui/DenominationWindow.h"

#include "util/FileIo.h"
#include "util/gui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cashbook {

namespace {

bool isNumberColumn(int column)
{
    return column == DenominationSheet::Denomination || column == DenominationSheet::Count
           || column == DenominationSheet::Subtotal;
}

} // namespace

DenominationWindow::DenominationWindow(Setup setup, QWidget *parent)
    : CheckedCloseDialog(parent)
    , m_setup(std::move(setup))
    , m_sheet(m_setup.gridFont.pointSize() > 0 && m_setup.gridFont.pointSize() <= 12)
{
    setWindowTitle(QStringLiteral("金種計算"));
    setObjectName(QStringLiteral("DenominationWindow"));
    // The table has one row fewer than the sheet, because sheet row 0 becomes the horizontal
    // header.
    m_table = new QTableWidget(DenominationSheet::kRows - 1, DenominationSheet::kColumns, this);
    m_table->setObjectName(QStringLiteral("DenominationGrid"));
    m_table->setFont(m_setup.gridFont);
    m_table->verticalHeader()->hide();
    EditingGridDelegate::Hooks hooks;
    hooks.enterPressed = [this] { onEnter(); };
    hooks.editable = [this](const QModelIndex &index) {
        // Only sheet rows up to kLastRow, in the column currently being typed into, open an
        // editor.
        return index.row() + 1 <= DenominationSheet::kLastRow && index.column() == inputColumn();
    };
    hooks.accepts = [](int, QChar c) { return c.isDigit() || c == u','; };
    // Counts take up to six characters and the other columns seven, commas included.
    hooks.maxLength = [](int column) { return column == DenominationSheet::Count ? 6 : 7; };
    m_table->setItemDelegate(new EditingGridDelegate(hooks, m_table));
    m_table->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                             | QAbstractItemView::EditKeyPressed);

    auto *recalc = new QPushButton(QStringLiteral("再計算"), this);
    recalc->setObjectName(QStringLiteral("RecalcButton"));
    m_rewrite = new QPushButton(QStringLiteral("金種を書き換える"), this);
    m_rewrite->setObjectName(QStringLiteral("RewriteButton"));
    m_rewrite->setCheckable(true);
    auto *clear = new QPushButton(QStringLiteral("枚数をクリア"), this);
    clear->setObjectName(QStringLiteral("ClearButton"));
    auto *saveButton = new QPushButton(QStringLiteral("ファイル保存"), this);
    saveButton->setObjectName(QStringLiteral("SaveButton"));
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // Auto-default is off so that no button becomes the dialog's default for Enter; Enter is left
    // to keyPressEvent.
    for (QPushButton *b : {recalc, m_rewrite, clear, saveButton, close})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {recalc, m_rewrite, clear, saveButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_table, 1);

    connect(recalc, &QPushButton::clicked, this, &DenominationWindow::recalculateAll);
    connect(clear, &QPushButton::clicked, this, [this] {
        // The counts are cleared only after the user confirms with OK.
        if (showMessageBox(kDenominationClearQuestion, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel})
            == msgresult::OK)
            clearCounts();
    });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            showMessageBox(denominationSavedMessage(QDir::toNativeSeparators(m_setup.filePath)), MsgKind::Information);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rewrite, &QPushButton::toggled, this, [this] {
        // Switching modes keeps the current row, or row 0 when none is current, and moves to the
        // new input column.
        m_table->setCurrentCell(qMax(0, m_table->currentRow()), inputColumn());
        m_table->setFocus();
    });
    connect(m_table, &QTableWidget::cellChanged, this, &DenominationWindow::onCellChanged);
    // Setting the cell re-emits this signal with the input column, so the correction stops after
    // one round.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        // The cursor keeps to the column being typed into.
        if (row >= 0 && column != inputColumn())
            m_table->setCurrentCell(row, inputColumn());
    });

    FileError error;
    // A missing or unreadable file leaves the sheet as it was constructed.
    if (QFileInfo::exists(m_setup.filePath)) {
        if (const auto lines = readCp932Lines(m_setup.filePath, &error))
            m_sheet.takeLines(lines->lines);
    }
    showSheet();
    int width = 30;
    const int widths[] = {4, 9, 7, 12, 11, 10};
    const int charWidth = QFontMetrics(m_setup.gridFont).horizontalAdvance(u'0');
    for (int column = 0; column < DenominationSheet::kColumns; ++column) {
        // Widths are counted in digit widths plus 8 pixels. With a 7-pixel '0', the 12-character
        // column gets 12 × 7 + 8 = 92 pixels.
        m_table->setColumnWidth(column, widths[column] * charWidth + 8);
        width += m_table->columnWidth(column);
    }
    // The width starts at 30 for the space outside the columns, and the height adds six table rows
    // to the dialog's size hint.
    resize(width, sizeHint().height() + m_table->rowHeight(0) * 6);
    m_table->setCurrentCell(0, DenominationSheet::Count);
}

int DenominationWindow::inputColumn() const
{
    return m_rewrite->isChecked() ? DenominationSheet::Denomination : DenominationSheet::Count;
}

void DenominationWindow::showSheet()
{
    // m_filling silences onCellChanged, because setText emits cellChanged while the sheet is
    // copied in.
    m_filling = true;
    for (int column = 0; column < DenominationSheet::kColumns; ++column)
        m_table->setHorizontalHeaderItem(column, new QTableWidgetItem(m_sheet.cell(column, 0)));
    for (int row = 1; row < DenominationSheet::kRows; ++row) {
        for (int column = 0; column < DenominationSheet::kColumns; ++column) {
            QTableWidgetItem *item = m_table->item(row - 1, column);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(row - 1, column, item);
            }
            item->setText(m_sheet.cell(column, row));
            item->setTextAlignment(isNumberColumn(column) ? Qt::AlignRight | Qt::AlignVCenter
                                                          : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    m_filling = false;
}

void DenominationWindow::onCellChanged(int row, int column)
{
    if (m_filling)
        return;
    // Table row r is sheet row r + 1.
    m_sheet.setCell(column, row + 1, m_table->item(row, column)->text());
    m_changed = true;
}

void DenominationWindow::recalculateRow(int row)
{
    // The date and time texts come from optional providers; an unset provider passes an empty
    // string.
    m_sheet.recalculateRow(row, m_setup.dateText ? m_setup.dateText() : QString(),
                           m_setup.timeText ? m_setup.timeText() : QString());
}

void DenominationWindow::recalculateAll()
{
    for (int row = DenominationSheet::kFirstRow; row <= DenominationSheet::kLastRow; ++row)
        recalculateRow(row);
    m_sheet.recalculateTotals();
    m_changed = true;
    showSheet();
}

void DenominationWindow::onEnter()
{
    // Example: Enter on table row 2 recalculates sheet row 3. Since 3 is below kLastRow, the
    // cursor then moves to table row 3, which shows sheet row 4.
    const int row = m_table->currentRow() + 1;
    recalculateRow(row);
    m_sheet.recalculateTotals();
    m_changed = true;
    showSheet();
    if (row < DenominationSheet::kLastRow)
        m_table->setCurrentCell(row, inputColumn());
}

void DenominationWindow::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter never reach the base class's key handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onEnter();
        return;
    }
    CheckedCloseDialog::keyPressEvent(event);
}

void DenominationWindow::clearCounts()
{
    m_sheet.clearCounts();
    m_changed = true;
    showSheet();
}

bool DenominationWindow::save()
{
    if (writeCp932Lines(m_setup.filePath, m_sheet.toLines())) {
        showMessageBox(denominationSaveFailedMessage(QDir::toNativeSeparators(m_setup.filePath)), MsgKind::Warning);
        return false;
    }
    // Clearing m_changed means a later close asks nothing.
    m_changed = false;
    return true;
}

bool DenominationWindow::closeCheck()
{
    if (!m_changed)
        return true;
    const int answer = showMessageBox(kDenominationCloseQuestion, MsgKind::Confirmation,
                                      {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, MsgButton::Yes);
    // Cancel keeps the dialog open, Yes closes only if saving succeeds, and No closes without
    // saving.
    if (answer == msgresult::Cancel)
        return false;
    if (answer == msgresult::Yes)
        return save();
    return true;
}

} // namespace cashbook

/*
 * Shows the account matrix for a chosen period and lets the user edit, recalculate and print it.
 * The constructor builds the menus, the period boxes with their era pickers and the table, and
 * fills the period from the stored values or from the first ledger row. The first showEvent calls
 * rebuild, which checks the period, hands the setup to buildAccountMatrix and puts the result in
 * the table through fill. The row commands, recalculate and printMatrix all work on the cells as
 * shown, so typed-over values count. done writes the period back into m_setup, and copy leaves a
 * whole-row flag that paste checks later.
 */
#include "analysis/gui/AccountMatrixWindow.h"

#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cashbook {

namespace {

const QColor kTotalsColour = QColor(214, 236, 255); // 16772310 as a stored colour

// Every message this window shows goes through here as an information box.
void inform(const QString &text)
{
    showMessageBox(text, MsgKind::Information);
}

// Cells pasted into the amount columns: digits with their separators and sign.
bool isAmountText(const QString &text)
{
    // Every character must be a digit, comma, period, minus or space, so "1,234" and "-5" pass,
    // "1e3" fails, and an empty cell passes.
    for (const QChar ch : text) {
        if (!ch.isDigit() && ch != u',' && ch != u'.' && ch != u'-' && ch != u' ')
            return false;
    }
    return true;
}

} // namespace

AccountMatrixWindow::AccountMatrixWindow(AccountMatrixSetup setup, QWidget *parent)
    : QDialog(parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("科目別マトリックス表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    // Creates the menu action, names it, gives it a window-wide shortcut, connects it and records
    // it under its name so action(name) can find it. It is also added to the dialog itself so the
    // shortcut reaches it.
    auto add = [this](QMenu *menu, const QString &name, const QString &text, const QKeySequence &keys, auto slot) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        m_actions.insert(name, a);
        addAction(a);
        return a;
    };
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    // Both print items are enabled only when a print handler was supplied, and printMatrix checks
    // the handler again.
    add(file, QStringLiteral("PrintPreview"), QStringLiteral("印刷プレビュー"), {}, [this] { printMatrix(true); })
        ->setEnabled(bool(m_setup.printList));
    add(file, QStringLiteral("Print"), QStringLiteral("印刷"), {}, [this] { printMatrix(false); })
        ->setEnabled(bool(m_setup.printList));
    file->addSeparator();
    add(file, QStringLiteral("Close"), QStringLiteral("閉じる(&X)"), {}, [this] { close(); });
    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    add(edit, QStringLiteral("EditCut"), QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X")),
        &AccountMatrixWindow::cut);
    add(edit, QStringLiteral("EditCopy"), QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
        &AccountMatrixWindow::copy);
    add(edit, QStringLiteral("EditPaste"), QStringLiteral("貼り付け(&P)"), QKeySequence(QStringLiteral("Ctrl+V")),
        &AccountMatrixWindow::paste);
    edit->addSeparator();
    add(edit, QStringLiteral("InsertLine"), QStringLiteral("行の挿入(&I)"), QKeySequence(QStringLiteral("Ctrl+I")),
        &AccountMatrixWindow::insertRow);
    add(edit, QStringLiteral("DeleteLine"), QStringLiteral("行の削除"), QKeySequence(QStringLiteral("Ctrl+D")),
        &AccountMatrixWindow::deleteRows);

    // The period.
    auto *period = new QHBoxLayout;
    // The picker always holds kHeiseiName and adds the current era's name when it differs. The
    // last item is selected, so the current era is the default, and the picker is hidden unless
    // the date form uses eras.
    auto eraBox = [this](const QString &name) {
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->addItem(kHeiseiName);
        if (m_setup.dateForm.eras.jpNengou != kHeiseiName)
            box->addItem(m_setup.dateForm.eras.jpNengou);
        box->setCurrentIndex(box->count() - 1);
        box->setVisible(m_setup.dateForm.era);
        return box;
    };
    auto dateBox = [this](const QString &name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        // Era dates take at most 8 characters and other dates at most 10.
        box->setMaxLength(m_setup.dateForm.era ? 8 : 10);
        // The filter lets Return or Enter in this box complete the date through completeBox.
        box->installEventFilter(this);
        return box;
    };
    m_startEra = eraBox(QStringLiteral("StartEra"));
    m_endEra = eraBox(QStringLiteral("EndEra"));
    m_start = dateBox(QStringLiteral("StartDate"));
    m_end = dateBox(QStringLiteral("EndDate"));
    period->addWidget(new QLabel(QStringLiteral("開始年月日")));
    period->addWidget(m_startEra);
    period->addWidget(m_start);
    period->addWidget(new QLabel(QStringLiteral("終了年月日")));
    period->addWidget(m_endEra);
    period->addWidget(m_end);
    m_rebuild = new QPushButton(QStringLiteral("再作成"), this);
    m_rebuild->setObjectName(QStringLiteral("StartButton"));
    m_rebuild->setToolTip(QStringLiteral("出納帳データからマトリックスを新規作成"));
    // With auto-default off, the dialog does not press this button on Enter.
    m_rebuild->setAutoDefault(false);
    connect(m_rebuild, &QPushButton::clicked, this, &AccountMatrixWindow::rebuild);
    m_recalculate = new QPushButton(QStringLiteral("再計算"), this);
    m_recalculate->setObjectName(QStringLiteral("Button1"));
    m_recalculate->setToolTip(QStringLiteral("計算をやり直す"));
    m_recalculate->setAutoDefault(false);
    connect(m_recalculate, &QPushButton::clicked, this, &AccountMatrixWindow::recalculate);
    period->addWidget(m_rebuild);
    period->addWidget(m_recalculate);
    period->addStretch(1);
    layout->addLayout(period);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("ExtGrid1"));
    // The column count is fixed; fill sets it again after clearing the table.
    m_table->setColumnCount(kMatrixColumns);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->verticalHeader()->setVisible(false);
    layout->addWidget(m_table, 1);
    resize(1100, 600);

    // The period the window opens with.
    const bool stored = !m_setup.storedFrom.isEmpty() && m_setup.storedFrom != kMatrixPeriodUnset;
    if (stored) {
        m_start->setText(m_setup.storedFrom);
        m_end->setText(m_setup.storedTo);
        // A stored era date belongs to the era in which it is a real date.
        for (auto [box, era] : {std::pair{m_start, m_startEra}, std::pair{m_end, m_endEra}}) {
            // The date is read under the current era and turned into a yyyymmdd number: 30 April
            // 2019 gives 20190430, and an invalid date gives 0. When eras are in use and the
            // number is below eras.jpToday, the picker switches to kHeiseiName.
            const QDate asNew = matrixBoxDate(box->text(), m_setup.dateForm, m_setup.dateForm.eras.jpNengou);
            const int code = asNew.isValid() ? asNew.year() * 10000 + asNew.month() * 100 + asNew.day() : 0;
            if (m_setup.dateForm.era && code < m_setup.dateForm.eras.jpToday)
                era->setCurrentText(kHeiseiName);
        }
    } else {
        // With no stored period, the default comes from the first ledger row's wym value, or from
        // an empty text when there are no rows. If defaultMatrixPeriod gives nothing, both boxes
        // stay empty.
        const int wym = m_setup.columns.wym();
        const QString first = m_setup.rows.isEmpty() ? QString() : m_setup.rows.first().value(wym);
        if (const std::optional<MatrixPeriod> p = defaultMatrixPeriod(first)) {
            QString era;
            // matrixDateText reports the era it wrote into `era`. An empty era leaves the picker
            // as it was.
            m_start->setText(matrixDateText(p->from, m_setup.dateForm, &era));
            if (!era.isEmpty())
                m_startEra->setCurrentText(era);
            m_end->setText(matrixDateText(p->to, m_setup.dateForm, &era));
            if (!era.isEmpty())
                m_endEra->setCurrentText(era);
        }
    }
}

void AccountMatrixWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_built keeps the automatic rebuild to the first show, so showing the window again does not
    // throw away edits.
    if (!m_built) {
        m_built = true;
        rebuild();
    }
}

void AccountMatrixWindow::done(int result)
{
    // The period is saved on every close that ends in done, whether it is accepted or rejected.
    m_setup.storedFrom = m_start->text();
    m_setup.storedTo = m_end->text();
    QDialog::done(result);
}

bool AccountMatrixWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Return and Enter in the two date boxes are consumed here. Every other key and
        // widget goes on to QDialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_start) {
                completeBox(m_start, m_startEra);
                return true;
            }
            if (watched == m_end) {
                completeBox(m_end, m_endEra);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AccountMatrixWindow::completeBox(QLineEdit *box, QComboBox *era)
{
    // The completion is judged against the setup's today when that is valid, and against the
    // system date otherwise. A non-empty message means the text was refused: the message is shown,
    // the box keeps its text and focus stays put.
    const MatrixDateEntry entry = completeMatrixDate(box->text(), m_setup.dateForm,
                                                     m_setup.today.isValid() ? m_setup.today : QDate::currentDate());
    if (!entry.message.isEmpty()) {
        inform(entry.message);
        return;
    }
    box->setText(entry.text);
    Q_UNUSED(era);
    // After a successful completion, focus moves on to the next widget.
    focusNextChild();
}

QDate AccountMatrixWindow::boxDate(QLineEdit *box, QComboBox *era) const
{
    // The box text is parsed under whichever era the picker currently shows.
    return matrixBoxDate(box->text(), m_setup.dateForm, era->currentText());
}

void AccountMatrixWindow::rebuild()
{
    const MatrixPeriod period{boxDate(m_start, m_startEra), boxDate(m_end, m_endEra)};
    // A refused period is reported and the table is left unchanged.
    if (const std::optional<QString> refusal = matrixPeriodRefusal(period)) {
        inform(*refusal);
        return;
    }
    MatrixInput input;
    input.rows = m_setup.rows;
    input.columns = m_setup.columns;
    input.accounts = m_setup.accounts;
    input.period = period;
    // Blank or whitespace-only titles are not passed on, so MatrixInput keeps its own titles.
    if (!m_setup.receiptsTitle.trimmed().isEmpty())
        input.receiptsTitle = m_setup.receiptsTitle;
    if (!m_setup.paymentsTitle.trimmed().isEmpty())
        input.paymentsTitle = m_setup.paymentsTitle;
    input.decimals = m_setup.decimals;
    const MatrixBuild built = buildAccountMatrix(input);
    // Building goes on whatever was found; each finding is told once.
    for (const QString &message : built.messages)
        inform(message);
    fill(built.matrix.titles, built.matrix.texts());
    // A matrix of three rows or fewer counts as empty. The table is filled first and then the
    // message is shown.
    if (built.matrix.rows.size() <= 3)
        inform(kMatrixEmptyMessage);
}

void AccountMatrixWindow::recalculate()
{
    // Works from the cells as shown and keeps the current header titles, so typed-in amounts are
    // recalculated, not rebuilt from the ledger.
    QList<QStringList> rows = shownRows();
    recalculateMatrixTexts(rows, m_setup.decimals);
    fill(shownTitles(), rows);
}

QStringList AccountMatrixWindow::shownTitles() const
{
    QStringList titles;
    for (int c = 0; c < m_table->columnCount(); ++c) {
        const QTableWidgetItem *h = m_table->horizontalHeaderItem(c);
        // A column with no header item gives an empty title, so the list always has columnCount
        // entries.
        titles.append(h ? h->text().trimmed() : QString());
    }
    return titles;
}

QList<QStringList> AccountMatrixWindow::shownRows() const
{
    QList<QStringList> rows;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_table->columnCount(); ++c) {
            const QTableWidgetItem *item = m_table->item(r, c);
            // A missing item gives an empty string, so every row is as long as the column count.
            row.append(item ? item->text() : QString());
        }
        rows.append(row);
    }
    return rows;
}

void AccountMatrixWindow::fill(const QStringList &titles, const QList<QStringList> &rows)
{
    // clear() drops the items and the header labels, so the column count and titles are set again
    // before the rows go in.
    m_table->clear();
    m_table->setColumnCount(kMatrixColumns);
    m_table->setHorizontalHeaderLabels(titles);
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QString title = rows[r].value(0);
        // Rows whose title starts with "(A)" or "(B)" are totals rows, except
        // kMatrixDifferenceTitle. Those rows and the two half-total columns get the totals colour.
        const bool totals = (title.startsWith(QLatin1String("(A)")) || title.startsWith(QLatin1String("(B)")))
            && title != kMatrixDifferenceTitle;
        for (int c = 0; c < kMatrixColumns; ++c) {
            // value(c) gives an empty string for rows shorter than the table. Only the title
            // column stays left-aligned.
            auto *item = new QTableWidgetItem(rows[r].value(c));
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (totals || c == kFirstHalfTotalColumn || c == kSecondHalfTotalColumn)
                item->setBackground(kTotalsColour);
            m_table->setItem(r, c, item);
        }
    }
    // Each column as wide as its widest value plus "56", never narrower than " 12月 ".
    const QFontMetrics fm(m_table->font());
    // Each width is the widest of " 12月 ", the title plus "56", and every cell in the column plus
    // "56". For example, if the title measures 40, the widest cell 70 and "56" 14, the column is
    // 84 wide.
    for (int c = 0; c < kMatrixColumns; ++c) {
        int width = fm.horizontalAdvance(QStringLiteral(" 12月 "));
        width = std::max(width, fm.horizontalAdvance(titles.value(c)) + fm.horizontalAdvance(QStringLiteral("56")));
        for (const QStringList &row : rows)
            width = std::max(width, fm.horizontalAdvance(row.value(c)) + fm.horizontalAdvance(QStringLiteral("56")));
        m_table->setColumnWidth(c, width);
    }
}

bool AccountMatrixWindow::selectedRows(int &top, int &bottom) const
{
    // Only the first selection range is used. With no selection, the current row stands alone, and
    // the result is false when there is no current row (-1).
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    if (ranges.isEmpty()) {
        top = bottom = m_table->currentRow();
        return top >= 0;
    }
    top = ranges.first().topRow();
    bottom = ranges.first().bottomRow();
    return true;
}

void AccountMatrixWindow::copy()
{
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    // With no selection, the current cell alone is copied. With no current cell, nothing is
    // copied.
    int top = m_table->currentRow(), bottom = top, left = m_table->currentColumn(), right = left;
    if (!ranges.isEmpty()) {
        top = ranges.first().topRow();
        bottom = ranges.first().bottomRow();
        left = ranges.first().leftColumn();
        right = ranges.first().rightColumn();
    }
    if (top < 0 || left < 0)
        return;
    QString text;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c) {
            const QTableWidgetItem *item = m_table->item(r, c);
            cells.append(item ? item->text() : QString());
        }
        // Cells are joined by tabs and every row ends in CRLF, including the last one; paste drops
        // the empty line that this final CRLF leaves.
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    // The flag is true only when the copy ran from the first column to the last. paste then
    // accepts it only at column 0.
    m_wholeRowCopy = left == 0 && right == kMatrixColumns - 1;
    QApplication::clipboard()->setText(text);
}

void AccountMatrixWindow::cut()
{
    int top = 0, bottom = 0;
    if (!selectedRows(top, bottom))
        return;
    // Every row is checked before any is removed, so a single locked row cancels the whole cut.
    for (int r = top; r <= bottom; ++r) {
        const QTableWidgetItem *item = m_table->item(r, 0);
        if (matrixRowLocked(item ? item->text() : QString())) {
            inform(kMatrixRowLockedMessage);
            return;
        }
    }
    // The selection is widened across all columns so that copy takes full rows and sets the
    // whole-row flag.
    m_table->setRangeSelected(QTableWidgetSelectionRange(top, 0, bottom, kMatrixColumns - 1), true);
    copy();
    // Rows are removed from the bottom up so the indexes of the rows still to go stay valid.
    for (int r = bottom; r >= top; --r)
        m_table->removeRow(r);
}

void AccountMatrixWindow::deleteRows()
{
    int top = 0, bottom = 0;
    if (!selectedRows(top, bottom))
        return;
    for (int r = top; r <= bottom; ++r) {
        const QTableWidgetItem *item = m_table->item(r, 0);
        if (matrixRowLocked(item ? item->text() : QString())) {
            inform(kMatrixRowLockedMessage);
            return;
        }
    }
    for (int r = bottom; r >= top; --r)
        m_table->removeRow(r);
}

void AccountMatrixWindow::insertRow()
{
    // With no current row, the new row goes in at the top. Otherwise it goes above the current
    // row, and it is refused when that row is the difference row.
    const int row = std::max(0, m_table->currentRow());
    const QTableWidgetItem *item = m_table->item(row, 0);
    if (item && item->text() == kMatrixDifferenceTitle) {
        inform(kMatrixRowLockedMessage);
        return;
    }
    // The row limit is the number of accounts plus 30, so 12 accounts allow 42 rows.
    if (m_table->rowCount() >= maxRows()) {
        inform(kMatrixRowLimitMessage);
        return;
    }
    m_table->insertRow(row);
    for (int c = 0; c < kMatrixColumns; ++c) {
        // A new row has an empty title and "0" in every amount column.
        auto *cell = new QTableWidgetItem(c == 0 ? QString() : QStringLiteral("0"));
        if (c > 0)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, c, cell);
    }
}

void AccountMatrixWindow::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const int row = m_table->currentRow(), col = m_table->currentColumn();
    if (row < 0 || col < 0)
        return;
    // A whole-row copy may only start at the title column, so its cells keep their columns.
    if (m_wholeRowCopy && col != 0) {
        inform(kMatrixPasteColumnMessage);
        return;
    }
    // Lines are split on CRLF, so text with no CRLF is a single line. The empty line left by
    // copy's final CRLF is dropped.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Every pasted amount is checked before any cell changes.
    for (const QString &line : lines) {
        const QStringList cells = line.split(u'\t');
        for (int i = 0; i < cells.size(); ++i) {
            // Cells that would land in column 0 are titles and are not checked. For example,
            // "Food\t1,200" pasted at column 0 checks only "1,200".
            if (col + i >= 1 && !isAmountText(cells[i])) {
                inform(kMatrixPasteDigitsMessage);
                return;
            }
        }
    }
    // Lines past the last row and cells past the last column are dropped, and no rows are added. A
    // position with no item keeps its text.
    for (int l = 0; l < lines.size() && row + l < m_table->rowCount(); ++l) {
        const QStringList cells = lines[l].split(u'\t');
        for (int i = 0; i < cells.size() && col + i < kMatrixColumns; ++i) {
            if (QTableWidgetItem *item = m_table->item(row + l, col + i))
                item->setText(cells[i]);
        }
    }
}

void AccountMatrixWindow::printMatrix(bool preview)
{
    if (!m_setup.printList)
        return;
    // The list takes the current titles, cells, column widths, font and row height, so the print
    // follows what the table shows.
    PrintableList list = printableMatrix(shownTitles(), shownRows());
    for (int c = 0; c < kMatrixColumns; ++c)
        list.columnWidths.append(m_table->columnWidth(c));
    list.fontFamily = m_table->font().family();
    // pointSizeF is not positive when the font is set in pixels; 10 points is used then.
    list.pointSize = m_table->font().pointSizeF() > 0 ? m_table->font().pointSizeF() : 10;
    list.rowHeight = m_table->verticalHeader()->defaultSectionSize();
    m_setup.printList(listPrintCaption(ListPrintKind::Matrix, preview), list, this);
}

} // namespace cashbook

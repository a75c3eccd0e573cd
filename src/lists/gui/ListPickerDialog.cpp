/*
 * A picker dialog shows one code list (accounts, descriptions or clients) as a read-only table and
 * lets the user choose a row with Enter, a click or OK. setList takes a copy of the list, and fill
 * rebuilds the table from that list's offered rows. For accounts with sub-accounts in use, it can
 * instead show the sub-account list of the account under the cursor, read from that account's own
 * file. m_subShown switches between the two views, and choose returns to the account view first so
 * the pick holds both the sub-account and its account. fitToScreen widens the window to its
 * columns and keeps it on the screen, and m_fitting stops its own resize from re-entering it.
 */
#include "lists/gui/ListPickerDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace cashbook {

// Accounts and SubAccounts fall through to the account caption; the switch names every enum value
// instead of using a default.
QString pickerCaption(ListKind kind)
{
    switch (kind) {
    case ListKind::Descriptions:
        return QStringLiteral("摘要リスト");
    case ListKind::Clients:
        return QStringLiteral("顧客リスト");
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        break;
    }
    return QStringLiteral("科目リスト");
}

namespace {

// fill makes one column per title, so the count here decides how many of code, name and detail are
// shown: clients get three columns and no detail.
QStringList columnTitles(ListKind kind, bool sub)
{
    switch (kind) {
    case ListKind::Descriptions:
        return {QStringLiteral("  No"), QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("  摘　要"), QStringLiteral("  科目名")};
    case ListKind::Clients:
        return {QStringLiteral("  No"), QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("  顧客名")};
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        break;
    }
    return {QStringLiteral("  No"), sub ? QStringLiteral("Hｺｰﾄﾞ") : QStringLiteral("Kｺｰﾄﾞ"), QStringLiteral("科目名"),
            QStringLiteral("表示")};
}

} // namespace

// The list starts empty, of the given kind, until setList is called.
ListPickerDialog::ListPickerDialog(ListKind kind, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_list(kind)
{
    // Descriptions and SubAccounts both get the TekiyouForm name.
    setObjectName(kind == ListKind::Accounts ? QStringLiteral("KamokuForm")
                  : kind == ListKind::Clients ? QStringLiteral("ClientForm")
                                              : QStringLiteral("TekiyouForm"));
    setWindowTitle(pickerCaption(kind));
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setVisible(false);
    layout->addWidget(m_label);
    m_table = new QTableWidget(this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The table, its viewport and the header's viewport all feed eventFilter; mouse tracking lets
    // MouseMove arrive without a button held.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    m_table->viewport()->setMouseTracking(true);
    m_table->horizontalHeader()->viewport()->installEventFilter(this);
    m_table->horizontalHeader()->viewport()->setMouseTracking(true);
    layout->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    m_usage = new QCheckBox(QStringLiteral("使用頻度順に並べる"), this);
    buttons->addWidget(m_usage);
    m_showSub = new QPushButton(QStringLiteral("細科目を表示"), this);
    m_back = new QPushButton(QStringLiteral("小科目に戻る"), this);
    m_showSub->setVisible(false);
    m_back->setVisible(false);
    buttons->addWidget(m_showSub);
    buttons->addWidget(m_back);
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Neither button takes the default role when focused, so Enter is left to the table's filter,
    // which calls choose.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    m_status = new QLabel(this);
    layout->addWidget(m_status);

    connect(m_ok, &QPushButton::clicked, this, &ListPickerDialog::choose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_showSub, &QPushButton::clicked, this, &ListPickerDialog::showSubAccountsOfCursor);
    connect(m_back, &QPushButton::clicked, this, &ListPickerDialog::backToAccounts);
    // clicked fires only on user clicks, not on setChecked, so onUsageOrderChanged is not called
    // when setOrderedByUsage is called from outside.
    connect(m_usage, &QCheckBox::clicked, this, [this](bool on) {
        setOrderedByUsage(on);
        if (onUsageOrderChanged)
            onUsageOrderChanged(on);
    });
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] { updateSubButton(); });
    resize(360, 420);
}

void ListPickerDialog::setList(const CodeList &list, const QString &shownPath)
{
    // A fresh list always opens in the account view and keeps the current usage order setting.
    m_list = list;
    m_shownPath = shownPath;
    m_subShown = false;
    if (m_usage->isChecked())
        m_list.orderByUsage();
    fill();
}

void ListPickerDialog::setOrderedByUsage(bool on)
{
    // Setting the box here keeps it in step when the order is set from outside.
    m_usage->setChecked(on);
    if (on)
        m_list.orderByUsage();
    else
        m_list.orderByFile();
    // While sub-accounts are shown the table is left alone; backToAccounts refills it in the new
    // order.
    if (!m_subShown) {
        fill();
        setCursorRow(0);
    }
}

bool ListPickerDialog::isOrderedByUsage() const
{
    return m_usage->isChecked();
}

void ListPickerDialog::setSubAccounts(bool inUse, const QString &folder)
{
    // Only the account picker can show sub-accounts, whatever inUse says.
    m_subInUse = inUse && m_kind == ListKind::Accounts;
    m_subFolder = folder;
    if (m_subInUse)
        m_table->setColumnWidth(3, 30);
    fill();
}

QString ListPickerDialog::subAccountPathOf(const QString &code) const
{
    // An empty result means there is no sub-account file for the code, which hides the button and
    // blocks showSubAccountsOfCursor.
    const SubAccountPath where = subAccountFilePath(m_subFolder, code);
    return where.ok() && QFileInfo(where.path).isFile() ? where.path : QString();
}

void ListPickerDialog::fill()
{
    const CodeList &list = m_subShown ? m_subList : m_list;
    const QStringList titles = columnTitles(m_kind, m_subShown);
    m_table->clear();
    m_table->setColumnCount(int(titles.size()));
    m_table->setHorizontalHeaderLabels(titles);
    // Only offered rows are shown. The shown number is the position, and the row's own number goes
    // into column 0's UserRole for rowNumberAt; offered indexes {0, 2, 5} show as 1, 2, 3.
    const QList<qsizetype> offered = list.offeredIndexes();
    m_table->setRowCount(int(offered.size()));
    for (int r = 0; r < offered.size(); ++r) {
        const ListRow &row = list.at(offered.at(r));
        const QStringList cells = {QString::number(r + 1), row.code, row.name, row.detail};
        for (int c = 0; c < titles.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c == 0)
                item->setData(Qt::UserRole, row.number);
            m_table->setItem(r, c, item);
        }
    }
    // The 表示 column appears only when sub-accounts are in use.
    if (m_kind == ListKind::Accounts)
        m_table->setColumnHidden(3, !m_subInUse);
    // Each column as wide as its texts; the window then widens to show them all.
    m_table->resizeColumnsToContents();
    QString caption = pickerCaption(m_kind);
    if (m_kind == ListKind::Accounts && !m_shownPath.isEmpty())
        caption += QStringLiteral("（") + m_shownPath + QStringLiteral("）");
    setWindowTitle(caption);
    // Counts the offered rows shown, for example Max:3.
    m_status->setText(QStringLiteral("Max:") + QString::number(offered.size()));
    m_usage->setVisible(!m_subShown);
    m_back->setVisible(m_subShown);
    updateSubButton();
    // A hidden window is fitted by showEvent instead.
    if (isVisible())
        fitToScreen();
}

void ListPickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitToScreen();
    // Once more after the window system has placed and sized it.
    QTimer::singleShot(0, this, [this] { fitToScreen(); });
}

void ListPickerDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The resize made inside fitToScreen comes back here; m_fitting keeps it from fitting again.
    if (isVisible() && !m_fitting)
        fitToScreen();
}

void ListPickerDialog::fitToScreen()
{
    const QScreen *shown = screen();
    if (!shown || m_fitting)
        return;
    m_fitting = true;
    // Measured again now that the window has its style and font.
    m_table->resizeColumnsToContents();
    const QRect room = shown->availableGeometry();
    // The title bar and borders around the client area, taken off the available room below.
    const QSize frame = frameGeometry().size() - size();
    // Every visible column at its contents' width, the text column stretched over the rest.
    int columns = 0;
    for (int c = 0; c < m_table->columnCount(); ++c) {
        // The cast reaches QAbstractItemView's public sizeHintForColumn, because QTableView
        // declares its override protected; the call still runs the table's version.
        if (!m_table->isColumnHidden(c))
            columns += std::max(static_cast<const QAbstractItemView *>(m_table)->sizeHintForColumn(c),
                                m_table->horizontalHeader()->sectionSizeHint(c));
    }
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    // A few pixels spare: the header's own rounding must not bring the scroll bar back.
    const int wanted = columns + 2 * m_table->frameWidth() + m_table->verticalScrollBar()->sizeHint().width()
        + margins.left() + margins.right() + 4;
    const int maxWidth = room.width() - frame.width();
    const int maxHeight = room.height() - frame.height();
    // Width only grows, to the widest of now, wanted and the minimum hint, and is capped by the
    // screen. Height only shrinks to fit: with room 1000 high and a frame of 30, the height is at
    // most 970.
    const int width = std::min(std::max({this->width(), wanted, minimumSizeHint().width()}), maxWidth);
    const int height = std::min(this->height(), maxHeight);
    if (width != this->width() || height != this->height())
        resize(width, height);
    QRect placed = frameGeometry();
    // std::max keeps clamp's upper bound at or above the lower one when the window is wider than
    // the room, so it sticks to the left edge.
    placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
    m_fitting = false;
}

void ListPickerDialog::setCursorRow(int row)
{
    if (m_table->rowCount() == 0)
        return;
    // The cursor sits on the code column, with the row held inside the table; row -1 gives the
    // first row.
    m_table->setCurrentCell(qBound(0, row, m_table->rowCount() - 1), 1);
}

int ListPickerDialog::cursorRow() const
{
    return m_table->currentRow();
}

int ListPickerDialog::rowNumberAt(int shownRow) const
{
    const QTableWidgetItem *item = m_table->item(shownRow, 0);
    // Rows with no item give 0.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void ListPickerDialog::updateSubButton()
{
    if (!m_subInUse || m_subShown) {
        m_showSub->setVisible(false);
        return;
    }
    const int r = m_table->currentRow();
    const QTableWidgetItem *code = m_table->item(r, 1);
    // The file is looked up again on every cursor move, so the button appears only for accounts
    // whose sub-account file exists.
    m_showSub->setVisible(code && !subAccountPathOf(code->text()).isEmpty());
}

// True only when a row with this code is found and its sub-accounts end up shown.
bool ListPickerDialog::openSubAccountsOf(const QString &accountCode)
{
    if (!m_subInUse)
        return false;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (m_table->item(r, 1)->text() == accountCode) {
            setCursorRow(r);
            showSubAccountsOfCursor();
            return m_subShown;
        }
    }
    return false;
}

void ListPickerDialog::showSubAccountsOfCursor()
{
    if (!m_subInUse || m_subShown)
        return;
    const int r = m_table->currentRow();
    if (r < 0)
        return;
    const QString code = m_table->item(r, 1)->text();
    const QString path = subAccountPathOf(code);
    if (path.isEmpty())
        return;
    // Only the loaded list is kept from the load result.
    m_subList = loadList(ListKind::SubAccounts, path).list;
    // Remembered so backToAccounts can put the cursor back on this account.
    m_accountRow = r;
    m_label->setText(code + QStringLiteral(" ") + m_table->item(r, 2)->text());
    m_label->setVisible(true);
    m_subShown = true;
    fill();
    setCursorRow(0);
}

void ListPickerDialog::backToAccounts()
{
    if (!m_subShown)
        return;
    m_subShown = false;
    m_label->setVisible(false);
    fill();
    setCursorRow(m_accountRow);
    m_table->setFocus();
}

void ListPickerDialog::choose()
{
    const int r = m_table->currentRow();
    if (r < 0 || r >= m_table->rowCount())
        return;
    ListPick pick;
    // In the sub view the sub-account is read first. backToAccounts then refills the table and
    // returns the cursor to m_accountRow, so the reads below take the parent account.
    if (m_subShown) {
        pick.subCode = m_table->item(r, 1)->text();
        pick.subName = m_table->item(r, 2)->text();
        backToAccounts();
    }
    const int row = m_table->currentRow();
    pick.code = m_table->item(row, 1)->text();
    pick.name = m_table->item(row, 2)->text();
    // Column 3 holds the detail only for descriptions; for accounts it is the 表示 column.
    if (m_kind == ListKind::Descriptions)
        pick.detail = m_table->item(row, 3)->text();
    m_pick = pick;
    // The list's own row number, not the shown position.
    m_pickedNumber = rowNumberAt(row);
    accept();
}

bool ListPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the table chooses the row instead of the table's own handling.
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    // With sub-accounts in use the cursor follows the mouse; over the titles
    // it goes one row up.
    if (m_subInUse && event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_table->viewport()) {
            const int r = m_table->rowAt(mouse->position().toPoint().y());
            if (r >= 0 && r != m_table->currentRow())
                m_table->setCurrentCell(r, 1);
        } else if (watched == m_table->horizontalHeader()->viewport() && m_table->currentRow() > 0) {
            m_table->setCurrentCell(m_table->currentRow() - 1, 1);
        }
    }
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int r = m_table->rowAt(mouse->position().toPoint().y());
        // Clicks below the last row pass on untouched.
        if (r < 0)
            return false;
        m_table->setCurrentCell(r, 1);
        // A right click opens the sub-accounts and is consumed even when the account has no
        // sub-account file.
        if (mouse->button() == Qt::RightButton && m_subInUse && !m_subShown) {
            showSubAccountsOfCursor();
            return true;
        }
        // A left click chooses; in the description and client pickers any click does.
        if (mouse->button() == Qt::LeftButton
            || (mouse->button() == Qt::RightButton && m_kind != ListKind::Accounts)) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cashbook

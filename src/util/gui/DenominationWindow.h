#pragma once

#include "util/DenominationCount.h"
#include "util/gui/EditingGrid.h"

#include <functional>

class QPushButton;
class QTableWidget;

namespace cashbook {

// "金種計算": counts of each note and coin, their subtotals and the total,
// kept in MoneyKind.csv of the data root.
class DenominationWindow final : public CheckedCloseDialog
{
    Q_OBJECT
public:
    struct Setup
    {
        QString filePath;                  // MoneyKind.csv
        std::function<QString()> dateText; // today as the ledger writes it
        std::function<QString()> timeText; // the time of day
        QFont gridFont;
    };

    explicit DenominationWindow(Setup setup, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    const DenominationSheet &sheet() const { return m_sheet; }
    bool isChanged() const { return m_changed; }

    void recalculateAll();
    void clearCounts();
    bool save();

protected:
    bool closeCheck() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onEnter();
    void onCellChanged(int row, int column);
    void recalculateRow(int row);
    void showSheet();
    int inputColumn() const;

    Setup m_setup;
    DenominationSheet m_sheet;
    QTableWidget *m_table = nullptr;
    QPushButton *m_rewrite = nullptr;
    bool m_changed = false;
    bool m_filling = false;
};

} // namespace cashbook

#pragma once

#include "print/DetailedSettings.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace cashbook {

class DetailedSettingsDialog;
class LayoutDesignerController;
class WindowServices;

// Inserting and deleting one column of the cash book, as the column commands
// do. The settings' column options run through it.
class SettingsColumnCommands
{
public:
    virtual ~SettingsColumnCommands() = default;
    // A column of `key`, titled `title`, `width` pixels at 100 %, at grid column `index`.
    virtual bool insertColumnAt(int index, const QString &key, const QString &title, int width) = 0;
    virtual bool deleteColumnAt(int index) = 0;
};

// 設定 › 詳細設定: opens the dialog on the open cash book and, after OK or
// 確定, stores the values and redoes on the window what they change: the
// grid's input mode, font and row height, the date column's calendar, the
// closing period's rows, the columns of the column options, the decimals
// and the layout for a new paper.
class DetailedSettingsController final : public QObject
{
    Q_OBJECT
public:
    DetailedSettingsController(WindowServices &window, LayoutDesignerController &layout, QObject *parent = nullptr);
    ~DetailedSettingsController() override;

    // Opens the dialog; `page` names the page shown first ("InitSheet1",
    // "PrintSheet", "FontSheet", "InpSheet", "PaperSheet"; empty: the first).
    void openSettings(const QString &page = QString());

    // Stores the values as OK does and redoes the window; the values then in
    // force come back.
    std::optional<DetailedSettingsValues> store(const DetailedSettingsValues &values);

    // The deposit side: whether a deposit book is shown, the switch back to
    // the cash book, and the note of a date calendar switch (toEra) that the
    // switch to a deposit book asks to save first.
    std::function<bool()> depositShown;
    std::function<void()> showCashBook;
    std::function<void(bool toEra)> calendarSwitched;
    // Whether the display scale changed since start.
    std::function<bool()> scaleChanged;
    // The column commands; without them a built-in edit of the book's lists is used.
    void setColumnCommands(SettingsColumnCommands *commands) { m_columnCommands = commands; }

Q_SIGNALS:
    // The dialog is about to run (tests drive it from here).
    void dialogOpened(DetailedSettingsDialog *dialog);

private:
    void applyColumnSteps(const QList<ColumnStep> &steps);
    void applyToWindow(const DetailedSettingsChanges &changes);
    void applyFontToFrames();
    void applyGridFont();
    void switchDateCalendar();
    int thisYear() const;

    WindowServices &m_window;
    LayoutDesignerController &m_layout;
    SettingsColumnCommands *m_columnCommands = nullptr;
    std::unique_ptr<SettingsColumnCommands> m_bookColumns;
};

} // namespace cashbook

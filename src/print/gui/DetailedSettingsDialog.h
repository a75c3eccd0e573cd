#pragma once

#include "print/gui/SettingsTabs.h"

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;
class QTabWidget;

namespace cashbook {

// "詳細設定": the program's options on ten pages. The pages edit a copy of
// the values; OK and 確定 hand the copy to `store`, キャンセル drops it, so
// nothing the dialog showed stays behind unless it was stored.
class DetailedSettingsDialog final : public QDialog
{
    Q_OBJECT
public:
    DetailedSettingsDialog(const DetailedSettingsValues &values, SettingsDialogContext ctx, QWidget *parent = nullptr);

    // Shows the page of that name ("InitSheet1", "PrintSheet", "FontSheet",
    // "InpSheet", "PaperSheet", ...); an unknown name leaves the first page.
    void showPage(const QString &pageName);
    QTabWidget *tabs() const { return m_tabs; }
    const DetailedSettingsValues &values() const { return m_values; }
    ScreenAndPrintTab *screenAndPrintTab() const { return m_screenPrint; }

    // Stores the values (OK, 確定) and gives back the values now in force;
    // nothing keeps the dialog open unchanged.
    std::function<std::optional<DetailedSettingsValues>(const DetailedSettingsValues &)> store;
    // Stores the sharing page's values (変更内容を保存する).
    std::function<bool(const DetailedSettingsValues &)> storeSharing;

    void accept() override;
    // 確定: stores as OK does and stays open.
    void confirm();

private:
    bool storeValues();
    void pageShown(int index);

    DetailedSettingsValues m_values;
    SettingsDialogContext m_ctx;
    QTabWidget *m_tabs = nullptr;
    QList<SettingsTab *> m_pages;
    ScreenAndPrintTab *m_screenPrint = nullptr;
    PaperTab *m_paper = nullptr;
    FontTab *m_font = nullptr;
    SharingTab *m_sharing = nullptr;
};

} // namespace cashbook

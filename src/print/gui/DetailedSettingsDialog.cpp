/*
 * Builds the ten settings pages on one QTabWidget, loads each from the held values, and reloads
 * every other page when one reports a paper change. OK and 確定 both go through storeValues. It
 * stops on a blocking message, saves a pending sharing page, calls store, takes the values it
 * returns and reloads all pages. OK then closes the dialog, while 確定 beeps and leaves it open.
 * Showing the paper or font page lets that page warn about its state.
 */
#include "print/gui/DetailedSettingsDialog.h"

#include "util/gui/MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cashbook {

DetailedSettingsDialog::DetailedSettingsDialog(const DetailedSettingsValues &values, SettingsDialogContext ctx,
                                               QWidget *parent)
    : QDialog(parent)
    , m_values(values)
    , m_ctx(std::move(ctx))
{
    setObjectName(QStringLiteral("CashInitDlg"));
    setWindowTitle(QStringLiteral("詳細設定"));
    setMinimumSize(614, 494);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_tabs, 1);

    m_screenPrint = new ScreenAndPrintTab(m_values, m_ctx, m_tabs);
    m_paper = new PaperTab(m_values, m_ctx, m_tabs);
    m_font = new FontTab(m_values, m_ctx, m_tabs);
    m_sharing = new SharingTab(m_values, m_ctx, m_tabs);
    const QList<QPair<SettingsTab *, QString>> pages = {
        {m_screenPrint, QStringLiteral("画面と印刷")},
        {m_font, QStringLiteral("フォント")},
        {new BackupTab(m_values, m_ctx, m_tabs), QStringLiteral("バックアップ")},
        {new ScreenAndEraTab(m_values, m_ctx, m_tabs), QStringLiteral("画面と年号")},
        {new PrintOneTab(m_values, m_ctx, m_tabs), QStringLiteral("印刷１")},
        {new PrintTwoTab(m_values, m_ctx, m_tabs), QStringLiteral("印刷２")},
        {new TransferNamesTab(m_values, m_ctx, m_tabs), QStringLiteral("転記名称")},
        {m_paper, QStringLiteral("印刷用紙")},
        {m_sharing, QStringLiteral("データ共有")},
        {new TaxTab(m_values, m_ctx, m_tabs), QStringLiteral("税率")},
    };
    // m_pages keeps the tabs' order, which is also the order in which pages are reloaded. Each
    // page loads once as it is added.
    for (const auto &entry : pages) {
        SettingsTab *page = entry.first;
        m_tabs->addTab(page, entry.second);
        m_pages << page;
        page->load();
        // A paper choice changes what the other pages offer and show.
        connect(page, &SettingsTab::paperChanged, this, [this, page] {
            for (SettingsTab *other : std::as_const(m_pages)) {
                if (other != page)
                    other->load();
            }
        });
    }
    // With no storeSharing set, the sharing page's save counts as successful.
    m_sharing->store = [this](const DetailedSettingsValues &v) { return !storeSharing || storeSharing(v); };

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto *confirmButton = new QPushButton(QStringLiteral("確定"), this);
    confirmButton->setObjectName(QStringLiteral("ConfirmButton"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto *help = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    // The program carries no help file.
    help->setEnabled(false);
    buttons->addStretch();
    for (QPushButton *b : {ok, confirmButton, cancel, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &DetailedSettingsDialog::accept);
    connect(confirmButton, &QPushButton::clicked, this, &DetailedSettingsDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &DetailedSettingsDialog::reject);
    // Connected after the tabs are added, so a currentChanged emitted when the first tab is added
    // does not call pageShown during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, &DetailedSettingsDialog::pageShown);
}

// Matches the object names of the page widgets. Without a match, the current page stays.
void DetailedSettingsDialog::showPage(const QString &pageName)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->objectName() == pageName) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
}

void DetailedSettingsDialog::pageShown(int index)
{
    QWidget *page = m_tabs->widget(index);
    if (page == m_paper)
        m_paper->warnIfLocked();
    else if (page == m_font)
        m_font->warnIfScaleChanged();
}

bool DetailedSettingsDialog::storeValues()
{
    // A blocking message stores nothing and keeps the dialog open; so does a failed save of the
    // pending sharing changes.
    if (const auto blocker = detailedSettingsBlocker(m_values)) {
        showMessageBox(*blocker, MsgKind::Information);
        return false;
    }
    // 変更内容を保存する runs with OK while it is still pending.
    if (m_sharing->hasUnsavedChanges() && !m_sharing->saveChanges())
        return false;
    // Without store set, nothing is written, yet the pages are reloaded and the call reports
    // success.
    if (store) {
        const std::optional<DetailedSettingsValues> stored = store(m_values);
        if (!stored)
            return false;
        m_values = *stored;
    }
    // What was stored is what the pages show from now on.
    for (SettingsTab *page : std::as_const(m_pages))
        page->load();
    return true;
}

void DetailedSettingsDialog::accept()
{
    if (storeValues())
        QDialog::accept();
}

void DetailedSettingsDialog::confirm()
{
    if (storeValues())
        QApplication::beep();
}

} // namespace cashbook

#pragma once

#include "print/render/ListPrint.h"
#include "settings/FlagStrings.h"

#include <QDialog>
#include <QHash>
#include <QImage>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QScrollArea;

namespace cashbook {

// The list print window's size choice: '0' 100 %, 'S' fitted to the window.
// A position of ComList that no other setting uses (it is kept as read).
inline constexpr ComFlag kListPreviewZoom = ComFlag(18);

// The list print window's preview: one sheet at a time at the window's size
// or at 100 %, pages turned by the toolbar and the keys, the horizontal parts
// of a wide matrix by "ページ左側へ進む" and "ページ右側へ進む".
class ListPrintWindow final : public QDialog
{
    Q_OBJECT
public:
    ListPrintWindow(std::shared_ptr<const ListPrintJob> job, const QString &caption, bool fit,
                    QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    int currentPart() const { return m_part; }
    void showSheet(int page, int part);
    bool fitMode() const { return m_fit; }
    void setFitMode(bool fit);
    double scale() const { return m_scale; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    const QImage &pageImage() const { return m_image; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Asked to print the page shown.
    std::function<void(int page)> printCurrentPage;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void render();
    void updateButtons();
    double fitScale() const;

    std::shared_ptr<const ListPrintJob> m_job;
    int m_page = 1;
    int m_part = 1;
    bool m_fit = false;
    double m_scale = 1.0;
    QImage m_image;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QHash<QString, QAction *> m_actions;
};

// One sheet as an image at a scale (screen pixels per page pixel).
QImage renderListSheet(const ListPrintJob &job, int page, int part, double scale);

} // namespace cashbook

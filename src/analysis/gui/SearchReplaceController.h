#pragma once

#include <QObject>

namespace cashbook {

class SearchHitMarker;
class WindowServices;

// 科目の検索・置換, 摘要の検索・置換 and 全ての検索・置換 of the データ menu: asks
// for the texts, walks the hits from the cursor row (or the top) with the
// hit marked in the grid, asks at each hit until 全て, and recalculates the
// ledger after the replacements.
class SearchReplaceController final : public QObject
{
    Q_OBJECT
public:
    explicit SearchReplaceController(WindowServices &window, QObject *parent = nullptr);

    void run(const QString &controlId);
    SearchHitMarker *marker() const { return m_marker; }

private:
    WindowServices &m_window;
    SearchHitMarker *m_marker = nullptr;
};

} // namespace cashbook

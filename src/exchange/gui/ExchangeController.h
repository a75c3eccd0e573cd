#pragma once

#include "exchange/JournalExport.h"

#include <QObject>

namespace cashbook {

class ListsController;
class WindowServices;

// The ファイル menu's data exchange: ＣＳＶファイル作成(エクスポート), 新規読込
// and 追加読込 for the book on screen, and the journal files of the two
// accounting packages.
class ExchangeController final : public QObject
{
    Q_OBJECT
public:
    ExchangeController(WindowServices &window, ListsController &lists, QObject *parent = nullptr);

    void exportCsv();
    void importCsv(bool append);
    void exportJournal(JournalKind kind);

private:
    WindowServices &m_window;
    ListsController &m_lists;
};

} // namespace cashbook

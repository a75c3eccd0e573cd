#pragma once

#include "util/CommandId.h"

#include <QList>
#include <QString>

namespace cashbook {

// What decides which editing commands may run.
struct AvailabilityState
{
    QChar closing = u'1';       // page flag 2: '0' yearly, '1' monthly, else daily
    bool canUndo = false;       // an undo snapshot is held
    bool sortShown = false;     // a sorted view is shown (データ: 元に戻す(&R) unticked)
    bool summaryShown = false;  // a summary view is shown (データ: 元に戻す(&U) unticked)
    bool cellSelected = false;  // the grid has a current cell
    bool clipboardHasText = false;
    bool depositShown = false;  // a deposit book is on screen, not the cash book
};

struct ControlAvailability
{
    QString controlId;
    Command command = Command::None;
    bool enabled = false;
};

// The controls whose availability follows the state, each with whether it
// may run: undo while a snapshot is held (the データ menu's two radio items
// only while a sort or a summary is shown), cut and copy while a cell is
// selected, paste while the clipboard holds text, and the 更新 menu by the
// closing period: yearly only 前年度繰越; monthly 月の合計・累計, 前月繰越 and
// 次月の新ページを作成; daily 日の合計・累計, 前日繰越 and 次月の新ページを作成;
// the transfers only while the cash book is shown, 預金出納帳の更新 and
// 年月日をフル使用（預金） only while a deposit book is.
QList<ControlAvailability> commandAvailability(const AvailabilityState &state);

} // namespace cashbook

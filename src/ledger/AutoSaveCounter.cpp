#include "ledger/AutoSaveCounter.h"

#include <QtGlobal>

namespace cashbook {

namespace {

// Counts one second; true when `target` is reached. Reaching the target
// restarts the counter, so it never passes the target: that is the counters'
// whole wrap, and unlike a fixed wrap it cannot skip a target set beyond it.
bool count(int &counter, int target)
{
    ++counter;
    if (counter >= target) {
        counter = 0;
        return true;
    }
    return false;
}

} // namespace

bool AutoSaveCounter::tick(bool active, Mode mode, int bakTime)
{
    if (!active)
        return false;
    if (mode == Mode::Minutes) {
        // The settings allow up to 10800 minutes; bounding keeps a corrupt
        // value from overflowing the product.
        return count(m_minutes, qBound(1, bakTime, kMaxMinutes) * 60);
    }
    return count(m_seconds, qBound(1, bakTime, kMaxSeconds));
}

} // namespace cashbook

#pragma once

#include <QChar>

namespace cashbook {

// The automatic save's second counters, driven by the main window's
// one-second timer. Minutes mode saves every bakTime minutes; seconds mode
// saves bakTime seconds after the last activity, since activity resets its
// counter.
class AutoSaveCounter final
{
public:
    enum class Mode { Minutes, Seconds };
    // ComList position 5: '0' minutes, otherwise seconds.
    static Mode modeFromComFlag(QChar flag5) { return flag5 == QLatin1Char('0') ? Mode::Minutes : Mode::Seconds; }

    // The largest intervals the settings allow; larger values are bounded.
    static constexpr int kMaxMinutes = 10800;
    static constexpr int kMaxSeconds = 7200;

    // One timer tick. `active`: automatic save on (ComList position 4 '1'), the
    // ledger modified and row 2 dated; an inactive tick counts nothing. True
    // when the ledger must be saved now; the counter has then restarted.
    bool tick(bool active, Mode mode, int bakTime);

    // Key presses, mouse moves, list, settings and print commands, and the
    // application's activation.
    void activity() { m_seconds = 0; }
    void reset()
    {
        m_seconds = 0;
        m_minutes = 0;
    }

    int secondsCount() const { return m_seconds; } // TimerScount
    int minutesCount() const { return m_minutes; } // TimerMcount

private:
    int m_seconds = 0;
    int m_minutes = 0;
};

} // namespace cashbook

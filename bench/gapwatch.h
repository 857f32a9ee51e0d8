// How long the event loop could not answer while something ran.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// Watches the event loop while it runs: a timer is due every millisecond,
// and the longest time between two of its ticks is how long the loop could
// not answer.
class GapWatch {
public:
    GapWatch()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, &m_ticker, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.restart();
        });
        m_ticker.start();
        m_sinceTick.start();
    }
    double longestMs() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

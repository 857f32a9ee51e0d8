#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <sys/resource.h>

// Quits the event loop once the watched window has been painted.
class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint event has been delivered, not inside it.
            QTimer::singleShot(0, watched, [] { QCoreApplication::quit(); });
        }
        return false;
    }

private:
    bool m_seen = false;
};

inline void quitAfterFirstPaint(QWidget *window)
{
    window->installEventFilter(new FirstPaintWatcher(window));
}

// Peak resident memory of this process, for the bench script to read.
inline void reportPeakMemory()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
}

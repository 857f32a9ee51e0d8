#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <string>

// The start-up benchmarks' side of bench_launch: a filter on the whole
// application that waits for the first paint of the window it is told about,
// then prints the monotonic clock for the launcher and quits. The clock is
// read once that paint has been delivered and the window flushed, not inside
// the paint event: the figure is "the window is on screen".
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QObject *parent, std::function<bool(QObject *)> isWatchedWindow)
        : QObject(parent)
        , m_isWatchedWindow(std::move(isWatchedWindow))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && m_isWatchedWindow(watched)) {
            m_seen = true;
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first_paint_ns %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                writeLoadedLibraries();
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    // With TETRAHAND_BENCH_LIBS set, the shared objects mapped at the first
    // paint go to that file, one a line, so that the bench can check that
    // the floor loads what the program loads.
    static void writeLoadedLibraries()
    {
        const char *target = std::getenv("TETRAHAND_BENCH_LIBS");
        if (!target || !*target)
            return;
        std::ifstream maps("/proc/self/maps");
        std::set<std::string> libraries;
        std::string line;
        while (std::getline(maps, line)) {
            const auto slash = line.find('/');
            if (slash == std::string::npos)
                continue;
            const std::string path = line.substr(slash);
            if (path.find(".so") != std::string::npos)
                libraries.insert(path);
        }
        std::ofstream out(target);
        for (const std::string &path : libraries)
            out << path << '\n';
        if (!out)
            std::fprintf(stderr, "cannot write %s\n", target);
    }

    std::function<bool(QObject *)> m_isWatchedWindow;
    bool m_seen = false;
};

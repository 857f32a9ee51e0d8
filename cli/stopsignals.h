// Ctrl+C (SIGINT) and a polite kill (SIGTERM) stop a long command where it
// stands, so that it still writes what it has done, instead of ending the
// program with that work lost.
#pragma once

#include <QString>
#include <atomic>
#include <csignal>
#include <thread>

namespace CommandLine {

// From construction on both signals are blocked, on this thread and every
// thread and process started after it (the dealers, the solver), and come
// through a descriptor that is readable while one waits: an event loop or a
// thread may watch it, and only take() reads the signal away.
class StopSignals {
public:
    StopSignals();
    // A signal that comes after the last look ends the program as usual
    // once the command is done.
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // Readable once a signal has come; -1 when they cannot be caught.
    int descriptor() const { return m_fd; }
    // The signal that came, 0 for none.
    int take();

private:
    sigset_t m_signals;
    sigset_t m_before;
    int m_fd = -1;
};

// SIGINT, SIGTERM, as messages and reports name them.
QString signalName(int signal);
// How a run stopped short says so: "stopped by SIGINT after 3 of the 16
// boards", or with no signal "gave up on the solver after …".
QString stoppedText(int signal, qint64 done, qint64 wanted, const QString &things);
// What the shell reports for a program the signal ended: 130, 143.
constexpr int signalStatus(int signal) { return 128 + signal; }

// Sets the flag once a stop signal has come, for work that looks at a flag
// rather than an event loop: a thread of its own watches the descriptor.
// The signal is left for take().
class StopFlag {
public:
    StopFlag(const StopSignals &stopSignals, std::atomic_bool &flag);
    ~StopFlag();
    StopFlag(const StopFlag &) = delete;
    StopFlag &operator=(const StopFlag &) = delete;

private:
    int m_wake = -1;   // tells the thread that the work is over
    std::thread m_watcher;
};

}

#include "stopsignals.h"

#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace CommandLine {

StopSignals::StopSignals()
{
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    if (pthread_sigmask(SIG_BLOCK, &m_signals, &m_before) != 0)
        return;
    m_fd = signalfd(-1, &m_signals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (m_fd < 0)
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

StopSignals::~StopSignals()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

int StopSignals::take()
{
    signalfd_siginfo info{};
    if (m_fd < 0 || ::read(m_fd, &info, sizeof info) != ssize_t(sizeof info))
        return 0;
    return int(info.ssi_signo);
}

QString signalName(int signal)
{
    return signal == SIGINT ? QStringLiteral("SIGINT") : signal == SIGTERM ? QStringLiteral("SIGTERM")
                                                                           : QString::number(signal);
}

QString stoppedText(int signal, qint64 done, qint64 wanted, const QString &things)
{
    return QStringLiteral("%1 after %2 of the %3 %4")
        .arg(signal ? QStringLiteral("stopped by %1").arg(signalName(signal)) : QStringLiteral("gave up on the solver"),
             QString::number(done), QString::number(wanted), things);
}

StopFlag::StopFlag(const StopSignals &stopSignals, std::atomic_bool &flag)
{
    const int descriptor = stopSignals.descriptor();
    if (descriptor < 0)
        return;
    m_wake = eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0)
        return;
    m_watcher = std::thread([descriptor, wake = m_wake, &flag] {
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {wake, POLLIN, 0}};
        for (;;) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (watched[0].revents & POLLIN)
                flag = true;
            if (watched[0].revents || watched[1].revents)
                return;
        }
    });
}

StopFlag::~StopFlag()
{
    if (m_watcher.joinable()) {
        // A counter of 0 taking 1 cannot fail.
        eventfd_write(m_wake, 1);
        m_watcher.join();
    }
    if (m_wake >= 0)
        ::close(m_wake);
}

}

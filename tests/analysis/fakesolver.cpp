// A stand-in for tetrahand-solver that the tests steer; like the real one it
// reads a deal on standard input and ends when that closes.
//   fakesolver wait PIDFILE   adds a line "<process id> <deal>" to PIDFILE,
//                             then solves only once it gets SIGUSR1 (gives
//                             up after a minute, so that no test leaves it
//                             behind)
//   fakesolver crash          dies of SIGKILL with nothing on stderr
//   fakesolver complain       says why on stderr and exits with 2 at once
//   fakesolver garbage        answers something that is not an answer
#include "solverlibrary.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool addSolve(const char *path, const Pbn::Deal &deal)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    const QByteArray line =
        QByteArray::number(qint64(getpid())) + ' ' + Pbn::formatDealValue(deal).toLatin1() + '\n';
    const bool ok = write(fd, line.constData(), size_t(line.size())) == line.size();
    return close(fd) == 0 && ok;
}

bool waitForGo()
{
    sigset_t go;
    sigemptyset(&go);
    sigaddset(&go, SIGUSR1);
    const timespec limit{60, 0};
    return sigtimedwait(&go, nullptr, &limit) == SIGUSR1;
}

}

int main(int argc, char *argv[])
{
    // Blocked before any thread starts, so that on every thread a signal
    // sent as soon as the process id is known waits for sigtimedwait.
    sigset_t go;
    sigemptyset(&go);
    sigaddset(&go, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &go, nullptr);

    const QByteArray mode = argc > 1 ? argv[1] : "";
    if (mode == "complain") {
        std::fputs("out of memory\n", stderr);
        return 2;
    }
    if (mode == "garbage") {
        std::fputs("nonsense", stdout);
        return 0;
    }
    if (mode == "crash") {
        return DoubleDummy::runSolverProcess([](const Pbn::Deal &) {
            raise(SIGKILL);
            return DoubleDummy::Analysis{};
        });
    }
    if (mode != "wait" || argc < 3)
        return 2;
    const char *pidFile = argv[2];
    return DoubleDummy::runSolverProcess([pidFile](const Pbn::Deal &deal) {
        if (!addSolve(pidFile, deal))
            _exit(2);
        if (!waitForGo()) {
            std::fputs("never let go\n", stderr);
            _exit(3);
        }
        return DoubleDummy::solveWithLibrary(deal);
    });
}

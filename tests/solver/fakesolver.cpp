// A stand-in for tetrahand-solver that the tests steer; like the real one it
// takes requests on standard input and ends when that closes.
//   fakesolver wait PIDFILE   for each deal it is asked to solve, adds a line
//                             "<process id> <deal>" to PIDFILE, then solves it
//                             only once it gets SIGUSR1 (gives up after a
//                             minute, so that no test leaves it behind)
//   fakesolver crash          dies of SIGKILL with nothing on stderr when
//                             asked to solve
//   fakesolver complain       says why on stderr and exits with 2 at once
//   fakesolver garbage        says something that is not a greeting
//   fakesolver stranger       greets with another version of the protocol
//   fakesolver quick          answers declarer's tricks at once, made up
//                             from the deal (the number of declarer's
//                             cards in the strain's suit, plus six)
//   fakesolver mute           greets, then never answers
#include "solverlibrary.h"
#include "solverprotocol.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool addSolve(const char *path, const Deal &deal)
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
    // Two threads may wait at once (plays on two lanes); a wait cut short
    // by the other's signal goes on waiting.
    int got = 0;
    do
        got = sigtimedwait(&go, nullptr, &limit);
    while (got < 0 && errno == EINTR);
    return got == SIGUSR1;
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
    if (mode == "mute") {
        const QByteArray greeting = SolverProtocol::greeting();
        std::fwrite(greeting.constData(), 1, size_t(greeting.size()), stdout);
        std::fflush(stdout);
        char line[256];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        return 0;
    }
    if (mode == "stranger") {
        std::fputs("tetrahand-solver 99\n", stdout);
        std::fflush(stdout);
        char line[256];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        return 0;
    }
    DoubleDummy::SolverWork work;
    if (mode == "crash") {
        work.tables = [](const QList<Deal> &) {
            raise(SIGKILL);
            return QList<DoubleDummy::Analysis>();
        };
        return DoubleDummy::runSolverProcess(work);
    }
    if (mode == "quick") {
        work.tricks = [](const QList<Deal> &deals, int declarer, int strain) {
            QList<DoubleDummy::DeclarerTricks> answers;
            for (const Deal &deal : deals) {
                int length = 0;
                for (int rank = 1; strain < Deck::SuitCount && rank <= Deck::RankCount; ++rank)
                    length += deal.seatOfCard[Deck::cardNumber(strain, rank)] == declarer;
                DoubleDummy::DeclarerTricks answer;
                answer.tricks = qMin(Deck::HandSize, 6 + length);
                answers << answer;
            }
            return answers;
        };
        return DoubleDummy::runSolverProcess(work);
    }
    if (mode != "wait" || argc < 3)
        return 2;
    const char *pidFile = argv[2];
    auto waitToSolve = [pidFile](const Deal &deal) {
        if (!addSolve(pidFile, deal))
            _exit(2);
        if (!waitForGo()) {
            std::fputs("never let go\n", stderr);
            _exit(3);
        }
    };
    work.tables = [waitToSolve](const QList<Deal> &deals) {
        QList<DoubleDummy::Analysis> analyses;
        for (const Deal &deal : deals) {
            waitToSolve(deal);
            analyses << DoubleDummy::solveWithLibrary(deal);
        }
        return analyses;
    };
    work.tricks = [waitToSolve](const QList<Deal> &deals, int declarer, int strain) {
        QList<DoubleDummy::DeclarerTricks> tricks;
        for (const Deal &deal : deals) {
            waitToSolve(deal);
            tricks << DoubleDummy::solveDeclarerTricksWithLibrary({deal}, declarer, strain).constFirst();
        }
        return tricks;
    };
    work.play = [waitToSolve](const CardPlay &play, int thread) {
        waitToSolve(play.deal());
        return DoubleDummy::solvePlayWithLibrary(play, thread);
    };
    return DoubleDummy::runSolverProcess(work);
}

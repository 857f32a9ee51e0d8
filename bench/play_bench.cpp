// The value of every card at each point of a deal's play, the two ways side
// by side in one run on the same positions:
//   (a) the program's way: the one solver process of the session, one
//       request per position through SolverConnection, as the Play window
//       asks, the next sent when the answer to the one before has come;
//   (b) the solver library called directly in this process, one thread.
// Each deal is played to the end with the first best card every time, in
// 3NT by South and 4S by North on alternate deals. The positions are timed
// the two ways in turn, so that both see the same machine; each way keeps
// to one deal at a time, as a player does.
//
//   tetrahand_play_bench [--deals N]   (24 unless told)
//
// Then the Play window plays a few deals to the end with Play to the End,
// showing every position as its values come, and the event loop's longest
// pause is told.
//
// Exits 1 if a solve fails or the two ways disagree on a card.

#include "cputime.h"
#include "gapwatch.h"
#include "playwindow.h"
#include "randomdeal.h"
#include "solverclient.h"
#include "solverlibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// The application, timing each event it hands out: the longest is the
// longest the program itself kept the event loop from answering, apart
// from any wait for a processor.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        longestMs = std::max(longestMs, clock.nsecsElapsed() / 1e6);
        return handled;
    }

    double longestMs = 0;

private:
    int m_depth = 0;
};

// The nearest-rank percentile.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(p / 100 * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double sum(const std::vector<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

int fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

// Request to answer through the solver process.
DoubleDummy::PlayValues askProcess(DoubleDummy::SolverConnection &solver, const CardPlay &play)
{
    DoubleDummy::PlayValues values;
    QObject receiver;
    QEventLoop loop;
    solver.play(play, &receiver, [&](const DoubleDummy::PlayValues &answer) {
        values = answer;
        loop.quit();
    });
    loop.exec();
    return values;
}

// Times of one kind of position, the two ways.
struct Times {
    std::vector<double> process;
    std::vector<double> library;
};

void printRow(const char *what, const std::vector<double> &ms, bool withP99)
{
    std::printf("  %-9s p50 %7.1f ms  p95 %7.1f ms", what, percentile(ms, 50), percentile(ms, 95));
    if (withP99)
        std::printf("  p99 %7.1f ms", percentile(ms, 99));
    std::printf("  (most %.1f ms)\n", ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

}

int main(int argc, char *argv[])
{
    TimingApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int at = int(args.indexOf(QStringLiteral("--deals")));
    const int dealCount = at >= 0 && at + 1 < args.size() ? std::max(1, args.at(at + 1).toInt()) : 24;
    // Another solver program may be put beside the library: an earlier
    // build's, say.
    const QString other = qEnvironmentVariable("TETRAHAND_BENCH_SOLVER");
    DoubleDummy::SolverConnection solver;
    solver.setProgram(other.isEmpty() ? QStringLiteral(TETRAHAND_BENCH_SOLVER) : other);

    // The process starts and both ways set up their solver before the
    // timing, on a deal of their own.
    RandomDealer dealer(20261213u);
    const CardPlay warmUp(dealer.deal(), Deck::NoTrump, Deck::South);
    const DoubleDummy::PlayValues first = askProcess(solver, warmUp);
    if (!first.ok())
        return fail(first.error);
    DoubleDummy::solvePlayWithLibrary(warmUp, 0);

    const qint64 solverPid = solver.processId();
    const double solverCpuBefore = processCpuMs(solverPid);
    double libraryCpu = 0;
    Times opening, afterLead, later;
    for (int d = 0; d < dealCount; ++d) {
        const bool notrump = d % 2 == 0;
        CardPlay play(dealer.deal(), notrump ? Deck::NoTrump : 0, notrump ? Deck::South : Deck::North);
        while (!play.finished()) {
            QElapsedTimer clock;
            clock.start();
            const DoubleDummy::PlayValues viaProcess = askProcess(solver, play);
            const double processMs = clock.nsecsElapsed() / 1e6;
            const double cpuBefore = threadCpuMs();
            clock.restart();
            const DoubleDummy::PlayValues direct = DoubleDummy::solvePlayWithLibrary(play, 0);
            const double libraryMs = clock.nsecsElapsed() / 1e6;
            libraryCpu += threadCpuMs() - cpuBefore;
            if (!viaProcess.ok() || !direct.ok())
                return fail(viaProcess.ok() ? direct.error : viaProcess.error);
            if (viaProcess.cards != direct.cards)
                return fail(QStringLiteral("The solver process and the library disagree after %1 on %2.")
                                .arg(playedText(play.played()), Pbn::formatDealValue(play.deal())));
            Times &times = play.played().isEmpty() ? opening : play.played().size() == 1 ? afterLead : later;
            times.process.push_back(processMs);
            times.library.push_back(libraryMs);
            const int best = direct.best(Deck::sameSide(play.toMove(), play.declarer()));
            const auto chosen = std::find_if(direct.cards.cbegin(), direct.cards.cend(),
                                             [best](const DoubleDummy::CardValue &value) {
                                                 return value.declarerTricks == best;
                                             });
            play.play(chosen->card);
        }
    }

    std::printf("the value of every card, %d random deals played to the end (%zu positions):\n", dealCount,
                opening.process.size() + afterLead.process.size() + later.process.size());
    std::printf(" solver process, request to answer:\n");
    printRow("the lead", opening.process, false);
    printRow("after it", afterLead.process, false);
    printRow("later", later.process, true);
    std::printf(" library called directly:\n");
    printRow("the lead", opening.library, false);
    printRow("after it", afterLead.library, false);
    printRow("later", later.library, true);
    const double processTotal = sum(opening.process) + sum(afterLead.process) + sum(later.process);
    const double libraryTotal = sum(opening.library) + sum(afterLead.library) + sum(later.library);
    std::printf(" totals: process %.0f ms, library %.0f ms, process / library %.2f x (target at most 1.1 x)\n",
                processTotal, libraryTotal, processTotal / libraryTotal);
    // Time the solver waited for a processor, or for its wake-up, is in the
    // process's figures but not in its processor time.
    const double solverCpu = processCpuMs(solverPid) - solverCpuBefore;
    std::printf(" processor time: solver process %.0f ms, library %.0f ms, process / library %.2f x "
                "(target at most 1.1 x)\n",
                solverCpu, libraryCpu, solverCpu / libraryCpu);
    std::printf(" targets: after the lead p95 at most 250 ms (process %.1f); later p99 at most 50 ms (process %.1f)\n",
                percentile(afterLead.process, 95), percentile(later.process, 99));

    constexpr int WindowDeals = 4;
    PlayWindow window(solver);
    window.show();
    double longestGap = 0;
    double longestEvent = 0;
    for (int d = 0; d < WindowDeals; ++d) {
        const RecordBoard board = RecordBoard::fresh(d + 1, dealer.deal());
        window.setBoard(board);
        window.setContract(Contract{3, Deck::NoTrump, Deck::South});
        // From the first card on: showing the window and laying out a new
        // deal's hands is not solving.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        GapWatch watch;
        app.longestMs = 0;
        window.playToTheEnd();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (window.play().finished())
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        longestGap = std::max(longestGap, watch.longestMs());
        longestEvent = std::max(longestEvent, app.longestMs);
    }
    std::printf(" the Play window, %d deals played to the end: longest event-loop gap %.1f ms, longest event %.1f ms "
                "(target under 16 ms)\n",
                WindowDeals, longestGap, longestEvent);
    return 0;
}

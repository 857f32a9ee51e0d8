// Times one full double-dummy table plus par on random deals, solved in the
// solver process as the Analysis window does, and measures the longest
// pause of the event loop meanwhile.
//
//   tetrahand_analysis_bench [-v] [deals]   (20 deals unless told; -v: each deal)
//
// Prints one line per figure; exits 1 if the solver fails. The last line is
// the same measure of the event loop with the solver idle, so that a pause
// caused by other programs on the machine is not put down to the solver.

#include "solverclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

Pbn::Deal randomDeal(QRandomGenerator &random)
{
    std::vector<int> cards(Deck::CardCount);
    std::iota(cards.begin(), cards.end(), 1);
    std::shuffle(cards.begin(), cards.end(), random);
    Pbn::Deal deal;
    for (int i = 0; i < Deck::CardCount; ++i)
        deal.seatOfCard[cards[i]] = Deck::North + i / Deck::HandSize;
    return deal;
}

struct Run {
    double solveMs = 0;
    double longestGapMs = 0;
    QString error;
};

// Runs the event loop until the client answers (or, without one, for the
// given time) and returns its longest pause: a timer is due every
// millisecond, and the time between two of its ticks is how long the loop
// could not answer.
double longestGapWhile(DoubleDummy::SolverClient *client, int idleMs)
{
    QEventLoop loop;
    if (client)
        QObject::connect(client, &DoubleDummy::SolverClient::answered, &loop, &QEventLoop::quit);
    else
        QTimer::singleShot(idleMs, &loop, &QEventLoop::quit);
    double longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QElapsedTimer sinceTick;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticker.start();
    sinceTick.start();
    loop.exec();
    return longest;
}

Run solveWhileWatching(const Pbn::Deal &deal)
{
    Run run;
    DoubleDummy::SolverClient client;
    QObject::connect(&client, &DoubleDummy::SolverClient::answered, &client,
                     [&run](quint64, const DoubleDummy::Analysis &analysis) { run.error = analysis.error; });
    QElapsedTimer clock;
    clock.start();
    // The answer always comes from the event loop, so it cannot be missed.
    client.solve(deal);
    run.longestGapMs = longestGapWhile(&client, 0);
    run.solveMs = clock.nsecsElapsed() / 1e6;
    return run;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool verbose = args.contains(QStringLiteral("-v"));
    QStringList numbers = args.mid(1);
    numbers.removeAll(QStringLiteral("-v"));
    const int count = numbers.isEmpty() ? 20 : std::max(1, numbers.first().toInt());
    DoubleDummy::setSolverProgram(QStringLiteral(TETRAHAND_BENCH_SOLVER));

    // A fixed random start, so that runs on different days time the same deals.
    QRandomGenerator random(20240601u);
    // The first solve also loads the solver from disk; it is timed apart.
    const Run first = solveWhileWatching(randomDeal(random));
    if (!first.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(first.error));
        return 1;
    }

    std::vector<double> times;
    double longestGap = first.longestGapMs;
    double solvingMs = first.solveMs;
    for (int i = 0; i < count; ++i) {
        const Run run = solveWhileWatching(randomDeal(random));
        if (!run.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(run.error));
            return 1;
        }
        times.push_back(run.solveMs);
        if (verbose)
            std::printf("deal %d: %.1f ms, longest gap %.2f ms\n", i + 1, run.solveMs, run.longestGapMs);
        longestGap = std::max(longestGap, run.longestGapMs);
        solvingMs += run.solveMs;
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("deals: %d\n", count);
    std::printf("first solve (with set-up): %.1f ms\n", first.solveMs);
    std::printf("table + par, median: %.1f ms\n", median);
    std::printf("table + par, slowest: %.1f ms\n", times.back());
    std::printf("longest event-loop gap while solving: %.2f ms (target under 16 ms)\n", longestGap);
    // The same loop with nothing to solve, for as long: what the machine's
    // other work costs the loop anyway.
    std::printf("longest event-loop gap with the solver idle: %.2f ms\n",
                longestGapWhile(nullptr, int(solvingMs)));
    return 0;
}

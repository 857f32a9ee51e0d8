// Times one full double-dummy table plus par on random deals, solved off the
// event loop's thread as the Analysis window does, and measures the longest
// pause of the event loop meanwhile.
//
//   tetrahand_analysis_bench [-v] [deals]   (20 deals unless told; -v: each deal)
//
// Prints one line per figure; exits 1 if the solver fails.

#include "doubledummy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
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

Run solveWhileWatching(const Pbn::Deal &deal)
{
    Run run;
    QFutureWatcher<DoubleDummy::Analysis> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);

    // A timer due every millisecond: the time between two of its ticks is
    // how long the event loop could not answer.
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QElapsedTimer sinceTick;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        run.longestGapMs = std::max(run.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticker.start();
    sinceTick.start();

    QElapsedTimer clock;
    clock.start();
    watcher.setFuture(DoubleDummy::analyseInBackground(deal));
    loop.exec();
    run.solveMs = clock.nsecsElapsed() / 1e6;
    ticker.stop();
    run.error = watcher.result().error;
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

    // A fixed random start, so that runs on different days time the same deals.
    QRandomGenerator random(20240601u);
    // The first solve also sets the solver up; it is timed apart.
    const Run first = solveWhileWatching(randomDeal(random));
    if (!first.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(first.error));
        return 1;
    }

    std::vector<double> times;
    double longestGap = first.longestGapMs;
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
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("deals: %d\n", count);
    std::printf("first solve (with set-up): %.1f ms\n", first.solveMs);
    std::printf("table + par, median: %.1f ms\n", median);
    std::printf("table + par, slowest: %.1f ms\n", times.back());
    std::printf("longest event-loop gap while solving: %.2f ms (target under 16 ms)\n", longestGap);
    return 0;
}

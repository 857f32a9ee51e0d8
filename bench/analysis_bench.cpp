// The solver process against the solver library called directly, side by
// side in one run, on the same random deals:
//   - one deal, table and par, from request to answer (median and slowest);
//   - a whole hand record analysed in batches, in boards per second;
//   - the longest pause of the event loop during the batch, beside the same
//     measure with the solver idle;
//   - peak memory of this program and of the solver over the batch, and the
//     solver's memory along the way (it must not grow from board to board).
//
//   tetrahand_analysis_bench [--single N] [--batch N] [--batch-size N]
//   (100 and 1000 deals unless told; requests as large as `tetrahand analyze`
//   makes them)
//
// Exits 1 if a solve fails or the two ways disagree on a figure.

#include "cputime.h"
#include "gapwatch.h"
#include "solverclient.h"
#include "solverlibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

Deal randomDeal(QRandomGenerator &random)
{
    std::vector<int> cards(Deck::CardCount);
    std::iota(cards.begin(), cards.end(), 1);
    std::shuffle(cards.begin(), cards.end(), random);
    Deal deal;
    for (int i = 0; i < Deck::CardCount; ++i)
        deal.seatOfCard[cards[i]] = Deck::North + i / Deck::HandSize;
    return deal;
}

QList<Deal> randomDeals(int count, quint32 start)
{
    QRandomGenerator random(start);
    QList<Deal> deals;
    for (int i = 0; i < count; ++i)
        deals << randomDeal(random);
    return deals;
}

// A field of /proc/PID/status in MiB ("VmHWM", "VmRSS"); 0 when unknown.
double statusMiB(qint64 pid, const char *field)
{
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool sameFigures(const DoubleDummy::Analysis &a, const DoubleDummy::Analysis &b)
{
    if (!(a.table == b.table))
        return false;
    for (int dealer = 0; dealer < Deck::South; ++dealer) {
        for (int v = 0; v < DoubleDummy::VulnerabilityCount; ++v) {
            if (a.par[dealer][v].score != b.par[dealer][v].score)
                return false;
        }
    }
    return true;
}

int fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    auto option = [&args](const char *name, int fallback) {
        const int at = int(args.indexOf(QString::fromLatin1(name)));
        return at >= 0 && at + 1 < args.size() ? std::max(1, args.at(at + 1).toInt()) : fallback;
    };
    const int singles = option("--single", 100);
    const int batchSize = option("--batch", 1000);
    const int requestSize = option("--batch-size", 0);
    // Another solver program may be put beside the library: an earlier
    // build's, say.
    const QString other = qEnvironmentVariable("TETRAHAND_BENCH_SOLVER");
    DoubleDummy::SolverConnection solver;
    solver.setProgram(other.isEmpty() ? QStringLiteral(TETRAHAND_BENCH_SOLVER) : other);
    // A fixed random start, so that runs on different days time the same deals.
    const QList<Deal> singleDeals = randomDeals(singles, 20240601u);
    const QList<Deal> batchDeals = randomDeals(batchSize, 20241201u);

    // The process starts, and its library sets up, before the timing.
    DoubleDummy::SolverClient client(solver);
    DoubleDummy::Analysis answer;
    QEventLoop waiting;
    QObject::connect(&client, &DoubleDummy::SolverClient::answered, &waiting,
                     [&](quint64, const DoubleDummy::Analysis &analysis) {
                         answer = analysis;
                         waiting.quit();
                     });
    auto solveInProcess = [&](const Deal &deal) {
        client.solve(deal);
        waiting.exec();
        return answer;
    };
    if (!solveInProcess(randomDeal(*QRandomGenerator::global())).ok())
        return fail(answer.error);

    // A whole hand record in batches through the process, as the analyze
    // command sends them.
    const qint64 solverPid = solver.processId();
    std::vector<double> solverRss;
    QList<DoubleDummy::Analysis> batchAnswers(batchDeals.size());
    DoubleDummy::BatchAnalysis batch(solver);
    batch.setBatchSize(requestSize > 0 ? requestSize : DoubleDummy::BatchAnalysis::LargestBatch);
    QEventLoop batchLoop;
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::analysed, &batchLoop,
                     [&](int index, const DoubleDummy::Analysis &analysis) { batchAnswers[index] = analysis; });
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::progressed, &batchLoop, [&](int done, int total) {
        if (done == total / 10 || done == total / 2 || done == total)
            solverRss.push_back(statusMiB(solverPid, "VmRSS"));
    });
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::finished, &batchLoop, &QEventLoop::quit);
    const double solverCpuBefore = processCpuMs(solverPid);
    QElapsedTimer clock;
    clock.start();
    double batchGap = 0;
    {
        GapWatch watch;
        batch.start(batchDeals);
        batchLoop.exec();
        batchGap = watch.longestMs();
    }
    const double processBatchS = clock.nsecsElapsed() / 1e9;
    const double processBatchCpuS = (processCpuMs(solverPid) - solverCpuBefore) / 1000;
    // Before this program has used the library itself.
    const double programPeak = statusMiB(0, "VmHWM");
    const double solverPeak = statusMiB(solverPid, "VmHWM");

    // The library sets up its threads and tables on its first solve.
    DoubleDummy::solveWithLibrary(singleDeals.first());

    // One deal at a time, the two ways in turn, so that both see the same
    // machine.
    std::vector<double> processMs, libraryMs;
    double processCpu = 0;
    double libraryCpu = 0;
    for (const Deal &deal : singleDeals) {
        QElapsedTimer clock;
        clock.start();
        double cpuBefore = processCpuMs(solverPid);
        const DoubleDummy::Analysis viaProcess = solveInProcess(deal);
        processMs.push_back(clock.nsecsElapsed() / 1e6);
        processCpu += processCpuMs(solverPid) - cpuBefore;
        clock.restart();
        cpuBefore = selfCpuMs();
        const DoubleDummy::Analysis direct = DoubleDummy::solveWithLibrary(deal);
        libraryMs.push_back(clock.nsecsElapsed() / 1e6);
        libraryCpu += selfCpuMs() - cpuBefore;
        if (!viaProcess.ok() || !direct.ok())
            return fail(viaProcess.ok() ? direct.error : viaProcess.error);
        if (!sameFigures(viaProcess, direct))
            return fail(QStringLiteral("The solver process and the library disagree on %1.")
                            .arg(Pbn::formatDealValue(deal)));
    }
    const double processMedian = median(processMs);
    const double libraryMedian = median(libraryMs);
    std::printf("one deal, table + par, %d random deals:\n", singles);
    std::printf("  solver process, request to answer: median %.1f ms, slowest %.1f ms\n", processMedian,
                *std::max_element(processMs.begin(), processMs.end()));
    std::printf("  library called directly:           median %.1f ms, slowest %.1f ms\n", libraryMedian,
                *std::max_element(libraryMs.begin(), libraryMs.end()));
    std::printf("  process / library: %.2f x (target at most 1.1 x)\n", processMedian / libraryMedian);
    std::printf("  processor time: solver process %.0f ms, library %.0f ms, process / library %.2f x\n", processCpu,
                libraryCpu, processCpu / libraryCpu);

    // The library's own batch call on the same deals, in as large batches as
    // it takes.
    clock.restart();
    const double libraryCpuBefore = selfCpuMs();
    const QList<DoubleDummy::Analysis> direct = DoubleDummy::solveTablesWithLibrary(batchDeals);
    const double libraryBatchS = clock.nsecsElapsed() / 1e9;
    const double libraryBatchCpuS = (selfCpuMs() - libraryCpuBefore) / 1000;
    for (int i = 0; i < batchDeals.size(); ++i) {
        if (!batchAnswers[i].ok() || !direct[i].ok())
            return fail(batchAnswers[i].ok() ? direct[i].error : batchAnswers[i].error);
        if (!sameFigures(batchAnswers[i], direct[i]))
            return fail(QStringLiteral("The batch and the library disagree on board %1.").arg(i + 1));
    }
    std::printf("a hand record of %d boards, analyse all:\n", batchSize);
    std::printf("  solver process in batches of %d: %.1f s, %.1f boards/s\n",
                batch.batchSize(), processBatchS,
                batchSize / processBatchS);
    std::printf("  library batch call:               %.1f s, %.1f boards/s\n", libraryBatchS,
                batchSize / libraryBatchS);
    std::printf("  process / library throughput: %.2f x (target at least 0.95 x)\n", libraryBatchS / processBatchS);
    std::printf("  processor time: solver process %.1f s, library %.1f s; boards per processor second, process / "
                "library %.2f x (target at least 0.91 x)\n",
                processBatchCpuS, libraryBatchCpuS, libraryBatchCpuS / processBatchCpuS);
    std::printf("  longest event-loop gap during the batch: %.2f ms\n", batchGap);
    {
        QEventLoop idle;
        GapWatch watch;
        QTimer::singleShot(2000, &idle, &QEventLoop::quit);
        idle.exec();
        std::printf("  longest event-loop gap with the solver idle (2 s): %.2f ms\n", watch.longestMs());
    }
    std::printf("  peak memory: this program %.1f MiB, the solver %.1f MiB\n", programPeak, solverPeak);
    if (solverRss.size() == 3)
        std::printf("  solver memory at 10%%, 50%%, 100%% of the boards: %.1f, %.1f, %.1f MiB\n", solverRss[0],
                    solverRss[1], solverRss[2]);
    return 0;
}

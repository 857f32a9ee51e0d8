// A simulation's solving, the solver process against the solver library
// called directly, side by side in one run on the same seeded random deals:
// the tricks of one declarer in one strain on every deal, through
// SolverConnection::tricks (requests of MaxTricksPerRequest deals, two in
// flight) and through the library's batch call in this process; with
// --tables also the whole table of every deal, which is what a simulation
// would cost without the one-strain call. Then whole simulations, dealing
// to a script included, of a contract and of the opening leads, against the
// library on the deals they dealt.
//
//   tetrahand_simulate_bench [--deals N] [--tables]   (1000 deals unless told)
//
// Exits 1 if a solve fails or the two ways disagree on a deal.

#include "randomdeal.h"
#include "simulationrun.h"
#include "solverclient.h"
#include "solverlibrary.h"
#include "solverprotocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Declarer = Deck::South;
constexpr int Strain = 0;   // spades

int fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

// Every deal's tricks through the one solver process, as a simulation asks
// for them: the next request goes out as soon as one is answered, so that
// the solver always has the next batch waiting.
QList<DoubleDummy::DeclarerTricks> solveThroughProcess(DoubleDummy::SolverConnection &solver, const QList<Deal> &deals)
{
    QList<DoubleDummy::DeclarerTricks> results(deals.size());
    QEventLoop loop;
    qsizetype next = 0;
    qsizetype done = 0;
    std::function<void()> sendNext = [&] {
        if (next >= deals.size())
            return;
        const qsizetype first = next;
        const qsizetype count = std::min<qsizetype>(SolverProtocol::MaxTricksPerRequest, deals.size() - first);
        next += count;
        solver.tricks(
            deals.mid(first, count), Declarer, Strain, &loop,
            [&, first, count](int index, const DoubleDummy::DeclarerTricks &tricks) {
                results[first + index] = tricks;
                if (index == count - 1)
                    sendNext();
                if (++done == deals.size())
                    loop.quit();
            });
    };
    sendNext();
    sendNext();
    loop.exec();
    return results;
}

// A notrump opener opposite five spades and game values: how often 4S by
// North makes, or East's best opening lead against 3NT by North, as
// `tetrahand simulate` asks it, from the first deal to the report; then the
// library on the same deals. False when the two differ.
bool wholeSimulation(DoubleDummy::SolverConnection &solver, int count, bool lead)
{
    const QByteArray text = "condition hcp(north) >= 15 && hcp(north) <= 17 && shape(north, any 4333 + any 4432)"
                            " && spades(south) >= 5 && hcp(south) >= 9\n";
    const auto compiled = DealScript::compile(QString::fromLatin1(text));
    const Simulation::Question question{lead ? Simulation::Question::Kind::Lead : Simulation::Question::Kind::Contracts,
                                        *Simulation::parseContracts(lead ? QStringLiteral("3NN") : QStringLiteral("4SN"))};
    const Contract contract = question.contracts.first();
    Simulation::Run run(solver);
    QList<Deal> deals;
    QObject::connect(&run, &Simulation::Run::dealSolved, &run,
                     [&deals](const Deal &deal, const QList<std::pair<int, int>> &) { deals << deal; });
    QString error;
    QEventLoop loop;
    QObject::connect(&run, &Simulation::Run::finished, &loop, [&](const QString &why) {
        error = why;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    run.start(Simulation::Job::of(compiled.script, text, 1, quint64(count), Deck::Vulnerability::None, question));
    loop.exec();
    const double simulationS = clock.nsecsElapsed() / 1e9;
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    bool agree = false;
    double libraryS = 0;
    double oneByOneS = 0;
    QString answer;
    if (lead) {
        clock.restart();
        const QList<DoubleDummy::Leads> direct =
            DoubleDummy::solveLeadsOfDealsWithLibrary(deals, contract.declarer, contract.strain);
        libraryS = clock.nsecsElapsed() / 1e9;
        SimStats::LeadTally tally{contract, {}};
        for (const DoubleDummy::Leads &leads : direct) {
            QList<std::pair<int, int>> cards;
            for (const DoubleDummy::Lead &one : leads.leads)
                cards << std::pair{one.card, one.tricks};
            tally.addDeal(cards);
        }
        agree = tally == *run.results().leads;
        // What the simulation cost before it sent its deals in batches.
        clock.restart();
        for (const Deal &deal : std::as_const(deals))
            DoubleDummy::solveLeadsWithLibrary(deal, contract.declarer, contract.strain);
        oneByOneS = clock.nsecsElapsed() / 1e9;
        answer = QStringLiteral("best lead %1").arg(tally.groups().isEmpty() ? QString() : tally.groups().first().text());
    } else {
        clock.restart();
        const QList<DoubleDummy::DeclarerTricks> direct =
            DoubleDummy::solveDeclarerTricksWithLibrary(deals, contract.declarer, contract.strain);
        libraryS = clock.nsecsElapsed() / 1e9;
        SimStats::ContractTally tally{contract, Deck::Vulnerability::None, {}};
        for (const DoubleDummy::DeclarerTricks &tricks : direct)
            tally.add(tricks.tricks);
        agree = tally.histogram == run.results().contracts.first().histogram;
        answer = QStringLiteral("makes %1% of the deals").arg(tally.make().value * 100, 0, 'f', 1);
    }
    if (!agree) {
        fail(QStringLiteral("The simulation and the library disagree."));
        return false;
    }
    std::printf("a whole simulation, %s after 1NT, %d deals dealt to a script and solved:\n",
                lead ? "the opening leads against 3NT by North" : "4S by North", count);
    std::printf("  tetrahand's simulation:           %6.1f s, %7.1f deals/s\n", simulationS, count / simulationS);
    std::printf("  library batch call, same deals:   %6.1f s, %7.1f deals/s\n", libraryS, count / libraryS);
    if (lead)
        std::printf("  library, a deal a call:           %6.1f s, %7.1f deals/s\n", oneByOneS, count / oneByOneS);
    std::printf("  simulation / library throughput: %.2f x (target at least 0.9 x)\n", libraryS / simulationS);
    std::printf("  %s\n", qPrintable(answer));
    return true;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int at = int(args.indexOf(QStringLiteral("--deals")));
    const int count = at >= 0 && at + 1 < args.size() ? std::max(1, args.at(at + 1).toInt()) : 1000;
    const bool tables = args.contains(QStringLiteral("--tables"));
    DoubleDummy::SolverConnection solver;
    solver.setProgram(QStringLiteral(TETRAHAND_BENCH_SOLVER));

    // A fixed seed, so that runs on different days time the same deals.
    RandomDealer dealer(20261213u);
    QList<Deal> deals;
    for (int i = 0; i < count; ++i)
        deals << dealer.deal();

    // Both ways set up the library (threads, tables) before the timing.
    RandomDealer warmUp(1u);
    const QList<Deal> warmUpDeals = {warmUp.deal(), warmUp.deal()};
    if (!solveThroughProcess(solver, warmUpDeals).first().ok())
        return fail(QStringLiteral("The solver process does not answer."));
    DoubleDummy::solveDeclarerTricksWithLibrary(warmUpDeals, Declarer, Strain);

    QElapsedTimer clock;
    clock.start();
    const QList<DoubleDummy::DeclarerTricks> viaProcess = solveThroughProcess(solver, deals);
    const double processS = clock.nsecsElapsed() / 1e9;

    clock.restart();
    const QList<DoubleDummy::DeclarerTricks> direct =
        DoubleDummy::solveDeclarerTricksWithLibrary(deals, Declarer, Strain);
    const double libraryS = clock.nsecsElapsed() / 1e9;

    for (int i = 0; i < count; ++i) {
        if (!viaProcess[i].ok() || !direct[i].ok())
            return fail(viaProcess[i].ok() ? direct[i].error : viaProcess[i].error);
        if (viaProcess[i].tricks != direct[i].tricks)
            return fail(QStringLiteral("The solver process and the library disagree on deal %1.").arg(i + 1));
    }
    std::printf("declarer's tricks, South in spades, %d seeded random deals:\n", count);
    std::printf("  solver process, requests of %d:   %6.1f s, %7.1f deals/s\n", SolverProtocol::MaxTricksPerRequest,
                processS, count / processS);
    std::printf("  library batch call:               %6.1f s, %7.1f deals/s\n", libraryS, count / libraryS);
    std::printf("  process / library throughput: %.2f x (target at least 0.9 x)\n", libraryS / processS);
    std::printf("  1000 deals through the process: %.1f s (target under 60 s)\n", processS * 1000 / count);

    if (tables) {
        clock.restart();
        const QList<DoubleDummy::Analysis> analyses = DoubleDummy::solveTablesWithLibrary(deals);
        const double tablesS = clock.nsecsElapsed() / 1e9;
        for (int i = 0; i < count; ++i) {
            if (!analyses[i].ok())
                return fail(analyses[i].error);
            if (analyses[i].table.at(Strain, Declarer) != direct[i].tricks)
                return fail(QStringLiteral("The table and the one strain disagree on deal %1.").arg(i + 1));
        }
        std::printf("  whole tables, library batch call: %6.1f s, %7.1f deals/s (one strain %.1f x faster)\n",
                    tablesS, count / tablesS, tablesS / libraryS);
    }
    return wholeSimulation(solver, count, false) && wholeSimulation(solver, count, true) ? 0 : 1;
}

// The solver library's side of the double-dummy analysis, built into the
// solver process only (see DoubleDummy::SolverClient for the program's side).
#include "solverlibrary.h"

#include <dds/dll.h>

#include <QByteArray>
#include <QStringList>

#include <cerrno>
#include <future>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace DoubleDummy {

namespace {

// Nice value of the solver process and of every thread the solver starts,
// which inherit it.
constexpr int SolverNiceness = 10;

// Linux gives each thread its own policy and nice value, and new threads
// take their creator's: called before any other thread exists. A batch
// thread never preempts a waking one, so the user interface gets the
// processor as soon as it has an event. Failing to change either only
// costs responsiveness, so the results are not errors.
void lowerPriority()
{
    const sched_param normal{};
    sched_setscheduler(0, SCHED_BATCH, &normal);
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && current < SolverNiceness)
        setpriority(PRIO_PROCESS, 0, SolverNiceness);
}

// Longer than any deal line; more without a line break is not a deal.
constexpr int LongestLine = 4096;

// Reads standard input on a thread of its own: hands the first line to the
// solve, then keeps reading, and ends the process when the input closes.
std::future<QByteArray> watchInput()
{
    std::promise<QByteArray> firstLine;
    std::future<QByteArray> line = firstLine.get_future();
    std::thread([firstLine = std::move(firstLine)]() mutable {
        QByteArray buffered;
        bool lineTaken = false;
        char chunk[512];
        for (;;) {
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            if (lineTaken)
                continue;
            buffered.append(chunk, int(got));
            const int end = buffered.indexOf('\n');
            if (end >= 0) {
                lineTaken = true;
                firstLine.set_value(buffered.left(end));
            } else if (buffered.size() > LongestLine) {
                break;
            }
        }
        // _exit: the solve may be under way on the other threads, and
        // nothing of it is worth finishing or tidying up.
        _exit(3);
    }).detach();
    return line;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

QString solverErrorText(int code)
{
    char line[80] = {};
    ErrorMessage(code, line);
    return QStringLiteral("The double-dummy solver failed: %1 (code %2).")
        .arg(QString::fromLatin1(line))
        .arg(code);
}

}

Par parFromTable(const Table &table, Vulnerability vulnerability, int dealer, QString *error)
{
    ddTableResults results{};
    for (int strain = 0; strain < StrainCount; ++strain) {
        for (int hand = 0; hand < 4; ++hand)
            results.resTable[strain][hand] = table.at(strain, seatOfSolverHand(hand));
    }
    parResultsMaster master{};
    Par par;
    const int code = DealerParBin(&results, &master, solverHand(dealer),
                                  solverVulnerability(vulnerability));
    if (code != RETURN_NO_FAULT) {
        if (error)
            *error = solverErrorText(code);
        return par;
    }
    par.score = master.score;
    static const char *const Sides[6] = {"N", "E", "S", "W", "NS", "EW"};
    // The solver numbers these strains notrump 0, then spades to clubs.
    static const int StrainOfDenomination[5] = {NoTrump, 0, 1, 2, 3};
    for (int i = 0; i < master.number && i < 10; ++i) {
        const contractType &c = master.contracts[i];
        if (c.denom < 0 || c.denom > 4 || c.seats < 0 || c.seats > 5)
            continue;
        ParContract contract;
        contract.level = c.level;
        contract.strain = StrainOfDenomination[c.denom];
        contract.side = QLatin1String(Sides[c.seats]);
        contract.overTricks = c.overTricks;
        contract.underTricks = c.underTricks;
        par.contracts << contract;
    }
    return par;
}

Analysis solveWithLibrary(const Pbn::Deal &deal)
{
    Analysis analysis;
    if (!deal.isComplete()) {
        analysis.error = Pbn::incompleteDealError();
        return analysis;
    }
    ddTableDeal solverDeal{};
    const SolverHoldings holdings = toSolverHoldings(deal);
    for (int hand = 0; hand < 4; ++hand) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            solverDeal.cards[hand][suit] = holdings[hand][suit];
    }

    // The library's advice on Linux, once before the first solve.
    static const bool threadsSet = [] {
        SetMaxThreads(0);
        return true;
    }();
    Q_UNUSED(threadsSet);
    ddTableResults results{};
    const int code = CalcDDtable(solverDeal, &results);
    if (code != RETURN_NO_FAULT) {
        analysis.error = solverErrorText(code);
        return analysis;
    }
    std::array<std::array<int, 4>, StrainCount> solverTable{};
    for (int strain = 0; strain < StrainCount; ++strain) {
        for (int hand = 0; hand < 4; ++hand)
            solverTable[strain][hand] = results.resTable[strain][hand];
    }
    analysis.table = fromSolverTable(solverTable);
    for (int dealer = Deck::North; dealer <= Deck::South; ++dealer) {
        for (int v = 0; v < VulnerabilityCount; ++v) {
            QString error;
            analysis.par[dealer - 1][v] = parFromTable(analysis.table, Vulnerability(v), dealer, &error);
            if (!error.isEmpty()) {
                analysis.error = error;
                return analysis;
            }
        }
    }
    return analysis;
}

int runSolverProcess(const std::function<Analysis(const Pbn::Deal &)> &solve)
{
    // Belt and braces with the input watch: should the program's end of the
    // pipe live on somewhere, its death still ends the solve.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    lowerPriority();
    std::future<QByteArray> line = watchInput();
    const Pbn::ParseResult parsed = Pbn::parseDeal(QString::fromLatin1(line.get()));
    Analysis analysis;
    if (parsed.ok())
        analysis = solve(parsed.deal);
    else
        analysis.error = parsed.error;
    return writeAll(STDOUT_FILENO, encodeAnalysis(analysis)) ? 0 : 2;
}

}

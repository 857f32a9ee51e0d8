// The solver library's side of the double-dummy analysis, built into the
// solver process only (see DoubleDummy::SolverClient for the program's side).
#include "solverlibrary.h"

#include "solverprotocol.h"

#include <dds/dll.h>

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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

// The requests the input brings, started in order and solved one at a time,
// less those cancelled while they waited; but a play request with a lane
// solves beside one of another lane, each lane on a library thread of its
// own. While threads solve, another listens to the input, so that a cancel
// is heard during a solve and the process ends the moment the input closes.
// The thread that reads a request when it may start solves it itself, and
// another takes over the listening: a player's cards come one request after
// another, each sent as soon as the answer before it is in, and handing each
// to another thread would wake two threads a request where one will do.
class RequestLoop {
public:
    // The line and the library thread its lane solves on (0 without one).
    using Solve = std::function<void(const QByteArray &line, int thread)>;

    // Lanes: the library threads the lanes may use, at least 1.
    RequestLoop(Solve solve, int lanes)
        : m_solve(std::move(solve))
        , m_lanes(std::clamp(lanes, 1, SolverProtocol::MaxLanes))
    {
    }

    // Serves on this thread and as many more as solve and listen at once,
    // until the input closes, when the process ends.
    [[noreturn]] void run()
    {
        for (int i = 0; i < m_lanes; ++i)
            std::thread([this] { serve(); }).detach();
        serve();
    }

private:
    // The library thread of a line's lane; -1 for a line that solves alone.
    int threadOf(const QByteArray &line) const
    {
        const int lane = SolverProtocol::laneOfLine(line);
        return lane > 0 ? (lane - 1) % m_lanes : -1;
    }

    // Under the lock: whether the first line waiting may start now.
    bool mayStart() const
    {
        if (m_lines.empty() || m_alone)
            return false;
        const int thread = threadOf(m_lines.front());
        return thread < 0 ? m_busy == 0 : !(m_busy & (1u << thread));
    }

    [[noreturn]] void serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (mayStart()) {
                const QByteArray line = std::move(m_lines.front());
                m_lines.pop_front();
                const int thread = threadOf(line);
                const unsigned mark = thread < 0 ? 0u : 1u << thread;
                m_alone = thread < 0;
                m_busy |= mark;
                // Should this thread have been listening, another does now;
                // another may also start the next line.
                m_changed.notify_all();
                lock.unlock();
                m_solve(line, std::max(thread, 0));
                lock.lock();
                m_alone = false;
                m_busy &= ~mark;
                m_changed.notify_all();
            } else if (!m_reading) {
                m_reading = true;
                lock.unlock();
                const QList<QByteArray> lines = readLines();
                lock.lock();
                m_reading = false;
                for (const QByteArray &line : lines)
                    add(line);
                m_changed.notify_all();
            } else {
                m_changed.wait(lock);
            }
        }
    }

    // The whole lines the input brings next; waits for at least one byte.
    QList<QByteArray> readLines()
    {
        QList<QByteArray> lines;
        char chunk[4096];
        ssize_t got = 0;
        do
            got = read(STDIN_FILENO, chunk, sizeof chunk);
        while (got < 0 && errno == EINTR);
        // _exit: a solve may be under way on the other thread, and nothing
        // of it is worth finishing or tidying up.
        if (got <= 0)
            _exit(0);
        m_buffered.append(chunk, int(got));
        qsizetype start = 0;
        for (qsizetype end = m_buffered.indexOf('\n'); end >= 0; end = m_buffered.indexOf('\n', start)) {
            lines << m_buffered.mid(start, end - start);
            start = end + 1;
        }
        m_buffered.remove(0, start);
        if (m_buffered.size() > SolverProtocol::LongestLine) {
            static const char tooLong[] = "a request longer than any request can be\n";
            writeAll(STDERR_FILENO, QByteArray::fromRawData(tooLong, sizeof tooLong - 1));
            _exit(2);
        }
        return lines;
    }

    // Under the lock.
    void add(const QByteArray &line)
    {
        if (line.startsWith("cancel ")) {
            const QByteArray id = line.mid(7).trimmed();
            m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(),
                                         [&id](const QByteArray &waiting) {
                                             const QList<QByteArray> words = waiting.split(' ');
                                             return words.size() > 1 && words[1] == id;
                                         }),
                          m_lines.end());
            return;
        }
        m_lines.push_back(line);
    }

    Solve m_solve;
    const int m_lanes;
    std::mutex m_mutex;
    std::condition_variable m_changed;   // a solve or the listening began or ended
    std::deque<QByteArray> m_lines;
    unsigned m_busy = 0;                 // the library threads solving a lane's request
    bool m_alone = false;                // a request without a lane is being solved
    bool m_reading = false;
    QByteArray m_buffered;               // a line begun, read by whichever thread listens
};

QString solverErrorText(int code)
{
    char line[80] = {};
    ErrorMessage(code, line);
    return QStringLiteral("The double-dummy solver failed: %1 (code %2).")
        .arg(QString::fromLatin1(line), QString::number(code));
}

}

Par parFromTable(const Table &table, Vulnerability vulnerability, int dealer, QString *error)
{
    ddTableResults results{};
    for (int strain = 0; strain < Deck::StrainCount; ++strain) {
        for (int hand = 0; hand < 4; ++hand)
            results.resTable[strain][hand] = table.at(strain, SolverOrder::seat(hand));
    }
    parResultsMaster master{};
    Par par;
    const SolverOrder::Board board = SolverOrder::board(dealer, vulnerability);
    const int code = DealerParBin(&results, &master, board.dealer, board.vulnerable);
    if (code != RETURN_NO_FAULT) {
        if (error)
            *error = solverErrorText(code);
        return par;
    }
    par.score = master.score;
    for (int i = 0; i < master.number && i < 10; ++i) {
        const contractType &c = master.contracts[i];
        const int strain = SolverOrder::strainOfParDenomination(c.denom);
        const QString side = SolverOrder::sideOfParSeats(c.seats);
        if (strain < 0 || side.isEmpty())
            continue;
        ParContract contract;
        contract.level = c.level;
        contract.strain = strain;
        contract.side = side;
        contract.overTricks = c.overTricks;
        contract.underTricks = c.underTricks;
        par.contracts << contract;
    }
    return par;
}

namespace {

void setThreadsOnce(int threads)
{
    // The library's advice on Linux: set once, before the first solve.
    static const bool set = [threads] {
        SetMaxThreads(threads);
        return true;
    }();
    Q_UNUSED(set);
}

// The threads the library has, once they are set.
int libraryThreads()
{
    DDSInfo info{};
    GetDDSInfo(&info);
    return std::max(info.noOfThreads, 1);
}

ddTableDeal tableDealOf(const Deal &deal)
{
    ddTableDeal solverDeal{};
    const SolverHoldings holdings = toSolverHoldings(deal);
    for (int hand = 0; hand < 4; ++hand) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            solverDeal.cards[hand][suit] = holdings[hand][suit];
    }
    return solverDeal;
}

// The deal as the library takes a position: at the opening lead, by
// declarer's left-hand opponent, against declarer in the strain.
struct deal openingLeadPosition(const Deal &deal, int declarer, int strain)
{
    struct deal position{};
    position.trump = SolverOrder::strain(strain);
    position.first = SolverOrder::hand(Deck::leftHandOpponent(declarer));
    const SolverHoldings holdings = toSolverHoldings(deal);
    for (int hand = 0; hand < 4; ++hand) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            position.remainCards[hand][suit] = holdings[hand][suit];
    }
    return position;
}

// The table from the solver's results, with par for every dealer and
// vulnerability.
Analysis analysisOf(const ddTableResults &results)
{
    Analysis analysis;
    std::array<std::array<int, 4>, Deck::StrainCount> solverTable{};
    for (int strain = 0; strain < Deck::StrainCount; ++strain) {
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

Analysis failed(const QString &error)
{
    Analysis analysis;
    analysis.error = error;
    return analysis;
}

}

Analysis solveWithLibrary(const Deal &deal)
{
    if (!deal.isComplete())
        return failed(Pbn::incompleteDealError());
    setThreadsOnce(0);
    ddTableResults results{};
    const int code = CalcDDtable(tableDealOf(deal), &results);
    if (code != RETURN_NO_FAULT)
        return failed(solverErrorText(code));
    return analysisOf(results);
}

QList<Analysis> solveTablesWithLibrary(const QList<Deal> &deals)
{
    setThreadsOnce(0);
    QList<Analysis> analyses(deals.size());
    // The deals the library takes, in batches as large as it allows; an
    // incomplete deal is answered without it.
    QList<int> complete;
    for (int i = 0; i < deals.size(); ++i) {
        if (deals[i].isComplete())
            complete << i;
        else
            analyses[i] = failed(Pbn::incompleteDealError());
    }
    // One deal the way a single solve goes.
    if (complete.size() == 1) {
        analyses[complete.first()] = solveWithLibrary(deals[complete.first()]);
        return analyses;
    }
    // Too large for the stack.
    auto batch = std::make_unique<ddTableDeals>();
    auto results = std::make_unique<ddTablesRes>();
    auto par = std::make_unique<allParResults>();
    for (qsizetype from = 0; from < complete.size(); from += MAXNOOFTABLES) {
        const qsizetype count = std::min<qsizetype>(MAXNOOFTABLES, complete.size() - from);
        batch->noOfTables = int(count);
        for (qsizetype i = 0; i < count; ++i)
            batch->deals[i] = tableDealOf(deals[complete[from + i]]);
        int allStrains[DDS_STRAINS] = {0, 0, 0, 0, 0};
        // Mode -1: no par here; it is worked out for every dealer below.
        const int code = CalcAllTables(batch.get(), -1, allStrains, results.get(), par.get());
        for (qsizetype i = 0; i < count; ++i) {
            analyses[complete[from + i]] =
                code == RETURN_NO_FAULT ? analysisOf(results->results[i]) : failed(solverErrorText(code));
        }
    }
    return analyses;
}

namespace {

// Each complete deal solved from the opening lead against one declarer in
// one strain (target -1: the most the defence can take), through the
// binary form of the library's batch call, which shares the boards out over
// its threads itself: `take(index, answer)` gets each deal's answer,
// `fail(index, error)` each deal without one.
template<typename Take, typename Fail>
void solveFromTheLead(const QList<Deal> &deals, int declarer, int strain, int solutions, Take take, Fail fail)
{
    setThreadsOnce(0);
    QList<int> complete;
    for (int i = 0; i < deals.size(); ++i) {
        if (deals[i].isComplete())
            complete << i;
        else
            fail(i, Pbn::incompleteDealError());
    }
    // Too large for the stack.
    auto batch = std::make_unique<boards>();
    auto solved = std::make_unique<solvedBoards>();
    for (qsizetype from = 0; from < complete.size(); from += MAXNOOFBOARDS) {
        const qsizetype count = std::min<qsizetype>(MAXNOOFBOARDS, complete.size() - from);
        batch->noOfBoards = int(count);
        for (qsizetype i = 0; i < count; ++i) {
            batch->deals[i] = openingLeadPosition(deals[complete[from + i]], declarer, strain);
            batch->target[i] = -1;
            batch->solutions[i] = solutions;
            batch->mode[i] = 1;
        }
        const int code = SolveAllChunksBin(batch.get(), solved.get(), 1);
        for (qsizetype i = 0; i < count; ++i) {
            if (code == RETURN_NO_FAULT)
                take(complete[from + i], solved->solvedBoard[i]);
            else
                fail(complete[from + i], solverErrorText(code));
        }
    }
}

}

QList<DeclarerTricks> solveDeclarerTricksWithLibrary(const QList<Deal> &deals, int declarer, int strain)
{
    QList<DeclarerTricks> results(deals.size());
    // One solution, the best lead's, is all a question about one contract
    // needs.
    solveFromTheLead(
        deals, declarer, strain, 1,
        [&results](int i, const futureTricks &future) { results[i].tricks = Deck::HandSize - future.score[0]; },
        [&results](int i, const QString &error) { results[i].error = error; });
    return results;
}

namespace {

// Every card the leader may play, with the tricks it gives the defence, from
// the library's answer to target -1, solutions 3.
void addLeads(Leads &leads, const futureTricks &future)
{
    for (int i = 0; i < future.cards && i < Deck::HandSize; ++i) {
        // Solver rank 14 is the ace, our rank 1; equal cards below the one
        // named come as a set of rank bits.
        const unsigned ranks = (1u << future.rank[i]) | unsigned(future.equals[i]);
        for (int bit = 14; bit >= 2; --bit) {
            if (ranks & (1u << bit))
                leads.leads << Lead{Deck::cardNumber(future.suit[i], 15 - bit), future.score[i]};
        }
    }
    sortLeads(leads.leads);
}

}

Leads solveLeadsWithLibrary(const Deal &deal, int declarer, int strain)
{
    Leads leads;
    leads.declarer = declarer;
    leads.strain = strain;
    if (!deal.isComplete()) {
        leads.error = Pbn::incompleteDealError();
        return leads;
    }
    setThreadsOnce(0);
    futureTricks future{};
    const int code = SolveBoard(openingLeadPosition(deal, declarer, strain), -1, 3, 1, &future, 0);
    if (code != RETURN_NO_FAULT) {
        leads.error = solverErrorText(code);
        return leads;
    }
    addLeads(leads, future);
    return leads;
}

QList<Leads> solveLeadsOfDealsWithLibrary(const QList<Deal> &deals, int declarer, int strain)
{
    if (deals.size() == 1)
        return {solveLeadsWithLibrary(deals.constFirst(), declarer, strain)};
    QList<Leads> results(deals.size());
    for (Leads &leads : results) {
        leads.declarer = declarer;
        leads.strain = strain;
    }
    solveFromTheLead(
        deals, declarer, strain, 3, [&results](int i, const futureTricks &future) { addLeads(results[i], future); },
        [&results](int i, const QString &error) { results[i].error = error; });
    return results;
}

PlayValues solvePlayWithLibrary(const CardPlay &play, int thread)
{
    PlayValues values;
    const int mover = play.toMove();
    if (!play.deal().isComplete() || !mover) {
        values.error = mover ? Pbn::incompleteDealError() : QStringLiteral("Every card has been played.");
        return values;
    }
    setThreadsOnce(0);
    struct deal solverDeal{};
    solverDeal.trump = SolverOrder::strain(play.strain());
    solverDeal.first = SolverOrder::hand(play.trickLeader());
    const QList<int> trick = play.currentTrick();
    for (qsizetype i = 0; i < trick.size(); ++i) {
        solverDeal.currentTrickSuit[i] = Deck::suitOfCard(trick[i]);
        solverDeal.currentTrickRank[i] = 15 - Deck::rankOfCard(trick[i]);
    }
    const SolverHoldings holdings = toSolverHoldings(play.remaining());
    for (int hand = 0; hand < 4; ++hand) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            solverDeal.remainCards[hand][suit] = holdings[hand][suit];
    }
    futureTricks future{};
    // Every legal card, searched even when it is the only one.
    const int code = SolveBoard(solverDeal, -1, 3, 1, &future, thread);
    if (code != RETURN_NO_FAULT) {
        values.error = solverErrorText(code);
        return values;
    }
    // The solver counts the tricks still to come for the side to move.
    const bool declarerSide = Deck::sameSide(mover, play.declarer());
    const int tricksLeft = Deck::TrickCount - play.tricksDone();
    QHash<int, int> tricksOf;
    for (int i = 0; i < future.cards && i < Deck::HandSize; ++i) {
        const int forDeclarer = play.declarerTricks() + (declarerSide ? future.score[i] : tricksLeft - future.score[i]);
        const unsigned ranks = (1u << future.rank[i]) | unsigned(future.equals[i]);
        for (int bit = 14; bit >= 2; --bit) {
            if (ranks & (1u << bit))
                tricksOf.insert(Deck::cardNumber(future.suit[i], 15 - bit), forDeclarer);
        }
    }
    for (const int card : play.legalCards())
        values.cards << CardValue{card, tricksOf.value(card, -1)};
    const bool complete = std::all_of(values.cards.cbegin(), values.cards.cend(),
                                      [](const CardValue &value) { return value.declarerTricks >= 0; });
    if (!complete || tricksOf.size() != values.cards.size()) {
        values.cards.clear();
        values.error = QStringLiteral("The double-dummy solver answered for other cards than those that may be played.");
    }
    return values;
}

namespace {

SolverProtocol::Answer failedAnswer(quint64 id, int index, const QString &error)
{
    SolverProtocol::Answer answer;
    answer.id = id;
    answer.index = index;
    answer.error = error;
    return answer;
}

}

int runSolverProcess(const SolverWork &work, int threads)
{
    // Belt and braces with the input watch: should the program's end of the
    // pipe live on somewhere, its death still ends the solver.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    lowerPriority();
    setThreadsOnce(threads);
    if (!writeAll(STDOUT_FILENO, SolverProtocol::greeting()))
        return 2;
    // Requests of two lanes write their answers at once.
    std::mutex writing;
    RequestLoop loop([&work, &writing](const QByteArray &line, int thread) {
        QString error;
        const std::optional<SolverProtocol::Request> request = SolverProtocol::parseRequest(line, &error);
        QByteArray answers;
        if (!request) {
            // Answered when it says whose it is, so that nobody waits for it.
            const QList<QByteArray> words = line.split(' ');
            const quint64 id = words.value(1).toULongLong();
            if (id == 0) {
                writeAll(STDERR_FILENO, "not a request: " + error.toUtf8() + '\n');
                return;
            }
            answers = SolverProtocol::formatAnswer(failedAnswer(id, 0, error));
        } else if (request->kind == SolverProtocol::Request::Tables) {
            const QList<Analysis> analyses = work.tables(request->deals);
            for (int i = 0; i < analyses.size(); ++i) {
                SolverProtocol::Answer answer = failedAnswer(request->id, i, analyses[i].error);
                if (analyses[i].ok())
                    answer.payload = encodeAnalysis(analyses[i]);
                answers += SolverProtocol::formatAnswer(answer);
            }
        } else if (request->kind == SolverProtocol::Request::Tricks) {
            const QList<DeclarerTricks> tricks = work.tricks(request->deals, request->declarer, request->strain);
            for (int i = 0; i < tricks.size(); ++i) {
                SolverProtocol::Answer answer = failedAnswer(request->id, i, tricks[i].error);
                if (tricks[i].ok())
                    answer.payload = encodeDeclarerTricks(tricks[i].tricks);
                answers += SolverProtocol::formatAnswer(answer);
            }
        } else if (request->kind == SolverProtocol::Request::Leads) {
            const QList<Leads> leads = work.leads(request->deals, request->declarer, request->strain);
            for (int i = 0; i < leads.size(); ++i) {
                SolverProtocol::Answer answer = failedAnswer(request->id, i, leads[i].error);
                if (leads[i].ok())
                    answer.payload = encodeLeads(leads[i]);
                answers += SolverProtocol::formatAnswer(answer);
            }
        } else if (request->kind == SolverProtocol::Request::Play) {
            const PlayValues values = work.play(request->play, thread);
            SolverProtocol::Answer answer = failedAnswer(request->id, 0, values.error);
            if (values.ok())
                answer.payload = encodePlayValues(values);
            answers = SolverProtocol::formatAnswer(answer);
        }
        // The program has gone: so does the solver.
        const std::lock_guard<std::mutex> lock(writing);
        if (!writeAll(STDOUT_FILENO, answers))
            _exit(0);
    }, libraryThreads());
    loop.run();
}

}

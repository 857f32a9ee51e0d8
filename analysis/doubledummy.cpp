/*
 * Converts deals between the program's seat and card numbering and the double-dummy library's,
 * fills a trick table with the library, and derives par for each vulnerability with dealer North.
 * analyse does the whole solve synchronously, holding a mutex around the library calls because its
 * working memory and threads are one shared set. analyseInBackground runs a given solver function
 * on a one-thread pool whose thread lowers its own priority before its first job. Tables, holdings
 * and par cross the library boundary through the two seat maps.
 */
#include "doubledummy.h"

#include <dds/dll.h>

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace DoubleDummy {

namespace {

// Our seats (North 1, West 2, East 3, South 4) as solver hands.
const int SolverHandOfSeat[Deck::South + 1] = {-1, 0, 3, 1, 2};
// Inverse of SolverHandOfSeat: solver hands 0 to 3 are North, East, South, West, so hand 1 gives
// Deck::East, and SolverHandOfSeat[Deck::East] is 1.
const int SeatOfSolverHand[4] = {Deck::North, Deck::East, Deck::South, Deck::West};

// "NS" and "EW" become side names; a single letter is looked up by its index as a solver hand, so
// "W" (index 3) names West; any other text comes back unchanged.
QString sideName(const QString &side)
{
    if (side == QLatin1String("NS"))
        return QStringLiteral("North-South");
    if (side == QLatin1String("EW"))
        return QStringLiteral("East-West");
    const char letters[] = "NESW";
    for (int hand = 0; hand < 4; ++hand) {
        if (side == QLatin1Char(letters[hand]))
            return Deck::seatName(SeatOfSolverHand[hand]);
    }
    return side;
}

QString strainText(int strain)
{
    return strain == NoTrump ? QStringLiteral("NT") : Deck::suitSymbol(strain);
}

QString solverErrorText(int code)
{
    // The library writes its message into this zeroed buffer, which is then read as Latin-1.
    char line[80] = {};
    ErrorMessage(code, line);
    return QStringLiteral("The double-dummy solver failed: %1 (code %2).")
        .arg(QString::fromLatin1(line))
        .arg(code);
}

// Nice value of the solver's thread, and so of the threads the solver starts
// from it, which inherit it.
constexpr int SolverNiceness = 10;

// Built on first use and parented to the application; the QPointer goes null if the application
// deletes it, and a later call then builds a new pool. One thread means solves queue and run one
// at a time.
QThreadPool *solverPool()
{
    // Owned by the application, whose end waits for the job under way.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        // One long-lived thread keeps the solver's own thread team with it.
        pool->setExpiryTimeout(-1);
    }
    return pool;
}

void lowerThisThreadsPriority()
{
    // Once per thread, since thread_local keeps the flag with the pool thread that set it.
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    // Linux gives each thread its own policy and nice value. A batch thread
    // never preempts a waking one, so the interface gets the processor as
    // soon as it has an event. Failing to change either only costs
    // responsiveness, so the results are not errors.
    const sched_param normal{};
    // Pid 0 and gettid() both address the calling thread only. errno is cleared because
    // getpriority can legitimately return -1.
    sched_setscheduler(0, SCHED_BATCH, &normal);
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, gettid());
    if (errno == 0 && current < SolverNiceness)
        setpriority(PRIO_PROCESS, gettid(), SolverNiceness);
}

}

int solverHand(int seat)
{
    return SolverHandOfSeat[seat];
}

int seatOfSolverHand(int hand)
{
    return SeatOfSolverHand[hand];
}

SolverHoldings toSolverHoldings(const Pbn::Deal &deal)
{
    SolverHoldings holdings{};
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = deal.seatOfCard[card];
        // A card held by no seat is skipped, so an incomplete deal yields holdings with those bits
        // unset.
        if (seat < Deck::North || seat > Deck::South)
            continue;
        // Our rank 1 is the ace (solver bit 14), rank 13 the two (bit 2).
        const int bit = 15 - Deck::rankOfCard(card);
        holdings[solverHand(seat)][Deck::suitOfCard(card)] |= 1u << bit;
    }
    return holdings;
}

int solverVulnerability(Vulnerability vulnerability)
{
    switch (vulnerability) {
    case Vulnerability::None: return 0;
    case Vulnerability::All: return 1;
    case Vulnerability::NS: return 2;
    case Vulnerability::EW: return 3;
    }
    // Reached only for a value outside the four enumerators; it is treated as none vulnerable.
    return 0;
}

Table fromSolverTable(const std::array<std::array<int, 4>, StrainCount> &solver)
{
    Table table;
    // The solver's rows are strains, its columns solver hands; only the columns are moved to our
    // seats.
    for (int strain = 0; strain < StrainCount; ++strain) {
        for (int hand = 0; hand < 4; ++hand)
            table.tricks[strain][seatOfSolverHand(hand)] = solver[strain][hand];
    }
    return table;
}

// For example level 4, a suit, side "NS" and one overtrick gives "4", the suit's symbol, "+1 by
// North-South"; with underTricks 2 it instead gets "x" and ends ", 2 down".
QString ParContract::text() const
{
    QString contract = QString::number(level) + strainText(strain);
    if (underTricks > 0)
        contract += u'x';
    else if (overTricks > 0)
        contract += QStringLiteral("+%1").arg(overTricks);
    contract += QStringLiteral(" by ") + sideName(side);
    if (underTricks > 0)
        contract += QStringLiteral(", %1 down").arg(underTricks);
    return contract;
}

QString Par::scoreText() const
{
    // The score is North-South's: -420 reads "East-West +420".
    if (score > 0)
        return QStringLiteral("North-South +%1").arg(score);
    if (score < 0)
        return QStringLiteral("East-West +%1").arg(-score);
    return QStringLiteral("0");
}

QString Par::contractsText() const
{
    if (contracts.isEmpty())
        return QStringLiteral("Passed out");
    QStringList lines;
    for (const ParContract &contract : contracts)
        lines << contract.text();
    return lines.join(u'\n');
}

// On failure the returned Par keeps its defaults, and the message is written only when error is
// not null.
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
    // At most ten contracts are read; an entry whose denomination or side code falls outside the
    // lookup arrays is dropped instead of indexing past them.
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

Analysis analyse(const Pbn::Deal &deal)
{
    Analysis analysis;
    if (!deal.isComplete()) {
        analysis.error = QStringLiteral("The deal is not complete: each hand needs 13 cards.");
        return analysis;
    }
    ddTableDeal solverDeal{};
    const SolverHoldings holdings = toSolverHoldings(deal);
    for (int hand = 0; hand < 4; ++hand) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            solverDeal.cards[hand][suit] = holdings[hand][suit];
    }

    // The solver keeps its working memory and threads in one shared set.
    static QMutex solverLock;
    // Read and set only under solverLock, so SetMaxThreads(0) runs once, before the first
    // CalcDDtable.
    static bool threadsSet = false;
    ddTableResults results{};
    int code = 0;
    {
        const QMutexLocker locker(&solverLock);
        if (!threadsSet) {
            SetMaxThreads(0);
            threadsSet = true;
        }
        code = CalcDDtable(solverDeal, &results);
    }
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
    // The first par failure ends the loop: the table is filled, but later vulnerabilities keep
    // default par.
    for (int v = 0; v < VulnerabilityCount; ++v) {
        QString error;
        analysis.par[v] = parFromTable(analysis.table, Vulnerability(v), Deck::North, &error);
        if (!error.isEmpty()) {
            analysis.error = error;
            return analysis;
        }
    }
    return analysis;
}

QFuture<Analysis> analyseInBackground(const Pbn::Deal &deal, Solver solver)
{
    // The deal is copied into the job and the solver moved, so neither depends on the caller's
    // lifetime; priority is lowered before the solve starts.
    return QtConcurrent::run(solverPool(), [deal, solver = std::move(solver)] {
        lowerThisThreadsPriority();
        return solver(deal);
    });
}

}

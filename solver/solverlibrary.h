// The double dummy solver library itself, used by the solver process only.
#pragma once

#include "doubledummy.h"

#include <functional>

namespace DoubleDummy {

// The table and par for every dealer and vulnerability, from the
// solver library in this process.
Analysis solveWithLibrary(const Deal &deal);

// Par from a table for a vulnerability and a dealer (one of our seats).
Par parFromTable(const Table &table, Vulnerability vulnerability, int dealer, QString *error = nullptr);

// Tables and par for many deals at once, through the library's batch call,
// which spreads the work over every processor.
QList<Analysis> solveTablesWithLibrary(const QList<Deal> &deals);

// The tricks declarer takes in a strain on each deal, through the library's
// batch call for one declarer and strain, which spreads the deals over
// every processor and is much faster than whole tables.
QList<DeclarerTricks> solveDeclarerTricksWithLibrary(const QList<Deal> &deals, int declarer, int strain);

// The opening leads against a contract: every card of declarer's left-hand
// opponent with the tricks the defence takes after it.
Leads solveLeadsWithLibrary(const Deal &deal, int declarer, int strain);
// The same for many deals, through the library's batch call over every
// processor; one deal alone is solved on the calling thread, which the
// batch call's start-up would only slow.
QList<Leads> solveLeadsOfDealsWithLibrary(const QList<Deal> &deals, int declarer, int strain);

// The value of every card the player to move may play. The library keeps
// what it learnt of a deal between calls on the same thread, so the cards
// after the first of a deal come fast when nothing else is solved between.
PlayValues solvePlayWithLibrary(const CardPlay &play, int thread = 0);

// What the solver process does with its requests; the tests put in their own.
struct SolverWork {
    std::function<QList<Analysis>(const QList<Deal> &)> tables = solveTablesWithLibrary;
    std::function<QList<Leads>(const QList<Deal> &, int declarer, int strain)> leads = solveLeadsOfDealsWithLibrary;
    std::function<QList<DeclarerTricks>(const QList<Deal> &, int declarer, int strain)> tricks =
        solveDeclarerTricksWithLibrary;
    // On the library thread of the request's lane.
    std::function<PlayValues(const CardPlay &, int thread)> play = solvePlayWithLibrary;
};

// The life of the solver process (see solverprotocol.h): greets, then
// answers requests from standard input on standard output until that input
// closes, when it ends at once, whether idle or solving. It also ends with
// the thread that started it. Threads: how many the library may use, 0 for
// as many as the machine has.
int runSolverProcess(const SolverWork &work = {}, int threads = 0);

}

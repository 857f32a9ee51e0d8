// The solver library's side of the double-dummy analysis, built into the
// solver process only (see DoubleDummy::analyse).
#include "solverlibrary.h"

#include <dds/dll.h>

#include <QStringList>

namespace DoubleDummy {

namespace {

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

}

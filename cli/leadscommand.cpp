#include "commandsupport.h"

#include "analysistags.h"
#include "openingleads.h"
#include "solverclient.h"

#include <QCommandLineParser>
#include <QEventLoop>

namespace CommandLine {

// tetrahand leads IN.pbn [--board N] [--contract 4SN] [--symbols]
int leadsCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the tricks the defence takes on each card the opening "
                                                    "leader can lead against a contract, best leads first."));
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    const QCommandLineOption board = boardOption();
    const QCommandLineOption contractOption(QStringLiteral("contract"),
                                            QStringLiteral("Level, strain and declarer, as 4SN, 3NTS or 5DW "
                                                           "(default: the board's par contract, else 3NTS)."),
                                            QStringLiteral("CONTRACT"));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("Writes suits as symbols, not letters."));
    parser.addOptions({board, contractOption, symbols});
    if (const auto status = parse(parser, QStringLiteral("leads"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("leads"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("leads takes one hand record."));
    std::optional<Contract> contract;
    if (parser.isSet(contractOption)) {
        contract = Deck::parseContract(parser.value(contractOption));
        if (!contract)
            return wrong(QStringLiteral("the contract must be a level, a strain and a declarer, as 4SN or 3NTS."));
    }

    const ChosenBoard chosen = chosenBoard(parser, board, wrong);
    if (!chosen.board)
        return chosen.status;
    const std::optional<Deal> deal = chosen.board->deal();
    if (!deal || !deal->isComplete()) {
        printError(QStringLiteral("%1: board %2: %3")
                       .arg(shownPath(parser.positionalArguments().constFirst()))
                       .arg(chosen.board->number())
                       .arg(Pbn::incompleteDealError()));
        return Failure;
    }
    if (!contract) {
        const auto analysis = AnalysisTags::read(*chosen.board);
        contract = analysis && analysis->hasPar() ? OpeningLeads::defaultContract(*analysis) : OpeningLeads::FallbackContract;
    }

    // The solver answers through the event loop; nothing else runs here.
    DoubleDummy::SolverClient solver;
    DoubleDummy::Leads leads;
    QEventLoop loop;
    QObject::connect(&solver, &DoubleDummy::SolverClient::leadsAnswered, &loop,
                     [&leads, &loop](quint64, const DoubleDummy::Leads &answer) {
                         leads = answer;
                         loop.quit();
                     });
    solver.solveLeads(*deal, contract->declarer, contract->strain);
    loop.exec();
    if (!leads.ok()) {
        printError(leads.error);
        return Failure;
    }
    const auto style = parser.isSet(symbols) ? SuitStyle::Colour : SuitStyle::Letters;
    if (writeOutput({}, OpeningLeads::leadsText(leads, contract->level, style).toUtf8()) != Success)
        return Failure;
    return chosen.status;
}

}

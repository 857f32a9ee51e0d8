#include "commandsupport.h"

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
    const QCommandLineOption contract = contractOption(QStringLiteral("the board's par contract, else 3NTS"));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("Writes suits as symbols, not letters."));
    parser.addOptions({board, contract, symbols});
    if (const auto status = parse(parser, QStringLiteral("leads"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("leads"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("leads takes one hand record."));
    std::optional<Contract> chosenContract;
    if (const auto status = readContract(parser, contract, wrong, &chosenContract))
        return *status;

    const ChosenBoard chosen = chosenBoard(parser, board, wrong);
    if (!chosen.board)
        return chosen.status;
    const std::optional<Deal> deal = completeDeal(parser, *chosen.board);
    if (!deal)
        return Failure;
    const Contract against = chosenContract ? *chosenContract : parContract(*chosen.board);

    // The solver answers through the event loop; nothing else runs here.
    DoubleDummy::SolverConnection connection;
    DoubleDummy::SolverClient solver(connection);
    DoubleDummy::Leads leads;
    QEventLoop loop;
    QObject::connect(&solver, &DoubleDummy::SolverClient::leadsAnswered, &loop,
                     [&leads, &loop](quint64, const DoubleDummy::Leads &answer) {
                         leads = answer;
                         loop.quit();
                     });
    solver.solveLeads(*deal, against.declarer, against.strain);
    loop.exec();
    if (!leads.ok()) {
        printError(leads.error);
        return Failure;
    }
    const auto style = parser.isSet(symbols) ? SuitStyle::Colour : SuitStyle::Letters;
    if (writeOutput({}, OpeningLeads::leadsText(leads, against.level, style).toUtf8()) != Success)
        return Failure;
    return chosen.status;
}

}

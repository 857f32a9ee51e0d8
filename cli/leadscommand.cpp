/*
 * Prints the tricks the defence takes on each opening lead against a contract: the one --contract
 * names, else the board's par. The deal goes to a solver through a SolverConnection and a
 * SolverClient, and SolverWait runs the event loop in which the answer arrives. The connected
 * lambda keeps the answer and quits that loop. A silent solver, a stop signal or an answer with an
 * error ends the command with Failure before anything is printed.
 */
#include "commandsupport.h"

#include "openingleads.h"
#include "solverclient.h"

#include <QCommandLineParser>

namespace CommandLine {

// tetrahand leads IN.pbn [--board N] [--contract 4SN] [--symbols] [--timeout SECONDS]
int leadsCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the tricks the defence takes on each card the opening "
                                                    "leader can lead against a contract, best leads first."));
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    const QCommandLineOption board = boardOption();
    const QCommandLineOption contract = contractOption(QStringLiteral("the board's par contract, else 3NTS"));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("Writes suits as symbols, not letters."));
    const QCommandLineOption timeout = solverTimeoutOption();
    parser.addOptions({board, contract, symbols, timeout});
    if (const auto status = parse(parser, QStringLiteral("leads"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("leads"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("leads takes one hand record."));
    std::optional<Contract> chosenContract;
    // Leaves chosenContract empty when --contract is not given, so the par contract is used below.
    if (const auto status = readContract(parser, contract, wrong, &chosenContract))
        return *status;
    const std::optional<int> seconds = solverTimeout(parser, timeout);
    if (!seconds)
        return wrong(TimeoutUsage);

    const ChosenBoard chosen = chosenBoard(parser, board, wrong);
    if (!chosen.board)
        return chosen.status;
    // completeDeal has already told the missing hands.
    const std::optional<Deal> deal = completeDeal(parser, *chosen.board);
    if (!deal)
        return Failure;
    const Contract against = chosenContract ? *chosenContract : parContract(*chosen.board);

    // The solver answers through the event loop; nothing else runs here.
    DoubleDummy::SolverConnection connection;
    DoubleDummy::SolverClient solver(connection);
    DoubleDummy::Leads leads;
    SolverWait wait(*seconds, connection);
    // The loop is the connection's context, so the lambda is disconnected once the loop is
    // destroyed.
    QObject::connect(&solver, &DoubleDummy::SolverClient::leadsAnswered, &wait.loop(),
                     [&leads, &wait](quint64, const DoubleDummy::Leads &answer) {
                         leads = answer;
                         wait.loop().quit();
                     });
    // The request is sent before exec; its answer is taken while exec runs the loop.
    solver.solveLeads(*deal, against.declarer, against.strain);
    // Silent was told on standard error; a stop signal ends the command without output too.
    if (wait.exec() != SolverWait::End::Quit)
        return Failure;
    // The solver answered but could not solve the deal; its error is told as the message.
    if (!leads.ok()) {
        printError(leads.error);
        return Failure;
    }
    // --symbols picks the Colour suit style; letters otherwise.
    const auto style = parser.isSet(symbols) ? SuitStyle::Colour : SuitStyle::Letters;
    // An empty path writes to standard output.
    if (writeOutput({}, OpeningLeads::leadsText(leads, against.level, style).toUtf8()) != Success)
        return Failure;
    // Failure when the record had problems, after the leads were printed.
    return chosen.status;
}

}

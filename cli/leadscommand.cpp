#include "commandsupport.h"

#include "analysistags.h"
#include "openingleads.h"
#include "recordfile.h"
#include "solverclient.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>

namespace CommandLine {

// tetrahand leads IN.pbn [--board N] [--contract 4SN] [--symbols]
int leadsCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the tricks the defence takes on each card the opening "
                                                    "leader can lead against a contract, best leads first."));
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    const QCommandLineOption boardOption(QStringLiteral("board"),
                                         QStringLiteral("The board's number (default: the file's first board)."),
                                         QStringLiteral("N"));
    const QCommandLineOption contractOption(QStringLiteral("contract"),
                                            QStringLiteral("Level, strain and declarer, as 4SN, 3NTS or 5DW "
                                                           "(default: the board's par contract, else 3NTS)."),
                                            QStringLiteral("CONTRACT"));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("Writes suits as symbols, not letters."));
    parser.addOptions({boardOption, contractOption, symbols});
    if (const auto status = parse(parser, QStringLiteral("leads"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("leads"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("leads takes one hand record."));
    std::optional<qint64> number;
    if (parser.isSet(boardOption)) {
        number = wholeNumber(parser.value(boardOption), 0, 1'000'000'000);
        if (!number)
            return wrong(QStringLiteral("the board must be a whole number from 0."));
    }
    std::optional<OpeningLeads::Contract> contract;
    if (parser.isSet(contractOption)) {
        contract = OpeningLeads::parseContract(parser.value(contractOption));
        if (!contract)
            return wrong(QStringLiteral("the contract must be a level, a strain and a declarer, as 4SN or 3NTS."));
    }

    const QString path = parser.positionalArguments().constFirst();
    const RecordFile::ReadResult read = RecordFile::read(path);
    if (!read.ok()) {
        printError(read.error);
        return Failure;
    }
    const RecordBoard *board = nullptr;
    for (const RecordBoard &candidate : read.record.boards) {
        if (!number || candidate.number() == *number) {
            board = &candidate;
            break;
        }
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    if (!board) {
        printError(number ? QStringLiteral("%1: there is no board %2.").arg(shownPath).arg(*number)
                          : QStringLiteral("%1: there are no boards.").arg(shownPath));
        return Failure;
    }
    const std::optional<Deal> deal = board->deal();
    if (!deal || !deal->isComplete()) {
        printError(QStringLiteral("%1: board %2: %3").arg(shownPath).arg(board->number()).arg(Pbn::incompleteDealError()));
        return Failure;
    }
    if (!contract) {
        const auto analysis = AnalysisTags::read(*board);
        contract = analysis && analysis->hasPar() ? OpeningLeads::defaultContract(*analysis) : OpeningLeads::Contract{};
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
    const auto style = parser.isSet(symbols) ? OpeningLeads::SuitStyle::Symbol : OpeningLeads::SuitStyle::Letter;
    return writeStandardOutput(OpeningLeads::leadsText(leads, contract->level, style).toUtf8());
}

}

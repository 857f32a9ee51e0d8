/*
 * Prints a hand record to a PDF. printCommand checks the options, reads only the chosen board
 * numbers and, with --analyze, analyses the boards first. It then builds a HandRecordPrinter and
 * writes the pages. For the problem layouts, solveProblems sends each board that sets a problem to
 * the solver before the PDF is written, and gives the answers back to the printer by board index.
 * After writing, boards still without a double-dummy table are reported. A failed analysis or
 * solve still writes the PDF, but the exit status becomes Failure.
 */
#include "commandsupport.h"

#include "auctiontable.h"
#include "handrecordprinter.h"
#include "problemanswers.h"
#include "solverclient.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace CommandLine {

namespace {

// The answers of a problem layout's boards from the solver, by the boards'
// indexes; empty lines for a board that sets no problem. False when the
// solver failed or went silent, which is told.
bool solveProblems(const HandRecordPrinter &printer, const QList<RecordBoard> &boards, SuitStyle style,
                   DoubleDummy::SolverConnection &connection, int seconds, QList<QStringList> *answers)
{
    using namespace DoubleDummy::ProblemAnswers;
    // indexes maps each problem's position back to its board index, because boards in leftOut()
    // get no problem and the two lists can differ in length.
    QList<int> indexes;
    QList<Problem> problems;
    for (int i = 0; i < boards.size(); ++i) {
        if (printer.leftOut().contains(i))
            continue;
        indexes << i;
        // Precondition: every board outside leftOut() has a contract, since the optional from
        // boardContract is dereferenced here.
        problems << problemOf(boards.at(i), *AuctionTable::boardContract(boards.at(i)));
    }
    // Lead-problems ask the solver for leads; any other layout that reaches here is solved as
    // declarer play.
    const Kind kind =
        printer.layout() == HandRecordPrinter::Layout::LeadProblems ? Kind::Leads : Kind::Declarer;
    Solver solver(connection, kind, style);
    SolverWait wait(seconds, connection);
    QObject::connect(&solver, &Solver::finished, &wait.loop(), &QEventLoop::quit);
    solver.start(problems);
    // The wait runs only while answers are missing, because a solver that finished inside start()
    // has already sent finished, and a quit sent before the loop runs does not end it. Any end
    // other than Quit gives false and leaves *answers untouched.
    if (solver.answers().size() < problems.size() && wait.exec() != SolverWait::End::Quit)
        return false;
    answers->clear();
    // Every board gets an entry, so the answers line up with the printer's board indexes; left-out
    // boards keep an empty list.
    answers->resize(boards.size());
    for (int i = 0; i < indexes.size(); ++i)
        (*answers)[indexes.at(i)] = solver.answers().value(i);
    // A solver error still leaves the answers gathered so far in *answers, which the caller passes
    // to the printer anyway.
    if (!solver.error().isEmpty()) {
        printError(QStringLiteral("The solver could not answer every problem: %1").arg(solver.error()));
        return false;
    }
    return true;
}

}

// tetrahand print IN.pbn -o OUT.pdf [--per-page N] [--paper a4|letter] [--boards RANGES] [--analyze]
//                 [--layout NAME] [--hide SEATS] [--timeout SECONDS]
int printCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints a hand record to a PDF: whole boards, a few on each "
                                                    "page, under the event and date (else the file's name) and the "
                                                    "page number."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The PDF file to write."), QStringLiteral("OUT.pdf"));
    const QCommandLineOption perPage(QStringLiteral("per-page"), QStringLiteral("Boards on a page: 1, 2, 4 or 6 "
                                                                                "(default 4)."),
                                     QStringLiteral("N"), QStringLiteral("4"));
    const QCommandLineOption paper(QStringLiteral("paper"), QStringLiteral("a4 or letter (default a4)."),
                                   QStringLiteral("SIZE"), QStringLiteral("a4"));
    const QCommandLineOption boards(QStringLiteral("boards"),
                                    QStringLiteral("Only the boards with these numbers, as 1-12 or 1-4,9."),
                                    QStringLiteral("RANGES"));
    const QCommandLineOption analyze({QStringLiteral("analyze"), QStringLiteral("analyse")},
                                     QStringLiteral("Works out the double-dummy table and par of the boards that "
                                                    "have none before printing them."));
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("boards (default): whole boards; bidding-sheets: North's hands, "
                                                   "then South's, alone; lead-problems: the leader's hand and the "
                                                   "auction; declarer-problems: declarer's and dummy's hands, the "
                                                   "contract and the lead. Problems end in their answers."),
                                    QStringLiteral("NAME"), QStringLiteral("boards"));
    const QCommandLineOption hide = hideOption();
    const QCommandLineOption timeout = solverTimeoutOption();
    parser.addOptions({output, perPage, paper, boards, analyze, layout, hide, blackAndWhiteOption(), timeout});
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    // parse yields a status when the command is to end at once; no status means carry on.
    if (const auto status = parse(parser, QStringLiteral("print"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("print"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("print takes one hand record."));
    if (parser.value(output).isEmpty())
        return wrong(QStringLiteral("name the PDF file to write with -o."));
    // wholeNumber bounds the value to 1..6, and perPageChoices narrows it further: "5" is within
    // range but is refused unless perPageChoices lists it.
    const auto count = wholeNumber(parser.value(perPage), 1, 6);
    if (!count || !HandRecordPrinter::perPageChoices().contains(int(*count)))
        return wrong(QStringLiteral("the boards per page must be 1, 2, 4 or 6."));
    // Lowercased, so "A4" and "Letter" are accepted; the page size itself is picked only when the
    // PDF is written.
    const QString paperName = parser.value(paper).toLower();
    if (paperName != QLatin1String("a4") && paperName != QLatin1String("letter"))
        return wrong(QStringLiteral("the paper must be a4 or letter."));
    std::optional<BoardFacts::BoardRanges> ranges;
    if (parser.isSet(boards)) {
        QString backwards;
        ranges = BoardFacts::parseBoardRanges(parser.value(boards), &backwards);
        // backwards holds the range that runs high to low, and the message swaps its ends: for
        // "--boards 9-4", ends.first() is "9" and ends.last() is "4", so it suggests "4-9".
        if (!ranges && !backwards.isEmpty()) {
            const QStringList ends = backwards.split(u'-');
            return wrong(QStringLiteral("the range %1 runs backwards; write it as %2-%3.")
                             .arg(backwards, ends.last().trimmed(), ends.first().trimmed()));
        }
        // Any other parse failure leaves backwards empty and lands here.
        if (!ranges) {
            return wrong(QStringLiteral("the boards \"%1\" are not numbers and ranges, as 1-12 or 1-4,9.")
                             .arg(quoted(parser.value(boards))));
        }
    }
    const std::optional<int> seconds = solverTimeout(parser, timeout);
    if (!seconds)
        return wrong(TimeoutUsage);
    const std::optional<HandRecordPrinter::Layout> chosenLayout = HandRecordPrinter::layoutOfName(parser.value(layout));
    if (!chosenLayout) {
        QStringList names;
        for (HandRecordPrinter::Layout each : HandRecordPrinter::layouts())
            names << HandRecordPrinter::layoutName(each);
        return wrong(QStringLiteral("the layout \"%1\" is none of %2.")
                         .arg(quoted(parser.value(layout)), names.join(QStringLiteral(", "))));
    }
    DiagramOptions options;
    if (const auto status = hiddenSeats(parser, hide, wrong, &options.hidden))
        return *status;
    const QString path = parser.positionalArguments().first();
    const QString target = parser.value(output);
    // Refuses a target that would overwrite the hand record being read.
    if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("print"), {path}, target))
        return *refused;
    // Boards outside the ranges are dropped while reading; without --boards, every board is kept.
    auto read = readRecord(path, [&ranges](const RecordBoard &board) {
        return !ranges || ranges->contains(board.number());
    });
    if (!read)
        return Failure;
    if (read->record.boards.isEmpty()) {
        printError(QStringLiteral("%1: there are no boards %2 in the file.").arg(shownPath(path), parser.value(boards)));
        return Failure;
    }
    DoubleDummy::SolverConnection solver;
    // Without --analyze this counts as done. With it, analysis runs before the printer is built so
    // that the new tables reach the pages. A failure is only remembered for the exit status.
    const bool analysed = !parser.isSet(analyze) || analyseRecord(read->record, false, solver, *seconds);
    // Set before the printer and solveProblems read options.suits, so both use the outline suits.
    if (parser.isSet(QStringLiteral("black-and-white")))
        options.suits = SuitStyle::Outline;
    HandRecordPrinter printer(read->record.boards, BoardFacts::recordTitle(read->record, QFileInfo(path).fileName()),
                              int(*count), options, *chosenLayout);
    bool solved = true;
    if (HandRecordPrinter::hasAnswers(*chosenLayout)) {
        // leftOut() holds board indexes, turned here into board numbers for the message.
        if (!printer.leftOut().isEmpty()) {
            QStringList numbers;
            for (int i : printer.leftOut())
                numbers << QString::number(read->record.boards.at(i).number());
            printError(QStringLiteral("Boards without a contract to play set no problem and are left out: %1.")
                           .arg(numbers.join(QStringLiteral(", "))));
        }
        QList<QStringList> answers;
        solved = solveProblems(printer, read->record.boards, options.suits, solver, *seconds, &answers);
        // Answers are set even when solving failed, so the PDF is still written with whatever came
        // back.
        printer.setAnswers(answers);
    }
    const QString error =
        printer.writePdf(target, paperName == QLatin1String("letter") ? QPageSize::Letter : QPageSize::A4);
    if (!error.isEmpty())
        return outputFailed(target, error);
    // Boards printed without their table are said, not left for the reader
    // of the pages to find.
    qsizetype bare = 0;
    // A board counts as bare when trickTable finds no table on it, including boards that --analyze
    // could not fill.
    for (const RecordBoard &board : read->record.boards)
        bare += !BoardFacts::trickTable(board).has_value();
    // Only the whole-boards layout with no hidden seats is reported. The --analyze hint is dropped
    // when the option was already given. 1 of 8 reads "has", 3 of 8 reads "have".
    if (bare > 0 && *chosenLayout == HandRecordPrinter::Layout::Boards && !options.hidden) {
        printError((bare == 1 ? QStringLiteral("%1 of %2 boards has no double-dummy table and par")
                              : QStringLiteral("%1 of %2 boards have no double-dummy table and par"))
                       .arg(bare)
                       .arg(read->record.boards.size())
                   + (parser.isSet(analyze) ? QStringLiteral(".")
                                            : QStringLiteral("; --analyze works them out before printing.")));
    }
    // The PDF exists by now, yet a failed analysis or solve turns the status to Failure; otherwise
    // the reading's own status is returned.
    return analysed && solved ? read->status() : Failure;
}

}

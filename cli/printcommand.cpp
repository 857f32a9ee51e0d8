#include "commandsupport.h"

#include "handrecordprinter.h"
#include "solverclient.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace CommandLine {

// tetrahand print IN.pbn -o OUT.pdf [--per-page N] [--paper a4|letter] [--boards RANGES] [--analyze]
//                 [--timeout SECONDS]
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
    const QCommandLineOption timeout = solverTimeoutOption();
    parser.addOptions({output, perPage, paper, boards, analyze, blackAndWhiteOption(), timeout});
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    if (const auto status = parse(parser, QStringLiteral("print"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("print"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("print takes one hand record."));
    if (parser.value(output).isEmpty())
        return wrong(QStringLiteral("name the PDF file to write with -o."));
    const auto count = wholeNumber(parser.value(perPage), 1, 6);
    if (!count || !HandRecordPrinter::perPageChoices().contains(int(*count)))
        return wrong(QStringLiteral("the boards per page must be 1, 2, 4 or 6."));
    const QString paperName = parser.value(paper).toLower();
    if (paperName != QLatin1String("a4") && paperName != QLatin1String("letter"))
        return wrong(QStringLiteral("the paper must be a4 or letter."));
    std::optional<BoardFacts::BoardRanges> ranges;
    if (parser.isSet(boards)) {
        QString backwards;
        ranges = BoardFacts::parseBoardRanges(parser.value(boards), &backwards);
        if (!ranges && !backwards.isEmpty()) {
            const QStringList ends = backwards.split(u'-');
            return wrong(QStringLiteral("the range %1 runs backwards; write it as %2-%3.")
                             .arg(backwards, ends.last().trimmed(), ends.first().trimmed()));
        }
        if (!ranges) {
            return wrong(QStringLiteral("the boards \"%1\" are not numbers and ranges, as 1-12 or 1-4,9.")
                             .arg(quoted(parser.value(boards))));
        }
    }
    const std::optional<int> seconds = solverTimeout(parser, timeout);
    if (!seconds)
        return wrong(TimeoutUsage);
    const QString path = parser.positionalArguments().first();
    const QString target = parser.value(output);
    if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("print"), {path}, target))
        return *refused;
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
    const bool analysed = !parser.isSet(analyze) || analyseRecord(read->record, false, solver, *seconds);
    DiagramOptions options;
    if (parser.isSet(QStringLiteral("black-and-white")))
        options.suits = SuitStyle::Outline;
    const HandRecordPrinter printer(read->record.boards, BoardFacts::recordTitle(read->record, QFileInfo(path).fileName()),
                                    int(*count), options);
    const QString error =
        printer.writePdf(target, paperName == QLatin1String("letter") ? QPageSize::Letter : QPageSize::A4);
    if (!error.isEmpty())
        return outputFailed(target, error);
    // Boards printed without their table are said, not left for the reader
    // of the pages to find.
    qsizetype bare = 0;
    for (const RecordBoard &board : read->record.boards)
        bare += !BoardFacts::trickTable(board).has_value();
    if (bare > 0) {
        printError((bare == 1 ? QStringLiteral("%1 of %2 boards has no double-dummy table and par")
                              : QStringLiteral("%1 of %2 boards have no double-dummy table and par"))
                       .arg(bare)
                       .arg(read->record.boards.size())
                   + (parser.isSet(analyze) ? QStringLiteral(".")
                                            : QStringLiteral("; --analyze works them out before printing.")));
    }
    return analysed ? read->status() : Failure;
}

}

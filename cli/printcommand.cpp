#include "commandsupport.h"

#include "handrecordprinter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace CommandLine {

// tetrahand print IN.pbn -o OUT.pdf [--per-page N] [--paper a4|letter] [--boards RANGES]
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
    parser.addOptions({output, perPage, paper, boards, blackAndWhiteOption()});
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
    const QString path = parser.positionalArguments().first();
    const auto record = readRecord(path);
    if (!record)
        return Failure;
    QList<RecordBoard> chosen = record->boards;
    if (parser.isSet(boards)) {
        const auto indexes = BoardFacts::selectBoards(*record, parser.value(boards));
        if (!indexes)
            return wrong(QStringLiteral("the boards must be numbers and ranges, as 1-12 or 1-4,9."));
        chosen.clear();
        for (int index : *indexes)
            chosen << record->boards.at(index);
        if (chosen.isEmpty()) {
            printError(QStringLiteral("%1: there are no boards %2 in the file.")
                           .arg(QDir::toNativeSeparators(path), parser.value(boards)));
            return Failure;
        }
    }
    DiagramOptions options;
    if (parser.isSet(QStringLiteral("black-and-white")))
        options.suits = SuitStyle::Outline;
    const HandRecordPrinter printer(chosen, BoardFacts::recordTitle(*record, QFileInfo(path).fileName()), int(*count),
                                    options);
    const QString target = parser.value(output);
    const QString error =
        printer.writePdf(target, paperName == QLatin1String("letter") ? QPageSize::Letter : QPageSize::A4);
    if (!error.isEmpty()) {
        printError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), error));
        return Failure;
    }
    return Success;
}

}

#include "commandsupport.h"

#include "printable.h"
#include "textdiagram.h"

#include <QCommandLineParser>

namespace CommandLine {

// tetrahand show IN.pbn [--board N] [--ascii] [--hide SEATS]
int showCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes one board as a text diagram for e-mail and forums: the "
                                                    "hands, the double-dummy table, the auction and the contract."));
    const QCommandLineOption board = boardOption();
    const QCommandLineOption ascii(QStringLiteral("ascii"), QStringLiteral("Suit letters instead of symbols."));
    const QCommandLineOption hide = hideOption();
    parser.addOptions({board, ascii, hide});
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    if (const auto status = parse(parser, QStringLiteral("show"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("show"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("show takes one hand record."));
    DiagramOptions options;
    if (const auto status = hiddenSeats(parser, hide, wrong, &options.hidden))
        return *status;
    options.suits = parser.isSet(ascii) ? SuitStyle::Letters : SuitStyle::Colour;
    const ChosenBoard chosen = chosenBoard(parser, board, wrong);
    if (!chosen.board)
        return chosen.status;
    // The diagram holds text from the file (the par from its tags, the
    // notes of the auction): a terminal gets it with control characters
    // escaped, line by line.
    QStringList lines = textDiagram(*chosen.board, options).split(u'\n');
    for (QString &line : lines)
        line = printable(line);
    if (writeOutput({}, lines.join(u'\n').toUtf8()) != Success)
        return Failure;
    return chosen.status;
}

}

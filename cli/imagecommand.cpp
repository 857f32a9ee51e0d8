/*
 * Draws one board's diagram to a PNG or an SVG, the format chosen by OUT's suffix, through
 * DiagramImage::save. Checks that need no reading come first: one input, the suffix, the
 * resolution, OUT not over IN, and the hidden seats. Only then is the board chosen, which reads
 * the record. A record with problems still yields the image, and the command returns chosen.status
 * so it then ends with Failure.
 */
#include "commandsupport.h"

#include "diagramimage.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace CommandLine {

// tetrahand image IN.pbn [--board N] -o OUT.png|OUT.svg [--dpi D] [--hide SEATS]
int imageCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws one board's diagram as a PNG or an SVG, by the name of "
                                                    "the file."));
    const QCommandLineOption board = boardOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The image to write, ending in .png or .svg."),
                                    QStringLiteral("OUT.png"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("A PNG's resolution in dots per inch, 36 to 1200 (default 192)."),
                                 QStringLiteral("D"), QStringLiteral("192"));
    const QCommandLineOption hide = hideOption();
    parser.addOptions({board, output, dpi, blackAndWhiteOption(), hide});
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    if (const auto status = parse(parser, QStringLiteral("image"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("image"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("image takes one hand record."));
    const QString target = parser.value(output);
    // The suffix is lowercased, so OUT.PNG is accepted. A missing -o gives an empty suffix and the
    // same usage error.
    const QString suffix = QFileInfo(target).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return wrong(QStringLiteral("name the image to write with -o, ending in .png or .svg."));
    // From the option's default "192" when --dpi is not given; outside 36 to 1200 it is a usage
    // error.
    const auto resolution = wholeNumber(parser.value(dpi), 36, 1200);
    if (!resolution)
        return wrong(QStringLiteral("the resolution must be a whole number from 36 to 1200."));
    if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("image"),
                                                   {parser.positionalArguments().constFirst()}, target))
        return *refused;
    DiagramOptions options;
    // Fills options.hidden; a status comes back only when --hide names something other than seats.
    if (const auto status = hiddenSeats(parser, hide, wrong, &options.hidden))
        return *status;
    // No board means the reason was already told: a usage error for a wrong --board, Failure for a
    // record without it.
    const ChosenBoard chosen = chosenBoard(parser, board, wrong);
    if (!chosen.board)
        return chosen.status;
    // Looked up by name, because the option from blackAndWhiteOption() was added but not kept in a
    // variable.
    if (parser.isSet(QStringLiteral("black-and-white")))
        options.suits = SuitStyle::Outline;
    const QString error = DiagramImage::save(target, *chosen.board, options, qreal(*resolution));
    if (!error.isEmpty())
        return outputFailed(target, error);
    // Failure when the record had problems, though the image was written.
    return chosen.status;
}

}

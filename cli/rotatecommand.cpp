/*
 * Turns every board of a hand record so that one seat sits South, then writes the result as PBN or
 * LIN. The seat is either fixed by --south or, with --declarer-south, each board's declarer. In
 * declarer mode boards can turn by different amounts, so a board whose turn differs from the
 * previous board's has its "#" repeat values written out before it is turned.
 */
#include "commandsupport.h"

#include "recordedplay.h"
#include "rotation.h"

#include <QCommandLineParser>

namespace CommandLine {

namespace {

// A seat as typed: its letter or its name, either case.
int seatOfWord(const QString &word)
{
    // A nonzero seat from the letter wins; otherwise the trimmed word is matched against each seat
    // name ignoring case, and 0 means no seat.
    if (const int seat = Deck::seatOfLetter(word))
        return seat;
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        if (word.trimmed().compare(Deck::seatName(seat), Qt::CaseInsensitive) == 0)
            return seat;
    }
    return 0;
}

// The board's "#" values resolved: a board turned otherwise than the one
// before it no longer repeats that board's seats.
void resolveRepeats(RecordBoard &board)
{
    // Writing back what value(name) gives for a "#" tag replaces the repeat mark with the value it
    // stood for, so this board no longer depends on a neighbour that was turned differently.
    for (const RecordBoard::Tag &tag : board.tags()) {
        if (tag.value == QLatin1String("#"))
            board.setValue(tag.name, board.value(tag.name));
    }
}

}

// tetrahand rotate IN (--south SEAT | --declarer-south) -o OUT
int rotateCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns each board of a hand record round the table, so that the seat chosen sits South: the hands, dealer, "
        "vulnerability, auction, play, declarer, players, hidden hands and analysis move with their seats. Four "
        "quarter turns give back the same file."));
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The hand record, .pbn or .lin; - for standard input."));
    const QCommandLineOption south(QStringLiteral("south"), QStringLiteral("The seat to bring South: N, E, S or W."),
                                   QStringLiteral("SEAT"));
    const QCommandLineOption declarerSouth(QStringLiteral("declarer-south"),
                                           QStringLiteral("Brings each board's declarer South; a board without a "
                                                          "contract stays as it is."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write, .pbn or .lin; not IN."), QStringLiteral("OUT"));
    parser.addOptions({south, declarerSouth, output});
    if (const auto status = parse(parser, QStringLiteral("rotate"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("rotate"), what); };
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return wrong(QStringLiteral("rotate reads one file."));
    // Equal isSet results mean both options or neither were given; exactly one is required.
    if (parser.isSet(south) == parser.isSet(declarerSouth))
        return wrong(QStringLiteral("rotate takes either --south SEAT or --declarer-south."));
    // From here on, a seat of 0 stands for declarer mode.
    const int seat = parser.isSet(south) ? seatOfWord(parser.value(south)) : 0;
    if (parser.isSet(south) && !seat)
        return wrong(QStringLiteral("'%1' is no seat: --south takes N, E, S or W.").arg(quoted(parser.value(south))));
    const QString in = files.first();
    const QString out = parser.value(output);
    if (out.isEmpty())
        return wrong(QStringLiteral("rotate needs the file to write: -o OUT.pbn."));
    if (!isPbnPath(out) && !RecordFile::hasLinExtension(out))
        return wrong(QStringLiteral("%1 is neither a .pbn nor a .lin file.").arg(shownPath(out)));
    if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("rotate"), {in}, out))
        return *refused;

    std::optional<CommandRecord> read = readRecord(in);
    if (!read)
        return Failure;
    // Turns of the board before, starting at 0; only consulted in declarer mode.
    int previousTurns = 0;
    for (RecordBoard &board : read->record.boards) {
        // With a fixed seat every board turns alike, so repeat values stay valid and are left
        // alone.
        int turns = Rotation::turnsToSouth(seat);
        if (!seat) {
            const std::optional<Contract> contract = RecordedPlay::contract(board);
            if (!contract) {
                printError(QStringLiteral("%1: board %2 has no contract with a declarer; it is not turned.")
                               .arg(inputName(in), QString::number(board.number())));
            }
            // A board without a contract gets 0 turns, which the next board compares against like
            // any other turn.
            turns = contract ? Rotation::turnsToSouth(contract->declarer) : 0;
            if (turns != previousTurns)
                resolveRepeats(board);
            previousTurns = turns;
        }
        Rotation::turn(board, turns);
    }
    // The reading's status is returned only once the write has succeeded.
    if (writeRecord(out, read->record) != Success)
        return Failure;
    return read->status();
}

}

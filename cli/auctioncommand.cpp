#include "commandsupport.h"

#include "boardauction.h"

#include <QCommandLineParser>
#include <algorithm>

namespace CommandLine {

namespace {

// Gives each --note "CALL:text" to the first call of its words without an
// explanation; a usage error, said, when it names no such call.
std::optional<QString> addNotes(Auction &auction, const QStringList &notes)
{
    for (const QString &note : notes) {
        const qsizetype colon = note.indexOf(u':');
        const std::optional<Call> call = colon > 0 ? Deck::readCall(QStringView(note).first(colon)) : std::nullopt;
        const QString text = note.mid(colon + 1).trimmed();
        if (!call || text.isEmpty())
            return QStringLiteral("--note takes a call and its explanation, as \"2H:transfer\"; not '%1'.").arg(quoted(note));
        qsizetype index = 0;
        const QList<MadeCall> &calls = auction.calls();
        while (index < calls.size() && (calls[index].call != *call || !calls[index].explanation.isEmpty()))
            ++index;
        if (index == calls.size())
            return QStringLiteral("--note '%1': the auction has no %2 left to explain.").arg(quoted(note), Deck::callText(*call));
        auction.setExplanation(index, text);
    }
    return std::nullopt;
}

}

// tetrahand auction IN --board N "1NT P 2H! P 2S AP" [--note "2H:transfer"] -o OUT
int auctionCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Gives a board its auction: each call is checked against the Laws, and the board's [Auction], "
        "[Contract] and [Declarer] are written together; the other boards and tags stay as they were.\n"
        "Calls: P or Pass, X or D, XX or R, a bid as 1C, 2H, 3NT or 3N; \"!\" after a call alerts it; AP for the "
        "passes that end the auction. The first call is the dealer's."));
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The hand record, .pbn or .lin; - for standard input."));
    parser.addPositionalArgument(QStringLiteral("CALLS"), QStringLiteral("The calls, in one word or several."));
    const QCommandLineOption board = boardOption();
    const QCommandLineOption note(QStringLiteral("note"),
                                  QStringLiteral("The explanation of a call, as \"2H:transfer\"; once per call explained, "
                                                 "the first of its calls without one."),
                                  QStringLiteral("CALL:TEXT"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write, .pbn or .lin; not IN."), QStringLiteral("OUT"));
    parser.addOptions({board, note, output});
    if (const auto status = parse(parser, QStringLiteral("auction"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("auction"), what); };
    const QStringList words = parser.positionalArguments();
    if (words.size() < 2)
        return wrong(QStringLiteral("auction takes a hand record and the calls."));
    const QString in = words.first();
    const QString out = parser.value(output);
    if (out.isEmpty())
        return wrong(QStringLiteral("auction needs the file to write: -o OUT.pbn."));
    if (!isPbnPath(out) && !RecordFile::hasLinExtension(out))
        return wrong(QStringLiteral("%1 is neither a .pbn nor a .lin file.").arg(shownPath(out)));
    std::optional<qint64> number;
    if (parser.isSet(board)) {
        number = wholeNumber(parser.value(board), 1, 1'000'000'000);
        if (!number)
            return wrong(QStringLiteral("the board must be a whole number from 1."));
    }
    if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("auction"), {in}, out))
        return *refused;

    std::optional<CommandRecord> read = readRecord(in);
    if (!read)
        return Failure;
    QList<RecordBoard> &boards = read->record.boards;
    qsizetype index = 0;
    while (number && index < boards.size() && boards[index].number() != *number)
        ++index;
    if (index == boards.size()) {
        printError(QStringLiteral("%1: there is no board %2 in the file.").arg(inputName(in), QString::number(*number)));
        return Failure;
    }
    RecordBoard &chosen = boards[index];
    BoardAuction::Reading typed = BoardAuction::fromText(words.mid(1).join(u' '), chosen.dealer());
    if (!typed.ok()) {
        printError(typed.error);
        return Failure;
    }
    if (const auto noteError = addNotes(typed.auction, parser.values(note)))
        return wrong(*noteError);
    // What the file said of the calls that stay (annotations, marks) stays
    // with them, unless it was typed again.
    QList<BoardAuction::Kept> kept = typed.kept;
    for (const BoardAuction::Kept &old : BoardAuction::read(chosen).kept) {
        const bool typedAgain = std::any_of(kept.cbegin(), kept.cend(), [&old](const BoardAuction::Kept &k) {
            return k.after == old.after && k.word == old.word && k.attached == old.attached;
        });
        if (!typedAgain)
            kept << old;
    }
    BoardAuction::write(chosen, typed.auction, kept);
    if (writeRecord(out, read->record) != Success)
        return Failure;
    return read->status();
}

}

/*
 * Prints where a board's play stands and, for each card the player to move may play, declarer's
 * double dummy tricks. With --replay it instead reviews a sequence of cards one by one with what
 * each cost. The contract is --contract, else the board's recorded contract unless it was passed
 * out, else par. The cards come from --played or the recorded play and are applied to a CardPlay
 * first. solvePosition and review each open their own solver connection and wait on it with
 * SolverWait. The text helpers turn the results into the printed lines.
 */
#include "commandsupport.h"

#include "cardplay.h"
#include "openingleads.h"
#include "playreview.h"
#include "recordedplay.h"
#include "solverclient.h"

#include <QCommandLineParser>
#include <QEventLoop>

namespace CommandLine {

namespace {

// Cards joined by single spaces, each in the given suit style.
QString cardsText(const QList<int> &cards, SuitStyle style)
{
    QStringList words;
    for (const int card : cards)
        words << Deck::cardText(card, style);
    return words.join(u' ');
}

// The line for a finished play, its result worked out from the contract's level and the defence's
// tricks.
QString resultLine(const CardPlay &play, const Contract &contract, SuitStyle style)
{
    return QStringLiteral("All 52 cards are played: %1 %2.\n")
        .arg(Deck::contractText(contract, style), OpeningLeads::resultText(contract.level, play.defenceTricks()));
}

// Where the play stands: the contract, the tricks won, the trick under way
// and who plays next.
QString positionText(const CardPlay &play, const Contract &contract, SuitStyle style)
{
    QString text = QStringLiteral("Contract: %1\n").arg(Deck::contractText(contract, style));
    text += QStringLiteral("Tricks: declarer %1, defence %2\n").arg(play.declarerTricks()).arg(play.defenceTricks());
    // A finished play has no trick under way and no player to move, so it ends with the result
    // line.
    if (play.finished())
        return text + resultLine(play, contract, style);
    const QList<int> trick = play.currentTrick();
    if (!trick.isEmpty()) {
        QStringList cards;
        for (const int card : trick)
            cards << QStringLiteral("%1 %2").arg(Deck::seatName(play.holder(card)), Deck::cardText(card, style));
        // Numbered from the tricks already done: after three whole tricks the one under way is
        // Trick 4.
        text += QStringLiteral("Trick %1: %2\n").arg(play.tricksDone() + 1).arg(cards.join(QStringLiteral(", ")));
    }
    return text + QStringLiteral("To play: %1\n").arg(Deck::seatName(play.toMove()));
}

// One line a card, in fixed columns: the card, then declarer's tricks in
// the whole deal when it is played.
QString valuesText(const DoubleDummy::PlayValues &values, SuitStyle style)
{
    QString text;
    for (const DoubleDummy::CardValue &value : values.cards)
        text += QStringLiteral("%1 %2\n").arg(Deck::cardText(value.card, style), -4).arg(value.declarerTricks, 2);
    return text;
}

// "HQ was best", "HQ, HJ and H10 were best".
QString bestText(const QList<int> &cards, SuitStyle style)
{
    QStringList words;
    for (const int card : cards)
        words << Deck::cardText(card, style);
    // One card takes "was"; more take a comma list with "and" before the last.
    if (words.size() == 1)
        return words.constFirst() + QStringLiteral(" was best");
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last + QStringLiteral(" were best");
}

// Each card of the play with who played it, declarer's tricks after it and
// what it cost; the first mistake marked with the best cards there, and
// named again at the end.
QString reviewText(const DoubleDummy::PlayReport &report, const Contract &contract, SuitStyle style)
{
    const CardPlay &play = report.play;
    QString text = QStringLiteral("Contract: %1\n").arg(Deck::contractText(contract, style));
    text += QStringLiteral("trick seat  card tricks cost\n");
    // Negative when no card cost a trick; that case is tested below.
    const int mistake = report.firstMistake();
    for (int index = 0; index < play.played().size(); ++index) {
        const int card = play.played().at(index);
        const int seat = report.seatOf(index);
        // Card index 5 is the second card of trick 2 (5 / 4 + 1). The widths keep the values under
        // the header's columns. The tricks value is what this card was worth in the position
        // before it was played.
        QString line = QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(index / 4 + 1, 5)
                           .arg(Deck::seatName(seat), -5)
                           .arg(Deck::cardText(card, style), -4)
                           .arg(report.before.at(index).valueOf(card), 6)
                           .arg(report.cost(index), 4);
        // Only the first mistake is marked; later costly cards show only their cost.
        if (index == mistake)
            line += QStringLiteral("  first mistake; best: ") + cardsText(report.bestCards(index), style);
        text += line + u'\n';
    }
    // A finished play adds the result line; a partial one ends after its last card.
    if (play.finished())
        text += resultLine(play, contract, style);
    if (mistake < 0)
        return text + QStringLiteral("No card gave away a trick.\n");
    // The cost chooses between "a trick" and "N tricks".
    const int cost = report.cost(mistake);
    return text
        + QStringLiteral("First mistake: trick %1, %2's %3 gave away %4; %5.\n")
              .arg(mistake / 4 + 1)
              .arg(Deck::seatName(report.seatOf(mistake)), Deck::cardText(play.played().at(mistake), style),
                   cost == 1 ? QStringLiteral("a trick") : QStringLiteral("%1 tricks").arg(cost),
                   bestText(report.bestCards(mistake), style));
}

// The values of the cards the player to move may play, from the solver
// process through the event loop; nothing, told, when the solver gave no
// answer in time.
std::optional<DoubleDummy::PlayValues> solvePosition(const CardPlay &play, int seconds)
{
    DoubleDummy::SolverConnection connection;
    DoubleDummy::SolverClient solver(connection);
    DoubleDummy::PlayValues values;
    SolverWait wait(seconds, connection);
    QObject::connect(&solver, &DoubleDummy::SolverClient::playAnswered, &wait.loop(),
                     [&values, &wait](quint64, const DoubleDummy::PlayValues &answer) {
                         values = answer;
                         wait.loop().quit();
                     });
    // The request is sent before exec, so its answer arrives while the loop runs.
    solver.solvePlay(play);
    // Silent was told by SolverWait; a stop signal also gives nothing.
    if (wait.exec() != SolverWait::End::Quit)
        return std::nullopt;
    return values;
}

// The values before every card of the play, all asked at once; the error
// of the first position the solver could not value, if any. Nothing, told,
// when the solver stopped answering.
std::optional<DoubleDummy::PlayReport> review(const CardPlay &play, int seconds, QString *error)
{
    DoubleDummy::SolverConnection connection;
    DoubleDummy::PlayReview reviewer(connection);
    SolverWait wait(seconds, connection);
    QObject::connect(&reviewer, &DoubleDummy::PlayReview::reviewed, &wait.loop(),
                     [error, &wait](int, const DoubleDummy::PlayValues &values) {
                         if (!values.ok() && error->isEmpty()) {
                             *error = values.error;
                             wait.loop().quit();
                         }
                     });
    // When every position has been reviewed, finished ends the wait normally.
    QObject::connect(&reviewer, &DoubleDummy::PlayReview::finished, &wait.loop(), &QEventLoop::quit);
    reviewer.start(play);
    if (wait.exec() != SolverWait::End::Quit)
        return std::nullopt;
    // The caller checks error before using the report.
    return reviewer.report();
}

}

// tetrahand play IN [--board N] [--contract 4SN] [--played CARDS] [--replay] [--symbols] [--timeout SECONDS]
int playCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints where the play of a board stands and, for each card the player to move may play, the tricks "
        "declarer takes double dummy in the whole deal. With --replay, goes through the board's recorded play "
        "(or the cards of --played instead) card by card, with what each card cost, and names the first card "
        "that gave away a trick."));
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The hand record, PBN or LIN."));
    const QCommandLineOption board = boardOption();
    const QCommandLineOption contract =
        contractOption(QStringLiteral("the board's contract, else its par contract, else 3NTS"));
    const QCommandLineOption playedOption(QStringLiteral("played"),
                                          QStringLiteral("The cards played so far, in order, as \"HK H2 H3 HA\" "
                                                         "(H10 or HT; blanks or commas between); default none."),
                                          QStringLiteral("CARDS"));
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    QStringLiteral("Reviews the board's recorded play card by card; with --played, "
                                                   "those cards instead."));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("Writes suits as symbols, not letters."));
    const QCommandLineOption timeout = solverTimeoutOption();
    parser.addOptions({board, contract, playedOption, replay, symbols, timeout});
    if (const auto status = parse(parser, QStringLiteral("play"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("play"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("play takes one hand record."));
    std::optional<Contract> chosenContract;
    if (const auto status = readContract(parser, contract, wrong, &chosenContract))
        return *status;
    const std::optional<int> seconds = solverTimeout(parser, timeout);
    if (!seconds)
        return wrong(TimeoutUsage);

    const ChosenBoard chosen = chosenBoard(parser, board, wrong);
    if (!chosen.board)
        return chosen.status;
    const std::optional<Deal> deal = completeDeal(parser, *chosen.board);
    if (!deal)
        return Failure;
    // The "FILE: board N" prefix of this command's messages about the board.
    const QString where = QStringLiteral("%1: board %2")
                              .arg(shownPath(parser.positionalArguments().constFirst()),
                                   QString::number(chosen.board->number()));
    // Only without --contract is the recorded contract consulted.
    if (!chosenContract) {
        // A contract the board gives and the program cannot read is told:
        // playing another in its place would mislead.
        const Deck::ContractReading recorded = RecordedPlay::readContract(*chosen.board);
        if (!recorded.error.isEmpty()) {
            printError(QStringLiteral("%1: %2 Give the contract with --contract.").arg(where, recorded.error));
            return Failure;
        }
        // A passed-out board has no contract to play, so par is used as for a board without one.
        if (recorded.contract && !recorded.contract->passedOut())
            chosenContract = recorded.contract;
    }
    const Contract against = chosenContract ? *chosenContract : parContract(*chosen.board);

    // Only the strain and declarer shape the play; the level is used only in the printed text.
    CardPlay play(*deal, against.strain, against.declarer);
    // Starts as Failure when the record had problems; the recorded play's problems may set it
    // below.
    int status = chosen.status;
    if (parser.isSet(playedOption)) {
        QString error;
        // A card that cannot be read or may not be played here is a usage error, told through
        // wrong.
        if (!playWords(play, parser.value(playedOption), &error))
            return wrong(error);
        // Without --replay, --played may be empty; the position before the lead is then shown.
        if (parser.isSet(replay) && play.played().isEmpty())
            return wrong(QStringLiteral("--replay needs at least one card in --played."));
    } else if (parser.isSet(replay)) {
        QString stoppedAt;
        // stoppedAt receives the text at which reading the recorded play stopped, when it stopped
        // before the end.
        const QList<int> recorded = RecordedPlay::cards(*chosen.board, against.strain, &stoppedAt);
        for (qsizetype i = 0; i < recorded.size(); ++i) {
            const QString why = play.whyNot(recorded[i]);
            if (!why.isEmpty()) {
                // The review of a play that broke the rules would be of
                // another game: it stops at the card.
                printError(QStringLiteral("%1: the recorded play's card %2, %3, may not be played: %4")
                               .arg(where, QString::number(i + 1), Deck::cardText(recorded[i]), why));
                // When the very first card breaks the rules there is nothing to review, so the
                // command ends here.
                if (play.played().isEmpty())
                    return Failure;
                status = Failure;
                // Cleared so the stop below is not told as well; the rule-breaking card was told
                // already.
                stoppedAt.clear();
                break;
            }
            play.play(recorded[i]);
        }
        // The cards before the unreadable text are still reviewed, but the command ends with
        // Failure.
        if (!stoppedAt.isEmpty()) {
            printError(QStringLiteral("%1: the recorded play stops at '%2', which is no card that may be played "
                                      "there; the cards before it are replayed.")
                           .arg(where, quoted(stoppedAt)));
            status = Failure;
        }
        // Neither source gave a card; a review needs at least one.
        if (play.played().isEmpty()) {
            printError(QStringLiteral("%1: there is no recorded play to replay.").arg(where));
            return Failure;
        }
    }

    const auto style = parser.isSet(symbols) ? SuitStyle::Colour : SuitStyle::Letters;
    QString text;
    if (parser.isSet(replay)) {
        QString error;
        const std::optional<DoubleDummy::PlayReport> report = review(play, *seconds, &error);
        // The solver went silent or a stop signal came; nothing is printed.
        if (!report)
            return Failure;
        if (!error.isEmpty()) {
            printError(error);
            return Failure;
        }
        text = reviewText(*report, against, style);
    } else {
        text = positionText(play, against, style);
        // A finished play has no card to value, so the solver is not asked.
        if (!play.finished()) {
            const std::optional<DoubleDummy::PlayValues> values = solvePosition(play, *seconds);
            if (!values)
                return Failure;
            if (!values->ok()) {
                printError(values->error);
                return Failure;
            }
            text += valuesText(*values, style);
        }
    }
    // To standard output; the status still carries any problem with the record or its play.
    if (writeOutput({}, text.toUtf8()) != Success)
        return Failure;
    return status;
}

}

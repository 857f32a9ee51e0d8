// The play command, run as the real program with its solver; its values set
// beside the solver library's own.
#include "cardplay.h"
#include "lin.h"
#include "pbnfile.h"
#include "programrun.h"
#include "randomdeal.h"
#include "recordedplay.h"
#include "solverlibrary.h"
#include "testfiles.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::writeFile;

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
};

Result run(const QStringList &arguments)
{
    const TestSupport::ProgramResult result = TestSupport::runProgram(arguments);
    return {result.status, result.outText(), result.err};
}

Deal dealOf(const char *text)
{
    return Pbn::parseDeal(QString::fromLatin1(text)).deal;
}

// North holds every spade, East every heart, South every diamond, West
// every club: in notrump the opening leader takes every trick.
const char *const OneSuitEach = "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";
// Each hand holds a sequence in each suit, so that following suit is a
// choice.
const char *const Sequences = "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765";

// Board 1 the sequences, board 2 one suit each, board 3 a random deal; none
// has a contract or a recorded play.
QString plainFile(const QTemporaryDir &dir)
{
    HandRecord record = HandRecord::fresh();
    record.append(RecordBoard::fresh(1, dealOf(Sequences)));
    record.append(RecordBoard::fresh(2, dealOf(OneSuitEach)));
    record.append(RecordBoard::fresh(3, RandomDealer(20261213).deal()));
    const QString path = dir.filePath(QStringLiteral("plain.pbn"));
    return PbnFile::saveFile(path, record).isEmpty() ? path : QString();
}

// Board 5 as recorded at the table: 1NT by South, played double dummy but
// for South's D4 to the eighth trick, which gives away the seventh trick
// where H10, H4, DA or DK keep it. Made with the solver library, which
// theFixturesMistake checks.
const QByteArray MistakeDeal = "N:KQJ.653.9862.T63 A64.872.QT5.AK94 532.AQJT4.AKJ4.J T987.K9.73.Q8752";
const QByteArray MistakePlay = "CQ CT CA CJ H8 HA H9 H6 S5 ST SK SA H7 HQ HK H5 C8 C6 CK S3 C9 S2 C7 C3 "
                               "H2 HJ S9 H3 D4 D7 D9 DQ C4 HT C5 SQ C2 D8 S6 H4 S8 SJ S4 DA D6 DT DK D3 "
                               "DJ S7 D2 D5";
constexpr int MistakeIndex = 28;
// The play section lists each trick from West, the opening leader; the
// auction ends in the contract. Board 6 has no play.
const QByteArray MistakePbn = "[Board \"5\"]\r\n[Dealer \"N\"]\r\n[Vulnerable \"NS\"]\r\n[Deal \"" + MistakeDeal
    + "\"]\r\n[Declarer \"S\"]\r\n[Contract \"1NT\"]\r\n[Auction \"N\"]\r\nPass Pass 1NT Pass\r\nPass Pass\r\n"
      "[Play \"W\"]\r\nCQ CT CA CJ\r\nH9 H6 H8 HA\r\nST SK SA S5\r\nHK H5 H7 HQ\r\nC8 C6 CK S3\r\nC7 C3 C9 S2\r\n"
      "S9 H3 H2 HJ\r\nD7 D9 DQ D4\r\nC5 SQ C4 HT\r\nC2 D8 S6 H4\r\nS8 SJ S4 DA\r\nD3 D6 DT DK\r\nS7 D2 D5 DJ\r\n"
      "\r\n[Board \"6\"]\r\n[Dealer \"E\"]\r\n[Deal \"" + MistakeDeal + "\"]\r\n[Contract \"1NT\"]\r\n[Declarer \"S\"]\r\n";
// The same board in LIN: the auction and the cards in the order played.
const QByteArray MistakeLin =
    "md|3S532HAQJT4DAKJ4CJ,ST987HK9D73CQ8752,SKQJH653D9862CT63,SA64H872DQT5CAK94|ah|Board 5|sv|n|"
    "mb|p|mb|p|mb|1N|mb|p|mb|p|mb|p|pg||pc|CQ|pc|CT|pc|CA|pc|CJ|pc|H8|pc|HA|pc|H9|pc|H6|pc|S5|pc|ST|pc|SK|pc|SA|"
    "pc|H7|pc|HQ|pc|HK|pc|H5|pc|C8|pc|C6|pc|CK|pc|S3|pc|C9|pc|S2|pc|C7|pc|C3|pc|H2|pc|HJ|pc|S9|pc|H3|pc|D4|pc|D7|"
    "pc|D9|pc|DQ|pc|C4|pc|HT|pc|C5|pc|SQ|pc|C2|pc|D8|pc|S6|pc|H4|pc|S8|pc|SJ|pc|S4|pc|DA|pc|D6|pc|DT|pc|DK|pc|D3|"
    "pc|DJ|pc|S7|pc|D2|pc|D5|\n";

}

class TestPlayCommand : public QObject {
    Q_OBJECT
private slots:
    void playedCards_data();
    void playedCards();
    void valuesOfADealWorkedOutByHand();
    void valuesAreTheLibrarys_data();
    void valuesAreTheLibrarys();
    void allCardsPlayed();
    void theFixturesMistake();
    void replay_data();
    void replay();
    void replayOfABrokenPlay_data();
    void replayOfABrokenPlay();
    void unreadableContract_data();
    void unreadableContract();
    void aSolverThatNeverAnswers_data();
    void aSolverThatNeverAnswers();
};

void TestPlayCommand::playedCards_data()
{
    QTest::addColumn<QStringList>("arguments");   // after "play FILE --board 1"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");             // the whole of standard output
    QTest::addColumn<QString>("err");             // standard error contains
    const QString start = QStringLiteral("Contract: 3NT by South\nTricks: declarer 0, defence 0\nTo play: West\n");
    QTest::newRow("no --played") << QStringList{} << 0 << start << "";
    QTest::newRow("empty") << QStringList{"--played", ""} << 0 << start << "";
    QTest::newRow("a trick, commas, T and 10, lower case")
        << QStringList{"--played", "HA,HT  h5, H2"} << 0
        << "Contract: 3NT by South\nTricks: declarer 0, defence 1\nTo play: West\n" << "";
    QTest::newRow("a trick under way") << QStringList{"--played", "HA H10 H5 H2 S4 SA"} << 0
                                       << "Contract: 3NT by South\nTricks: declarer 0, defence 1\n"
                                          "Trick 2: West S4, North SA\nTo play: East\n"
                                       << "";
    QTest::newRow("not on lead") << QStringList{"--played", "SA"} << 2 << ""
                                 << "tetrahand: Card 1, SA: North is not on lead: West is.\n";
    QTest::newRow("not holding the card") << QStringList{"--played", "HA HK"} << 2 << ""
                                          << "tetrahand: Card 2, HK: North has no king of hearts: it is West's.\n";
    QTest::newRow("not following suit") << QStringList{"--played", "HA SA"} << 2 << ""
                                        << "tetrahand: Card 2, SA: North must follow suit in hearts.\n";
    QTest::newRow("a card twice") << QStringList{"--played", "HA HT H5 H2 HA"} << 2 << ""
                                  << "tetrahand: Card 5, HA: The ace of hearts has been played.\n";
    QTest::newRow("no card") << QStringList{"--played", "HA H1"} << 2 << ""
                             << "tetrahand: Card 2, H1: that is no card.\n";
    QTest::newRow("replay of no cards") << QStringList{"--played", " ", "--replay"} << 2 << ""
                                        << "--replay needs at least one card in --played.";
    QTest::newRow("two files") << QStringList{"FILE"} << 2 << "" << "play takes one hand record.";
    QTest::newRow("bad contract") << QStringList{"--contract", "4ZS"} << 2 << ""
                                  << "--contract: \"4ZS\" is not a contract: a contract is a level 1 to 7";
    QTest::newRow("passed out") << QStringList{"--contract", "pass"} << 2 << ""
                                << "--contract: a board passed out has no play";
    QTest::newRow("notrump as N") << QStringList{"--contract", "3NS"} << 0 << start << "";
    QTest::newRow("notrump as N, blank") << QStringList{"--contract", "3n s"} << 0 << start << "";
    QTest::newRow("board not there") << QStringList{"--board", "9"} << 1 << "" << "there is no board 9 in the file.";
}

// The position's lines, and every wrong --played told with the core's words
// before any solving.
void TestPlayCommand::playedCards()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString path = plainFile(dir);
    QVERIFY(!path.isEmpty());
    arguments.replaceInStrings(QStringLiteral("FILE"), path);
    const Result result = run(QStringList{"play", path, "--board", "1"} + arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    if (status == 0) {
        QCOMPARE(result.err, QString());
        QVERIFY2(result.out.startsWith(out), qPrintable(result.out));
    } else {
        QCOMPARE(result.out, QString());
    }
}

// One suit each in notrump: the leader's side takes every trick whatever
// is played, so every card of the leader is worth the same.
void TestPlayCommand::valuesOfADealWorkedOutByHand()
{
    QTemporaryDir dir;
    const QString path = plainFile(dir);
    QVERIFY(!path.isEmpty());
    QString clubs;
    for (const char *rank : {"A", "K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2"})
        clubs += QStringLiteral("C%1  0\n").arg(QString::fromLatin1(rank), -3);
    Result result = run({"play", path, "--board", "2"});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, "Contract: 3NT by South\nTricks: declarer 0, defence 0\nTo play: West\n" + clubs);

    // Against 7 spades by North the ruffs are declarer's: East leads a heart,
    // North ruffs and takes every trick from there.
    result = run({"play", path, "--board", "2", "--contract", "7SN", "--played", "HA D2 CA S2", "--symbols"});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QString spades;
    for (const char *rank : {"A", "K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3"})
        spades += QStringLiteral("\u2660%1 13\n").arg(QString::fromLatin1(rank), -3);
    QCOMPARE(result.out, QStringLiteral("Contract: 7\u2660 by North\nTricks: declarer 1, defence 0\nTo play: North\n")
                             + spades);
}

void TestPlayCommand::valuesAreTheLibrarys_data()
{
    QTest::addColumn<QString>("contract");
    QTest::addColumn<int>("cards");   // played before the position, best each time
    QTest::newRow("before the lead") << "3NTS" << 0;
    QTest::newRow("after the lead") << "4SN" << 1;
    QTest::newRow("a trick under way") << "4SN" << 6;
    QTest::newRow("between tricks") << "2HW" << 8;
    QTest::newRow("last trick") << "6DE" << 49;
}

// The command's lines, card by card, are what the library says of the same
// position: the cards in the core's order, each with its tricks.
void TestPlayCommand::valuesAreTheLibrarys()
{
    QFETCH(QString, contract);
    QFETCH(int, cards);
    QTemporaryDir dir;
    const QString path = plainFile(dir);
    QVERIFY(!path.isEmpty());
    const std::optional<Contract> parsed = Deck::parseContract(contract);
    QVERIFY(parsed);
    CardPlay play(RandomDealer(20261213).deal(), parsed->strain, parsed->declarer);
    DoubleDummy::PlayValues values = DoubleDummy::solvePlayWithLibrary(play);
    while (play.played().size() < cards) {
        QVERIFY(values.ok());
        // The last of the best cards, so that the play is not the first card
        // of each hand.
        const bool declarerSide = Deck::sameSide(play.toMove(), play.declarer());
        const int best = values.best(declarerSide);
        int chosen = 0;
        for (const DoubleDummy::CardValue &value : values.cards) {
            if (value.declarerTricks == best)
                chosen = value.card;
        }
        QVERIFY(play.play(chosen));
        values = DoubleDummy::solvePlayWithLibrary(play);
    }
    QVERIFY(values.ok());
    const Result result = run({"play", path, "--board", "3", "--contract", contract, "--played", playedText(play.played())});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    const qsizetype first = lines.indexOf(QStringLiteral("To play: %1").arg(Deck::seatName(play.toMove()))) + 1;
    QVERIFY2(first > 0, qPrintable(result.out));
    lines = lines.mid(first);
    QCOMPARE(lines.size(), values.cards.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Fixed columns: the card in four, a blank, the tricks in two.
        QCOMPARE(lines[i].size(), 7);
        QCOMPARE(Deck::cardOfText(lines[i].left(4).trimmed()), values.cards[i].card);
        QCOMPARE(lines[i].mid(5).trimmed().toInt(), values.cards[i].declarerTricks);
    }
}

// After the 52nd card there is nothing to value; the command says how the
// contract went.
void TestPlayCommand::allCardsPlayed()
{
    QTemporaryDir dir;
    const QString path = plainFile(dir);
    QVERIFY(!path.isEmpty());
    QStringList cards;
    for (int rank = 1; rank <= Deck::RankCount; ++rank) {
        for (const int suit : {3, 0, 1, 2})   // West's clubs, North's spades, East's hearts, South's diamonds
            cards << Deck::cardText(Deck::cardNumber(suit, rank));
    }
    const Result result = run({"play", path, "--board", "2", "--played", cards.join(u' ')});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QStringLiteral("Contract: 3NT by South\nTricks: declarer 0, defence 13\n"
                                        "All 52 cards are played: 3NT by South 9 down.\n"));
}

// The fixture is what it says: the library finds one card that gave away
// a trick, and which cards were best there.
void TestPlayCommand::theFixturesMistake()
{
    CardPlay play(dealOf(MistakeDeal.constData()), Deck::NoTrump, Deck::South);
    QString error;
    QVERIFY2(playWords(play, QString::fromLatin1(MistakePlay), &error), qPrintable(error));
    QVERIFY(play.finished());
    CardPlay position(play.deal(), play.strain(), play.declarer());
    for (int index = 0; index < Deck::CardCount; ++index) {
        const DoubleDummy::PlayValues values = DoubleDummy::solvePlayWithLibrary(position);
        QVERIFY(values.ok());
        const int card = play.played().at(index);
        const int cost = values.cost(card, Deck::sameSide(position.toMove(), play.declarer()));
        QCOMPARE(cost, index == MistakeIndex ? 1 : 0);
        QVERIFY(position.play(card));
    }
}

void TestPlayCommand::replay_data()
{
    QTest::addColumn<QString>("file");            // mistake.pbn or mistake.lin
    QTest::addColumn<QStringList>("arguments");   // after "play FILE --replay"
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");       // standard output has these lines
    QTest::addColumn<QString>("err");             // standard error contains
    const QStringList mistake = {
        "Contract: 1NT by South",
        "trick seat  card tricks cost",
        "    1 West  CQ        6    0",
        "    8 South D4        5    1  first mistake; best: H10 H4 DA DK",
        "   13 East  D5        5    0",
        "All 52 cards are played: 1NT by South 2 down.",
        "First mistake: trick 8, South's D4 gave away a trick; H10, H4, DA and DK were best.",
    };
    QTest::newRow("PBN") << "mistake.pbn" << QStringList{} << 0 << mistake << "";
    QTest::newRow("LIN") << "mistake.lin" << QStringList{} << 0 << mistake << "";
    QTest::newRow("symbols") << "mistake.pbn" << QStringList{"--symbols"} << 0
                             << QStringList{QStringLiteral("First mistake: trick 8, South's \u26664 gave away a trick; "
                                                           "\u266510, \u26654, \u2666A and \u2666K were best.")}
                             << "";
    QTest::newRow("--played instead") << "mistake.pbn" << QStringList{"--played", "CQ CT CA CJ H8"} << 0
                                      << QStringList{"    2 East  H8        6    0", "No card gave away a trick."}
                                      << "";
    QTest::newRow("no recorded play") << "mistake.pbn" << QStringList{"--board", "6"} << 1 << QStringList{}
                                      << "board 6: there is no recorded play to replay.";
}

// The recorded play reviewed card by card, the first mistake named, the
// same from PBN and LIN.
void TestPlayCommand::replay()
{
    QFETCH(QString, file);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QVERIFY(writeFile(path, file.endsWith(QLatin1String(".lin")) ? MistakeLin : MistakePbn));
    const Result result = run(QStringList{"play", path, "--replay"} + arguments);
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    QCOMPARE(result.status, status);
    const QStringList out = result.out.split(u'\n');
    for (const QString &line : lines)
        QVERIFY2(out.contains(line), qPrintable(line + u'\n' + result.out));
    if (status == 0) {
        QCOMPARE(result.err, QString());
        // The contract, the heading, a line a card, the result when every
        // card is played, the first mistake, and the last line's end.
        const bool whole = !arguments.contains(QLatin1String("--played"));
        QCOMPARE(out.size(), 2 + (whole ? 52 + 1 : 5) + 1 + 1);
    }
}

// A play that stops at a word that is no card, or at a card that may not
// be played there: the cards before it are reviewed, the card is told, and
// the status says the board was not whole.
void TestPlayCommand::replayOfABrokenPlay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("reviewed");   // cards
    QTest::newRow("no card") << "broken.pbn" << QByteArray("D7 D9 DQ D4") << QByteArray("D7 D9 DQ X4")
                             << "board 5: the recorded play stops at 'X4'" << 28;
    QTest::newRow("a revoke") << "broken.pbn" << QByteArray("CQ CT CA CJ") << QByteArray("CQ H3 CA CJ")
                              << "board 5: the recorded play's card 2, H3, may not be played: North must follow "
                                 "suit in clubs."
                              << 1;
    // North's H5 of the fourth trick played in the second as well.
    QTest::newRow("a card of a later trick")
        << "broken.pbn" << QByteArray("H9 H6 H8 HA") << QByteArray("H9 H5 H8 HA")
        << "board 5: the recorded play's card 16, H5, may not be played: The five of hearts has been played." << 15;
    QTest::newRow("a card twice in LIN") << "broken.lin" << QByteArray("pc|H6|") << QByteArray("pc|H5|")
                                         << "The play stops at \"pc|H5|\", card 16: The five of hearts has been "
                                            "played. The cards before it are read."
                                         << 15;
}

void TestPlayCommand::replayOfABrokenPlay()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, err);
    QFETCH(int, reviewed);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QByteArray broken = file.endsWith(QLatin1String(".lin")) ? MistakeLin : MistakePbn;
    QVERIFY(broken.contains(from));
    broken.replace(from, to);
    QVERIFY(writeFile(path, broken));
    const Result result = run({"play", path, "--replay"});
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    QCOMPARE(result.status, 1);
    // The contract, the heading, a line a card reviewed, the verdict and the
    // last line's end.
    QCOMPARE(result.out.split(u'\n').size(), 2 + reviewed + 1 + 1);
    QVERIFY(!result.out.contains(QStringLiteral("All 52 cards are played")));
}

// A contract the board gives but that cannot be read is told, not played
// as another.
void TestPlayCommand::unreadableContract_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("err");
    QTest::newRow("no contract") << QByteArray("[Contract \"1NT\"]\r\n[Auction") << QByteArray("[Contract \"1ZT\"]\r\n[Auction")
                                 << "board 5: \"1ZT\" is not a contract: a contract is a level 1 to 7";
    QTest::newRow("no declarer") << QByteArray("[Declarer \"S\"]\r\n[Contract \"1NT\"]\r\n[Auction \"N\"]\r\nPass Pass 1NT")
                                 << QByteArray("[Declarer \"?\"]\r\n[Contract \"2NT\"]\r\n[Auction \"N\"]\r\nPass Pass 1NT")
                                 << "board 5: the contract 2NT has no declarer. Give the contract with --contract.";
}

void TestPlayCommand::unreadableContract()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contract.pbn"));
    QByteArray board = MistakePbn;
    QVERIFY(board.contains(from));
    board.replace(from, to);
    QVERIFY(writeFile(path, board));
    const Result result = run({"play", path});
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QString());
    // The contract given on the command line is played; the file's, which
    // its auction contradicts, is told, and the status says so.
    const Result given = run({"play", path, "--contract", "1NS"});
    QVERIFY2(given.out.startsWith(QStringLiteral("Contract: 1NT by South")), qPrintable(given.out + given.err));
    QVERIFY2(given.err.contains(QStringLiteral("disagrees with the auction, which ends in 1NT by South.")), qPrintable(given.err));
    QCOMPARE(given.status, 1);
}

void TestPlayCommand::aSolverThatNeverAnswers_data()
{
    QTest::addColumn<QByteArray>("solver");       // the stand-in's mode
    QTest::addColumn<QStringList>("arguments");   // {record}, {script}, {tricks}, {rare}: files made here
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");             // how standard error begins
    QTest::addColumn<QString>("out");             // in standard output; empty: nothing there
    const QString gaveUp = QStringLiteral(
        "tetrahand: the double-dummy solver gave no answer in 2 seconds; it was stopped (--timeout gives it longer).\n");
    const QString gaveUpAtOnce = QStringLiteral(
        "tetrahand: the double-dummy solver gave no answer in 1 second; it was stopped (--timeout gives it longer).\n");
    const QString notAnalysed =
        QStringLiteral("tetrahand: 0 of the 3 boards were analysed before that; the others are left without analysis.\n");
    const QString simulated =
        QStringLiteral("tetrahand: gave up on the solver after 0 of the 10 deals; the report holds those.\n");
    QTest::newRow("play") << QByteArray("mute") << QStringList{"play", "{record}", "--timeout", "2"} << 1 << gaveUp
                          << QString();
    QTest::newRow("play --replay") << QByteArray("mute")
                                   << QStringList{"play", "{record}", "--replay", "--played", "HA H10 H5 H2",
                                                  "--timeout", "2"}
                                   << 1 << gaveUp << QString();
    QTest::newRow("leads") << QByteArray("mute") << QStringList{"leads", "{record}", "--timeout", "2"} << 1 << gaveUp
                           << QString();
    QTest::newRow("no time at all") << QByteArray("mute") << QStringList{"play", "{record}", "--timeout", "0"} << 2
                                    << "tetrahand: the timeout must be a whole number of seconds from 1 to 86400.\n"
                                    << QString();
    // The boards analysed so far are written, the others as they were.
    QTest::newRow("analyze") << QByteArray("mute") << QStringList{"analyze", "{record}", "--timeout", "1"} << 1
                             << gaveUpAtOnce + notAnalysed << QStringLiteral("[Board \"3\"]");
    QTest::newRow("print --analyze") << QByteArray("mute")
                                     << QStringList{"print", "{record}", "-o", "{pdf}", "--analyze", "--timeout", "1"}
                                     << 1
                                     << gaveUpAtOnce + notAnalysed
                                            + "tetrahand: 3 of 3 boards have no double-dummy table and par.\n"
                                     << QString();
    // The report of the deals solved, said to be partial, as after Ctrl+C.
    QTest::newRow("simulate") << QByteArray("mute")
                              << QStringList{"simulate", "--script", "{script}", "--contract", "4SN", "-n", "10",
                                             "--timeout", "1"}
                              << 1 << gaveUpAtOnce + simulated
                              << "Partial: gave up on the solver after 0 of the 10 deals; the figures are of those.\n";
    QTest::newRow("simulate --json") << QByteArray("mute")
                                     << QStringList{"simulate", "--script", "{script}", "--lead", "3NS", "-n", "10",
                                                    "--json", "--timeout", "1"}
                                     << 1 << gaveUpAtOnce + simulated << "\"stopped_by\": \"timeout\"";
    // The script's own tricks() waits on a dealing thread.
    QTest::newRow("simulate, a script that counts tricks")
        << QByteArray("mute")
        << QStringList{"simulate", "--script", "{tricks}", "--contract", "4SN", "-n", "10", "--timeout", "1"} << 1
        << gaveUpAtOnce + simulated << "Partial: gave up on the solver";
    // The time the script takes to deal is no silence of the solver.
    QTest::newRow("simulate, dealing longer than the timeout")
        << QByteArray("quick")
        << QStringList{"simulate", "--script", "{rare}", "--contract", "4SN", "-n", "40", "--timeout", "1"} << 0
        << QString() << "40 deals";
    QTest::newRow("deal --script") << QByteArray("mute")
                                   << QStringList{"deal", "--script", "{tricks}", "-n", "2", "--timeout", "1"} << 1
                                   << gaveUpAtOnce
                                          + "tetrahand: gave up on the solver after 0 of the 2 boards; standard output "
                                            "holds those.\n"
                                   << "% PBN 2.1";
    QTest::newRow("deal --script, a wrong timeout")
        << QByteArray("mute") << QStringList{"deal", "--script", "{tricks}", "--timeout", "1.5"} << 2
        << "tetrahand: the timeout must be a whole number of seconds from 1 to 86400.\n" << QString();
    QTest::newRow("filter") << QByteArray("mute")
                            << QStringList{"filter", "--script", "{tricks}", "{record}", "--timeout", "1"} << 1
                            << gaveUpAtOnce + "tetrahand: gave up on the solver; nothing is written.\n" << QString();
}

// A solver that takes the requests and never answers: each command that
// asks it gives up after --timeout seconds of its silence, says so, keeps
// what it keeps when stopped by Ctrl+C, and ends with 1.
void TestPlayCommand::aSolverThatNeverAnswers()
{
    QFETCH(QByteArray, solver);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, out);
    QTemporaryDir dir;
    TestSupport::ProgramRun how;
    how.program = TestSupport::programWithSolver(dir.path(), "'" TETRAHAND_FAKE_SOLVER "' " + solver);
    QVERIFY(!how.program.isEmpty());
    const QString script = dir.filePath(QStringLiteral("any.dl"));
    const QString tricks = dir.filePath(QStringLiteral("tricks.dl"));
    const QString rare = dir.filePath(QStringLiteral("rare.dl"));
    QVERIFY(writeFile(script, "condition hcp(north) >= 10\n"));
    QVERIFY(writeFile(tricks, "condition tricks(north, notrumps) >= 7\n"));
    // Some seconds to deal 40 of these on the machines tests run on.
    QVERIFY(writeFile(rare, "generate 100000000\ncondition hcp(north) >= 27\n"));
    arguments.replaceInStrings(QStringLiteral("{record}"), plainFile(dir));
    arguments.replaceInStrings(QStringLiteral("{script}"), script);
    arguments.replaceInStrings(QStringLiteral("{tricks}"), tricks);
    arguments.replaceInStrings(QStringLiteral("{rare}"), rare);
    arguments.replaceInStrings(QStringLiteral("{pdf}"), dir.filePath(QStringLiteral("out.pdf")));
    QElapsedTimer clock;
    clock.start();
    const TestSupport::ProgramResult result = TestSupport::runProgram(arguments, how);
    QCOMPARE(result.status, status);
    QCOMPARE(result.err.left(err.size()), err);
    if (out.isEmpty())
        QCOMPARE(result.out, QByteArray());
    else
        QVERIFY2(result.outText().contains(out), result.out.constData());
    QVERIFY(clock.elapsed() < 30000);
}

QTEST_GUILESS_MAIN(TestPlayCommand)
#include "tst_playcommand.moc"

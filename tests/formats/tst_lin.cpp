#include "lin.h"
#include "boardauction.h"
#include "recordfile.h"
#include "recordedplay.h"
#include "pbnfile.h"
#include "randomdeal.h"

#include <QTemporaryDir>
#include <QtTest>

using Deck::Vulnerability;

namespace {

// North holds the top cards of every suit; the hands differ in every suit,
// so a hand put in the wrong seat shows.
const QString SampleDeal = QStringLiteral("N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432");
// Each hand holds one whole suit: North spades, East hearts, South diamonds,
// West clubs. Every trick is won by the suit led, or by a trump.
const QString SuitsDeal = QStringLiteral("N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432");

Deal deal(const QString &value)
{
    const Pbn::ParseResult parsed = Pbn::parseDealValue(value, true);
    if (!parsed.ok())
        qFatal("bad test deal %s: %s", qPrintable(value), qPrintable(parsed.error));
    return parsed.deal;
}

RecordBoard boardOf(int number, const QString &dealValue)
{
    return RecordBoard::fresh(number, deal(dealValue));
}

// The first board of a PBN text.
RecordBoard pbnBoard(const QString &text)
{
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, text.toUtf8());
    if (read.record.boards.isEmpty())
        qFatal("no board in the test text");
    return read.record.boards.first();
}

// LIN text read as a file of it is.
RecordFile::ReadResult readLin(const QString &text)
{
    return RecordFile::parseAs(RecordFile::Format::Lin, text.toUtf8());
}

QString problems(const RecordFile::ReadResult &result)
{
    return PbnFile::problemList(result.problems);
}

}

class TestLin : public QObject {
    Q_OBJECT
private slots:
    void handBuiltLine_data();
    void handBuiltLine();
    void roundTripKeepsTheBoard_data();
    void roundTripKeepsTheBoard();
    void readingLeniently_data();
    void readingLeniently();
    void splittingIntoBoards_data();
    void splittingIntoBoards();
    void unusedPairsAreKept();
    void brokenDealIsToldAndKept();
    void noDealAtAll();
    void strangeCharacters();
    void auctionAndPlayBothWays_data();
    void auctionAndPlayBothWays();
    void alertsBecomeNotes();
    void unreadableAuctionIsNotGuessed();
    void handviewerAddress();
    void boardWithoutDealIsLeftOut();
    void secondPairsDoNotOverride();
    void annotationsAndBrokenPlayKeepTheRest();
    void lastTrickCutShort();
    void playWithoutContractTakesTheAuctions();
    void vugraphNamesFollowTheRoom();
    void explanationIsNoAlert();
    void recordedPlayBothWays();
};

// The line written by hand from the format: dealer digit 1 South, 2 West,
// 3 North, 4 East; hands South, West, North, East; "sv" o, n, e, b.
void TestLin::handBuiltLine_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("lin");
    const QString hands = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,ST98HJT9DJT9CJT98");
    QTest::newRow("board 1: North deals, none vulnerable")
        << 1 << QStringLiteral("md|3%1|ah|Board 1|sv|o|").arg(hands);
    QTest::newRow("board 2: East deals, N-S vulnerable")
        << 2 << QStringLiteral("md|4%1|ah|Board 2|sv|n|").arg(hands);
    QTest::newRow("board 3: South deals, E-W vulnerable")
        << 3 << QStringLiteral("md|1%1|ah|Board 3|sv|e|").arg(hands);
    QTest::newRow("board 4: West deals, both vulnerable")
        << 4 << QStringLiteral("md|2%1|ah|Board 4|sv|b|").arg(hands);
}

void TestLin::handBuiltLine()
{
    QFETCH(int, number);
    QFETCH(QString, lin);
    const RecordBoard board = boardOf(number, SampleDeal);
    QCOMPARE(Lin::boardToLin(board), lin);

    const RecordFile::ReadResult read = readLin(lin);
    QVERIFY2(read.ok() && read.problems.isEmpty(), qPrintable(read.error + problems(read)));
    QCOMPARE(read.record.boards.size(), 1);
    const RecordBoard &back = read.record.boards.first();
    QCOMPARE(back.number(), number);
    QCOMPARE(back.dealer(), Deck::dealerOfBoard(number));
    QCOMPARE(int(back.vulnerability()), int(Deck::vulnerabilityOfBoard(number)));
    QCOMPARE(*back.deal(), deal(SampleDeal));
    // Written as the export format has it: the deal from the dealer.
    QCOMPARE(back.value(QStringLiteral("Deal")).left(1), Deck::seatLetter(back.dealer()));
}

void TestLin::roundTripKeepsTheBoard_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("dealer");          // 0: the cycle's
    QTest::addColumn<int>("vulnerability");   // -1: the cycle's
    QTest::addColumn<QString>("dealValue");

    // Boards 1 to 16 give every dealer with every vulnerability.
    RandomDealer dealer(20261212);
    for (int number = 1; number <= 16; ++number)
        QTest::addRow("board %d", number) << number << 0 << -1 << Pbn::formatDealValue(dealer.deal());
    QTest::newRow("dealer and vulnerability off the cycle")
        << 5 << int(Deck::West) << int(Vulnerability::All) << SampleDeal;
    QTest::newRow("voids") << 7 << 0 << -1 << SuitsDeal;
    QTest::newRow("a void in one hand")
        << 30 << 0 << -1 << QStringLiteral("N:AKQJT98765.432.. 432.AKQJT98765.. ..AKQJT98765432. ...AKQJT98765432");
    QTest::newRow("board number past the cycle") << 123 << 0 << -1 << SampleDeal;
    QTest::newRow("two hands not given") << 9 << 0 << -1 << QStringLiteral("N:AKQJ.AKQ.AKQ.AKQ - 765.8765.8765.76 -");
}

void TestLin::roundTripKeepsTheBoard()
{
    QFETCH(int, number);
    QFETCH(int, dealer);
    QFETCH(int, vulnerability);
    QFETCH(QString, dealValue);
    RecordBoard board = boardOf(number, dealValue);
    if (dealer)
        board.setDealer(dealer);
    if (vulnerability >= 0)
        board.setVulnerability(Vulnerability(vulnerability));
    HandRecord record = HandRecord::fresh();
    record.append(board);
    record.append(boardOf(number + 1, SampleDeal));

    const QString lin = Lin::handRecordToLin(record);
    QCOMPARE(lin.count(u'\n'), 2);
    const RecordFile::ReadResult read = readLin(lin);
    QVERIFY2(read.ok() && read.problems.isEmpty(), qPrintable(read.error + problems(read)));
    QCOMPARE(read.record.boards.size(), 2);
    const RecordBoard &back = read.record.boards.first();
    QCOMPARE(back.number(), number);
    QCOMPARE(back.dealer(), board.dealer());
    QCOMPARE(int(back.vulnerability()), int(board.vulnerability()));
    QCOMPARE(*back.deal(), *board.deal());
    QCOMPARE(read.record.boards[1].number(), number + 1);

    // The record read back is a PBN file like any other: written and read,
    // it stays the same.
    const RecordFile::ReadResult again = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(read.record));
    QVERIFY(again.problems.isEmpty());
    QCOMPARE(PbnFile::serialize(again.record), PbnFile::serialize(read.record));
}

void TestLin::readingLeniently_data()
{
    QTest::addColumn<QString>("lin");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("dealer");
    QTest::addColumn<int>("vulnerability");
    QTest::addColumn<QString>("dealValue");   // as PBN writes it from North
    QTest::addColumn<QString>("south");       // the [South] tag
    QTest::addColumn<QString>("kept");        // the commentary left in the board

    const QString full = QStringLiteral("N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432");
    const QString hands = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,ST98HJT9DJT9CJT98");
    const QString three = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ");
    const int n = Deck::North, e = Deck::East, s = Deck::South, w = Deck::West;
    const int none = int(Vulnerability::None), ns = int(Vulnerability::NS), ew = int(Vulnerability::EW),
              all = int(Vulnerability::All);

    QTest::newRow("as written by the servers")
        << QStringLiteral("pn|Sue,Walt,Nora,Ed|st||md|1%1|rh||ah|Board 7|sv|e|pg||\n").arg(hands) << 7 << s << ew << full
        << "Sue" << "";
    QTest::newRow("upper-case keys") << QStringLiteral("MD|2%1|AH|Board 3|SV|B|").arg(hands) << 3 << w << all << full
                                     << "?" << "";
    QTest::newRow("last pipe left out") << QStringLiteral("md|3%1|ah|Board 2|sv|n").arg(hands) << 2 << n << ns << full
                                        << "?" << "";
    QTest::newRow("three hands: East is the rest") << QStringLiteral("md|4%1|ah|Board 1|sv|o|").arg(three) << 1 << e
                                                   << none << full << "?" << "";
    QTest::newRow("three hands and a comma") << QStringLiteral("md|4%1,|ah|Board 1|sv|o|").arg(three) << 1 << e
                                             << none << full << "?" << "";
    QTest::newRow("dealer 0: the cycle's") << QStringLiteral("md|0%1|ah|Board 4|sv|0|").arg(hands) << 4 << w << none
                                           << full << "?" << "";
    QTest::newRow("no dealer digit, no heading, no vulnerability: board 1 of the cycle")
        << QStringLiteral("md|%1|").arg(hands) << 1 << n << none << full << "?" << "";
    QTest::newRow("lower-case cards, tens as 10, blanks")
        << QStringLiteral("md|3s765h8765d8765c76, s432h432d432c5432 ,sakqjhakqdakqcakq,s1098hj109dj109cj1098|ah|board 12|sv|N|")
        << 12 << n << ns << full << "?" << "";
    QTest::newRow("CRLF") << QStringLiteral("md|3%1|ah|Board 5|sv|n|\r\n").arg(hands) << 5 << n << ns << full << "?" << "";
    QTest::newRow("vulnerability in words") << QStringLiteral("md|3%1|ah|Board 5|sv|N-S|").arg(hands) << 5 << n << ns
                                            << full << "?" << "";
    QTest::newRow("match record marker numbers the board")
        << QStringLiteral("qx|o14|md|3%1|sv|o|").arg(hands) << 14 << n << none << full << "?" << "{qx|o14|}";
}

void TestLin::readingLeniently()
{
    QFETCH(QString, lin);
    QFETCH(int, number);
    QFETCH(int, dealer);
    QFETCH(int, vulnerability);
    QFETCH(QString, dealValue);
    QFETCH(QString, south);
    QFETCH(QString, kept);
    const RecordFile::ReadResult read = readLin(lin);
    QVERIFY2(read.ok() && read.problems.isEmpty(), qPrintable(read.error + problems(read)));
    QCOMPARE(read.record.boards.size(), 1);
    const RecordBoard &board = read.record.boards.first();
    QCOMPARE(board.number(), number);
    QCOMPARE(board.dealer(), dealer);
    QCOMPARE(int(board.vulnerability()), vulnerability);
    QCOMPARE(Pbn::formatDealValue(*board.deal()), dealValue);
    QCOMPARE(board.value(QStringLiteral("South")), south);
    // Pairs that carry nothing leave nothing behind.
    if (kept.isEmpty())
        QVERIFY2(!board.text().contains(u'{'), qPrintable(board.text()));
    else
        QVERIFY2(board.text().contains(kept), qPrintable(board.text()));
}

void TestLin::splittingIntoBoards_data()
{
    QTest::addColumn<QString>("lin");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QStringList>("souths");

    const QString hands = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,");
    QTest::newRow("one line a board, names first")
        << QStringLiteral("pn|A,B,C,D|st||md|3%1|rh||ah|Board 1|sv|o|mb|p|mb|p|mb|p|mb|p|pg||\n"
                          "pn|E,F,G,H|st||md|4%1|rh||ah|Board 2|sv|n|\n")
               .arg(hands)
        << QList<int>{1, 2} << QStringList{"A", "E"};
    QTest::newRow("boards without auctions on one line")
        << QStringLiteral("md|3%1|ah|Board 1|sv|o|md|4%1|ah|Board 2|sv|n|").arg(hands) << QList<int>{1, 2}
        << QStringList{"?", "?"};
    QTest::newRow("match record: qx starts each board, pairs over several lines")
        << QStringLiteral("vg|Final,Segment 1,I,1,16,Home,0,Away,0|\npn|A,B,C,D|\n"
                          "qx|o1|md|3%1|sv|o|\nmb|p|mb|p|\nmb|p|mb|p|pg||\n"
                          "qx|c1|md|3%1|sv|o|\nmb|1S|mb|p|mb|p|mb|p|pg||\n")
               .arg(hands)
        << QList<int>{1, 1} << QStringList{"A", "?"};
    QTest::newRow("no board headings: numbered in order")
        << QStringLiteral("md|3%1|\nmd|4%1|\nmd|1%1|\n").arg(hands) << QList<int>{1, 2, 3}
        << QStringList{"?", "?", "?"};
    // As a teaching tool writes its files: the names, title and heading
    // before the board marker belong to the board it starts.
    QTest::newRow("names before qx")
        << QStringLiteral("pn|A,B,C,D|qx|o1|md|3%1|sv|o|mb|p|mb|p|mb|p|mb|p|pg||\n"
                          "pn|E,F,G,H|mn|Lesson 2|rh||qx|o2|md|4%1|sv|n|mb|p|mb|p|mb|p|mb|p|pg||\n"
                          "pn|I,J,K,L|qx|o3|md|1%1|sv|e|\n")
               .arg(hands)
        << QList<int>{1, 2, 3} << QStringList{"A", "E", "I"};
    QTest::newRow("names before qx on one line")
        << QStringLiteral("pn|A,B,C,D|qx|o1|md|3%1|sv|o|pn|E,F,G,H|qx|o2|md|4%1|sv|n|").arg(hands)
        << QList<int>{1, 2} << QStringList{"A", "E"};
}

void TestLin::splittingIntoBoards()
{
    QFETCH(QString, lin);
    QFETCH(QList<int>, numbers);
    QFETCH(QStringList, souths);
    const RecordFile::ReadResult read = readLin(lin);
    QVERIFY2(read.ok() && read.problems.isEmpty(), qPrintable(read.error + problems(read)));
    QList<int> gotNumbers;
    QStringList gotSouths;
    for (const RecordBoard &board : read.record.boards) {
        gotNumbers << board.number();
        gotSouths << board.value(QStringLiteral("South"));
        QVERIFY(board.deal() && board.deal()->isComplete());
    }
    QCOMPARE(gotNumbers, numbers);
    QCOMPARE(gotSouths, souths);
}

// Pairs the program does not use stay in the board's text, in their order.
void TestLin::unusedPairsAreKept()
{
    const QString hands = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,");
    const RecordFile::ReadResult read = readLin(
        QStringLiteral("qx|o3|st|Monday Pairs|md|1%1|ah|Round 2|sv|x|nt|well {played}|zz|?|").arg(hands));
    QVERIFY(read.ok());
    QCOMPARE(read.record.boards.size(), 1);
    // A vulnerability nobody understands is told; the cycle stands in.
    QCOMPARE(read.problems.size(), 1);
    QCOMPARE(read.problems.first().text,
             QStringLiteral("The vulnerability \"x\" is not understood: it is o, n, e or b (None, NS, EW, All)."));
    const QString text = read.record.boards.first().text();
    QVERIFY2(text.contains(QStringLiteral("qx|o3|st|Monday Pairs|ah|Round 2|sv|x|nt|well {played}|zz|?|")),
             qPrintable(text));
    // A closing brace cannot sit in commentary: the pairs go in a comment.
    QVERIFY2(text.contains(QStringLiteral("\r\n; qx|o3|")), qPrintable(text));
    QCOMPARE(read.record.boards.first().number(), 3);

    const RecordFile::ReadResult plain = readLin(QStringLiteral("md|1%1|nt|hello|").arg(hands));
    QVERIFY(plain.record.boards.first().text().contains(QStringLiteral("\r\n{nt|hello|}\r\n")));
}

void TestLin::brokenDealIsToldAndKept()
{
    const QString good = QStringLiteral("md|3S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,|ah|Board %1|\n");
    const QString lin = good.arg(1) + QStringLiteral("md|3SA765H8765D8765C7,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,|ah|Board 2|\n")
        + QStringLiteral("md|3765,,,|ah|Board 3|\n") + good.arg(4);
    const RecordFile::ReadResult read = readLin(lin);
    QVERIFY(read.ok());
    QCOMPARE(read.record.boards.size(), 4);
    QCOMPARE(read.problems.size(), 2);
    QCOMPARE(read.problems[0].line, 2);
    QVERIFY2(read.problems[0].text.contains(QStringLiteral("ace of spades")), qPrintable(read.problems[0].text));
    QCOMPARE(read.problems[1].line, 3);
    QVERIFY2(read.problems[1].text.contains(QStringLiteral("South's hand")), qPrintable(read.problems[1].text));
    // The broken boards keep their number and their deal as written.
    QCOMPARE(read.record.boards[1].number(), 2);
    QVERIFY(read.record.boards[1].text().contains(QStringLiteral("{md|3SA765H8765D8765C7,")));
    QCOMPARE(read.record.boards[1].deal()->cardCount(Deck::North), 0);
    QVERIFY(read.record.boards[3].deal()->isComplete());
}

void TestLin::noDealAtAll()
{
    for (const QString &text : {QString(), QStringLiteral("hello world\n"), QStringLiteral("[Deal \"N:- - - -\"]")}) {
        const RecordFile::ReadResult read = readLin(text);
        QVERIFY(!read.ok());
        QCOMPARE(read.error, QStringLiteral("There is no deal in LIN form (\"md|\") in the text."));
    }
}

// Characters no bridge program writes are problems of their board, never
// suits or ranks.
void TestLin::strangeCharacters()
{
    const QString hands = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,");
    QString lin = QStringLiteral("md|3%1|mb|1S|mb|p|mb|p|mb|p|pc|\u2660A|\n").arg(hands);
    lin += QStringLiteral("md|3S76%1H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,|\n").arg(QChar(0));
    lin += QStringLiteral("md|3S765H8765D8765C76\u00a0,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,|pc|S%1|\n").arg(QChar(0));
    const RecordFile::ReadResult read = readLin(lin);
    QVERIFY(read.ok());
    QCOMPARE(read.record.boards.size(), 3);
    // A suit symbol is read as the core reads cards: North's ace may not
    // lead to the first trick.
    QCOMPARE(read.problems.size(), 2);
    QCOMPARE(read.problems.first().line, 1);
    QCOMPARE(read.problems.first().text, QStringLiteral("The play stops at \"pc|\u2660A|\", card 1: North is not on lead: "
                                                        "East is. The cards before it are read."));
    QCOMPARE(read.problems.last().line, 2);
    // The card not played stays as it was written.
    QVERIFY(read.record.boards[0].text().contains(QStringLiteral("{pc|\u2660A|}")));
    QVERIFY(read.record.boards[2].deal()->isComplete());
}

// The play section lists each trick by seat from the opening leader; LIN
// lists the cards as played. The order of the second trick depends on who
// won the first: North ruffs in spades, but in notrump East's ace holds.
void TestLin::auctionAndPlayBothWays_data()
{
    QTest::addColumn<QString>("lin");         // the calls and cards
    QTest::addColumn<QString>("sections");    // as PBN writes them
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QString>("declarer");
    QTest::addColumn<QString>("result");

    QTest::newRow("suit contract: a ruff wins")
        << "mb|1S|mb|p|mb|p|mb|p|pg||pc|HA|pc|D2|pc|C2|pc|S2|pc|SA|pc|H2|pc|D3|pc|C3|"
        << "[Auction \"N\"]\r\n1S AP\r\n[Play \"E\"]\r\nHA D2 C2 S2\r\nH2 D3 C3 SA\r\n*\r\n"
        << "1S" << "N" << "?";
    QTest::newRow("notrump: the suit led wins")
        << "mb|1N|mb|p|mb|p|mb|d|mb|r|mb|p|mb|p|mb|p|pg||pc|HA|pc|D2|pc|C2|pc|S2|pc|HK|pc|D3|pc|C3|pc|S3|"
        << "[Auction \"N\"]\r\n1NT Pass Pass X\r\nXX AP\r\n[Play \"E\"]\r\nHA D2 C2 S2\r\nHK D3 C3 S3\r\n*\r\n"
        << "1NTXX" << "N" << "?";
    QTest::newRow("declarer is the partner who named the strain first, and a claim")
        << "mb|p|mb|p|mb|1S|mb|p|mb|2S|mb|p|mb|p|mb|p|pg||pc|CA|pc|S2|pc|HA|pc|DA|mc|7|"
        << "[Auction \"N\"]\r\nPass Pass 1S Pass\r\n2S AP\r\n[Play \"W\"]\r\nCA S2 HA DA\r\n*\r\n"
        << "2S" << "S" << "7";
    QTest::newRow("auction not finished: no contract, no play")
        << "mb|1S|mb|p|" << "[Auction \"N\"]\r\n1S Pass *\r\n" << "?" << "?" << "?";
    QTest::newRow("passed out") << "mb|p|mb|p|mb|p|mb|p|" << "[Auction \"N\"]\r\nAP\r\n" << "Pass"
                                << "?" << "?";
}

void TestLin::auctionAndPlayBothWays()
{
    QFETCH(QString, lin);
    QFETCH(QString, sections);
    QFETCH(QString, contract);
    QFETCH(QString, declarer);
    QFETCH(QString, result);
    const QString md = QStringLiteral("md|3SHDAKQJT98765432C,SHDCAKQJT98765432,SAKQJT98765432HDC,SHAKQJT98765432DC|ah|Board 1|sv|o|");
    const RecordFile::ReadResult read = readLin(md + lin);
    QVERIFY2(read.ok() && read.problems.isEmpty(), qPrintable(read.error + problems(read)));
    const RecordBoard &board = read.record.boards.first();
    QVERIFY2(board.text().contains(QStringLiteral("[Result \"%1\"]\r\n").arg(result) + sections + QStringLiteral("\r\n")),
             qPrintable(board.text()));
    QVERIFY2(!board.text().contains(u'{'), qPrintable(board.text()));
    QCOMPARE(board.value(QStringLiteral("Contract")), contract);
    QCOMPARE(board.value(QStringLiteral("Declarer")), declarer);
    QCOMPARE(board.value(QStringLiteral("Result")), result);

    // And back: the same calls and cards in the order played.
    QString expected = lin;
    expected.remove(QRegularExpression(QStringLiteral("mc\\|\\d+\\|")));
    if (!sections.contains(QStringLiteral("[Play")))
        expected.remove(QStringLiteral("pg||"));
    QCOMPARE(Lin::boardToLin(board), md + expected);
}

void TestLin::alertsBecomeNotes()
{
    const RecordFile::ReadResult read = readLin(QStringLiteral(
        "md|3S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,|mb|1C!|an|16+, any shape|mb|p|mb|2D!|mb|p|"));
    const RecordBoard &board = read.record.boards.first();
    QVERIFY2(board.text().contains(QStringLiteral("[Auction \"N\"]\r\n1C! =1= Pass 2D! Pass\r\n*\r\n"
                                                  "[Note \"1:16+, any shape\"]\r\n\r\n")),
             qPrintable(board.text()));
    QVERIFY(Lin::boardToLin(board).endsWith(
        QStringLiteral("mb|1C!|an|16+, any shape|mb|p|mb|2D!|mb|p|")));
}

// A PBN auction with words the program does not know is left out of the LIN
// rather than written in part; so is a play with neither a contract nor an
// auction to tell the trumps.
void TestLin::unreadableAuctionIsNotGuessed()
{
    const QString head = QStringLiteral("[Board \"1\"]\n[Dealer \"N\"]\n[Deal \"%1\"]\n").arg(SampleDeal);
    const QString auction = QStringLiteral("[Auction \"N\"]\n1NT Pass 3NT AP\n");
    const QString play = QStringLiteral("[Play \"E\"]\nCJ C7 C2 CA\n");
    QCOMPARE(Lin::boardToLin(pbnBoard(head + QStringLiteral("[Contract \"3NT\"]\n") + auction + play)).section(u'|', 6),
             QStringLiteral("mb|1N|mb|p|mb|3N|mb|p|mb|p|mb|p|pg||pc|CJ|pc|C7|pc|C2|pc|CA|"));
    QVERIFY(!Lin::boardToLin(pbnBoard(head + QStringLiteral("[Auction \"N\"]\n1NT Pass Bid! Pass\n"))).contains(
        QStringLiteral("mb|")));
    QVERIFY(!Lin::boardToLin(pbnBoard(head + QStringLiteral("[Auction \"E\"]\nPass 1NT AP\n"))).contains(
        QStringLiteral("mb|")));
    QVERIFY(!Lin::boardToLin(pbnBoard(head + play)).contains(QStringLiteral("pc|")));
}

void TestLin::handviewerAddress()
{
    RecordBoard board = boardOf(1, SampleDeal);
    board.setValue(QStringLiteral("North"), QStringLiteral("Nora Smith"));
    const QUrl url = Lin::handviewerUrl(board);
    QVERIFY(url.isValid());
    const QString text = QString::fromLatin1(url.toEncoded());
    const QString prefix = QStringLiteral("https://www.bridgebase.com/tools/handviewer.html?lin=");
    QVERIFY2(text.startsWith(prefix), qPrintable(text));
    const QString query = text.mid(prefix.size());
    // Every pipe, comma and blank is encoded, so mail programs and chats
    // keep the address whole.
    for (QChar c : {u'|', u',', u' '})
        QVERIFY2(!query.contains(c), qPrintable(text));
    QCOMPARE(QUrl::fromPercentEncoding(query.toLatin1()), Lin::boardToLin(board));
    QVERIFY(query.startsWith(QStringLiteral("pn%7C%2C%2CNora%20Smith%2C%7Cmd%7C3")));

    // The auction goes with it, alerts and their explanations included.
    Auction auction(Deck::North);
    for (const MadeCall &call : {MadeCall{Call::bid(1, Deck::NoTrump), false, {}}, MadeCall{},
                                 MadeCall{Call::bid(2, 1), true, QStringLiteral("transfer")}, MadeCall{},
                                 MadeCall{Call::bid(2, 0), false, {}}, MadeCall{}, MadeCall{}, MadeCall{}})
        QVERIFY(auction.add(call));
    BoardAuction::write(board, auction);
    QVERIFY2(QUrl::fromPercentEncoding(Lin::handviewerUrl(board).toEncoded())
                 .endsWith(QStringLiteral("mb|1N|mb|p|mb|2H!|an|transfer|mb|p|mb|2S|mb|p|mb|p|mb|p|")),
             qPrintable(board.text()));
}

// A board without a deal has no LIN line: written as one, its pairs would
// join the board before it when read.
void TestLin::boardWithoutDealIsLeftOut()
{
    HandRecord record = HandRecord::fresh();
    record.append(boardOf(1, SampleDeal));
    record.append(pbnBoard(QStringLiteral("[Board \"2\"]\n[Vulnerable \"All\"]\n[North \"Nora\"]\n")));
    record.append(boardOf(3, SampleDeal));
    QStringList leftOut;
    const QString lin = Lin::handRecordToLin(record, &leftOut);
    QCOMPARE(lin.count(u'\n'), 2);
    QCOMPARE(leftOut, QStringList{QStringLiteral("Board 2 has no deal: no LIN line is written for it.")});
    const RecordFile::ReadResult read = readLin(lin);
    QVERIFY2(read.problems.isEmpty(), qPrintable(problems(read)));
    QCOMPARE(read.record.boards.size(), 2);
    QCOMPARE(read.record.boards[0].value(QStringLiteral("North")), QStringLiteral("?"));
    QCOMPARE(int(read.record.boards[0].vulnerability()), int(Vulnerability::None));
    QCOMPARE(read.record.boards[1].number(), 3);
}

// Pairs a board has already are told and not used: a line without a deal
// belongs to another game, not to the board before it.
void TestLin::secondPairsDoNotOverride()
{
    const QString hands = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,");
    const RecordFile::ReadResult read = readLin(QStringLiteral("pn|Sue,Walt,Nora,Ed|md|3%1|ah|Board 1|sv|o|\n"
                                                             "pn|A,B,C,D|ah|Board 2|sv|b|\n"
                                                             "pn|E,F,G,H|md|3%1|ah|Board 3|sv|e|\n")
                                                  .arg(hands));
    QCOMPARE(read.record.boards.size(), 2);
    const RecordBoard &first = read.record.boards.first();
    QCOMPARE(first.number(), 1);
    QCOMPARE(int(first.vulnerability()), int(Vulnerability::None));
    QCOMPARE(first.value(QStringLiteral("North")), QStringLiteral("Nora"));
    QCOMPARE(read.record.boards[1].value(QStringLiteral("South")), QStringLiteral("E"));
    QCOMPARE(read.problems.size(), 3);
    for (const PbnFile::Problem &problem : read.problems)
        QCOMPARE(problem.line, 2);
    QCOMPARE(read.problems[2].text, QStringLiteral("\"sv|b|\" is not used: the board has its vulnerability from line 1."));
    // Nothing is lost: the pairs stay with the board as commentary.
    QVERIFY2(first.text().contains(QStringLiteral("pn|A,B,C,D|ah|Board 2|sv|b|")), qPrintable(first.text()));
}

// An annotation has no LIN form, and a word that is no card ends the play:
// what was read is written all the same, and what was left out is told.
void TestLin::annotationsAndBrokenPlayKeepTheRest()
{
    const QString head = QStringLiteral("[Board \"1\"]\n[Dealer \"N\"]\n[Deal \"%1\"]\n[Contract \"3NT\"]\n").arg(SampleDeal);
    QStringList leftOut;
    const QString lin = Lin::boardToLin(
        pbnBoard(head + QStringLiteral("[Auction \"N\"]\n1NT ! Pass 3NT ?\nAP\n[Play \"E\"]\nCJ C7 C2 CA\nD2 Dz D7 DA\n")),
        &leftOut);
    QCOMPARE(lin.section(u'|', 6),
             QStringLiteral("mb|1N|mb|p|mb|3N|mb|p|mb|p|mb|p|pg||pc|CJ|pc|C7|pc|C2|pc|CA|"));
    QCOMPARE(leftOut, (QStringList{
                          QStringLiteral("Board 1: the annotation \"!\" of the auction has no LIN form and is left out."),
                          QStringLiteral("Board 1: the annotation \"?\" of the auction has no LIN form and is left out."),
                          QStringLiteral("Board 1: the play is written up to \"Dz\", which is no card; the rest is left out."),
                      }));
}

// The last trick cut short, the seats without a card written "--" as some
// programs write them: every card played reaches LIN, and comes back.
void TestLin::lastTrickCutShort()
{
    const QString board = QStringLiteral(
        "[Board \"5\"]\n[Dealer \"N\"]\n"
        "[Deal \"N:KQJ.653.9862.T63 A64.872.QT5.AK94 532.AQJT4.AKJ4.J T987.K9.73.Q8752\"]\n"
        "[Declarer \"S\"]\n[Contract \"1NT\"]\n[Play \"W\"]\nCQ CT CA CJ\nH9 H6 H8 HA\nST SK SA S5\nHK H5 H7 HQ\n"
        "C8 C6 CK S3\nC7 C3 C9 S2\nS9 H3 H2 HJ\nD7 D9 DQ D4\nC5 SQ C4 HT\nC2 D8 S6 H4\nS8 SJ S4 DA\nD3 D6 DT DK\n"
        "S7 -- -- DJ\n*\n");
    QStringList leftOut;
    const QString lin = Lin::boardToLin(pbnBoard(board), &leftOut);
    QVERIFY2(leftOut.isEmpty(), qPrintable(leftOut.join(u'\n')));
    QVERIFY2(lin.endsWith(QStringLiteral("pc|D6|pc|DT|pc|DK|pc|D3|pc|DJ|pc|S7|")), qPrintable(lin));
    QCOMPARE(lin.count(QStringLiteral("pc|")), 50);
    QCOMPARE(RecordedPlay::cards(pbnBoard(board), Deck::NoTrump).size(), 50);
}

void TestLin::playWithoutContractTakesTheAuctions()
{
    const QString board = QStringLiteral("[Board \"1\"]\n[Dealer \"N\"]\n[Deal \"%1\"]\n"
                                         "[Auction \"N\"]\n1S Pass Pass Pass\n[Play \"E\"]\nHA D2 C2 S2\nH2 D3 C3 SA\n")
                              .arg(SuitsDeal);
    // Spades are trumps: North ruffs the first trick and leads the second.
    QVERIFY(Lin::boardToLin(pbnBoard(board)).endsWith(
        QStringLiteral("pg||pc|HA|pc|D2|pc|C2|pc|S2|pc|SA|pc|H2|pc|D3|pc|C3|")));
}

// A match record names the eight players once: the open room's four, then
// the closed room's; each board takes its room's.
void TestLin::vugraphNamesFollowTheRoom()
{
    const QString hands = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,");
    const RecordFile::ReadResult read = readLin(
        QStringLiteral("vg|Final,Segment 1,I,1,16,Home,0,Away,0|\npn|A,B,C,D,E,F,G,H|\n"
                       "qx|o1|md|3%1|sv|o|\nqx|c1|md|3%1|sv|o|\nqx|o2|md|4%1|sv|n|\n")
            .arg(hands));
    QVERIFY2(read.problems.isEmpty(), qPrintable(problems(read)));
    QStringList souths, wests;
    for (const RecordBoard &board : read.record.boards) {
        souths << board.value(QStringLiteral("South"));
        wests << board.value(QStringLiteral("West"));
    }
    QCOMPARE(souths, (QStringList{"A", "E", "A"}));
    QCOMPARE(wests, (QStringList{"B", "F", "B"}));
}

// An explanation of a call that was not alerted stays an explanation.
void TestLin::explanationIsNoAlert()
{
    const QString md = QStringLiteral("md|3S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,|");
    const RecordFile::ReadResult read =
        readLin(md + QStringLiteral("mb|1C|an|natural|mb|p|mb|2D!|an|transfer|mb|p|"));
    const RecordBoard &board = read.record.boards.first();
    QVERIFY2(board.text().contains(QStringLiteral("[Auction \"N\"]\r\n1C =1= Pass 2D! =2= Pass\r\n*\r\n"
                                                  "[Note \"1:natural\"]\r\n[Note \"2:transfer\"]\r\n")),
             qPrintable(board.text()));
    QVERIFY(Lin::boardToLin(board).endsWith(QStringLiteral("mb|1C|an|natural|mb|p|mb|2D!|an|transfer|mb|p|")));
}

// A board's play read in the order played, and written back with a play of
// one's own: as a section, and in the hand viewer's link with an auction
// that reaches the contract played.
void TestLin::recordedPlayBothWays()
{
    const QString head = QStringLiteral("[Board \"1\"]\n[Dealer \"N\"]\n[Deal \"%1\"]\n").arg(SuitsDeal);
    const RecordBoard board = pbnBoard(head + QStringLiteral("[Contract \"4S\"]\n[Declarer \"N\"]\n"
                                                             "[Play \"E\"]\nHA D2 C2 S2\nH2 D3 C3 SA\n*\n"));
    const std::optional<Contract> contract = RecordedPlay::contract(board);
    QVERIFY(contract);
    QCOMPARE(*contract, (Contract{4, 0, Deck::North}));
    // North ruffs the first trick and leads the second: the section lists
    // it by seat from East, the order played starts with North.
    const QList<int> cards = RecordedPlay::cards(board, contract->strain);
    QCOMPARE(playedText(cards), QStringLiteral("HA D2 C2 S2 SA H2 D3 C3"));
    QCOMPARE(RecordedPlay::cards(board, 0).size(), 8);
    QString stoppedAt;
    QCOMPARE(RecordedPlay::cards(pbnBoard(head + QStringLiteral("[Play \"E\"]\nHA D2 C2 S2\nH2 Dx\n")), 0, &stoppedAt).size(),
             4);
    QCOMPARE(stoppedAt, QStringLiteral("Dx"));
    QVERIFY(!RecordedPlay::contract(pbnBoard(head)));

    CardPlay play(*board.deal(), Deck::NoTrump, Deck::South);
    QVERIFY(playWords(play, QStringLiteral("CA SA HA DA C2"), nullptr));
    QCOMPARE(RecordedPlay::section(play), QStringLiteral("[Play \"W\"]\r\nCA SA HA DA\r\nC2 - - -\r\n*\r\n"));
    const RecordBoard shared = RecordedPlay::withPlay(board, play);
    QCOMPARE(*RecordedPlay::contract(shared), (Contract{4, Deck::NoTrump, Deck::South}));
    QCOMPARE(playedText(RecordedPlay::cards(shared, Deck::NoTrump)), QStringLiteral("CA SA HA DA C2"));
    QVERIFY2(Lin::boardToLin(shared).endsWith(
                 QStringLiteral("mb|p|mb|p|mb|4N|mb|p|mb|p|mb|p|pg||pc|CA|pc|SA|pc|HA|pc|DA|pc|C2|")),
             qPrintable(Lin::boardToLin(shared)));
}

QTEST_GUILESS_MAIN(TestLin)
#include "tst_lin.moc"

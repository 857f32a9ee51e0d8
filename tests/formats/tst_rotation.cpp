/*
 * Checks Rotation, which turns a board by quarter turns, together with the HiddenHands helpers for
 * the Hidden tag. Each test parses PBN text with RecordFile::parseAs and lets Rotation::turn
 * change a RecordBoard in place. It then compares the board's text, its deal or the bytes that
 * PbnFile::serialize writes. The tests cover a whole exported lesson turned four times, one
 * seat-bearing tag per row, and the cards' seats.
 */
#include "hiddenhands.h"
#include "pbnfile.h"
#include "recordfile.h"
#include "rotation.h"

#include <QFile>
#include <QtTest>

namespace {

const char SampleDeal[] = "N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432";

// Parses the text as PBN and returns its first board; qFatal ends the whole run if there is none.
RecordBoard pbnBoard(const QString &text)
{
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, text.toUtf8());
    if (read.record.boards.isEmpty())
        qFatal("no board in the test text");
    return read.record.boards.first();
}

// The bytes of a record read, every board turned, and written, as the
// rotate command does it.
QByteArray turnedRecord(const QByteArray &bytes, int turns)
{
    RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, bytes);
    for (RecordBoard &board : read.record.boards)
        Rotation::turn(board, turns);
    return PbnFile::serialize(read.record);
}

}

class TestRotation : public QObject {
    Q_OBJECT
private slots:
    void fourTurnsGiveBackTheFile_data();
    void fourTurnsGiveBackTheFile();
    void oneTurnPerTag_data();
    void oneTurnPerTag();
    void theHandsGoRoundWithTheirSeats();
    void hiddenHands_data();
    void hiddenHands();
};

void TestRotation::fourTurnsGiveBackTheFile_data()
{
    QTest::addColumn<int>("turns");
    QTest::newRow("a quarter turn") << 1;
    QTest::newRow("a half turn") << 2;
    QTest::newRow("three quarters") << 3;
}

// A lesson as a teacher's program exports it: names, hidden hands, an
// auction with notes and annotations, play, commentary, both forms of the
// analysis, "#" repeats and CRLF lines.
void TestRotation::fourTurnsGiveBackTheFile()
{
    QFETCH(int, turns);
    QFile file(QStringLiteral(TETRAHAND_DATA "/lesson.pbn"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    QByteArray bytes = original;
    for (int i = 0; i < 4; ++i) {
        bytes = turnedRecord(bytes, turns);
        // The bytes match the original only after a whole number of full turns. With 2 turns this
        // happens after the second pass (2×2 = 4), and with 3 turns only after the fourth (3×4 =
        // 12).
        QCOMPARE(bytes == original, turns * (i + 1) % 4 == 0);
        // Each turn reads back without a problem: its auction still agrees
        // with its contract and declarer.
        const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, bytes);
        // Every intermediate turn must also read back with no problems.
        QVERIFY2(read.problems.isEmpty(), qPrintable(PbnFile::problemList(read.problems)));
    }
    QCOMPARE(bytes, original);
}

void TestRotation::oneTurnPerTag_data()
{
    QTest::addColumn<QString>("before");   // after [Board "2"]
    QTest::addColumn<int>("turns");
    QTest::addColumn<QString>("after");

    QTest::newRow("dealer") << "[Dealer \"N\"]\n" << 1 << "[Dealer \"E\"]\n";
    // Three quarter turns take South to East, and the lower case is kept.
    QTest::newRow("dealer in lower case") << "[Dealer \"s\"]\n" << 3 << "[Dealer \"e\"]\n";
    QTest::newRow("vulnerability: a quarter turn swaps the sides") << "[Vulnerable \"NS\"]\n" << 1 << "[Vulnerable \"EW\"]\n";
    // The value keeps its written form, dash and trailing blank included.
    QTest::newRow("vulnerability as written") << "[Vulnerable \"N-S \"]\n" << 3 << "[Vulnerable \"E-W \"]\n";
    QTest::newRow("vulnerability of both sides") << "[Vulnerable \"Both\"]\n" << 1 << "[Vulnerable \"Both\"]\n";
    QTest::newRow("vulnerability: a half turn keeps the sides") << "[Vulnerable \"EW\"]\n" << 2 << "[Vulnerable \"EW\"]\n";
    // East turned once is South. SampleDeal + 1 drops the leading 'N', so the turned deal starts
    // from East with the hand strings unchanged.
    QTest::newRow("the deal's first seat")
        << QStringLiteral("[Dealer \"E\"]\n[Vulnerable \"All\"]\n[Deal \"%1\"]\n").arg(QLatin1String(SampleDeal)) << 1
        << QStringLiteral("[Dealer \"S\"]\n[Vulnerable \"All\"]\n[Deal \"E%1\"]\n").arg(QLatin1String(SampleDeal + 1));
    QTest::newRow("the auction's first seat, its calls as they were")
        << "[Auction \"N\"]\n1NT Pass 2H! =1= Pass\n2S AP\n[Note \"1:transfer\"]\n" << 3
        << "[Auction \"W\"]\n1NT Pass 2H! =1= Pass\n2S AP\n[Note \"1:transfer\"]\n";
    QTest::newRow("the play's leader") << "[Play \"E\"]\nDK D2 D5 DA\n*\n" << 2 << "[Play \"W\"]\nDK D2 D5 DA\n*\n";
    QTest::newRow("declarer, the contract as it was") << "[Declarer \"S\"]\n[Contract \"4S\"]\n" << 1
                                                      << "[Declarer \"W\"]\n[Contract \"4S\"]\n";
    // Turned once, each name moves one seat clockwise, and the tags stay in their order.
    QTest::newRow("the players")
        << "[West \"Di\"]\n[North \"Ann\"]\n[East \"Bob\"]\n[South \"Cy\"]\n" << 1
        << "[West \"Cy\"]\n[North \"Di\"]\n[East \"Ann\"]\n[South \"Bob\"]\n";
    QTest::newRow("hidden hands, in order") << "[Hidden \"EW\"]\n" << 1 << "[Hidden \"NS\"]\n";
    // N, E and W turn to E, S and N, written in the order N E S W.
    QTest::newRow("hidden hands, three") << "[Hidden \"NEW\"]\n" << 1 << "[Hidden \"NES\"]\n";
    // W and E turn to N and S, and the result is written in seat order regardless of the original.
    QTest::newRow("hidden hands, as written") << "[Hidden \"WE\"]\n" << 1 << "[Hidden \"NS\"]\n";
    // A quarter turn swaps the side in both tags while the contracts and scores are left as they
    // were.
    QTest::newRow("par: the side") << "[OptimumScore \"NS 420\"]\n[ParContract \"NS 4S; NS 5C\"]\n" << 1
                                   << "[OptimumScore \"EW 420\"]\n[ParContract \"EW 4S; EW 5C\"]\n";
    QTest::newRow("par: a half turn") << "[OptimumScore \"EW 100\"]\n[ParContract \"EW 3NTX\"]\n" << 2
                                      << "[OptimumScore \"EW 100\"]\n[ParContract \"EW 3NTX\"]\n";
    // Only each row's declarer letter turns; the denominations, results and spacing are left as
    // they were.
    QTest::newRow("the table's declarers")
        << "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\nN NT 10\nE  S  4\nS  H  8\nW  C  7\n" << 1
        << "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\nE NT 10\nS  S  4\nW  H  8\nN  C  7\n";
    // Five digits for each of N S E W: North's go to East, South's to West,
    // East's to South, West's to North.
    QTest::newRow("the older table's digits") << "[DoubleDummyTricks \"0123456789abcdef0123\"]\n" << 1
                                               << "[DoubleDummyTricks \"f0123abcde0123456789\"]\n";
    // A "#" repeat stays "#", since its value is given by the board before.
    QTest::newRow("a value repeated from the board before") << "[Dealer \"#\"]\n" << 1 << "[Dealer \"#\"]\n";
}

void TestRotation::oneTurnPerTag()
{
    QFETCH(QString, before);
    QFETCH(int, turns);
    QFETCH(QString, after);
    // Board 2 is dealt by East, North-South vulnerable; a row about
    // neither states them, turned as they must be.
    QString head = QStringLiteral("[Board \"2\"]\n");
    QString turnedHead = head;
    // Rows that do not state these tags get them explicitly, because turning a board that relies
    // on the cycle adds them to its text. The dealer North is expected to turn to seatLetter of
    // North turned.
    if (!before.contains(QLatin1String("[Dealer"))) {
        head += QStringLiteral("[Dealer \"N\"]\n");
        turnedHead += QStringLiteral("[Dealer \"%1\"]\n").arg(Deck::seatLetter(Rotation::turned(Deck::North, turns)));
    }
    if (!before.contains(QLatin1String("[Vulnerable"))) {
        head += QStringLiteral("[Vulnerable \"None\"]\n");
        turnedHead += QStringLiteral("[Vulnerable \"None\"]\n");
    }
    // A tag with no seat in it must come through unchanged and in place.
    const QString tail = QStringLiteral("[Result \"9\"]\n");
    RecordBoard board = pbnBoard(head + before + tail);
    Rotation::turn(board, turns);
    QCOMPARE(board.text(), turnedHead + after + tail);
}

// The deal turned a quarter: what North held, East holds.
void TestRotation::theHandsGoRoundWithTheirSeats()
{
    RecordBoard board = pbnBoard(QStringLiteral("[Board \"1\"]\n[Deal \"%1\"]\n").arg(QLatin1String(SampleDeal)));
    const Deal before = *board.deal();
    for (int turns = 0; turns < 4; ++turns) {
        RecordBoard turned = board;
        Rotation::turn(turned, turns);
        const Deal after = *turned.deal();
        // Cards are numbered 1 to 52, and each card's new seat is its old seat turned.
        for (int card = 1; card <= 52; ++card)
            QCOMPARE(after.seatOfCard[card], Rotation::turned(before.seatOfCard[card], turns));
    }
    for (int seat : Deck::Clockwise)
        QCOMPARE(Rotation::turned(seat, Rotation::turnsToSouth(seat)), Deck::South);

    // A board dealt by the cycle (board 2: East, North-South vulnerable)
    // states its dealer and vulnerability once turned.
    RecordBoard cycle = pbnBoard(QStringLiteral("[Board \"2\"]\n[Deal \"%1\"]\n").arg(QLatin1String(SampleDeal)));
    Rotation::turn(cycle, 1);
    // East turned once is South, and North-South vulnerable turned becomes EW. Both are written
    // before the deal.
    QCOMPARE(cycle.text(), QStringLiteral("[Board \"2\"]\n[Dealer \"S\"]\n[Vulnerable \"EW\"]\n[Deal \"E%1\"]\n")
                               .arg(QLatin1String(SampleDeal + 1)));
}

void TestRotation::hiddenHands_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("none") << "" << "";
    QTest::newRow("the opponents") << "[Hidden \"EW\"]\n" << "EW";
    // Letters in any case and order, with blanks, come back upper case in the order N E S W.
    QTest::newRow("any order, any case, blanks") << "[Hidden \"w n\"]\n" << "NW";
    // Any letter that is not a seat hides nothing at all, even though "yes" holds e and s.
    QTest::newRow("a value that names no seat hides nothing") << "[Hidden \"yes\"]\n" << "";
}

void TestRotation::hiddenHands()
{
    QFETCH(QString, tag);
    QFETCH(QString, hidden);
    RecordBoard board = pbnBoard(QStringLiteral("[Board \"1\"]\n") + tag);
    QCOMPARE(HiddenHands::letters(HiddenHands::seats(board)), hidden);
    QCOMPARE(HiddenHands::hides(board, Deck::West), hidden.contains(u'W'));
    // Written in the order N E S W, and taken off when nothing is hidden.
    HiddenHands::setSeats(board, {Deck::West, Deck::South});
    // The seats given as West and South are written as "SW", in seat order.
    QCOMPARE(board.value(QStringLiteral("Hidden")), QStringLiteral("SW"));
    HiddenHands::setSeats(board, {});
    // An empty set of seats removes the tag instead of leaving it empty.
    QVERIFY(!board.hasTag(QStringLiteral("Hidden")));
    QVERIFY(!HiddenHands::seatsOfLetters(QStringLiteral("NX")));
}

QTEST_GUILESS_MAIN(TestRotation)
#include "tst_rotation.moc"

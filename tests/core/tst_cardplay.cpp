#include "cardplay.h"

#include <QtTest>

using namespace Deck;

namespace {

// Hands clockwise from North, suits split by dots: "AKQJ.T98.765.432 ...".
Deal dealOf(const QString &hands)
{
    Deal deal;
    const QStringList list = hands.split(u' ');
    for (int i = 0; i < SeatCount; ++i) {
        const QStringList suits = list[i].split(u'.');
        for (int suit = 0; suit < SuitCount; ++suit) {
            for (const QChar c : suits[suit])
                deal.seatOfCard[cardNumber(suit, rankOfLetter(c))] = Clockwise[i];
        }
    }
    return deal;
}

// Every suit in a row of four honours and nines: a deal where following
// suit is always possible at first.
const QString Ladder = QStringLiteral("AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765");
// Each hand one suit: North spades, East hearts, South diamonds, West clubs.
const QString OneSuitEach = QStringLiteral("AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432");

// East leads a heart to each trick and wins it; everyone else throws their
// highest card. Twelve tricks of that leave one card each.
QString twelveHeartTricks()
{
    QStringList words;
    for (int rank = 1; rank <= 12; ++rank) {
        for (int suit : {1, 2, 3, 0})
            words << cardText(cardNumber(suit, rank));
    }
    return words.join(u' ');
}

}

class TestCardPlay : public QObject {
    Q_OBJECT
private slots:
    void legalCards_data();
    void legalCards();
    void refusedCards_data();
    void refusedCards();
    void typedCards_data();
    void typedCards();
    void takingBackCards();
};

void TestCardPlay::legalCards_data()
{
    QTest::addColumn<QString>("hands");
    QTest::addColumn<QString>("contract");   // strain letter and declarer
    QTest::addColumn<QString>("played");
    QTest::addColumn<int>("toMove");
    QTest::addColumn<QString>("legal");
    QTest::addColumn<int>("declarerTricks");
    QTest::addColumn<int>("defenceTricks");

    QTest::newRow("opening lead: all of declarer's left-hand opponent")
        << Ladder << "SS" << "" << West << "S4 S3 S2 HA HK HQ HJ D10 D9 D8 C7 C6 C5" << 0 << 0;
    QTest::newRow("following suit") << Ladder << "SS" << "HA" << North << "H10 H9 H8" << 0 << 0;
    QTest::newRow("void: anything") << OneSuitEach << "SN" << "HA" << South
                                    << "DA DK DQ DJ D10 D9 D8 D7 D6 D5 D4 D3 D2" << 0 << 0;
    QTest::newRow("the winner leads: highest of the suit led")
        << Ladder << "NS" << "HA H8 H7 H4" << West << "S4 S3 S2 HK HQ HJ D10 D9 D8 C7 C6 C5" << 0 << 1;
    QTest::newRow("the winner leads: a ruff") << OneSuitEach << "SN" << "HA D2 C2 S2" << North
                                              << "SA SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3" << 1 << 0;
    QTest::newRow("a discard does not win, in notrump")
        << OneSuitEach << "NN" << "HA D2 C2 SA" << East << "HK HQ HJ H10 H9 H8 H7 H6 H5 H4 H3 H2" << 0 << 1;
    QTest::newRow("the last trick") << OneSuitEach << "NN" << twelveHeartTricks() + " H2" << South << "D2" << 0 << 12;
    QTest::newRow("all played") << OneSuitEach << "NN" << twelveHeartTricks() + " H2 D2 C2 S2" << 0 << "" << 0 << 13;
}

void TestCardPlay::legalCards()
{
    QFETCH(QString, hands);
    QFETCH(QString, contract);
    QFETCH(QString, played);
    QFETCH(int, toMove);
    QFETCH(QString, legal);
    QFETCH(int, declarerTricks);
    QFETCH(int, defenceTricks);
    CardPlay play(dealOf(hands), strainOfText(contract.left(1)), seatOfLetter(contract.mid(1)));
    QString error;
    QVERIFY2(playWords(play, played, &error), qPrintable(error));
    QCOMPARE(play.toMove(), toMove);
    QCOMPARE(playedText(play.legalCards()), legal);
    QCOMPARE(play.declarerTricks(), declarerTricks);
    QCOMPARE(play.defenceTricks(), defenceTricks);
    QCOMPARE(play.finished(), toMove == 0);
    for (const int card : play.legalCards())
        QCOMPARE(play.whyNot(card), QString());
}

void TestCardPlay::refusedCards_data()
{
    QTest::addColumn<QString>("played");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("cardsPlayed");
    QTest::newRow("not on lead") << "SA" << "Card 1, SA: North is not on lead: West is." << 0;
    QTest::newRow("not holding it") << "HA H10 SQ" << "Card 3, SQ: East has no queen of spades: it is North's." << 2;
    QTest::newRow("not following suit") << "HA SA" << "Card 2, SA: North must follow suit in hearts." << 1;
    QTest::newRow("played before") << "HA H10 H7 H4 HA" << "Card 5, HA: The ace of hearts has been played." << 4;
    QTest::newRow("no card") << "HA H1" << "Card 2, H1: that is no card." << 1;
    QTest::newRow("commas and blanks") << " HA,H10 ,, H7  X" << "Card 4, X: that is no card." << 3;
}

void TestCardPlay::refusedCards()
{
    QFETCH(QString, played);
    QFETCH(QString, error);
    QFETCH(int, cardsPlayed);
    CardPlay play(dealOf(Ladder), 0, South);
    QString why;
    QVERIFY(!playWords(play, played, &why));
    QCOMPARE(why, error);
    QCOMPARE(play.played().size(), cardsPlayed);
}

void TestCardPlay::typedCards_data()
{
    QTest::addColumn<QString>("played");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cards");
    QTest::newRow("a card") << "" << "hk" << "HK";
    QTest::newRow("a rank, one card") << "" << "K" << "HK";
    QTest::newRow("a rank, several cards") << "HA" << "9" << "H9";
    QTest::newRow("ten as 10") << "HA" << "10" << "H10";
    QTest::newRow("a rank in two suits") << "" << "A" << "HA";
    QTest::newRow("no such legal card") << "HA" << "SA" << "";
    QTest::newRow("nothing") << "" << "" << "";
}

void TestCardPlay::typedCards()
{
    QFETCH(QString, played);
    QFETCH(QString, typed);
    QFETCH(QString, cards);
    CardPlay play(dealOf(Ladder), NoTrump, South);
    QVERIFY(playWords(play, played, nullptr));
    QCOMPARE(playedText(play.legalCardsNamed(typed)), cards);
}

void TestCardPlay::takingBackCards()
{
    CardPlay play(dealOf(OneSuitEach), 0, North);
    QVERIFY(playWords(play, QStringLiteral("HA D2 C2 S2 SA"), nullptr));
    QCOMPARE(play.declarerTricks(), 1);
    play.truncate(3);
    QCOMPARE(play.toMove(), North);
    QCOMPARE(play.tricksDone(), 0);
    QCOMPARE(playedText(play.currentTrick()), QStringLiteral("HA D2 C2"));
    QVERIFY(play.inHand(cardNumber(0, 13)));
    QCOMPARE(play.remaining().cardCount(North), 13);
    QCOMPARE(play.remaining().cardCount(East), 12);
}

QTEST_APPLESS_MAIN(TestCardPlay)
#include "tst_cardplay.moc"

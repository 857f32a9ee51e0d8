#include "deal.h"

#include <QtTest>

using Shape = std::array<int, Deck::SuitCount>;
Q_DECLARE_METATYPE(Shape)

namespace {

// "AKQ2.T98.765.432": spades to clubs, ranks as letters, T for the ten.
Hand hand(const QString &text)
{
    static const QString Letters = QStringLiteral("AKQJT98765432");
    Hand hand;
    const QStringList suits = text.split(u'.');
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        for (QChar letter : suits.value(suit))
            hand.add(Deck::cardNumber(suit, int(Letters.indexOf(letter)) + 1));
    }
    return hand;
}

}

class TestHand : public QObject {
    Q_OBJECT
private slots:
    void figures_data();
    void figures();
    void losersBySuit_data();
    void losersBySuit();
    void topHonours_data();
    void topHonours();
    void handOfDeal();
};

void TestHand::figures_data()
{
    QTest::addColumn<QString>("cards");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("controls");
    QTest::addColumn<int>("losers");
    QTest::addColumn<Shape>("lengths");
    QTest::addColumn<Shape>("shape");
    QTest::newRow("flat, honours in one suit") << "AKQ2.T98.765.432" << 9 << 3 << 9 << Shape{4, 3, 3, 3}
                                               << Shape{4, 3, 3, 3};
    QTest::newRow("every top honour") << "AKQJ.AKQ.AKQ.AKQ" << 37 << 12 << 0 << Shape{4, 3, 3, 3}
                                      << Shape{4, 3, 3, 3};
    // K: 1 loser; Qx: 2, the queen counts in three cards only; AJxxxx: 2;
    // AKQx: none.
    QTest::newRow("short honours") << "K.Q2.AJ5432.AKQ2" << 19 << 6 << 5 << Shape{1, 2, 6, 4} << Shape{6, 4, 2, 1};
    // KQ: 1; KQ: 1; KQJx: 1, the jack does not count; QJxxx: 2.
    QTest::newRow("kings and queens") << "KQ.KQ.KQJ2.QJ432" << 19 << 3 << 5 << Shape{2, 2, 4, 5} << Shape{5, 4, 2, 2};
    // A void loses nothing, a small singleton one trick.
    QTest::newRow("void and ten-card suit") << ".AKQJT98765.AK.2" << 17 << 6 << 1 << Shape{0, 10, 2, 1}
                                            << Shape{10, 2, 1, 0};
    QTest::newRow("no honours") << "5432.T98.765.432" << 0 << 0 << 12 << Shape{4, 3, 3, 3} << Shape{4, 3, 3, 3};
    QTest::newRow("no cards") << "..." << 0 << 0 << 0 << Shape{0, 0, 0, 0} << Shape{0, 0, 0, 0};
}

void TestHand::figures()
{
    QFETCH(QString, cards);
    QFETCH(int, points);
    QFETCH(int, controls);
    QFETCH(int, losers);
    QFETCH(Shape, lengths);
    QFETCH(Shape, shape);
    const Hand h = hand(cards);
    QCOMPARE(h.highCardPoints(), points);
    QCOMPARE(h.controls(), controls);
    QCOMPARE(h.losers(), losers);
    QCOMPARE(h.suitLengths(), lengths);
    QCOMPARE(h.shape(), shape);
    QCOMPARE(h.cardCount(), lengths[0] + lengths[1] + lengths[2] + lengths[3]);
}

void TestHand::losersBySuit_data()
{
    QTest::addColumn<QString>("spades");
    QTest::addColumn<int>("losers");
    QTest::newRow("void") << "" << 0;
    QTest::newRow("A") << "A" << 0;
    QTest::newRow("K") << "K" << 1;
    QTest::newRow("2") << "2" << 1;
    QTest::newRow("AK") << "AK" << 0;
    QTest::newRow("AQ") << "AQ" << 1;
    QTest::newRow("KQ") << "KQ" << 1;
    QTest::newRow("Q2") << "Q2" << 2;
    QTest::newRow("32") << "32" << 2;
    QTest::newRow("AKQ") << "AKQ" << 0;
    QTest::newRow("AQ2") << "AQ2" << 1;
    QTest::newRow("QJ2") << "QJ2" << 2;
    QTest::newRow("KQJT9") << "KQJT9" << 1;
    QTest::newRow("AKQJT98765432") << "AKQJT98765432" << 0;
    QTest::newRow("JT98765432") << "JT98765432" << 3;
}

void TestHand::losersBySuit()
{
    QFETCH(QString, spades);
    QFETCH(int, losers);
    QCOMPARE(hand(spades).losers(0), losers);
}

void TestHand::topHonours_data()
{
    QTest::addColumn<QString>("spades");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("held");
    QTest::newRow("AK of top 2") << "AK2" << 2 << 2;
    QTest::newRow("K of top 2") << "KQ2" << 2 << 1;
    QTest::newRow("KQ of top 3") << "KQ2" << 3 << 2;
    QTest::newRow("AQT of top 5") << "AQT" << 5 << 3;
    QTest::newRow("AQT of top 4") << "AQT" << 4 << 2;
    QTest::newRow("the nine is no honour") << "9" << 5 << 0;
    QTest::newRow("void") << "" << 5 << 0;
    QTest::newRow("none of top 0") << "AKQ" << 0 << 0;
}

void TestHand::topHonours()
{
    QFETCH(QString, spades);
    QFETCH(int, count);
    QFETCH(int, held);
    QCOMPARE(hand(spades).topHonours(0, count), held);
}

void TestHand::handOfDeal()
{
    Deal deal;
    deal.seatOfCard[Deck::cardNumber(0, 1)] = Deck::North;
    deal.seatOfCard[Deck::cardNumber(2, 5)] = Deck::North;
    deal.seatOfCard[Deck::cardNumber(3, 2)] = Deck::East;
    const Hand north = deal.hand(Deck::North);
    QCOMPARE(north.cardCount(), 2);
    QVERIFY(north.holds(Deck::cardNumber(0, 1)));
    QVERIFY(north.holds(Deck::cardNumber(2, 5)));
    QVERIFY(!north.holds(Deck::cardNumber(3, 2)));
    QCOMPARE(north.suits[2], deal.holding(Deck::North, 2));
    QCOMPARE(deal.hand(Deck::East).highCardPoints(), 3);
    QCOMPARE(deal.hand(Deck::South), Hand());
}

QTEST_APPLESS_MAIN(TestHand)
#include "tst_hand.moc"

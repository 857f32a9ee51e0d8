#include "cards.h"

#include <QtTest>

using namespace Deck;

class TestCards : public QObject {
    Q_OBJECT
private slots:
    void holdingText_data();
    void holdingText();
    void numbering_data();
    void numbering();
    void otherBoxes_data();
    void otherBoxes();
    void cardText_data();
    void cardText();
};

static RankSet ranks(std::initializer_list<int> list)
{
    RankSet set = 0;
    for (int r : list)
        set = withRank(set, r);
    return set;
}

void TestCards::holdingText_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("text");
    QTest::newRow("void") << 0 << "";
    QTest::newRow("ten alone") << int(ranks({5})) << "10 ";
    QTest::newRow("two alone") << int(ranks({13})) << "2 ";
    QTest::newRow("A K 4") << int(ranks({1, 2, 11})) << "A K 4 ";
    QTest::newRow("A 10 2") << int(ranks({13, 5, 1})) << "A 10 2 ";
    QTest::newRow("full suit") << int(ranks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))
                               << "A K Q J 10 9 8 7 6 5 4 3 2 ";
}

void TestCards::holdingText()
{
    QFETCH(int, held);
    QFETCH(QString, text);
    QCOMPARE(Deck::holdingText(RankSet(held)), text);
    if (held == ranks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))
        QCOMPARE(text.size(), 27);
}

void TestCards::numbering_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("seat");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("suit");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("caption");
    QTest::newRow("North ace of spades") << 1 << North << 1 << 0 << 1 << "A";
    QTest::newRow("North two of spades") << 13 << North << 13 << 0 << 13 << "2";
    QTest::newRow("North ace of hearts") << 14 << North << 14 << 1 << 1 << "A";
    QTest::newRow("North ten of diamonds") << 31 << North << 31 << 2 << 5 << "10";
    QTest::newRow("North two of clubs") << 52 << North << 52 << 3 << 13 << "2";
    QTest::newRow("West ace of spades") << 53 << West << 1 << 0 << 1 << "A";
    QTest::newRow("West two of clubs") << 104 << West << 52 << 3 << 13 << "2";
    QTest::newRow("East ace of spades") << 105 << East << 1 << 0 << 1 << "A";
    QTest::newRow("East two of clubs") << 156 << East << 52 << 3 << 13 << "2";
}

void TestCards::numbering()
{
    QFETCH(int, box);
    QFETCH(int, seat);
    QFETCH(int, card);
    QFETCH(int, suit);
    QFETCH(int, rank);
    QFETCH(QString, caption);
    QCOMPARE(seatOfBox(box), seat);
    QCOMPARE(cardOfBox(box), card);
    QCOMPARE(suitOfCard(card), suit);
    QCOMPARE(rankOfCard(card), rank);
    QCOMPARE(cardNumber(suit, rank), card);
    QCOMPARE(boxIndex(seat, card), box);
    QCOMPARE(rankCaption(rank), caption);
}

void TestCards::otherBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("North 1") << 1 << 53 << 105;
    QTest::newRow("North 52") << 52 << 104 << 156;
    QTest::newRow("West 53") << 53 << 1 << 105;
    QTest::newRow("West 104") << 104 << 52 << 156;
    QTest::newRow("East 105") << 105 << 53 << 1;
    QTest::newRow("East 156") << 156 << 104 << 52;
}

void TestCards::otherBoxes()
{
    QFETCH(int, box);
    QFETCH(int, first);
    QFETCH(int, second);
    const auto others = Deck::otherBoxes(box);
    QCOMPARE(others[0], first);
    QCOMPARE(others[1], second);
}

void TestCards::cardText_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::newRow("ace of spades, symbol") << cardNumber(0, 1) << int(SuitStyle::Colour) << "\u2660A";
    QTest::newRow("ten of hearts, symbol") << cardNumber(1, 5) << int(SuitStyle::Colour) << "\u266510";
    QTest::newRow("ten of hearts, outlined") << cardNumber(1, 5) << int(SuitStyle::Outline) << "\u266110";
    QTest::newRow("jack of diamonds, outlined") << cardNumber(2, 4) << int(SuitStyle::Outline) << "\u2662J";
    QTest::newRow("queen of spades, letter") << cardNumber(0, 3) << int(SuitStyle::Letters) << "SQ";
    QTest::newRow("two of clubs, letter") << cardNumber(3, 13) << int(SuitStyle::Letters) << "C2";
    QTest::newRow("two of clubs, outlined") << cardNumber(3, 13) << int(SuitStyle::Outline) << "\u26632";
}

void TestCards::cardText()
{
    QFETCH(int, card);
    QFETCH(int, style);
    QFETCH(QString, text);
    QCOMPARE(Deck::cardText(card, SuitStyle(style)), text);
}

QTEST_APPLESS_MAIN(TestCards)
#include "tst_cards.moc"

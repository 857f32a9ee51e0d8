#include "cards.h"
#include "typeddeal.h"

#include <QtTest>

using TypedDeal::LineCount;
using Lines = std::array<QString, LineCount>;

namespace {

// A deal every line of which is easy to read: North the spades, East the
// hearts, South the diamonds, West the clubs.
const Lines SuitPerHand = {
    QStringLiteral("AKQJT98765432 - - -"),
    QStringLiteral("- AKQJT98765432 - -"),
    QStringLiteral("- - AKQJT98765432 -"),
    QStringLiteral("- - - AKQJT98765432"),
};

// A deal as hand records print it.
const Lines Printed = {
    QStringLiteral("AKQ2 T98 765 432"),
    QStringLiteral("JT9 AKQJ 432 765"),
    QStringLiteral("876 765 AKQJ T98"),
    QStringLiteral("543 432 T98 AKQJ"),
};

QString lengths(const TypedDeal::Hand &hand)
{
    QStringList list;
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        list << QString::number(hand.length(suit));
    return list.join(u'-');
}

}

class TestTypedDeal : public QObject {
    Q_OBJECT
private slots:
    void parseHand_data();
    void parseHand();
    void wrongHands_data();
    void wrongHands();
    void lineMessages_data();
    void lineMessages();
    void fourthLineFillsItself_data();
    void fourthLineFillsItself();
    void wholeDeal();
    void unplacedCards();
    void linesOfADealReadBack();
};

void TestTypedDeal::parseHand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lengths");
    QTest::addColumn<QString>("written");   // the hand in the first typed form

    QTest::newRow("blanks") << "AKQ2 T98 765 432" << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("dots") << "AKQ2.T98.765.432" << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("suit letters") << "S AKQ2 H T98 D 765 C 432" << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("suit letters any order") << "c432 d765 hT98 sAKQ2" << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("suit symbols") << "\u2660AKQ2 \u2665T98 \u2666765 \u2663432" << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("lower case") << "akq2 t98 765 432" << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("ten as 10") << "AKQ2 1098 765 432" << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("ranks in any order") << "2QKA 89T 567 234" << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("blanks around and between") << "  AKQ2   T98 765  432  " << "4-3-3-3" << "AKQ2 T98 765 432";
    QTest::newRow("blanks inside dotted holdings") << "A K Q 2 . T 9 8 . 7 6 5 . 4 3 2" << "4-3-3-3"
                                                   << "AKQ2 T98 765 432";
    QTest::newRow("blanks inside lettered holdings") << "S A K Q 2 H 10 9 8 D 7 6 5 C 4 3 2" << "4-3-3-3"
                                                     << "AKQ2 T98 765 432";
    QTest::newRow("void as dash") << "AKQJT - 98765 432" << "5-0-5-3" << "AKQJT - 98765 432";
    QTest::newRow("void between dots") << "AKQJT..98765.432" << "5-0-5-3" << "AKQJT - 98765 432";
    QTest::newRow("void as dash between dots") << "AKQJT.-.98765.432" << "5-0-5-3" << "AKQJT - 98765 432";
    QTest::newRow("suit left out with letters") << "S AKQJT D 98765 C 432" << "5-0-5-3" << "AKQJT - 98765 432";
    QTest::newRow("void named with letters") << "S AKQJT H - D 98765 C 432" << "5-0-5-3" << "AKQJT - 98765 432";
    QTest::newRow("half typed") << "AKQ2 T9" << "4-2-0-0" << "AKQ2 T9 - -";
    QTest::newRow("empty") << "" << "0-0-0-0" << "- - - -";
}

void TestTypedDeal::parseHand()
{
    QFETCH(QString, text);
    QFETCH(QString, lengths);
    QFETCH(QString, written);
    const TypedDeal::Hand hand = TypedDeal::parseHand(text, Deck::North);
    QCOMPARE(hand.errors, QStringList());
    QCOMPARE(::lengths(hand), lengths);
    QCOMPARE(TypedDeal::handText(hand.suits), written);
    QCOMPARE(hand.blank, text.trimmed().isEmpty());
}

void TestTypedDeal::wrongHands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown letter") << "AKX2 T98 765 432" << "In West's hand, \"X\" is neither a rank nor a suit.";
    QTest::newRow("zero alone") << "AK0 T98 765 432" << "In West's hand, \"0\" is neither a rank nor a suit.";
    QTest::newRow("a control character, shown")
        << QStringLiteral("AK%1 T98 765 432").arg(QChar(0)) << "In West's hand, \"\\x00\" is neither a rank nor a suit.";
    QTest::newRow("one alone") << "AK1 T98 765 432" << "In West's hand, \"1\" is no rank: the ten is \"T\" or \"10\".";
    QTest::newRow("five suits") << "AK Q J T 9" << "West's hand has more than four suits.";
    QTest::newRow("five suits with dots") << "A.K.Q.J.T" << "West's hand has more than four suits.";
    QTest::newRow("card twice") << "AKA2 T98 765 432" << "The ace of spades is twice in West's hand.";
    QTest::newRow("ten both ways") << "AKQ2 T10 765 432" << "The ten of hearts is twice in West's hand.";
    QTest::newRow("suit named twice") << "S AK H Q S J" << "West's hand names spades twice.";
    QTest::newRow("ranks before the first suit")
        << "AK H Q" << "In West's hand, the cards before the first suit letter belong to no suit.";
}

void TestTypedDeal::wrongHands()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QCOMPARE(TypedDeal::parseHand(text, Deck::West).errors, QStringList{error});
}

void TestTypedDeal::lineMessages_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QStringList>("north");
    QTest::addColumn<QStringList>("east");
    QTest::addColumn<QStringList>("south");
    QTest::addColumn<QStringList>("west");

    const QStringList none;
    QTest::newRow("right so far") << Lines{"AKQ2 T98", "", "J", ""} << none << none << none << none;
    QTest::newRow("card in two hands")
        << Lines{"A", "A", "", ""} << QStringList{"The ace of spades is in North's and East's hands."}
        << QStringList{"The ace of spades is in North's and East's hands."} << none << none;
    QTest::newRow("card in three hands")
        << Lines{"", "- K", "- K", "- K"} << none
        << QStringList{"The king of hearts is in East's, South's and West's hands."}
        << QStringList{"The king of hearts is in East's, South's and West's hands."}
        << QStringList{"The king of hearts is in East's, South's and West's hands."};
    QTest::newRow("fourteen cards")
        << Lines{"", "", "", "AKQJT98765432 A"} << none << none << none << QStringList{"West has 14 cards."};
    QTest::newRow("text error and double card")
        << Lines{"AX", "A", "", ""}
        << QStringList{"In North's hand, \"X\" is neither a rank nor a suit.",
                       "The ace of spades is in North's and East's hands."}
        << QStringList{"The ace of spades is in North's and East's hands."} << none << none;
}

void TestTypedDeal::lineMessages()
{
    QFETCH(Lines, lines);
    const TypedDeal::Check result = TypedDeal::check(lines);
    QTEST(result.messages[0], "north");
    QTEST(result.messages[1], "east");
    QTEST(result.messages[2], "south");
    QTEST(result.messages[3], "west");
    QVERIFY(!result.ok());
    QCOMPARE(result.filledLine, -1);
}

void TestTypedDeal::fourthLineFillsItself_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("edited");
    QTest::addColumn<int>("filled");

    QTest::newRow("West empty") << Lines{Printed[0], Printed[1], Printed[2], ""} << 2 << 3;
    QTest::newRow("North empty") << Lines{"", Printed[1], Printed[2], Printed[3]} << 3 << 0;
    QTest::newRow("West begun") << Lines{Printed[0], Printed[1], Printed[2], "543 4"} << 2 << 3;
    QTest::newRow("not while West is typed") << Lines{Printed[0], Printed[1], Printed[2], "543 4"} << 3 << -1;
    QTest::newRow("not when West is wrong") << Lines{Printed[0], Printed[1], Printed[2], "A"} << 2 << -1;
    QTest::newRow("not with two lines short") << Lines{Printed[0], Printed[1], "876", ""} << 2 << -1;
    QTest::newRow("nothing left to fill") << Printed << 2 << -1;
}

void TestTypedDeal::fourthLineFillsItself()
{
    QFETCH(Lines, lines);
    QFETCH(int, edited);
    QFETCH(int, filled);
    const TypedDeal::Check result = TypedDeal::check(lines, edited);
    QCOMPARE(result.filledLine, filled);
    if (filled >= 0) {
        QCOMPARE(result.lines[filled], Printed[filled]);
        QVERIFY(result.ok());
        QVERIFY(result.unplaced.isEmpty());
    }
}

void TestTypedDeal::wholeDeal()
{
    const TypedDeal::Check result = TypedDeal::check(SuitPerHand);
    QVERIFY(result.ok());
    QVERIFY(!result.hasMessages());
    QCOMPARE(result.deal->seatOfCard[1], Deck::North);
    QCOMPARE(result.deal->seatOfCard[14], Deck::East);
    QCOMPARE(result.deal->seatOfCard[27], Deck::South);
    QCOMPARE(result.deal->seatOfCard[52], Deck::West);

    // Twelve cards in one hand and fourteen in another is no deal.
    Lines wrong = SuitPerHand;
    wrong[0] = QStringLiteral("AKQJT9876543 - - -");
    wrong[1] = QStringLiteral("2 AKQJT98765432 - -");
    const TypedDeal::Check unbalanced = TypedDeal::check(wrong);
    QVERIFY(!unbalanced.ok());
    QCOMPARE(unbalanced.messages[1], QStringList{"East has 14 cards."});
}

void TestTypedDeal::unplacedCards()
{
    const TypedDeal::Check result = TypedDeal::check({QStringLiteral("AKQJT98765 - - -"), {}, {}, {}});
    QCOMPARE(result.unplaced.size(), 42);
    QCOMPARE(result.unplaced.first(), Deck::cardNumber(0, 11));
    QVERIFY(TypedDeal::unplacedText(result.unplaced).startsWith(QStringLiteral("\u2660 4 3 2   \u2665 A K")));

    const TypedDeal::Check nearly =
        TypedDeal::check({QStringLiteral("AKQJT98765432 - - -"), QStringLiteral("- AKQJT98765432 - -"),
                          QStringLiteral("- - AKQJT9876543 -"), QStringLiteral("- - - AKQJT9876543")});
    QCOMPARE(TypedDeal::unplacedText(nearly.unplaced), QStringLiteral("\u2660 \u2014   \u2665 \u2014   \u2666 2   \u2663 2"));
    QCOMPARE(TypedDeal::spokenUnplaced(nearly.unplaced), QStringLiteral("2 cards unplaced: diamonds two; clubs two"));
    QCOMPARE(TypedDeal::spokenCounts(nearly.hands[2]), QStringLiteral("12 cards: 0 spades, 0 hearts, 12 diamonds, 0 clubs"));
    QCOMPARE(TypedDeal::spokenCounts(TypedDeal::parseHand(QStringLiteral("A"), Deck::North)),
             QStringLiteral("1 card: 1 spade, 0 hearts, 0 diamonds, 0 clubs"));
}

void TestTypedDeal::linesOfADealReadBack()
{
    const TypedDeal::Check result = TypedDeal::check(Printed);
    QVERIFY(result.ok());
    QCOMPARE(TypedDeal::linesOf(*result.deal), Printed);

    // A partial deal: the seats with no cards give empty lines.
    Deal partial;
    partial.seatOfCard[1] = Deck::North;
    partial.seatOfCard[52] = Deck::West;
    QCOMPARE(TypedDeal::linesOf(partial), (Lines{"A - - -", "", "", "- - - 2"}));
}

QTEST_APPLESS_MAIN(TestTypedDeal)
#include "tst_typeddeal.moc"

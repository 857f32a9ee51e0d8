#include "score.h"

#include <QtTest>

using namespace Deck;

Q_DECLARE_METATYPE(Contract)
Q_DECLARE_METATYPE(Deck::Vulnerability)

namespace {

constexpr int Spades = 0;
constexpr int Hearts = 1;
constexpr int Diamonds = 2;
constexpr int Clubs = 3;

Contract contract(int level, int strain, Doubling doubling = Doubling::Undoubled, int declarer = South)
{
    return Contract{level, strain, declarer, doubling};
}

constexpr Doubling X = Doubling::Doubled;
constexpr Doubling XX = Doubling::Redoubled;

}

class TestScore : public QObject {
    Q_OBJECT
private slots:
    void contractScore_data();
    void contractScore();
    void northSouthScore_data();
    void northSouthScore();
    void sideScoreText_data();
    void sideScoreText();
    void resultText_data();
    void resultText();
    void unreadableScoreTexts_data();
    void unreadableScoreTexts();
};

// Worked out from the scoring table: trick score (20 a trick in the minors,
// 30 in the majors, notrump 40 then 30; doubled twice, redoubled four times),
// 50 for a part-score or 300/500 for a game (trick score 100 or more), slam
// 500/750 and grand slam 1000/1500, 50 or 100 for making it doubled or
// redoubled, overtricks at trick value or 100/200 a trick doubled (twice
// that redoubled); undertricks 50/100 each, doubled 100, 200, 200, then 300
// not vulnerable and 200, then 300 vulnerable, redoubled twice that.
void TestScore::contractScore_data()
{
    QTest::addColumn<Contract>("contract");
    QTest::addColumn<bool>("vulnerable");
    QTest::addColumn<int>("tricks");
    QTest::addColumn<int>("score");

    // Part-scores.
    QTest::newRow("1C made") << contract(1, Clubs) << false << 7 << 70;
    QTest::newRow("1C made, vulnerable") << contract(1, Clubs) << true << 7 << 70;
    QTest::newRow("3S+2: still a part-score") << contract(3, Spades) << false << 11 << 200;
    QTest::newRow("1NT made") << contract(1, NoTrump) << false << 7 << 90;
    QTest::newRow("2NT made: 70, no game") << contract(2, NoTrump) << true << 8 << 120;
    // Games.
    QTest::newRow("4S made") << contract(4, Spades) << false << 10 << 420;
    QTest::newRow("4S made, vulnerable") << contract(4, Spades) << true << 10 << 620;
    QTest::newRow("3NT made") << contract(3, NoTrump) << false << 9 << 400;
    QTest::newRow("3NT+1") << contract(3, NoTrump) << false << 10 << 430;
    QTest::newRow("3NT+1, vulnerable") << contract(3, NoTrump) << true << 10 << 630;
    QTest::newRow("5D made") << contract(5, Diamonds) << false << 11 << 400;
    QTest::newRow("4H all thirteen") << contract(4, Hearts) << true << 13 << 710;
    // Slams.
    QTest::newRow("6S made, vulnerable") << contract(6, Spades) << true << 12 << 1430;
    QTest::newRow("6D made") << contract(6, Diamonds) << false << 12 << 920;
    QTest::newRow("7NT made, vulnerable") << contract(7, NoTrump) << true << 13 << 2220;
    QTest::newRow("7C made") << contract(7, Clubs) << false << 13 << 1440;
    // Doubled and redoubled, made: the doubled trick score can reach game.
    QTest::newRow("1NTx made") << contract(1, NoTrump, X) << false << 7 << 180;
    QTest::newRow("2Cx made") << contract(2, Clubs, X) << false << 8 << 180;
    QTest::newRow("2Hx made: game") << contract(2, Hearts, X) << false << 8 << 470;
    QTest::newRow("1NTxx made: game") << contract(1, NoTrump, XX) << false << 7 << 560;
    QTest::newRow("1Cx+2") << contract(1, Clubs, X) << false << 9 << 340;
    QTest::newRow("1Cx+2, vulnerable") << contract(1, Clubs, X) << true << 9 << 540;
    QTest::newRow("4Sx made, vulnerable") << contract(4, Spades, X) << true << 10 << 790;
    QTest::newRow("4Hxx+1, vulnerable") << contract(4, Hearts, XX) << true << 11 << 1480;
    QTest::newRow("4Hxx+1") << contract(4, Hearts, XX) << false << 11 << 1080;
    QTest::newRow("6Hx made, vulnerable") << contract(6, Hearts, X) << true << 12 << 1660;
    QTest::newRow("7NTxx made, vulnerable") << contract(7, NoTrump, XX) << true << 13 << 2980;
    // Down undoubled.
    QTest::newRow("4S-1") << contract(4, Spades) << false << 9 << -50;
    QTest::newRow("4S-1, vulnerable") << contract(4, Spades) << true << 9 << -100;
    QTest::newRow("7NT no trick, vulnerable") << contract(7, NoTrump) << true << 0 << -1300;
    // Down doubled and redoubled.
    QTest::newRow("3Hx-1") << contract(3, Hearts, X) << false << 8 << -100;
    QTest::newRow("3Hx-3") << contract(3, Hearts, X) << false << 6 << -500;
    QTest::newRow("3Hx-3, vulnerable") << contract(3, Hearts, X) << true << 6 << -800;
    QTest::newRow("4Sx-4: 300 from the fourth") << contract(4, Spades, X) << false << 6 << -800;
    QTest::newRow("4Sx-5") << contract(4, Spades, X) << false << 5 << -1100;
    QTest::newRow("4Sx-4, vulnerable") << contract(4, Spades, X) << true << 6 << -1100;
    QTest::newRow("1NTxx-1, vulnerable") << contract(1, NoTrump, XX) << true << 6 << -400;
    QTest::newRow("6NTxx-2") << contract(6, NoTrump, XX) << false << 10 << -600;
    QTest::newRow("7NTxx no trick, vulnerable") << contract(7, NoTrump, XX) << true << 0 << -7600;
    // Passed out.
    QTest::newRow("passed out") << Contract{} << true << 0 << 0;
}

void TestScore::contractScore()
{
    QFETCH(Contract, contract);
    QFETCH(bool, vulnerable);
    QFETCH(int, tricks);
    QFETCH(int, score);
    QCOMPARE(Deck::contractScore(contract, vulnerable, tricks), score);
}

void TestScore::northSouthScore_data()
{
    QTest::addColumn<Contract>("contract");
    QTest::addColumn<Deck::Vulnerability>("vulnerability");
    QTest::addColumn<int>("tricks");
    QTest::addColumn<int>("score");
    QTest::newRow("North makes, EW vulnerable") << contract(4, Spades, Doubling::Undoubled, North)
                                                << Vulnerability::EW << 10 << 420;
    QTest::newRow("East makes, EW vulnerable") << contract(4, Spades, Doubling::Undoubled, East)
                                               << Vulnerability::EW << 10 << -620;
    QTest::newRow("West makes, NS vulnerable") << contract(4, Spades, Doubling::Undoubled, West)
                                               << Vulnerability::NS << 10 << -420;
    QTest::newRow("South goes down, all vulnerable") << contract(3, Hearts, X, South) << Vulnerability::All << 6
                                                     << -800;
    QTest::newRow("West goes down") << contract(2, Clubs, Doubling::Undoubled, West) << Vulnerability::None << 7
                                    << 50;
}

void TestScore::northSouthScore()
{
    QFETCH(Contract, contract);
    QFETCH(Deck::Vulnerability, vulnerability);
    QFETCH(int, tricks);
    QFETCH(int, score);
    QCOMPARE(Deck::northSouthScore(contract, vulnerability, tricks), score);
}

void TestScore::sideScoreText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("score");
    QTest::newRow("north-south") << QStringLiteral("NS 420") << 420;
    QTest::newRow("east-west") << QStringLiteral("EW 300") << -300;
    QTest::newRow("nothing") << QStringLiteral("NS 0") << 0;
}

void TestScore::sideScoreText()
{
    QFETCH(QString, text);
    QFETCH(int, score);
    QCOMPARE(Deck::sideScoreText(score), text);
    QCOMPARE(northSouthScoreOfText(text), std::optional<int>(score));
    // Other programs' spacing and case.
    QCOMPARE(northSouthScoreOfText(u' ' + text.toLower().replace(u' ', QStringLiteral("  ")) + u' '),
             std::optional<int>(score));
}

void TestScore::resultText_data()
{
    QTest::addColumn<Contract>("contract");
    QTest::addColumn<bool>("vulnerable");
    QTest::addColumn<int>("tricks");
    QTest::addColumn<QString>("text");
    QTest::newRow("an overtrick") << contract(4, Hearts, Doubling::Undoubled, North) << false << 11
                                  << QStringLiteral("4H by North made with an overtrick: +450");
    QTest::newRow("exactly") << contract(3, NoTrump) << true << 9 << QStringLiteral("3NT by South made exactly: +600");
    QTest::newRow("overtricks doubled") << contract(2, Spades, X, East) << false << 10
                                        << QStringLiteral("2Sx by East made with 2 overtricks: +670");
    QTest::newRow("down") << contract(4, Spades, X, West) << false << 8 << QStringLiteral("4Sx by West went 2 down: -300");
    QTest::newRow("all thirteen") << contract(7, Clubs) << true << 13 << QStringLiteral("7C by South made exactly: +2140");
    QTest::newRow("passed out") << Contract{} << false << 0 << QStringLiteral("Passed out");
}

void TestScore::resultText()
{
    QFETCH(Contract, contract);
    QFETCH(bool, vulnerable);
    QFETCH(int, tricks);
    QFETCH(QString, text);
    QCOMPARE(Deck::resultText(contract, vulnerable, tricks, SuitStyle::Letters), text);
}

void TestScore::unreadableScoreTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("side only") << "NS";
    QTest::newRow("no side") << "420";
    QTest::newRow("a seat") << "N 420";
    QTest::newRow("trailing words") << "NS 420 points";
    QTest::newRow("too large for a number") << "NS 99999999999";
}

void TestScore::unreadableScoreTexts()
{
    QFETCH(QString, text);
    QCOMPARE(northSouthScoreOfText(text), std::optional<int>());
}

QTEST_APPLESS_MAIN(TestScore)
#include "tst_score.moc"

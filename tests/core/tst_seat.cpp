#include "boardconditions.h"

#include <QtTest>

using namespace Deck;

Q_DECLARE_METATYPE(Deck::Vulnerability)

class TestSeat : public QObject {
    Q_OBJECT
private slots:
    void aroundTheTable_data();
    void aroundTheTable();
    void seatsAfter_data();
    void seatsAfter();
    void vulnerable_data();
    void vulnerable();
};

void TestSeat::aroundTheTable_data()
{
    QTest::addColumn<int>("seat");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("partner");
    QTest::addColumn<int>("rho");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("name");
    QTest::newRow("North") << North << East << South << West << "N" << "North";
    QTest::newRow("East") << East << South << West << North << "E" << "East";
    QTest::newRow("South") << South << West << North << East << "S" << "South";
    QTest::newRow("West") << West << North << East << South << "W" << "West";
    QTest::newRow("no seat") << 0 << 0 << 0 << 0 << "" << "";
    QTest::newRow("past South") << 5 << 0 << 0 << 0 << "" << "";
}

void TestSeat::aroundTheTable()
{
    QFETCH(int, seat);
    QFETCH(int, next);
    QFETCH(int, partner);
    QFETCH(int, rho);
    QFETCH(QString, letter);
    QFETCH(QString, name);
    QCOMPARE(nextSeat(seat), next);
    QCOMPARE(leftHandOpponent(seat), next);
    QCOMPARE(Deck::partner(seat), partner);
    QCOMPARE(rightHandOpponent(seat), rho);
    QCOMPARE(seatLetter(seat), letter);
    QCOMPARE(seatName(seat), name);
    if (isSeat(seat)) {
        QCOMPARE(seatOfLetter(letter), seat);
        QCOMPARE(seatOfLetter(u' ' + letter.toLower()), seat);
        QCOMPARE(Clockwise[clockwiseIndex(seat)], seat);
        QCOMPARE(sameSide(seat, partner), true);
        QCOMPARE(sameSide(seat, next), false);
        QCOMPARE(isNorthSouth(seat), seat == North || seat == South);
    } else {
        QCOMPARE(clockwiseIndex(seat), -1);
    }
}

void TestSeat::seatsAfter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("steps");
    QTest::newRow("itself") << West << West << 0;
    QTest::newRow("North to East") << North << East << 1;
    QTest::newRow("North to West") << North << West << 3;
    QTest::newRow("West to North") << West << North << 1;
    QTest::newRow("East to West") << East << West << 2;
}

void TestSeat::seatsAfter()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, steps);
    QCOMPARE(Deck::seatsAfter(from, to), steps);
}

void TestSeat::vulnerable_data()
{
    QTest::addColumn<Deck::Vulnerability>("vulnerability");
    QTest::addColumn<int>("seat");
    QTest::addColumn<bool>("vulnerable");
    QTest::newRow("none, North") << Vulnerability::None << North << false;
    QTest::newRow("NS, South") << Vulnerability::NS << South << true;
    QTest::newRow("NS, East") << Vulnerability::NS << East << false;
    QTest::newRow("EW, West") << Vulnerability::EW << West << true;
    QTest::newRow("EW, North") << Vulnerability::EW << North << false;
    QTest::newRow("all, East") << Vulnerability::All << East << true;
    QTest::newRow("all, no seat") << Vulnerability::All << 0 << false;
}

void TestSeat::vulnerable()
{
    QFETCH(Deck::Vulnerability, vulnerability);
    QFETCH(int, seat);
    QFETCH(bool, vulnerable);
    QCOMPARE(isVulnerable(vulnerability, seat), vulnerable);
    QCOMPARE((BoardConditions{North, vulnerability}.vulnerable(seat)), vulnerable);
}

QTEST_APPLESS_MAIN(TestSeat)
#include "tst_seat.moc"

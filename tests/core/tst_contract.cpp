#include "contract.h"

#include <QtTest>

using namespace Deck;

Q_DECLARE_METATYPE(Contract)
Q_DECLARE_METATYPE(std::optional<Contract>)

namespace {

constexpr int Spades = 0;
constexpr int Hearts = 1;
constexpr int Diamonds = 2;
constexpr int Clubs = 3;

std::optional<Contract> contract(int level, int strain, int declarer, Doubling doubling = Doubling::Undoubled)
{
    return Contract{level, strain, declarer, doubling};
}

}

class TestContract : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void text_data();
    void text();
    void spoken_data();
    void spoken();
    void inStyle_data();
    void inStyle();
    void strainOfText_data();
    void strainOfText();
};

void TestContract::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Contract>>("expected");
    QTest::newRow("4SN") << "4SN" << contract(4, Spades, North);
    QTest::newRow("3NTS") << "3NTS" << contract(3, NoTrump, South);
    QTest::newRow("4HE") << "4HE" << contract(4, Hearts, East);
    QTest::newRow("7Cw") << "7Cw" << contract(7, Clubs, West);
    QTest::newRow("lower case, blanks") << " 1dn " << contract(1, Diamonds, North);
    QTest::newRow("3ntn") << "3ntn" << contract(3, NoTrump, North);
    QTest::newRow("doubled, by") << "4Sx by S" << contract(4, Spades, South, Doubling::Doubled);
    QTest::newRow("redoubled") << "7NTxxW" << contract(7, NoTrump, West, Doubling::Redoubled);
    QTest::newRow("doubled, no blanks") << "4SxN" << contract(4, Spades, North, Doubling::Doubled);
    QTest::newRow("upper case X, BY") << "2HXX BY E" << contract(2, Hearts, East, Doubling::Redoubled);
    QTest::newRow("by without doubling") << "6c by n" << contract(6, Clubs, North);
    QTest::newRow("empty") << "" << std::optional<Contract>();
    QTest::newRow("level 0") << "0SN" << std::optional<Contract>();
    QTest::newRow("level 8") << "8SN" << std::optional<Contract>();
    QTest::newRow("two digits") << "10SN" << std::optional<Contract>();
    QTest::newRow("no declarer") << "4S" << std::optional<Contract>();
    QTest::newRow("by nobody") << "4Sx by" << std::optional<Contract>();
    QTest::newRow("no level") << "SN" << std::optional<Contract>();
    QTest::newRow("a side, not a seat") << "4SNS" << std::optional<Contract>();
    QTest::newRow("by a side") << "4S by NS" << std::optional<Contract>();
    // N alone is no strain: "4NS" could as well be meant for North-South.
    QTest::newRow("N for notrump") << "4NS" << std::optional<Contract>();
    QTest::newRow("doubled thrice") << "4SxxxN" << std::optional<Contract>();
    QTest::newRow("no such strain") << "4TN" << std::optional<Contract>();
    QTest::newRow("seat's name") << "4S by north" << contract(4, Spades, North);
    QTest::newRow("part of a name") << "4S Nort" << std::optional<Contract>();
    QTest::newRow("pass") << "Pass" << std::optional<Contract>();
}

void TestContract::parse()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Contract>, expected);
    QCOMPARE(parseContract(text), expected);
}

void TestContract::text_data()
{
    QTest::addColumn<Contract>("contract");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::newRow("symbols") << *contract(4, Spades, North) << int(SuitStyle::Colour) << "4\u2660 by North";
    QTest::newRow("letters") << *contract(3, NoTrump, West) << int(SuitStyle::Letters) << "3NT by West";
    QTest::newRow("doubled") << *contract(5, Hearts, East, Doubling::Doubled) << int(SuitStyle::Colour)
                             << "5\u2665x by East";
    QTest::newRow("redoubled") << *contract(7, NoTrump, South, Doubling::Redoubled) << int(SuitStyle::Letters)
                               << "7NTxx by South";
    QTest::newRow("passed out") << Contract{} << int(SuitStyle::Letters) << "Pass";
}

void TestContract::text()
{
    QFETCH(Contract, contract);
    QFETCH(int, style);
    QFETCH(QString, text);
    QCOMPARE(contractText(contract, SuitStyle(style)), text);
    // What the letters write is read back.
    if (!contract.passedOut() && SuitStyle(style) == SuitStyle::Letters)
        QCOMPARE(parseContract(text), std::optional<Contract>(contract));
}

void TestContract::strainOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("strain");
    QTest::newRow("NT") << "NT" << NoTrump;
    QTest::newRow("nt") << "nt" << NoTrump;
    QTest::newRow("N") << "N" << NoTrump;
    QTest::newRow("S") << "S" << Spades;
    QTest::newRow("h") << "h" << Hearts;
    QTest::newRow("D") << "D" << Diamonds;
    QTest::newRow("c") << "c" << Clubs;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("two suits") << "SH" << -1;
    QTest::newRow("NTX") << "NTX" << -1;
    QTest::newRow("symbol") << "\u2660" << -1;
}

void TestContract::strainOfText()
{
    QFETCH(QString, text);
    QFETCH(int, strain);
    QCOMPARE(Deck::strainOfText(text), strain);
    if (strain >= 0 && text.size() > 1)
        QCOMPARE(strainText(strain).compare(text, Qt::CaseInsensitive), 0);
}

QTEST_APPLESS_MAIN(TestContract)
// Written contracts and scores, as a screen reader is to say them.
void TestContract::spoken_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("par tag") << "NS 4S" << "North-South 4 spades";
    QTest::newRow("par with score") << "Par: NS 3NT (NS 400)" << "Par: North-South 3 notrump (North-South 400)";
    QTest::newRow("doubled, symbols") << "5\u2665x by North-South, 2 down" << "5 hearts doubled by North-South, 2 down";
    QTest::newRow("redoubled, letters") << "EW 7CXX" << "East-West 7 clubs redoubled";
    QTest::newRow("two contracts") << "NS 4H, NS 4S" << "North-South 4 hearts, North-South 4 spades";
    QTest::newRow("plus score") << "EW +300" << "East-West plus 300";
    QTest::newRow("a score is no contract") << "NS 420" << "North-South 420";
    QTest::newRow("N alone is notrump") << "3N" << "3 notrump";
    QTest::newRow("words stay") << "Pass" << "Pass";
}

void TestContract::spoken()
{
    QFETCH(QString, written);
    QFETCH(QString, spoken);
    QCOMPARE(spokenContractText(written), spoken);
}

// Par as the tables beside it write suits.
void TestContract::inStyle_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("shown");
    QTest::newRow("colour") << "Par: NS 4H (NS 420)" << int(SuitStyle::Colour) << "Par: NS 4\u2665 (NS 420)";
    QTest::newRow("doubled, notrump stays") << "EW 5Dx, EW 3NT" << int(SuitStyle::Colour) << "EW 5\u2666x, EW 3NT";
    QTest::newRow("letters stay letters") << "NS 4\u2660" << int(SuitStyle::Letters) << "NS 4S";
    QTest::newRow("no bid") << "NS 420" << int(SuitStyle::Colour) << "NS 420";
}

void TestContract::inStyle()
{
    QFETCH(QString, written);
    QFETCH(int, style);
    QFETCH(QString, shown);
    QCOMPARE(contractTextInStyle(written, SuitStyle(style)), shown);
}

#include "tst_contract.moc"

// The readers and writers every command, window and file shares:
// contracts, calls, vulnerability and cards, each as players and other
// programs write them, and what is said of what cannot be read.
#include "boardconditions.h"
#include "call.h"
#include "contract.h"
#include "pbnboard.h"

#include <QtTest>

using namespace Deck;

Q_DECLARE_METATYPE(Contract)
Q_DECLARE_METATYPE(std::optional<Contract>)
Q_DECLARE_METATYPE(std::optional<Call>)

namespace {

constexpr int Spades = 0;
constexpr int Hearts = 1;
constexpr int Diamonds = 2;
constexpr int Clubs = 3;

std::optional<Contract> contract(int level, int strain, int declarer, Doubling doubling = Doubling::Undoubled)
{
    return Contract{level, strain, declarer, doubling};
}

const std::optional<Contract> None;

}

class TestNotation : public QObject {
    Q_OBJECT
private slots:
    void contractWithDeclarer_data();
    void contractWithDeclarer();
    void contractWithoutDeclarer_data();
    void contractWithoutDeclarer();
    void calls_data();
    void calls();
    void auction_data();
    void auction();
    void vulnerability_data();
    void vulnerability();
    void cards_data();
    void cards();
    void pbnBoard();
    void text_data();
    void text();
    void spoken_data();
    void spoken();
    void inStyle_data();
    void inStyle();
    void strainOfText_data();
    void strainOfText();
};

void TestNotation::contractWithDeclarer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Contract>>("expected");
    QTest::newRow("3NS") << "3NS" << contract(3, NoTrump, South);
    QTest::newRow("3NTS") << "3NTS" << contract(3, NoTrump, South);
    QTest::newRow("3N S") << "3N S" << contract(3, NoTrump, South);
    QTest::newRow("3 nt s") << "3 nt s" << contract(3, NoTrump, South);
    QTest::newRow("3NN") << "3NN" << contract(3, NoTrump, North);
    QTest::newRow("4SN") << "4SN" << contract(4, Spades, North);
    QTest::newRow("4HE") << "4HE" << contract(4, Hearts, East);
    QTest::newRow("7Cw") << "7Cw" << contract(7, Clubs, West);
    QTest::newRow("lower case, blanks") << " 1dn " << contract(1, Diamonds, North);
    QTest::newRow("doubled, by") << "4SX by S" << contract(4, Spades, South, Doubling::Doubled);
    QTest::newRow("redoubled") << "7NTxxW" << contract(7, NoTrump, West, Doubling::Redoubled);
    QTest::newRow("redoubled N") << "7NxxW" << contract(7, NoTrump, West, Doubling::Redoubled);
    QTest::newRow("doubled, no blanks") << "4SxN" << contract(4, Spades, North, Doubling::Doubled);
    QTest::newRow("upper case X, BY") << "2HXX BY E" << contract(2, Hearts, East, Doubling::Redoubled);
    QTest::newRow("by without doubling") << "6c by n" << contract(6, Clubs, North);
    QTest::newRow("seat's name") << "4S by north" << contract(4, Spades, North);
    QTest::newRow("symbol") << "4\u2660 by North" << contract(4, Spades, North);
    QTest::newRow("outlined symbol") << "5\u2661x E" << contract(5, Hearts, East, Doubling::Doubled);
    QTest::newRow("passed out") << "pass" << std::optional<Contract>(Contract{});
    QTest::newRow("empty") << "" << None;
    QTest::newRow("level 0") << "0SN" << None;
    QTest::newRow("level 8") << "8SN" << None;
    QTest::newRow("two digits") << "10SN" << None;
    QTest::newRow("no declarer") << "4S" << None;
    QTest::newRow("notrump, no declarer") << "3NT" << None;
    QTest::newRow("by nobody") << "4Sx by" << None;
    QTest::newRow("no level") << "SN" << None;
    QTest::newRow("a side, not a seat") << "4SNS" << None;
    QTest::newRow("by a side") << "4S by NS" << None;
    QTest::newRow("doubled thrice") << "4SxxxN" << None;
    QTest::newRow("no such strain") << "4TN" << None;
    QTest::newRow("part of a name") << "4S Nort" << None;
    QTest::newRow("two contracts") << "4SN 3NS" << None;
}

void TestNotation::contractWithDeclarer()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Contract>, expected);
    const ContractReading read = readContract(text);
    QCOMPARE(read.contract, expected);
    QCOMPARE(parseContract(text), expected);
    if (expected) {
        QVERIFY(read.error.isEmpty());
    } else {
        QCOMPARE(read.error, QStringLiteral("\"%1\" is not a contract: a contract is a level 1 to 7, a strain (C, D, H, "
                                            "S or NT), X or XX when doubled, and the declarer (N, E, S or W), as "
                                            "3NTS, 4SX by N or Pass.")
                                 .arg(text));
    }
    // What is read is written back and read again the same.
    if (expected && !expected->passedOut()) {
        QCOMPARE(parseContract(contractText(*expected, SuitStyle::Letters)), expected);
        QCOMPARE(parseContract(contractCode(*expected) + seatLetter(expected->declarer)), expected);
    }
}

void TestNotation::contractWithoutDeclarer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Contract>>("expected");
    // The declarer is the [Declarer] tag's: South stands in.
    QTest::newRow("4S") << "4S" << contract(4, Spades, South);
    QTest::newRow("3NTX") << "3NTX" << contract(3, NoTrump, South, Doubling::Doubled);
    QTest::newRow("3N") << "3N" << contract(3, NoTrump, South);
    QTest::newRow("6Dxx") << "6Dxx" << contract(6, Diamonds, South, Doubling::Redoubled);
    QTest::newRow("Pass") << "Pass" << std::optional<Contract>(Contract{});
    QTest::newRow("with a declarer") << "4SN" << None;
    QTest::newRow("unknown") << "?" << None;
    QTest::newRow("a strain alone") << "NT" << None;
}

void TestNotation::contractWithoutDeclarer()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Contract>, expected);
    const ContractReading read = readContract(text, ContractForm::WithoutDeclarer);
    QCOMPARE(read.contract, expected);
    if (!expected) {
        QCOMPARE(read.error, QStringLiteral("\"%1\" is not a contract: a contract is a level 1 to 7, a strain (C, D, H, "
                                            "S or NT), and X or XX when doubled, as 4S, 3NTX or Pass.")
                                 .arg(text));
    } else {
        QCOMPARE(readContract(contractCode(*expected), ContractForm::WithoutDeclarer).contract, expected);
    }
}

void TestNotation::calls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Call>>("expected");
    QTest::addColumn<QString>("written");
    const Call pass;
    const Call dbl{Call::Kind::Double};
    const Call rdbl{Call::Kind::Redouble};
    QTest::newRow("Pass") << "Pass" << std::optional(pass) << "Pass";
    QTest::newRow("p") << "p" << std::optional(pass) << "Pass";
    QTest::newRow("X") << "X" << std::optional(dbl) << "X";
    QTest::newRow("d") << "d" << std::optional(dbl) << "X";
    QTest::newRow("Dbl") << "Dbl" << std::optional(dbl) << "X";
    QTest::newRow("double") << " double " << std::optional(dbl) << "X";
    QTest::newRow("XX") << "xx" << std::optional(rdbl) << "XX";
    QTest::newRow("r") << "R" << std::optional(rdbl) << "XX";
    QTest::newRow("Rdbl") << "Rdbl" << std::optional(rdbl) << "XX";
    QTest::newRow("1C") << "1C" << std::optional(Call::bid(1, Clubs)) << "1C";
    QTest::newRow("3NT") << "3NT" << std::optional(Call::bid(3, NoTrump)) << "3NT";
    QTest::newRow("3n") << "3n" << std::optional(Call::bid(3, NoTrump)) << "3NT";
    QTest::newRow("2 hearts symbol") << "2 \u2665" << std::optional(Call::bid(2, Hearts)) << "2H";
    QTest::newRow("7s") << "7s" << std::optional(Call::bid(7, Spades)) << "7S";
    QTest::newRow("level 8") << "8S" << std::optional<Call>() << "";
    QTest::newRow("no strain") << "4" << std::optional<Call>() << "";
    QTest::newRow("a contract with declarer") << "4SN" << std::optional<Call>() << "";
    QTest::newRow("three doubles") << "XXX" << std::optional<Call>() << "";
    QTest::newRow("empty") << "" << std::optional<Call>() << "";
}

void TestNotation::calls()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Call>, expected);
    QFETCH(QString, written);
    QString error;
    const std::optional<Call> call = readCall(text, &error);
    QCOMPARE(call, expected);
    if (call) {
        QCOMPARE(callText(*call), written);
        QCOMPARE(readCall(written), call);
    } else {
        QCOMPARE(error, QStringLiteral("\"%1\" is not a call: a call is Pass, X to double, XX to redouble, or a bid of "
                                       "a level 1 to 7 and a strain, as 1C or 3NT.")
                            .arg(text.trimmed()));
    }
}

void TestNotation::auction_data()
{
    QTest::addColumn<QString>("calls");
    QTest::addColumn<int>("dealer");
    QTest::addColumn<std::optional<Contract>>("expected");
    QTest::newRow("declarer named the strain first") << "1H P 2H P 4H P P P" << North << contract(4, Hearts, North);
    QTest::newRow("partner named it first") << "1S P 2H P 4H P P P" << North << contract(4, Hearts, South);
    QTest::newRow("doubled") << "P 1N X P P P" << East << contract(1, NoTrump, South, Doubling::Doubled);
    QTest::newRow("redoubled") << "1C X XX P P P" << West << contract(1, Clubs, West, Doubling::Redoubled);
    QTest::newRow("a bid after a double") << "1C X 1H P P P" << West << contract(1, Hearts, East);
    QTest::newRow("passed out") << "P P P P" << South << std::optional<Contract>(Contract{});
    QTest::newRow("not over") << "1C P P" << North << None;
    QTest::newRow("a call after the end") << "1C P P P P" << North << None;
    QTest::newRow("a double of nothing") << "X P P P P" << North << None;
}

void TestNotation::auction()
{
    QFETCH(QString, calls);
    QFETCH(int, dealer);
    QFETCH(std::optional<Contract>, expected);
    QList<Call> read;
    for (const QString &word : calls.split(u' ')) {
        const std::optional<Call> call = readCall(word);
        QVERIFY2(call, qPrintable(word));
        read << *call;
    }
    QCOMPARE(contractOfAuction(read, dealer), expected);
}

void TestNotation::vulnerability_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("expected");   // -1 for none
    QTest::newRow("None") << "None" << int(Vulnerability::None);
    QTest::newRow("Love") << "love" << int(Vulnerability::None);
    QTest::newRow("-") << " - " << int(Vulnerability::None);
    QTest::newRow("NS") << "ns" << int(Vulnerability::NS);
    QTest::newRow("N-S") << "N-S" << int(Vulnerability::NS);
    QTest::newRow("North-South") << "north-south" << int(Vulnerability::NS);
    QTest::newRow("EW") << "EW" << int(Vulnerability::EW);
    QTest::newRow("E-W") << "e-w" << int(Vulnerability::EW);
    QTest::newRow("All") << "ALL" << int(Vulnerability::All);
    QTest::newRow("Both") << "both" << int(Vulnerability::All);
    QTest::newRow("a seat") << "N" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("neither") << "neither" << -1;
}

void TestNotation::vulnerability()
{
    QFETCH(QString, word);
    QFETCH(int, expected);
    const std::optional<Vulnerability> read = vulnerabilityOfWord(word);
    QCOMPARE(read ? int(*read) : -1, expected);
    // Every word the program writes is read back.
    if (read) {
        QCOMPARE(vulnerabilityOfWord(vulnerabilityWord(*read)), read);
        QCOMPARE(vulnerabilityOfWord(vulnerabilityText(*read)), read);
        QCOMPARE(vulnerabilityOfWord(spokenVulnerability(*read)), read);
    }
}

void TestNotation::cards_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("card");
    QTest::newRow("letters") << "SQ" << cardNumber(0, 3);
    QTest::newRow("lower case, blanks") << " hk " << cardNumber(1, 2);
    QTest::newRow("ten as 10") << "D10" << cardNumber(2, 5);
    QTest::newRow("ten as T") << "CT" << cardNumber(3, 5);
    QTest::newRow("symbol") << "\u2660A" << cardNumber(0, 1);
    QTest::newRow("outlined heart") << "\u26612" << cardNumber(1, 13);
    QTest::newRow("outlined club") << "\u2667J" << cardNumber(3, 4);
    QTest::newRow("no rank") << "S" << 0;
    QTest::newRow("rank 1") << "S1" << 0;
    QTest::newRow("rank alone") << "Q" << 0;
    QTest::newRow("no suit") << "XQ" << 0;
    QTest::newRow("too long") << "SQQ" << 0;
    QTest::newRow("ten and more") << "S100" << 0;
}

void TestNotation::cards()
{
    QFETCH(QString, text);
    QFETCH(int, card);
    QCOMPARE(cardOfText(text), card);
    if (card) {
        QCOMPARE(cardOfText(cardCode(card)), card);
        QCOMPARE(cardOfText(cardText(card, SuitStyle::Colour)), card);
        QCOMPARE(cardOfText(cardText(card, SuitStyle::Outline)), card);
    }
}

// A board as the export format writes it, and a value that would end its
// tag early.
void TestNotation::pbnBoard()
{
    Deal deal;
    for (int card = 1; card <= CardCount; ++card)
        deal.seatOfCard[card] = Clockwise[size_t(suitOfCard(card))];
    PbnBoard::Roster roster;
    roster.event = "Club \"Pairs\"\\";
    roster.board = "7";
    roster.setConditions({South, Vulnerability::All});
    QByteArray text;
    PbnBoard::append(text, roster, holdingsOf(deal), "\n");
    QCOMPARE(text, QByteArray("[Event \"Club \\\"Pairs\\\"\\\\\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Board \"7\"]\n"
                              "[West \"?\"]\n[North \"?\"]\n[East \"?\"]\n[South \"?\"]\n[Dealer \"S\"]\n"
                              "[Vulnerable \"All\"]\n"
                              "[Deal \"S:..AKQJT98765432. ...AKQJT98765432 AKQJT98765432... .AKQJT98765432..\"]\n"
                              "[Scoring \"?\"]\n[Declarer \"?\"]\n[Contract \"?\"]\n[Result \"?\"]\n\n"));
    QCOMPARE(PbnBoard::dealValue(Deal{}, West), QByteArray("W:- - - -"));
}

void TestNotation::text_data()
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

void TestNotation::text()
{
    QFETCH(Contract, contract);
    QFETCH(int, style);
    QFETCH(QString, text);
    QCOMPARE(contractText(contract, SuitStyle(style)), text);
    // What the letters write is read back.
    if (!contract.passedOut() && SuitStyle(style) == SuitStyle::Letters)
        QCOMPARE(parseContract(text), std::optional<Contract>(contract));
}

void TestNotation::strainOfText_data()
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

void TestNotation::strainOfText()
{
    QFETCH(QString, text);
    QFETCH(int, strain);
    QCOMPARE(Deck::strainOfText(text), strain);
    if (strain >= 0 && text.size() > 1)
        QCOMPARE(strainText(strain).compare(text, Qt::CaseInsensitive), 0);
}


// Written contracts and scores, as a screen reader is to say them.
void TestNotation::spoken_data()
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

void TestNotation::spoken()
{
    QFETCH(QString, written);
    QFETCH(QString, spoken);
    QCOMPARE(spokenContractText(written), spoken);
}

// Par as the tables beside it write suits.
void TestNotation::inStyle_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("shown");
    QTest::newRow("colour") << "Par: NS 4H (NS 420)" << int(SuitStyle::Colour) << "Par: NS 4\u2665 (NS 420)";
    QTest::newRow("doubled, notrump stays") << "EW 5Dx, EW 3NT" << int(SuitStyle::Colour) << "EW 5\u2666x, EW 3NT";
    QTest::newRow("letters stay letters") << "NS 4\u2660" << int(SuitStyle::Letters) << "NS 4S";
    QTest::newRow("no bid") << "NS 420" << int(SuitStyle::Colour) << "NS 420";
}

void TestNotation::inStyle()
{
    QFETCH(QString, written);
    QFETCH(int, style);
    QFETCH(QString, shown);
    QCOMPARE(contractTextInStyle(written, SuitStyle(style)), shown);
}

QTEST_APPLESS_MAIN(TestNotation)
#include "tst_notation.moc"

// The auction's rules: which calls the Laws allow after which, the sentence
// that refuses the others, and the contract and declarer each complete
// auction reaches.
#include "auction.h"

#include <QtTest>

using namespace Deck;

namespace {

// "1NT P 2H! P" as a list of calls; "!" alerts the call before it.
QList<MadeCall> callsOf(const QString &text)
{
    QList<MadeCall> calls;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        MadeCall made;
        if (word.endsWith(u'!')) {
            made.alerted = true;
            word.chop(1);
        }
        const auto call = readCall(word);
        if (!call)
            qFatal("not a call in the test: %s", qPrintable(word));
        made.call = *call;
        calls.append(made);
    }
    return calls;
}

}

class TestAuction : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void contract_data();
    void contract();
    void turnAndTakeBack();
    void spoken_data();
    void spoken();
    void bidsInASentence_data();
    void bidsInASentence();
};

void TestAuction::rules_data()
{
    QTest::addColumn<int>("dealer");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("opening bid") << North << "" << "1C" << "";
    QTest::newRow("higher strain") << North << "1H" << "1S" << "";
    QTest::newRow("higher level") << North << "1NT" << "2C" << "";
    QTest::newRow("lower strain") << North << "2H P" << "2C" << "2♣ is not higher than 2♥.";
    QTest::newRow("same bid") << North << "3NT" << "3NT" << "3NT is not higher than 3NT.";
    QTest::newRow("lower after passes") << North << "1S P P" << "1H" << "1♥ is not higher than 1♠.";
    QTest::newRow("double an opponent") << North << "1S" << "X" << "";
    QTest::newRow("double in the pass-out seat") << North << "1S P P" << "X" << "";
    QTest::newRow("double with no bid") << North << "P" << "X" << "East cannot double: there is no bid to double.";
    QTest::newRow("double the partner") << North << "1S P" << "X"
                                        << "South cannot double: the last bid is his partner's.";
    QTest::newRow("double the partner, West") << South << "1S P" << "X"
                                              << "North cannot double: the last bid is his partner's.";
    QTest::newRow("double twice") << North << "1S X P" << "X" << "West cannot double: 1♠ is doubled already.";
    QTest::newRow("double a redouble") << North << "1S X XX" << "X" << "West cannot double: 1♠ is redoubled.";
    QTest::newRow("double after a new bid") << North << "1S X 2S" << "X" << "";
    QTest::newRow("redouble an opponent's double") << North << "1S X" << "XX" << "";
    QTest::newRow("redouble later in the round") << North << "1S X P P" << "XX" << "";
    QTest::newRow("redouble without a double") << North << "1S P" << "XX"
                                               << "South cannot redouble: nothing has been doubled.";
    QTest::newRow("redouble the own side's double") << North << "1S X P" << "XX"
                                                    << "West cannot redouble: the double is his own side's.";
    QTest::newRow("redouble twice") << North << "1S X XX P" << "XX"
                                    << "North cannot redouble: 1♠ is redoubled already.";
    QTest::newRow("after three passes") << North << "1C P P P" << "1D"
                                        << "The auction is over: three passes followed the last call.";
    QTest::newRow("after a pass-out") << East << "P P P P" << "P" << "The auction is over: the board was passed out.";
    QTest::newRow("three passes at the start") << North << "P P P" << "1C" << "";
    QTest::newRow("seven notrump is the top") << North << "7NT" << "7S" << "7♠ is not higher than 7NT.";
}

void TestAuction::rules()
{
    QFETCH(int, dealer);
    QFETCH(QString, before);
    QFETCH(QString, call);
    QFETCH(QString, refusal);

    const auto reading = Auction::fromCalls(callsOf(before), dealer);
    QVERIFY2(reading.ok(), qPrintable(reading.error));
    Auction auction = reading.auction;
    const Call next = *readCall(call);
    QCOMPARE(auction.refusal(next), refusal);
    QString error;
    QCOMPARE(auction.add(next, &error), refusal.isEmpty());
    QCOMPARE(error, refusal);
    QCOMPARE(auction.calls().size(), callsOf(before).size() + (refusal.isEmpty() ? 1 : 0));
}

void TestAuction::contract_data()
{
    QTest::addColumn<int>("dealer");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("contract");   // "" while the auction goes on

    QTest::newRow("one bid") << North << "1NT P P P" << "1NT by North";
    QTest::newRow("partner names it first") << North << "1H P 4H P P P" << "4♥ by North";
    QTest::newRow("responder named it first") << South << "1D P 1S P 4S P P P" << "4♠ by North";
    QTest::newRow("transfer") << North << "1NT P 2H! P 2S P P P" << "2♠ by North";
    QTest::newRow("a cue bid names the strain") << West << "1S 2S P 4S P P P" << "4♠ by North";
    QTest::newRow("doubled") << East << "1S P 4S X P P P" << "4♠x by East";
    QTest::newRow("redoubled") << North << "1H X XX P P P" << "1♥xx by North";
    QTest::newRow("double lapses with a new bid") << North << "1H X 2H P P P" << "2♥ by North";
    QTest::newRow("passed out") << West << "P P P P" << "Pass";
    QTest::newRow("three passes at the start go on") << North << "P P P" << "";
    QTest::newRow("still bidding") << North << "1C P 1H P" << "";
    QTest::newRow("fourth seat opens") << North << "P P P 1S P P P" << "1♠ by West";
}

void TestAuction::contract()
{
    QFETCH(int, dealer);
    QFETCH(QString, calls);
    QFETCH(QString, contract);

    const auto reading = Auction::fromCalls(callsOf(calls), dealer);
    QVERIFY2(reading.ok(), qPrintable(reading.error));
    const auto reached = reading.auction.contract();
    QCOMPARE(reading.auction.isOver(), !contract.isEmpty());
    QCOMPARE(reached ? contractText(*reached, SuitStyle::Colour) : QString(), contract);
}

void TestAuction::turnAndTakeBack()
{
    Auction auction(West);
    QCOMPARE(auction.toCall(), West);
    QVERIFY(!auction.takeBack());
    for (const MadeCall &call : callsOf("1C P P P"))
        QVERIFY(auction.add(call));
    QCOMPARE(auction.toCall(), 0);
    QVERIFY(auction.takeBack());
    QCOMPARE(auction.toCall(), South);
    QVERIFY(!auction.isOver());
    QVERIFY(!auction.contract());
    QCOMPARE(auction.seatOfCall(0), West);
    QCOMPARE(auction.seatOfCall(5), North);

    const auto refused = Auction::fromCalls(callsOf("1S P 1H P"), North);
    QCOMPARE(refused.refusedAt, 2);
    QCOMPARE(refused.error, QStringLiteral("1♥ is not higher than 1♠."));
    QCOMPARE(refused.auction.calls().size(), 2);
}

void TestAuction::spoken_data()
{
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("alerted");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("bid") << West << "2H" << true << "transfer" << "West: two hearts, alerted: transfer.";
    QTest::newRow("alert unexplained") << North << "2C" << true << "" << "North: two clubs, alerted.";
    QTest::newRow("explained, not alerted") << South << "2D" << false << "transfer"
                                            << "South: two diamonds, explained: transfer.";
    QTest::newRow("one of a suit") << East << "1S" << false << "" << "East: one spade.";
    QTest::newRow("notrump") << South << "1NT" << false << "" << "South: one notrump.";
    QTest::newRow("pass") << North << "P" << false << "" << "North: pass.";
    QTest::newRow("double") << East << "X" << false << "" << "East: double.";
    QTest::newRow("redouble") << South << "XX" << false << "" << "South: redouble.";
    QTest::newRow("explanation ends a sentence") << West << "4NT" << true << "asks for aces."
                                                 << "West: four notrump, alerted: asks for aces.";
}

void TestAuction::spoken()
{
    QFETCH(int, seat);
    QFETCH(QString, call);
    QFETCH(bool, alerted);
    QFETCH(QString, explanation);
    QFETCH(QString, spoken);

    QCOMPARE(spokenMadeCall(seat, MadeCall{*readCall(call), alerted, explanation}), spoken);
}

void TestAuction::bidsInASentence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("a refusal") << "1♣ is not higher than 1♥." << "one club is not higher than one heart.";
    QTest::newRow("letters and notrump") << "Undone: 2H, 3NT." << "Undone: two hearts, three notrump.";
    QTest::newRow("a number that is no bid") << "Call 3 of the auction" << "Call 3 of the auction";
    QTest::newRow("a bid inside a word") << "A12S and 3NTX" << "A12S and 3NTX";
    QTest::newRow("no blank inside a bid") << "level 1 S" << "level 1 S";
}

void TestAuction::bidsInASentence()
{
    QFETCH(QString, text);
    QFETCH(QString, spoken);

    QCOMPARE(spokenBids(text), spoken);
}

QTEST_GUILESS_MAIN(TestAuction)
#include "tst_auction.moc"

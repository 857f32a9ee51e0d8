#include "simstats.h"

#include "cardplay.h"

#include <QtTest>

using namespace SimStats;
using Deck::Vulnerability;

Q_DECLARE_METATYPE(Deck::Vulnerability)

namespace {

Contract contract(const char *text)
{
    const std::optional<Contract> parsed = Deck::parseContract(QString::fromLatin1(text));
    if (!parsed)
        qFatal("bad contract in the test: %s", text);
    return *parsed;
}

// Two boards' worth of one question split unevenly, each part tallied
// apart and the whole at once.
const QList<QPair<int, int>> Results = {{10, 9}, {9, 10}, {11, 11}, {6, 13}, {10, 10}, {12, 8}, {0, 7}};

}

class TestSimStats : public QObject {
    Q_OBJECT
private slots:
    void wilsonInterval_data();
    void wilsonInterval();
    void contractTally();
    void boardComparison_data();
    void boardComparison();
    void comparisonMeans();
    void leadTally();
    void equalLeadsAreGrouped_data();
    void equalLeadsAreGrouped();
    void partsAddUpToTheWhole();
    void partsOfAnotherQuestionAreRefused();
    void resultsOutOfRangeAreNotCounted();
};

// Expected values worked out apart from the program (Python's statistics
// module for the normal percentile, then the Wilson formula).
void TestSimStats::wilsonInterval_data()
{
    QTest::addColumn<qint64>("successes");
    QTest::addColumn<qint64>("trials");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("none of 10") << qint64(0) << qint64(10) << 0.0 << 0.2775327999;
    QTest::newRow("all of 10") << qint64(10) << qint64(10) << 0.7224672001 << 1.0;
    QTest::newRow("half of 10") << qint64(5) << qint64(10) << 0.2365930905 << 0.7634069095;
    QTest::newRow("half of 100") << qint64(50) << qint64(100) << 0.4038315304 << 0.5961684696;
    QTest::newRow("1 of 3") << qint64(1) << qint64(3) << 0.0614919447 << 0.7923403992;
    QTest::newRow("none of 1") << qint64(0) << qint64(1) << 0.0 << 0.7934506856;
    QTest::newRow("999 of 1000") << qint64(999) << qint64(1000) << 0.9943574414 << 0.9998234536;
    QTest::newRow("no trials: nothing known") << qint64(0) << qint64(0) << 0.0 << 1.0;
}

void TestSimStats::wilsonInterval()
{
    QFETCH(qint64, successes);
    QFETCH(qint64, trials);
    QFETCH(double, low);
    QFETCH(double, high);
    const Share share = shareOf(successes, trials);
    QVERIFY2(qAbs(share.low - low) < 1e-9, qPrintable(QString::number(share.low, 'g', 12)));
    QVERIFY2(qAbs(share.high - high) < 1e-9, qPrintable(QString::number(share.high, 'g', 12)));
    QVERIFY(share.low >= 0 && share.low <= share.value && share.value <= share.high && share.high <= 1);
    QCOMPARE(share.value, trials > 0 ? double(successes) / double(trials) : 0.0);
}

void TestSimStats::contractTally()
{
    ContractTally tally{contract("4S by S"), Vulnerability::NS, {}};
    for (const int tricks : {10, 9, 11, 10, 6})
        QVERIFY(tally.add(tricks));
    QCOMPARE(tally.deals(), 5);
    QCOMPARE(tally.histogram[10], 2);
    QCOMPARE(tally.histogram[6], 1);
    QCOMPARE(tally.histogram[13], 0);
    QCOMPARE(tally.makes(), 3);
    QCOMPARE(tally.make().value, 0.6);
    // Vulnerable: 620, -100, 650, 620, -400.
    QCOMPARE(tally.scoreSum(), 1390);
    QCOMPARE(tally.averageScore(), 278.0);

    // East-West are not vulnerable on the same board.
    ContractTally theirs{contract("4S by E"), Vulnerability::NS, {}};
    for (const int tricks : {10, 9})
        theirs.add(tricks);
    QCOMPARE(theirs.scoreSum(), 420 - 50);

    const ContractTally empty{contract("3NT by N"), Vulnerability::None, {}};
    QCOMPARE(empty.deals(), 0);
    QCOMPARE(empty.averageScore(), 0.0);
    QCOMPARE(empty.make().high, 1.0);
}

// Scores worked out by hand from the scoring table, IMPs from the IMP
// table, always from the first contract's declarer's side.
void TestSimStats::boardComparison_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<Deck::Vulnerability>("vulnerability");
    QTest::addColumn<int>("firstTricks");
    QTest::addColumn<int>("secondTricks");
    QTest::addColumn<int>("difference");
    QTest::addColumn<int>("imps");
    QTest::addColumn<int>("halfMatchpoints");

    QTest::newRow("4S= against 3NT=: 420 - 400")
        << "4S by S" << "3NT by S" << Vulnerability::None << 10 << 9 << 20 << 1 << 2;
    QTest::newRow("4S-1 against 3NT+1 vulnerable: -100 - 630")
        << "4S by S" << "3NT by S" << Vulnerability::NS << 9 << 10 << -730 << -12 << 0;
    QTest::newRow("the same score from partner's seat")
        << "4S by N" << "4S by S" << Vulnerability::All << 10 << 10 << 0 << 0 << 1;
    QTest::newRow("their sacrifice 5Hx-2 not vulnerable: 620 - 300")
        << "4S by S" << "5Hx by W" << Vulnerability::NS << 10 << 9 << 320 << 8 << 2;
    QTest::newRow("their sacrifice 5Hx-2 vulnerable: 620 - 500")
        << "4S by S" << "5Hx by W" << Vulnerability::All << 10 << 9 << 120 << 3 << 2;
    QTest::newRow("their 5Hx made: 620 against -650")
        << "4S by S" << "5Hx by W" << Vulnerability::NS << 10 << 11 << 620 + 650 << 15 << 2;
    QTest::newRow("from East-West: 4Hx= vulnerable against 4S-2 by North")
        << "4Hx by E" << "4S by N" << Vulnerability::EW << 10 << 8 << 790 - 100 << 12 << 2;
    QTest::newRow("East-West's 4S= against our 4H=: 420 + 420")
        << "4S by W" << "4H by N" << Vulnerability::None << 10 << 10 << 840 << 13 << 2;
    QTest::newRow("1NTxx= against 3NT=: 560 - 400")
        << "1NTxx by S" << "3NT by S" << Vulnerability::None << 7 << 9 << 160 << 4 << 2;
    QTest::newRow("East-West's sacrifice 4Sx-3 against our vulnerable 4H=: -500 + 620")
        << "4Sx by W" << "4H by N" << Vulnerability::NS << 7 << 10 << 120 << 3 << 2;
    QTest::newRow("6NT-1 against 3NT+3 vulnerable: -100 - 690")
        << "6NT by S" << "3NT by S" << Vulnerability::All << 11 << 12 << -790 << -13 << 0;
}

void TestSimStats::boardComparison()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(Deck::Vulnerability, vulnerability);
    QFETCH(int, firstTricks);
    QFETCH(int, secondTricks);
    QFETCH(int, difference);
    QFETCH(int, imps);
    QFETCH(int, halfMatchpoints);
    const Contract a = contract(first.toLatin1().constData());
    const Contract b = contract(second.toLatin1().constData());
    QCOMPARE(boardScoreDifference(a, b, vulnerability, firstTricks, secondTricks), difference);

    Comparison comparison{a, b, vulnerability, {}, {}};
    QVERIFY(comparison.add(firstTricks, secondTricks));
    QCOMPARE(comparison.boards(), 1);
    QCOMPARE(comparison.averageImps().value, double(imps));
    QCOMPARE(comparison.averageMatchpoints().value, halfMatchpoints / 2.0);
    QVERIFY(!comparison.averageImps().hasStandardError);

    // The other way round: by the same side, the first loses what the
    // second gained; by the other side, the second contract's side gains
    // as much from it as the first side from theirs.
    Comparison reversed{b, a, vulnerability, {}, {}};
    reversed.add(secondTricks, firstTricks);
    const bool sameSide = Deck::sameSide(a.declarer, b.declarer);
    QCOMPARE(boardScoreDifference(b, a, vulnerability, secondTricks, firstTricks), sameSide ? -difference : difference);
    QCOMPARE(reversed.averageImps().value, double(sameSide ? -imps : imps));
    QCOMPARE(reversed.averageMatchpoints().value, (sameSide ? 2 - halfMatchpoints : halfMatchpoints) / 2.0);
}

// Means and standard errors against Python's statistics.stdev / sqrt(n).
void TestSimStats::comparisonMeans()
{
    Comparison comparison{contract("4S by S"), contract("5Hx by W"), Vulnerability::NS, {}, {}};
    QVERIFY(comparison.add(10, 9));    // 620 - 300: +8, won
    QVERIFY(comparison.add(10, 10));   // 620 - 100: +11, won
    QVERIFY(comparison.add(9, 10));    // -100 - 100: -5, lost
    QVERIFY(comparison.add(10, 8));    // 620 - 500: +3, won
    QCOMPARE(comparison.boards(), 4);
    const Mean imps = comparison.averageImps();
    QVERIFY(imps.hasStandardError);
    QCOMPARE(imps.value, 17.0 / 4);
    // stdev([8, 11, -5, 3]) / 2
    QVERIFY2(qAbs(imps.standardError - 3.497022543059548) < 1e-9, qPrintable(QString::number(imps.standardError, 'g', 12)));
    const Mean matchpoints = comparison.averageMatchpoints();
    QCOMPARE(matchpoints.value, 0.75);
    // stdev([1, 1, 0, 1]) / 2
    QVERIFY(qAbs(matchpoints.standardError - 0.25) < 1e-12);

    // The same result on every board: no spread at all.
    Comparison steady{contract("4S by S"), contract("3NT by S"), Vulnerability::None, {}, {}};
    steady.add(10, 9);
    steady.add(10, 9);
    steady.add(10, 9);
    QCOMPARE(steady.averageImps().value, 1.0);
    QVERIFY(steady.averageImps().hasStandardError);
    QCOMPARE(steady.averageImps().standardError, 0.0);
}

void TestSimStats::leadTally()
{
    const int spadeKing = Deck::cardNumber(0, 2);
    const int heartFour = Deck::cardNumber(1, 11);
    LeadTally tally{contract("3NT by S"), {}};
    QVERIFY(tally.add(spadeKing, 5));   // declarer left 8: beaten
    QVERIFY(tally.add(spadeKing, 4));   // declarer takes 9: made
    QVERIFY(tally.add(heartFour, 3));
    QVERIFY(tally.add(spadeKing, 6));
    QCOMPARE(tally.leads.size(), 2);
    const LeadFigures king = tally.leads.value(spadeKing);
    QCOMPARE(king.deals, 3);
    QCOMPARE(king.defenceTricks, 15);
    QCOMPARE(king.beats, 2);
    QCOMPARE(king.averageTricks(), 5.0);
    QCOMPARE(king.beat().value, 2.0 / 3);
    QCOMPARE(tally.leads.value(heartFour).beats, 0);

    // A slam falls to two tricks, a one-level contract to seven.
    LeadTally slam{contract("6S by N"), {}};
    slam.add(1, 1);
    slam.add(1, 2);
    QCOMPARE(slam.leads.value(1).beats, 1);
    LeadTally partScore{contract("1C by W"), {}};
    partScore.add(1, 6);
    partScore.add(1, 7);
    QCOMPARE(partScore.leads.value(1).beats, 1);
}

void TestSimStats::equalLeadsAreGrouped_data()
{
    QTest::addColumn<QStringList>("deals");     // the leader's cards on each deal
    QTest::addColumn<QString>("groups");
    QTest::newRow("the same hand throughout") << QStringList{"SK SQ SJ S9 H4", "SK SQ SJ S9 H4"} << "SKQJ S9 H4";
    QTest::newRow("touching on one deal only") << QStringList{"SK SQ", "SK SJ"} << "SK SQ SJ";
    QTest::newRow("held apart once") << QStringList{"SA SK", "SA"} << "SA SK";
    QTest::newRow("the two of one suit, the ace of the next") << QStringList{"S2 HA"} << "S2 HA";
    QTest::newRow("ten down") << QStringList{"DT D9 D8 C3 C2"} << "D1098 C32";
}

void TestSimStats::equalLeadsAreGrouped()
{
    QFETCH(QStringList, deals);
    QFETCH(QString, groups);
    LeadTally tally{contract("3NT by S"), {}};
    for (const QString &deal : deals) {
        QList<std::pair<int, int>> leads;
        for (const QString &card : deal.split(u' '))
            leads << std::pair{Deck::cardOfText(card), 4};
        QVERIFY(tally.addDeal(leads));
    }
    QStringList found;
    for (const LeadGroup &group : tally.groups()) {
        QCOMPARE(group.figures, tally.leads.value(group.cards.first()));
        found << group.text();
    }
    QCOMPARE(found.join(u' '), groups);
    QVERIFY(!tally.addDeal({{Deck::cardOfText(u"SA"), 14}}));
}

void TestSimStats::partsAddUpToTheWhole()
{
    const Contract first = contract("4S by S");
    const Contract second = contract("5Dx by E");
    ContractTally wholeTally{first, Vulnerability::EW, {}};
    Comparison wholeComparison{first, second, Vulnerability::EW, {}, {}};
    LeadTally wholeLeads{first, {}};
    ContractTally partTally[2] = {wholeTally, wholeTally};
    Comparison partComparison[2] = {wholeComparison, wholeComparison};
    LeadTally partLeads[2] = {wholeLeads, wholeLeads};
    for (int i = 0; i < Results.size(); ++i) {
        const auto [a, b] = Results[i];
        const int part = i < 2 ? 0 : 1;
        wholeTally.add(a);
        partTally[part].add(a);
        wholeComparison.add(a, b);
        partComparison[part].add(a, b);
        wholeLeads.add(1 + i % 3, 13 - a);
        partLeads[part].add(1 + i % 3, 13 - a);
    }
    // Either order.
    for (const int into : {0, 1}) {
        ContractTally tally = partTally[into];
        QVERIFY(tally.merge(partTally[1 - into]));
        QCOMPARE(tally, wholeTally);
        QCOMPARE(tally.scoreSum(), wholeTally.scoreSum());
        Comparison comparison = partComparison[into];
        QVERIFY(comparison.merge(partComparison[1 - into]));
        QCOMPARE(comparison, wholeComparison);
        QCOMPARE(comparison.averageImps().standardError, wholeComparison.averageImps().standardError);
        LeadTally leads = partLeads[into];
        QVERIFY(leads.merge(partLeads[1 - into]));
        QCOMPARE(leads, wholeLeads);
    }
    // Nothing merged in changes nothing.
    ContractTally tally = wholeTally;
    QVERIFY(tally.merge(ContractTally{first, Vulnerability::EW, {}}));
    QCOMPARE(tally, wholeTally);
}

void TestSimStats::partsOfAnotherQuestionAreRefused()
{
    ContractTally tally{contract("4S by S"), Vulnerability::None, {}};
    tally.add(10);
    const ContractTally before = tally;
    ContractTally otherVulnerability{contract("4S by S"), Vulnerability::All, {}};
    otherVulnerability.add(10);
    ContractTally otherDeclarer{contract("4S by N"), Vulnerability::None, {}};
    otherDeclarer.add(10);
    QVERIFY(!tally.merge(otherVulnerability));
    QVERIFY(!tally.merge(otherDeclarer));
    QCOMPARE(tally, before);

    Comparison comparison{contract("4S by S"), contract("3NT by S"), Vulnerability::None, {}, {}};
    Comparison swapped{contract("3NT by S"), contract("4S by S"), Vulnerability::None, {}, {}};
    swapped.add(9, 10);
    QVERIFY(!comparison.merge(swapped));
    QCOMPARE(comparison.boards(), 0);

    LeadTally leads{contract("3NT by S"), {}};
    LeadTally doubled{contract("3NTx by S"), {}};
    doubled.add(1, 5);
    QVERIFY(!leads.merge(doubled));
    QVERIFY(leads.leads.isEmpty());
}

void TestSimStats::resultsOutOfRangeAreNotCounted()
{
    ContractTally tally{contract("4S by S"), Vulnerability::None, {}};
    QVERIFY(!tally.add(-1));
    QVERIFY(!tally.add(14));
    QCOMPARE(tally.deals(), 0);
    Comparison comparison{contract("4S by S"), contract("3NT by S"), Vulnerability::None, {}, {}};
    QVERIFY(!comparison.add(10, 14));
    QCOMPARE(comparison.boards(), 0);
    LeadTally leads{contract("3NT by S"), {}};
    QVERIFY(!leads.add(0, 5));
    QVERIFY(!leads.add(53, 5));
    QVERIFY(!leads.add(1, 14));
    QVERIFY(leads.leads.isEmpty());
}

QTEST_APPLESS_MAIN(TestSimStats)
#include "tst_simstats.moc"

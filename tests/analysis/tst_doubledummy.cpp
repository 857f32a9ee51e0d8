/*
 * Checks the double-dummy layer from end to end. It tests how seats, vulnerabilities, holdings and
 * trick tables are translated to and from the solver's numbering, and that solving sample deals
 * through the library gives the expected tables. It tests that par is worked out from those tables
 * for a given dealer and vulnerability, and how contracts and par are written as text. It also
 * checks that an incomplete deal is refused, that an encoded analysis decodes back whole while
 * damaged bytes are rejected, and the high-card point and suit length facts. Expected trick
 * figures are written in the solver's own order and go through tableOf, so each comparison uses
 * the same conversion as fromSolverTable.
 */
#include "doubledummy.h"
#include "solverlibrary.h"
#include "handfacts.h"
#include "sampledeals.h"
#include "testmain.h"

using DoubleDummy::NoTrump;
using DoubleDummy::Vulnerability;
using namespace SampleDeals;

namespace {

using SolverOrderTable = QList<int>;   // 20 figures, strain by strain, N E S W

// Lays the flat list out as solver[strain][hand], four figures to a strain: index 9, for example,
// lands in strain 9/4 = 2, hand 9%4 = 1. fromSolverTable then maps it exactly as it maps a real
// solver answer, and figures.at needs at least 20 entries.
DoubleDummy::Table tableOf(const SolverOrderTable &figures)
{
    std::array<std::array<int, 4>, DoubleDummy::StrainCount> solver{};
    for (int i = 0; i < 20; ++i)
        solver[i / 4][i % 4] = figures.at(i);
    return DoubleDummy::fromSolverTable(solver);
}

}

class TestDoubleDummy : public QObject {
    Q_OBJECT
private slots:
    void answerRoundTrip();
    void seatConversion();
    void holdingsConversion();
    void tableConversion();
    void solve_data();
    void solve();
    void par_data();
    void par();
    void contractText_data();
    void contractText();
    void incompleteDealIsRefused();
    void handFacts();
};

void TestDoubleDummy::seatConversion()
{
    // The solver: North 0, East 1, South 2, West 3.
    QCOMPARE(DoubleDummy::solverHand(Deck::North), 0);
    QCOMPARE(DoubleDummy::solverHand(Deck::East), 1);
    QCOMPARE(DoubleDummy::solverHand(Deck::South), 2);
    QCOMPARE(DoubleDummy::solverHand(Deck::West), 3);
    // The round trip from seat to solver hand and back must give the seat again; the loop runs
    // over the Deck values from North through South.
    for (int seat = Deck::North; seat <= Deck::South; ++seat)
        QCOMPARE(DoubleDummy::seatOfSolverHand(DoubleDummy::solverHand(seat)), seat);

    // The solver numbers vulnerability None 0, All 1, NS 2, EW 3; these four checks pin that
    // order.
    QCOMPARE(DoubleDummy::solverVulnerability(Vulnerability::None), 0);
    QCOMPARE(DoubleDummy::solverVulnerability(Vulnerability::All), 1);
    QCOMPARE(DoubleDummy::solverVulnerability(Vulnerability::NS), 2);
    QCOMPARE(DoubleDummy::solverVulnerability(Vulnerability::EW), 3);
}

void TestDoubleDummy::holdingsConversion()
{
    // The solver's binary form of its first sample deal, [suit][hand].
    const unsigned expected[4][4] = {
        {0x1840, 0x0188, 0x2020, 0x4614},
        {0x2064, 0x0a80, 0x0508, 0x5010},
        {0x0920, 0x44d0, 0x3200, 0x000c},
        {0x0700, 0x1010, 0x40e4, 0x2808},
    };
    // The holdings come back indexed [hand][suit], while expected is written [suit][hand], so the
    // comparison below swaps the indices.
    const DoubleDummy::SolverHoldings holdings = DoubleDummy::toSolverHoldings(deal(Sample1));
    for (int suit = 0; suit < 4; ++suit) {
        for (int hand = 0; hand < 4; ++hand)
            QCOMPARE(holdings[hand][suit], expected[suit][hand]);
    }
}

void TestDoubleDummy::tableConversion()
{
    // Each figure encodes its own position as 10 * strain + hand, so any wrong mapping shows up in
    // the value read back: 33 can only come from strain 3, hand 3.
    std::array<std::array<int, 4>, DoubleDummy::StrainCount> solver{};
    for (int strain = 0; strain < DoubleDummy::StrainCount; ++strain) {
        for (int hand = 0; hand < 4; ++hand)
            solver[strain][hand] = 10 * strain + hand;
    }
    const DoubleDummy::Table table = DoubleDummy::fromSolverTable(solver);
    QCOMPARE(table.at(0, Deck::North), 0);
    QCOMPARE(table.at(0, Deck::East), 1);
    QCOMPARE(table.at(0, Deck::South), 2);
    QCOMPARE(table.at(0, Deck::West), 3);
    QCOMPARE(table.at(3, Deck::West), 33);
    // 41 is solver[4][1], so NoTrump reads the solver's fifth strain row, and hand 1 is East.
    QCOMPARE(table.at(NoTrump, Deck::East), 41);
}

void TestDoubleDummy::solve_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<SolverOrderTable>("expected");
    // Each row gives five strains of four figures each, seats in the order N E S W; North and
    // South always match, as do East and West.
    QTest::newRow("solver sample 1") << Sample1
        << SolverOrderTable{5, 8, 5, 8, 6, 6, 6, 6, 5, 7, 5, 7, 7, 5, 7, 5, 6, 6, 6, 6};
    QTest::newRow("solver sample 2, a void") << Sample2
        << SolverOrderTable{4, 9, 4, 9, 10, 2, 10, 2, 8, 3, 8, 3, 6, 7, 6, 7, 9, 3, 9, 3};
    QTest::newRow("solver sample 3") << Sample3
        << SolverOrderTable{3, 10, 3, 10, 9, 4, 9, 4, 8, 4, 8, 4, 3, 9, 3, 9, 4, 8, 4, 8};
    // The last four zeros are the notrump row, since NoTrump is strain 4 in the solver's table.
    QTest::newRow("one suit each") << OneSuitEach
        << SolverOrderTable{13, 0, 13, 0, 0, 13, 0, 13, 13, 0, 13, 0, 0, 13, 0, 13, 0, 0, 0, 0};
}

void TestDoubleDummy::solve()
{
    QFETCH(QString, value);
    QFETCH(SolverOrderTable, expected);
    const DoubleDummy::Analysis analysis = DoubleDummy::solveWithLibrary(deal(value));
    QVERIFY2(analysis.ok(), qPrintable(analysis.error));
    // The whole table is compared at once; because expected also goes through tableOf, seat and
    // strain order match fromSolverTable's.
    QVERIFY(analysis.table == tableOf(expected));
}

void TestDoubleDummy::par_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("dealer");
    QTest::addColumn<Vulnerability>("vulnerability");
    // score is from North-South's side, so it is negative when East-West gain, as the score texts
    // show.
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("scoreText");
    QTest::addColumn<QString>("contracts");

    // Published with the solver's samples.
    QTest::newRow("sample 1, none") << Sample1 << int(Deck::North) << Vulnerability::None
                                    << -110 << "East-West +110" << "2\u2660 by East-West";
    QTest::newRow("sample 2, dealer East, NS") << Sample2 << int(Deck::East) << Vulnerability::NS
                                               << 100 << "North-South +100"
                                               << "4\u2660x by East-West, 1 down";
    QTest::newRow("sample 3, none") << Sample3 << int(Deck::North) << Vulnerability::None
                                    << -300 << "East-West +300" << "5\u2665x by North-South, 2 down";
    // Worked out from sample 3's table: East-West make 4♠ (420, vulnerable
    // 620); North-South's 5♥ goes two down (300, vulnerable 500), a good
    // sacrifice only when it costs less than the game.
    QTest::newRow("sample 3, NS") << Sample3 << int(Deck::North) << Vulnerability::NS
                                  << -420 << "East-West +420" << "4\u2660 by East-West";
    QTest::newRow("sample 3, all") << Sample3 << int(Deck::North) << Vulnerability::All
                                   << -500 << "East-West +500" << "5\u2665x by North-South, 2 down";
    // With East-West vulnerable their game would be worth 620, while North-South, not vulnerable,
    // lose only 300 in 5♥ doubled two down, so the sacrifice is par again.
    QTest::newRow("sample 3, EW") << Sample3 << int(Deck::North) << Vulnerability::EW
                                  << -300 << "East-West +300" << "5\u2665x by North-South, 2 down";
    // North-South's grand slam in spades outranks East-West's in hearts.
    QTest::newRow("one suit each, none") << OneSuitEach << int(Deck::North) << Vulnerability::None
                                         << 1510 << "North-South +1510" << "7\u2660 by North-South";
    // North-South vulnerable lifts the same grand slam from 1510 to 2210; the par contract itself
    // does not change.
    QTest::newRow("one suit each, NS") << OneSuitEach << int(Deck::North) << Vulnerability::NS
                                       << 2210 << "North-South +2210" << "7\u2660 by North-South";
}

void TestDoubleDummy::par()
{
    QFETCH(QString, value);
    QFETCH(int, dealer);
    QFETCH(Vulnerability, vulnerability);
    QFETCH(int, score);
    QFETCH(QString, scoreText);
    QFETCH(QString, contracts);

    const DoubleDummy::Analysis analysis = DoubleDummy::solveWithLibrary(deal(value));
    QVERIFY2(analysis.ok(), qPrintable(analysis.error));
    QString error;
    // parFromTable works from the table already solved and reports problems through the error
    // out-parameter, so an empty error is the success signal.
    const DoubleDummy::Par par = DoubleDummy::parFromTable(analysis.table, vulnerability, dealer, &error);
    QCOMPARE(error, QString());
    QCOMPARE(par.score, score);
    QCOMPARE(par.scoreText(), scoreText);
    QCOMPARE(par.contractsText(), contracts);
    // The analysis itself gives par for every dealer.
    QCOMPARE(analysis.parFor(vulnerability, dealer).score, score);
    QCOMPARE(analysis.parFor(vulnerability, dealer).contractsText(), contracts);
}

void TestDoubleDummy::contractText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("strain");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("over");
    QTest::addColumn<int>("under");
    QTest::addColumn<QString>("text");
    // A nonzero under makes the contract a doubled sacrifice, written with x and "down"; a nonzero
    // over is written as +1 after the contract.
    QTest::newRow("notrump with an overtrick") << 3 << NoTrump << "N" << 1 << 0 << "3NT+1 by North";
    // Strain 2 is diamonds and strain 3 clubs, as the expected texts show, and a one-letter side
    // names a single declarer.
    QTest::newRow("one declarer, West") << 4 << 2 << "W" << 0 << 0 << "4\u2666 by West";
    QTest::newRow("sacrifice") << 6 << 3 << "EW" << 0 << 3 << "6\u2663x by East-West, 3 down";
}

void TestDoubleDummy::contractText()
{
    QFETCH(int, level);
    QFETCH(int, strain);
    QFETCH(QString, side);
    QFETCH(int, over);
    QFETCH(int, under);
    QFETCH(QString, text);
    DoubleDummy::ParContract contract;
    contract.level = level;
    contract.strain = strain;
    contract.side = side;
    contract.overTricks = over;
    contract.underTricks = under;
    QCOMPARE(contract.text(), text);

    // A default-constructed Par stands for a passed-out board: score text 0 and no contracts.
    DoubleDummy::Par par;
    QCOMPARE(par.scoreText(), QStringLiteral("0"));
    QCOMPARE(par.contractsText(), QStringLiteral("Passed out"));
    // Several par contracts are joined one per line, with no trailing newline.
    par.contracts << contract << contract;
    QCOMPARE(par.contractsText(), text + u'\n' + text);
}

void TestDoubleDummy::incompleteDealIsRefused()
{
    Pbn::Deal partial = deal(Sample1);
    // Setting seatOfCard[7] to 0 leaves the deal incomplete, and the library call must refuse
    // before solving, with the exact message below.
    partial.seatOfCard[7] = 0;
    const DoubleDummy::Analysis analysis = DoubleDummy::solveWithLibrary(partial);
    QCOMPARE(analysis.error, QStringLiteral("The deal is not complete: each hand needs 13 cards."));
}

void TestDoubleDummy::handFacts()
{
    const Pbn::Deal d = deal(Sample1);
    // North QJ6.K652.J85.T98: 2+1 + 3 + 1 = 7.
    QCOMPARE(HandFacts::highCardPoints(d, Deck::North), 7);
    // West's 14 points are written as a sum of the counts for each honour.
    QCOMPARE(HandFacts::highCardPoints(d, Deck::West), 4 + 4 + 2 + 3 + 1);
    int total = 0;
    for (int seat = Deck::North; seat <= Deck::South; ++seat)
        total += HandFacts::highCardPoints(d, seat);
    // 40 is the point count of a full deal, so this holds only if the loop visits all four seats.
    QCOMPARE(total, 40);
    QCOMPARE(HandFacts::suitLengths(d, Deck::West), (std::array<int, 4>{5, 3, 2, 3}));
    // South's 0 is the void that the "solver sample 2, a void" row refers to.
    QCOMPARE(HandFacts::suitLengths(deal(Sample2), Deck::South), (std::array<int, 4>{0, 6, 5, 2}));
}

// The solver process's answer survives the trip whole, and anything else is
// refused rather than read as figures.
void TestDoubleDummy::answerRoundTrip()
{
    const DoubleDummy::Analysis solved = DoubleDummy::solveWithLibrary(deal(Sample1));
    QVERIFY2(solved.ok(), qPrintable(solved.error));
    // The analysis is encoded to bytes and decoded again, as it is when the answer crosses between
    // processes.
    const QByteArray bytes = DoubleDummy::encodeAnalysis(solved);
    const std::optional<DoubleDummy::Analysis> back = DoubleDummy::decodeAnalysis(bytes);
    QVERIFY(back);
    QVERIFY(back->table == solved.table);
    // Par is compared through its texts for every dealer and every vulnerability, since par is
    // held as par[dealer][vulnerability].
    for (int dealer = 0; dealer < 4; ++dealer) {
        for (int v = 0; v < DoubleDummy::VulnerabilityCount; ++v) {
            QCOMPARE(back->par[dealer][v].scoreText(), solved.par[dealer][v].scoreText());
            QCOMPARE(back->par[dealer][v].contractsText(), solved.par[dealer][v].contractsText());
        }
    }
    // Empty input, a truncated answer, a single extra byte and unrelated text must each decode to
    // nothing, so both truncation and trailing bytes are detected.
    QVERIFY(!DoubleDummy::decodeAnalysis(QByteArray()));
    QVERIFY(!DoubleDummy::decodeAnalysis(bytes.left(bytes.size() - 1)));
    QVERIFY(!DoubleDummy::decodeAnalysis(bytes + "x"));
    QVERIFY(!DoubleDummy::decodeAnalysis(QByteArray("garbage from somewhere else")));
}

TETRAHAND_TEST_MAIN(TestDoubleDummy)
#include "tst_doubledummy.moc"

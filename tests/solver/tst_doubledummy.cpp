#include "doubledummy.h"
#include "solverlibrary.h"
#include "publishedboards.h"
#include "randomdeal.h"
#include "sampledeals.h"
#include "testmain.h"

using Deck::NoTrump;
using DoubleDummy::Vulnerability;
using namespace SampleDeals;
using namespace PublishedBoards;

namespace {

using SolverOrderTable = QList<int>;   // 20 figures, strain by strain, N E S W

DoubleDummy::Table tableOf(const SolverOrderTable &figures)
{
    std::array<std::array<int, 4>, Deck::StrainCount> solver{};
    for (int i = 0; i < 20; ++i)
        solver[i / 4][i % 4] = figures.at(i);
    return DoubleDummy::fromSolverTable(solver);
}

const Vulnerability AllVulnerabilities[] = {Vulnerability::None, Vulnerability::NS, Vulnerability::EW,
                                            Vulnerability::All};

QString rowName(int dealer, Vulnerability vulnerability)
{
    static const char *const Words[] = {"none", "NS", "EW", "all"};
    return QStringLiteral("dealer %1, %2").arg(Deck::seatName(dealer), QLatin1String(Words[int(vulnerability)]));
}

bool vulnerable(Vulnerability vulnerability, bool northSouth)
{
    return vulnerability == Vulnerability::All
        || vulnerability == (northSouth ? Vulnerability::NS : Vulnerability::EW);
}

// Leads written as "H:AKQJT98=7 S:765432=0": the cards of a suit, in the order
// expected, and the tricks the defence takes on each.
QList<DoubleDummy::Lead> leadsOf(const QString &text)
{
    static const QString Ranks = QStringLiteral("AKQJT98765432");
    QList<DoubleDummy::Lead> leads;
    for (const QString &group : text.split(u' ', Qt::SkipEmptyParts)) {
        const int suit = QStringLiteral("SHDC").indexOf(group.at(0));
        const int equals = group.indexOf(u'=');
        const int tricks = group.mid(equals + 1).toInt();
        for (const QChar rank : group.mid(2, equals - 2))
            leads << DoubleDummy::Lead{Deck::cardNumber(suit, Ranks.indexOf(rank) + 1), tricks};
    }
    return leads;
}

}

class TestDoubleDummy : public QObject {
    Q_OBJECT
private slots:
    void answerRoundTrip();
    void solverOrder_data();
    void solverOrder();
    void solverOrderOfSeatsAndStrains();
    void holdingsConversion_data();
    void holdingsConversion();
    void tableConversion();
    void solve_data();
    void solve();
    void par_data();
    void par();
    void parEveryDealerAndVulnerability_data();
    void parEveryDealerAndVulnerability();
    void parTurnsOnTheDealer_data();
    void parTurnsOnTheDealer();
    void batchAgreesWithSingle();
    void declarerTricksAgreeWithTables();
    void declarerTricksPastOneBatch();
    void leads_data();
    void leads();
    void leadsOfManyDeals();
    void contractText_data();
    void contractText();
    void incompleteDealIsRefused();
    void handFacts();
};

void TestDoubleDummy::solverOrder_data()
{
    QTest::addColumn<int>("dealer");
    QTest::addColumn<Vulnerability>("vulnerability");
    QTest::addColumn<int>("solverDealer");
    QTest::addColumn<int>("solverVulnerable");
    // The solver: North 0, East 1, South 2, West 3; None 0, All 1, NS 2, EW 3.
    const int hands[] = {-1, 0, 3, 1, 2};
    const int vulnerables[] = {0, 2, 3, 1};
    for (int dealer = Deck::North; dealer <= Deck::South; ++dealer) {
        for (const Vulnerability v : AllVulnerabilities)
            QTest::newRow(qPrintable(rowName(dealer, v))) << dealer << v << hands[dealer] << vulnerables[int(v)];
    }
}

void TestDoubleDummy::solverOrder()
{
    QFETCH(int, dealer);
    QFETCH(Vulnerability, vulnerability);
    QFETCH(int, solverDealer);
    QFETCH(int, solverVulnerable);
    namespace Order = DoubleDummy::SolverOrder;
    QCOMPARE(Order::board(dealer, vulnerability), (Order::Board{solverDealer, solverVulnerable}));
    QCOMPARE(Order::hand(dealer), solverDealer);
    QCOMPARE(Order::seat(solverDealer), dealer);
    QCOMPARE(Order::vulnerable(vulnerability), solverVulnerable);
}

void TestDoubleDummy::solverOrderOfSeatsAndStrains()
{
    namespace Order = DoubleDummy::SolverOrder;
    // Play and tables number strains as we do.
    for (int strain = 0; strain < Deck::StrainCount; ++strain)
        QCOMPARE(Order::strain(strain), strain);
    // Par contracts put notrump first.
    QCOMPARE(Order::strainOfParDenomination(0), NoTrump);
    QCOMPARE(Order::strainOfParDenomination(1), 0);
    QCOMPARE(Order::strainOfParDenomination(4), 3);
    QCOMPARE(Order::strainOfParDenomination(5), -1);
    QCOMPARE(Order::strainOfParDenomination(-1), -1);
    const QStringList sides{"N", "E", "S", "W", "NS", "EW"};
    for (int seats = 0; seats < sides.size(); ++seats)
        QCOMPARE(Order::sideOfParSeats(seats), sides.at(seats));
    QCOMPARE(Order::sideOfParSeats(6), QString());
    // A par contract's single declarer names our seat.
    DoubleDummy::ParContract contract;
    contract.level = 1;
    for (int hand = 0; hand < 4; ++hand) {
        contract.side = Order::sideOfParSeats(hand);
        QVERIFY(contract.text().endsWith(Deck::seatName(Order::seat(hand))));
    }
}

void TestDoubleDummy::holdingsConversion_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<unsigned>>("expected");   // [suit][hand], solver order
    // The solver's binary form of its first sample deal.
    QTest::newRow("solver sample 1") << Sample1 << QList<unsigned>{
        0x1840, 0x0188, 0x2020, 0x4614,
        0x2064, 0x0a80, 0x0508, 0x5010,
        0x0920, 0x44d0, 0x3200, 0x000c,
        0x0700, 0x1010, 0x40e4, 0x2808};
    QList<unsigned> documented;
    for (const auto &suit : DocumentationExampleHoldings) {
        for (const unsigned holding : suit)
            documented << holding;
    }
    QTest::newRow("documentation's deal, given from West") << DocumentationExample << documented;
}

void TestDoubleDummy::holdingsConversion()
{
    QFETCH(QString, value);
    QFETCH(QList<unsigned>, expected);
    const DoubleDummy::SolverHoldings holdings = DoubleDummy::toSolverHoldings(deal(value));
    for (int suit = 0; suit < 4; ++suit) {
        for (int hand = 0; hand < 4; ++hand)
            QCOMPARE(holdings[hand][suit], expected.at(4 * suit + hand));
    }
}

void TestDoubleDummy::tableConversion()
{
    std::array<std::array<int, 4>, Deck::StrainCount> solver{};
    for (int strain = 0; strain < Deck::StrainCount; ++strain) {
        for (int hand = 0; hand < 4; ++hand)
            solver[strain][hand] = 10 * strain + hand;
    }
    const DoubleDummy::Table table = DoubleDummy::fromSolverTable(solver);
    QCOMPARE(table.at(0, Deck::North), 0);
    QCOMPARE(table.at(0, Deck::East), 1);
    QCOMPARE(table.at(0, Deck::South), 2);
    QCOMPARE(table.at(0, Deck::West), 3);
    QCOMPARE(table.at(3, Deck::West), 33);
    QCOMPARE(table.at(NoTrump, Deck::East), 41);
}

void TestDoubleDummy::solve_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<SolverOrderTable>("expected");
    QTest::newRow("solver sample 1") << Sample1
        << SolverOrderTable{5, 8, 5, 8, 6, 6, 6, 6, 5, 7, 5, 7, 7, 5, 7, 5, 6, 6, 6, 6};
    QTest::newRow("solver sample 2, a void") << Sample2
        << SolverOrderTable{4, 9, 4, 9, 10, 2, 10, 2, 8, 3, 8, 3, 6, 7, 6, 7, 9, 3, 9, 3};
    QTest::newRow("solver sample 3") << Sample3
        << SolverOrderTable{3, 10, 3, 10, 9, 4, 9, 4, 8, 4, 8, 4, 3, 9, 3, 9, 4, 8, 4, 8};
    QTest::newRow("one suit each") << OneSuitEach
        << SolverOrderTable{13, 0, 13, 0, 0, 13, 0, 13, 13, 0, 13, 0, 0, 13, 0, 13, 0, 0, 0, 0};
}

void TestDoubleDummy::solve()
{
    QFETCH(QString, value);
    QFETCH(SolverOrderTable, expected);
    const DoubleDummy::Analysis analysis = DoubleDummy::solveWithLibrary(deal(value));
    QVERIFY2(analysis.ok(), qPrintable(analysis.error));
    QVERIFY(analysis.table == tableOf(expected));
}

void TestDoubleDummy::par_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("dealer");
    QTest::addColumn<Vulnerability>("vulnerability");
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
    QTest::newRow("sample 3, EW") << Sample3 << int(Deck::North) << Vulnerability::EW
                                  << -300 << "East-West +300" << "5\u2665x by North-South, 2 down";
    // North-South's grand slam in spades outranks East-West's in hearts.
    QTest::newRow("one suit each, none") << OneSuitEach << int(Deck::North) << Vulnerability::None
                                         << 1510 << "North-South +1510" << "7\u2660 by North-South";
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
    const DoubleDummy::Par par = DoubleDummy::parFromTable(analysis.table, vulnerability, dealer, &error);
    QCOMPARE(error, QString());
    QCOMPARE(par.score, score);
    QCOMPARE(par.scoreText(), scoreText);
    QCOMPARE(par.contractsText(), contracts);
    // The analysis itself gives par for every dealer.
    QCOMPARE(analysis.parFor(vulnerability, dealer).score, score);
    QCOMPARE(analysis.parFor(vulnerability, dealer).contractsText(), contracts);
}

void TestDoubleDummy::parEveryDealerAndVulnerability_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("dealer");
    QTest::addColumn<Vulnerability>("vulnerability");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("contracts");
    // The side with spades and diamonds makes a grand slam in either, the
    // other side one in hearts or clubs, and nobody a trick in notrump: the
    // opening leader runs thirteen. Seven spades outranks seven hearts, and
    // the only call above it, seven notrump doubled, goes thirteen down, so
    // whoever deals, par is seven spades making: 1510, 2210 vulnerable.
    for (int dealer = Deck::North; dealer <= Deck::South; ++dealer) {
        for (const Vulnerability v : AllVulnerabilities) {
            QTest::newRow(qPrintable(QStringLiteral("spades North-South, ") + rowName(dealer, v)))
                << OneSuitEach << dealer << v << (vulnerable(v, true) ? 2210 : 1510)
                << QStringLiteral("7\u2660 by North-South");
            QTest::newRow(qPrintable(QStringLiteral("spades East-West, ") + rowName(dealer, v)))
                << OneSuitEachTurned << dealer << v << (vulnerable(v, false) ? -2210 : -1510)
                << QStringLiteral("7\u2660 by East-West");
        }
    }
}

// Par for every dealer and vulnerability, by the single solve and by the
// batch, which must agree.
void TestDoubleDummy::parEveryDealerAndVulnerability()
{
    QFETCH(QString, value);
    QFETCH(int, dealer);
    QFETCH(Vulnerability, vulnerability);
    QFETCH(int, score);
    QFETCH(QString, contracts);
    const DoubleDummy::Analysis single = DoubleDummy::solveWithLibrary(deal(value));
    QVERIFY2(single.ok(), qPrintable(single.error));
    QCOMPARE(single.parFor(vulnerability, dealer).score, score);
    QCOMPARE(single.parFor(vulnerability, dealer).contractsText(), contracts);
    const QList<DoubleDummy::Analysis> batch = DoubleDummy::solveTablesWithLibrary({deal(value)});
    QCOMPARE(batch.size(), 1);
    QVERIFY2(batch[0].ok(), qPrintable(batch[0].error));
    QVERIFY(batch[0].table == single.table);
    QCOMPARE(batch[0].parFor(vulnerability, dealer).score, score);
    QCOMPARE(batch[0].parFor(vulnerability, dealer).contractsText(), contracts);
}

void TestDoubleDummy::parTurnsOnTheDealer_data()
{
    QTest::addColumn<SolverOrderTable>("table");
    QTest::addColumn<int>("dealer");
    QTest::addColumn<Vulnerability>("vulnerability");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("contracts");
    // Six tricks in every suit for everyone; in notrump seven for whoever
    // declares, the opening lead costing the defence a trick. Both sides make
    // one notrump and nothing more, so it goes to the side that bids first,
    // the dealer's; going down doubled costs at least 100, more than the 90
    // it saves, so the vulnerability changes nothing.
    const SolverOrderTable everyone{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7};
    // As above, but South and West take only six in notrump: North and East
    // make one notrump, South and West do not, so it is East's when East
    // deals and North's otherwise (South and West pass, North comes next).
    const SolverOrderTable northAndEast{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 6, 6};
    for (int dealer = Deck::North; dealer <= Deck::South; ++dealer) {
        for (const Vulnerability v : AllVulnerabilities) {
            const bool northSouth = dealer == Deck::North || dealer == Deck::South;
            QTest::newRow(qPrintable(QStringLiteral("everyone, ") + rowName(dealer, v)))
                << everyone << dealer << v << (northSouth ? 90 : -90)
                << (northSouth ? QStringLiteral("1NT by North-South") : QStringLiteral("1NT by East-West"));
            const bool east = dealer == Deck::East;
            QTest::newRow(qPrintable(QStringLiteral("North and East, ") + rowName(dealer, v)))
                << northAndEast << dealer << v << (east ? -90 : 90)
                << (east ? QStringLiteral("1NT by East") : QStringLiteral("1NT by North"));
        }
    }
}

void TestDoubleDummy::parTurnsOnTheDealer()
{
    QFETCH(SolverOrderTable, table);
    QFETCH(int, dealer);
    QFETCH(Vulnerability, vulnerability);
    QFETCH(int, score);
    QFETCH(QString, contracts);
    QString error;
    const DoubleDummy::Par par = DoubleDummy::parFromTable(tableOf(table), vulnerability, dealer, &error);
    QCOMPARE(error, QString());
    QCOMPARE(par.score, score);
    QCOMPARE(par.contractsText(), contracts);
}

// More deals than the library takes in one batch, an incomplete one among
// them: each answer stays with its deal and equals the single solve's.
void TestDoubleDummy::batchAgreesWithSingle()
{
    // The deals that take the solver a while come once in each batch, the
    // ones solved in no time fill the rest.
    const QStringList values{Sample1, Sample2, Sample3, Ladder, DocumentationExample,
                             OneSuitEach, OneSuitEachTurned, TwoRunners};
    const int slow = 5;
    QList<DoubleDummy::Analysis> singles;
    for (const QString &value : values) {
        singles << DoubleDummy::solveWithLibrary(deal(value));
        QVERIFY2(singles.last().ok(), qPrintable(singles.last().error));
    }
    Deal incomplete = deal(Sample1);
    incomplete.seatOfCard[7] = 0;
    const int incompleteAt = 41;
    QList<Deal> deals;
    QList<int> source;
    for (int i = 0; i < 45; ++i) {
        if (i == incompleteAt) {
            deals << incomplete;
            source << -1;
        } else {
            if (i < slow)
                source << i;
            else if (i > incompleteAt)
                source << i - incompleteAt - 1;
            else
                source << slow + i % (values.size() - slow);
            deals << deal(values.at(source.last()));
        }
    }
    const QList<DoubleDummy::Analysis> batch = DoubleDummy::solveTablesWithLibrary(deals);
    QCOMPARE(batch.size(), deals.size());
    for (int i = 0; i < deals.size(); ++i) {
        if (source[i] < 0) {
            QCOMPARE(batch[i].error, QStringLiteral("The deal is not complete: each hand needs 13 cards."));
            continue;
        }
        const DoubleDummy::Analysis &single = singles[source[i]];
        QVERIFY2(batch[i].ok(), qPrintable(batch[i].error));
        QVERIFY2(batch[i].table == single.table, qPrintable(QStringLiteral("deal %1").arg(i)));
        for (int dealer = Deck::North; dealer <= Deck::South; ++dealer) {
            for (const Vulnerability v : AllVulnerabilities) {
                QCOMPARE(batch[i].parFor(v, dealer).score, single.parFor(v, dealer).score);
                QCOMPARE(DoubleDummy::parContractTag(batch[i].parFor(v, dealer)),
                         DoubleDummy::parContractTag(single.parFor(v, dealer)));
            }
        }
    }
}

void TestDoubleDummy::leads_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("declarer");
    QTest::addColumn<int>("strain");
    QTest::addColumn<int>("leader");
    QTest::addColumn<QString>("expected");
    // West's heart runs seven hearts before North takes the rest; on a spade
    // North wins and runs thirteen.
    QTest::newRow("two runners, South in notrump") << TwoRunners << int(Deck::South) << NoTrump
        << int(Deck::West) << "H:AKQJT98=7 S:765432=0";
    // East's heart reaches West's seven; a diamond North wins and runs.
    QTest::newRow("two runners, North in notrump") << TwoRunners << int(Deck::North) << NoTrump
        << int(Deck::East) << "H:765432=7 D:8765432=0";
    // South leads a club and runs thirteen.
    QTest::newRow("two runners, East in notrump") << TwoRunners << int(Deck::East) << NoTrump
        << int(Deck::South) << "C:AKQJT98765432=13";
    QTest::newRow("two runners, West in notrump") << TwoRunners << int(Deck::West) << NoTrump
        << int(Deck::North) << "S:AKQJT98=13 D:AKQJT9=13";
    // South ruffs either lead and runs his twelve clubs: the strain reaches
    // the solver, or the heart lead would take seven as in notrump.
    QTest::newRow("two runners, North in clubs") << TwoRunners << int(Deck::North) << 3
        << int(Deck::East) << "H:765432=0 D:8765432=0";
    QTest::newRow("one suit each, North in notrump") << OneSuitEach << int(Deck::North) << NoTrump
        << int(Deck::East) << "H:AKQJT98765432=13";
    // West's clubs are trumps: whatever East leads, the defence wins it all.
    QTest::newRow("one suit each, North in clubs") << OneSuitEach << int(Deck::North) << 3
        << int(Deck::East) << "H:AKQJT98765432=13";
    QTest::newRow("one suit each, South in spades") << OneSuitEach << int(Deck::South) << 0
        << int(Deck::West) << "C:AKQJT98765432=0";
}

// Every card of the opening leader, declarer's left-hand opponent, once,
// with equal cards spelt out, best leads first, then by suit and rank.
void TestDoubleDummy::leads()
{
    QFETCH(QString, value);
    QFETCH(int, declarer);
    QFETCH(int, strain);
    QFETCH(int, leader);
    QFETCH(QString, expected);
    const Deal d = deal(value);
    const DoubleDummy::Leads leads = DoubleDummy::solveLeadsWithLibrary(d, declarer, strain);
    QVERIFY2(leads.ok(), qPrintable(leads.error));
    QCOMPARE(leads.declarer, declarer);
    QCOMPARE(leads.strain, strain);
    QCOMPARE(leads.leader(), leader);
    QCOMPARE(leads.leads.size(), Deck::HandSize);
    for (const DoubleDummy::Lead &lead : leads.leads)
        QCOMPARE(d.seatOfCard[lead.card], leader);
    QCOMPARE(leads.leads, leadsOf(expected));
}

// The library's batch call gives each deal the leads that a call on that
// deal alone gives; an incomplete deal among them has its error alone.
void TestDoubleDummy::leadsOfManyDeals()
{
    RandomDealer dealer(20261214);
    QList<Deal> deals = {deal(TwoRunners), deal(Sample1)};
    for (int i = 0; i < 6; ++i)
        deals << dealer.deal();
    Deal incomplete = deals.first();
    incomplete.seatOfCard[7] = 0;
    deals.insert(3, incomplete);
    for (const auto &[declarer, strain] : {std::pair{int(Deck::South), int(NoTrump)}, std::pair{int(Deck::East), 1}}) {
        const QList<DoubleDummy::Leads> many = DoubleDummy::solveLeadsOfDealsWithLibrary(deals, declarer, strain);
        QCOMPARE(many.size(), deals.size());
        for (int i = 0; i < deals.size(); ++i) {
            const DoubleDummy::Leads one = DoubleDummy::solveLeadsWithLibrary(deals[i], declarer, strain);
            QCOMPARE(many[i].error, one.error);
            QCOMPARE(many[i].declarer, declarer);
            QCOMPARE(many[i].strain, strain);
            QCOMPARE(many[i].leads, one.leads);
        }
        QVERIFY(!many[3].ok());
    }
}

void TestDoubleDummy::contractText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("strain");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("over");
    QTest::addColumn<int>("under");
    QTest::addColumn<QString>("text");
    QTest::newRow("notrump with an overtrick") << 3 << NoTrump << "N" << 1 << 0 << "3NT+1 by North";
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

    DoubleDummy::Par par;
    QCOMPARE(par.scoreText(), QStringLiteral("0"));
    QCOMPARE(par.contractsText(), QStringLiteral("Passed out"));
    par.contracts << contract << contract;
    QCOMPARE(par.contractsText(), text + u'\n' + text);
}

// One declarer in one strain gives the figure of the whole table: on deals
// the solver finds hard and easy for every declarer and strain, and on deals
// as they come for a declarer and strain each.
void TestDoubleDummy::declarerTricksAgreeWithTables()
{
    QList<Deal> fixed;
    for (const QString &value : {Sample1, Sample3, Ladder, OneSuitEach, TwoRunners})
        fixed << deal(value);
    RandomDealer dealer(20261213);
    QList<Deal> random;
    for (int i = 0; i < 8; ++i)
        random << dealer.deal();
    const QList<DoubleDummy::Analysis> tables = DoubleDummy::solveTablesWithLibrary(fixed + random);
    for (const DoubleDummy::Analysis &table : tables)
        QVERIFY2(table.ok(), qPrintable(table.error));
    int question = 0;
    for (const int declarer : Deck::Clockwise) {
        for (int strain = 0; strain < Deck::StrainCount; ++strain, ++question) {
            const QList<Deal> deals = fixed + QList<Deal>{random[question % random.size()]};
            const QList<DoubleDummy::DeclarerTricks> tricks =
                DoubleDummy::solveDeclarerTricksWithLibrary(deals, declarer, strain);
            QCOMPARE(tricks.size(), deals.size());
            for (int i = 0; i < deals.size(); ++i) {
                const DoubleDummy::Table &table =
                    tables[i < fixed.size() ? i : fixed.size() + question % random.size()].table;
                QVERIFY2(tricks[i].ok(), qPrintable(tricks[i].error));
                QVERIFY2(tricks[i].tricks == table.at(strain, declarer),
                         qPrintable(QStringLiteral("deal %1, %2 in %3: %4, the table %5")
                                        .arg(i)
                                        .arg(Deck::seatName(declarer), Deck::strainName(strain))
                                        .arg(tricks[i].tricks)
                                        .arg(table.at(strain, declarer))));
            }
        }
    }
}

// More deals than the library takes at once, one of them incomplete: each
// answer stays with its deal.
void TestDoubleDummy::declarerTricksPastOneBatch()
{
    // Deals the solver takes in no time fill the batch, with others at both
    // of its ends and past it.
    const QList<Deal> some = {deal(OneSuitEach), deal(OneSuitEachTurned), deal(Ladder), deal(Sample1), deal(Sample3)};
    const QList<DoubleDummy::Analysis> tables = DoubleDummy::solveTablesWithLibrary(some);
    Deal incomplete = some.first();
    incomplete.seatOfCard[7] = 0;
    const int incompleteAt = 201;
    QList<int> source;
    QList<Deal> deals;
    for (int i = 0; i < 203; ++i) {
        source << (i == 0 || i == 199 ? 3 : i == 202 ? 4 : i % 3);
        deals << (i == incompleteAt ? incomplete : some[source.last()]);
    }
    const QList<DoubleDummy::DeclarerTricks> tricks =
        DoubleDummy::solveDeclarerTricksWithLibrary(deals, Deck::West, Deck::NoTrump);
    QCOMPARE(tricks.size(), deals.size());
    for (int i = 0; i < deals.size(); ++i) {
        if (i == incompleteAt) {
            QCOMPARE(tricks[i].error, QStringLiteral("The deal is not complete: each hand needs 13 cards."));
            continue;
        }
        QVERIFY2(tricks[i].ok(), qPrintable(tricks[i].error));
        QCOMPARE(tricks[i].tricks, tables[source[i]].table.at(Deck::NoTrump, Deck::West));
    }
}

void TestDoubleDummy::incompleteDealIsRefused()
{
    Deal partial = deal(Sample1);
    partial.seatOfCard[7] = 0;
    const DoubleDummy::Analysis analysis = DoubleDummy::solveWithLibrary(partial);
    QCOMPARE(analysis.error, QStringLiteral("The deal is not complete: each hand needs 13 cards."));
}

void TestDoubleDummy::handFacts()
{
    const Deal d = deal(Sample1);
    // North QJ6.K652.J85.T98: 2+1 + 3 + 1 = 7.
    QCOMPARE(d.hand(Deck::North).highCardPoints(), 7);
    QCOMPARE(d.hand(Deck::West).highCardPoints(), 4 + 4 + 2 + 3 + 1);
    int total = 0;
    for (int seat = Deck::North; seat <= Deck::South; ++seat)
        total += d.hand(seat).highCardPoints();
    QCOMPARE(total, 40);
    QCOMPARE(d.hand(Deck::West).suitLengths(), (std::array<int, 4>{5, 3, 2, 3}));
    QCOMPARE(deal(Sample2).hand(Deck::South).suitLengths(), (std::array<int, 4>{0, 6, 5, 2}));
}

// The solver process's answer survives the trip whole, and anything else is
// refused rather than read as figures.
void TestDoubleDummy::answerRoundTrip()
{
    const DoubleDummy::Analysis solved = DoubleDummy::solveWithLibrary(deal(Sample1));
    QVERIFY2(solved.ok(), qPrintable(solved.error));
    const QByteArray bytes = DoubleDummy::encodeAnalysis(solved);
    const std::optional<DoubleDummy::Analysis> back = DoubleDummy::decodeAnalysis(bytes);
    QVERIFY(back);
    QVERIFY(back->table == solved.table);
    for (int dealer = 0; dealer < 4; ++dealer) {
        for (int v = 0; v < DoubleDummy::VulnerabilityCount; ++v) {
            QCOMPARE(back->par[dealer][v].scoreText(), solved.par[dealer][v].scoreText());
            QCOMPARE(back->par[dealer][v].contractsText(), solved.par[dealer][v].contractsText());
        }
    }
    QVERIFY(!DoubleDummy::decodeAnalysis(QByteArray()));
    QVERIFY(!DoubleDummy::decodeAnalysis(bytes.left(bytes.size() - 1)));
    QVERIFY(!DoubleDummy::decodeAnalysis(bytes + "x"));
    QVERIFY(!DoubleDummy::decodeAnalysis(QByteArray("garbage from somewhere else")));

    for (int tricks = 0; tricks <= Deck::HandSize; ++tricks)
        QCOMPARE(DoubleDummy::decodeDeclarerTricks(DoubleDummy::encodeDeclarerTricks(tricks)), tricks);
    for (const QByteArray &bad : {QByteArray(), QByteArray("14"), QByteArray("-1"), QByteArray(" 9"),
                                  QByteArray("+9"), QByteArray("9x"), QByteArray("009")})
        QVERIFY2(!DoubleDummy::decodeDeclarerTricks(bad), bad.constData());
}

TETRAHAND_TEST_MAIN(TestDoubleDummy)
#include "tst_doubledummy.moc"

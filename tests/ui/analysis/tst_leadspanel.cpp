/*
 * Tests the opening-lead panel against the double-dummy solver. The text helpers and
 * defaultContract are checked on hand-built data. The panel tests start a solver through the
 * shared m_connection, wait for a Leads result, and read the LeadsList tree and the LeadsLeader
 * and LeadsStatus labels by object name. errorsAreShownAndTriedAgain points the connection at a
 * missing program and then back at the real solver, so analysisWindowDefaultsToPar, which runs
 * after it in declaration order, relies on that restore.
 */
#include "analysiswindow.h"
#include "leadspanel.h"
#include "sampledeals.h"
#include "solvertesting.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTreeWidget>

using SolverTesting::FakeSolver;
using namespace SampleDeals;

// Registers Contract with the meta-type system so that QTest::addColumn<Contract> and QFETCH can
// carry it in data rows.
Q_DECLARE_METATYPE(Contract)

namespace {

constexpr int Spades = 0;
constexpr int Hearts = 1;
constexpr int Diamonds = 2;
constexpr int Clubs = 3;
// Notrump takes the deck's own index, so the strain compared here is the one Deck and the solver
// results use.
constexpr int NT = Deck::NoTrump;

}

class TestLeadsPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void texts();
    void resultText_data();
    void resultText();
    void defaultFromTags_data();
    void defaultFromTags();
    void defaultFromAnalysis();
    void leadsText();

    void leadsWorkedOutByHand_data();
    void leadsWorkedOutByHand();
    void bestLeadAgreesWithTheTable_data();
    void bestLeadAgreesWithTheTable();
    void levelOnlyChangesTheResults();
    void workingAndNewestRequestWins();
    void errorsAreShownAndTriedAgain();
    void analysisWindowDefaultsToPar();

private:
    // Every panel and window built below shares this connection, so a setProgram on it also
    // changes what an existing panel starts on its next request.
    DoubleDummy::SolverConnection m_connection;

    // Polls for up to 20 s until the panel is idle and holds a result. A result carrying an error
    // counts too, which errorsAreShownAndTriedAgain relies on before reading the status text.
    static bool waitForLeads(LeadsPanel &panel)
    {
        return QTest::qWaitFor([&panel] { return !panel.isWorking() && panel.leads(); }, 20000);
    }
    static QStringList row(LeadsPanel &panel, int index)
    {
        // Out of range, topLevelItem gives null and the row reads as an empty list. Otherwise it
        // returns the card, tricks and result columns.
        QTreeWidgetItem *item = panel.findChild<QTreeWidget *>(QStringLiteral("LeadsList"))->topLevelItem(index);
        return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList();
    }
    static int rows(LeadsPanel &panel)
    {
        return panel.findChild<QTreeWidget *>(QStringLiteral("LeadsList"))->topLevelItemCount();
    }
    static QString text(QWidget &widget, const char *name)
    {
        return widget.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
};

void TestLeadsPanel::initTestCase()
{
    SolverTesting::useRealSolver(m_connection);
}

void TestLeadsPanel::texts()
{
    // The leader sits on declarer's left, clockwise.
    QCOMPARE(OpeningLeads::leaderText({4, Hearts, Deck::North}, SuitStyle::Letters),
             QStringLiteral("East leads against 4H by North."));
    QCOMPARE(OpeningLeads::leaderText({1, Clubs, Deck::West}, SuitStyle::Letters),
             QStringLiteral("North leads against 1C by West."));
}

// The defence may take 7 minus level tricks before the contract fails. For example, at level 4 the
// defence may take 3, so 4 is one down. At level 3, 13 defence tricks leave declarer 0 of the 9
// needed, which is 9 down, and overtricks still read "makes".
void TestLeadsPanel::resultText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("defence");
    QTest::addColumn<QString>("result");
    QTest::newRow("4 just made") << 4 << 3 << "makes";
    QTest::newRow("4 one off") << 4 << 4 << "1 down";
    QTest::newRow("1 just made") << 1 << 6 << "makes";
    QTest::newRow("1 one off") << 1 << 7 << "1 down";
    QTest::newRow("7 all tricks") << 7 << 0 << "makes";
    QTest::newRow("7 one off") << 7 << 1 << "1 down";
    QTest::newRow("3 no trick for declarer") << 3 << 13 << "9 down";
    QTest::newRow("1 overtricks") << 1 << 0 << "makes";
}

void TestLeadsPanel::resultText()
{
    QFETCH(int, level);
    QFETCH(int, defence);
    QFETCH(QString, result);
    QCOMPARE(OpeningLeads::resultText(level, defence), result);
}

// The par text may name a side, a seat, a list or a doubled or overtrick contract. The declarer is
// the partner with more tricks in that strain, and North or East on a tie. Pass, empty or
// unreadable text gives the fallback.
void TestLeadsPanel::defaultFromTags_data()
{
    QTest::addColumn<QString>("parContract");
    QTest::addColumn<int>("north");    // tricks of North and South in the par strain
    QTest::addColumn<int>("south");
    QTest::addColumn<int>("east");
    QTest::addColumn<int>("west");
    QTest::addColumn<Contract>("expected");
    QTest::newRow("side, equal") << "NS 4S" << 10 << 10 << 3 << 3 << Contract{4, Spades, Deck::North};
    QTest::newRow("side, South better") << "NS 4S" << 9 << 10 << 3 << 3 << Contract{4, Spades, Deck::South};
    QTest::newRow("EW doubled, equal") << "EW 5Dx" << 2 << 2 << 9 << 9 << Contract{5, Diamonds, Deck::East};
    QTest::newRow("EW, West better") << "EW 3NT" << 2 << 2 << 8 << 9 << Contract{3, NT, Deck::West};
    QTest::newRow("a seat, overtrick") << "W 3NT+1" << 3 << 3 << 10 << 10 << Contract{3, NT, Deck::West};
    QTest::newRow("a list: the first") << "NS 4H, NS 4S" << 10 << 10 << 3 << 3 << Contract{4, Hearts, Deck::North};
    QTest::newRow("notrump as N") << "NS 3N" << 9 << 9 << 3 << 3 << Contract{3, NT, Deck::North};
    QTest::newRow("lower case") << "ew 2c" << 5 << 5 << 8 << 8 << Contract{2, Clubs, Deck::East};
    QTest::newRow("passed out") << "Pass" << 6 << 6 << 6 << 6 << OpeningLeads::FallbackContract;
    QTest::newRow("nothing") << "" << 6 << 6 << 6 << 6 << OpeningLeads::FallbackContract;
    QTest::newRow("unreadable") << "NS" << 6 << 6 << 6 << 6 << OpeningLeads::FallbackContract;
}

void TestLeadsPanel::defaultFromTags()
{
    QFETCH(QString, parContract);
    QFETCH(int, north);
    QFETCH(int, south);
    QFETCH(int, east);
    QFETCH(int, west);
    QFETCH(Contract, expected);
    BoardAnalysis analysis;
    analysis.optimumScore = QStringLiteral("NS 0");
    analysis.parContract = parContract;
    // Every strain alike, so that the strain read is the one looked up.
    for (auto &strain : analysis.tricks) {
        strain[Deck::North] = north;
        strain[Deck::South] = south;
        strain[Deck::East] = east;
        strain[Deck::West] = west;
    }
    const Contract contract = OpeningLeads::defaultContract(analysis);
    QCOMPARE(contract.level, expected.level);
    QCOMPARE(contract.strain, expected.strain);
    QCOMPARE(contract.declarer, expected.declarer);
}

// Par is looked up for the dealer and vulnerability given; a deal passed
// out or not analysed falls back to 3NT by South.
void TestLeadsPanel::defaultFromAnalysis()
{
    // The par table is indexed here by West minus one and by the vulnerability. With East making 9
    // and West 10 in hearts, the side's 4H goes to West.
    DoubleDummy::Analysis analysis;
    analysis.table.tricks[Hearts][Deck::East] = 9;
    analysis.table.tricks[Hearts][Deck::West] = 10;
    DoubleDummy::ParContract hearts;
    hearts.level = 4;
    hearts.strain = Hearts;
    hearts.side = QStringLiteral("EW");
    analysis.par[Deck::West - 1][int(Deck::Vulnerability::EW)].contracts = {hearts};
    const Contract found = OpeningLeads::defaultContract(analysis, Deck::Vulnerability::EW, Deck::West);
    QVERIFY(found == (Contract{4, Hearts, Deck::West}));
    // Only the one dealer and vulnerability entry is filled, so any other lookup finds no par and
    // falls back. An error string forces the fallback even with par present.
    QVERIFY(OpeningLeads::defaultContract(analysis, Deck::Vulnerability::None, Deck::West) == OpeningLeads::FallbackContract);
    QVERIFY(OpeningLeads::defaultContract(analysis, Deck::Vulnerability::EW, Deck::North) == OpeningLeads::FallbackContract);
    analysis.error = QStringLiteral("no solver");
    QVERIFY(OpeningLeads::defaultContract(analysis, Deck::Vulnerability::EW, Deck::West) == OpeningLeads::FallbackContract);
}

void TestLeadsPanel::leadsText()
{
    DoubleDummy::Leads leads;
    leads.declarer = Deck::North;
    leads.strain = Spades;
    // Rank 1 prints as A and rank 5 as 10 here. At 4S, 3 defence tricks make and 4 are one down,
    // and each line is padded into columns.
    leads.leads = {{Deck::cardNumber(Hearts, 1), 3}, {Deck::cardNumber(Hearts, 5), 4}};
    QCOMPARE(OpeningLeads::leadsText(leads, 4, SuitStyle::Letters),
             QStringLiteral("East leads against 4S by North.\n"
                            "HA    3  makes\n"
                            "H10   4  1 down\n"));
}

void TestLeadsPanel::leadsWorkedOutByHand_data()
{
    QTest::addColumn<Contract>("contract");
    QTest::addColumn<QString>("leader");
    QTest::addColumn<int>("suit");       // the leader's one suit
    QTest::addColumn<QString>("tricks");
    QTest::addColumn<QString>("result");
    // North holds every spade, East every heart, South every diamond, West
    // every club. The defence takes every trick or none.
    QTest::newRow("3NT S: West runs the clubs") << Contract{3, NT, Deck::South} << "West" << Clubs << "13" << "9 down";
    QTest::newRow("4D S: South ruffs") << Contract{4, Diamonds, Deck::South} << "West" << Clubs << "0" << "makes";
    QTest::newRow("1H E: East ruffs") << Contract{1, Hearts, Deck::East} << "South" << Diamonds << "0" << "makes";
    QTest::newRow("7NT N: East runs the hearts") << Contract{7, NT, Deck::North} << "East" << Hearts << "13"
                                                 << "13 down";
    QTest::newRow("2S W: trumps in the defence") << Contract{2, Spades, Deck::West} << "North" << Spades << "13"
                                                 << "8 down";
}

void TestLeadsPanel::leadsWorkedOutByHand()
{
    QFETCH(Contract, contract);
    QFETCH(QString, leader);
    QFETCH(int, suit);
    QFETCH(QString, tricks);
    QFETCH(QString, result);
    LeadsPanel panel(m_connection);
    // A deal shown without a contract first solves its default. setContract then starts a second
    // request, which is why the test waits twice.
    panel.showDeal(deal(OneSuitEach));
    QVERIFY(waitForLeads(panel));
    panel.setContract(contract);
    QVERIFY(waitForLeads(panel));
    QVERIFY2(panel.leads()->ok(), qPrintable(panel.leads()->error));
    QCOMPARE(text(panel, "LeadsLeader"),
             QStringLiteral("%1 leads against %2.").arg(leader, Deck::contractText(contract, SuitStyle::Colour)));
    // Every card, the equal ones expanded, the higher first.
    QCOMPARE(rows(panel), 13);
    // Equal cards stay on separate rows, ace first, so row 0 is the ace and row 12 is the two.
    for (int rank = 1; rank <= 13; ++rank) {
        const QString card = Deck::suitSymbol(suit) + Deck::rankCaption(rank);
        QCOMPARE(row(panel, rank - 1), (QStringList{card, tricks, result}));
    }
    // A successful result hides the status label.
    QVERIFY(!panel.findChild<QLabel *>(QStringLiteral("LeadsStatus"))->isVisibleTo(&panel));
}

void TestLeadsPanel::bestLeadAgreesWithTheTable_data()
{
    QTest::addColumn<int>("declarer");
    QTest::addColumn<int>("strain");
    QTest::addColumn<int>("declarerTricks");
    // The solver's published table for its third sample deal.
    QTest::newRow("N NT") << int(Deck::North) << NT << 4;
    QTest::newRow("N H") << int(Deck::North) << Hearts << 9;
    QTest::newRow("S D") << int(Deck::South) << Diamonds << 8;
    QTest::newRow("E S") << int(Deck::East) << Spades << 10;
    QTest::newRow("W C") << int(Deck::West) << Clubs << 9;
}

// The best lead gives the defence what the table leaves declarer; every
// card of the leader is listed once, best first.
void TestLeadsPanel::bestLeadAgreesWithTheTable()
{
    QFETCH(int, declarer);
    QFETCH(int, strain);
    QFETCH(int, declarerTricks);
    LeadsPanel panel(m_connection);
    const Deal sample = deal(Sample3);
    panel.showDeal(sample, Contract{4, strain, declarer});
    QVERIFY(waitForLeads(panel));
    QVERIFY2(panel.leads()->ok(), qPrintable(panel.leads()->error));
    const DoubleDummy::Leads &leads = *panel.leads();
    QCOMPARE(leads.declarer, declarer);
    QCOMPARE(leads.strain, strain);
    QCOMPARE(leads.leads.size(), 13);
    // The best lead comes first: the defence gets exactly what the table denies declarer.
    QCOMPARE(leads.leads.first().tricks, 13 - declarerTricks);
    QSet<int> cards;
    for (int i = 0; i < leads.leads.size(); ++i) {
        // Each card must lie in the leader's hand. The set reaching 13 rules out repeats, and the
        // trick counts must not rise down the list.
        QCOMPARE(sample.seatOfCard[leads.leads[i].card], leads.leader());
        cards.insert(leads.leads[i].card);
        if (i > 0)
            QVERIFY(leads.leads[i].tricks <= leads.leads[i - 1].tricks);
        // The tree's tricks column matches the Leads data row by row.
        QCOMPARE(row(panel, i)[1], QString::number(leads.leads[i].tricks));
    }
    QCOMPARE(cards.size(), 13);
}

void TestLeadsPanel::levelOnlyChangesTheResults()
{
    LeadsPanel panel(m_connection);
    // leadsShown counts results shown. It must stay at one because a level change redraws without
    // a new result.
    QSignalSpy shown(&panel, &LeadsPanel::leadsShown);
    panel.showDeal(deal(OneSuitEach), Contract{1, NT, Deck::South});
    QVERIFY(waitForLeads(panel));
    // At 1NT by South West runs thirteen clubs, so declarer takes 0 of 7 and is 7 down. At 6NT the
    // same 13 give 12 down.
    QCOMPARE(row(panel, 0), (QStringList{QStringLiteral("\u2663A"), "13", "7 down"}));
    auto *level = panel.findChild<QComboBox *>(QStringLiteral("LeadsLevel"));
    level->setCurrentIndex(level->findText(QStringLiteral("6")));
    // A level change reuses the stored tricks, so the panel never starts working and the rows
    // update at once.
    QVERIFY(!panel.isWorking());
    QCOMPARE(panel.contract().level, 6);
    QCOMPARE(row(panel, 12), (QStringList{QStringLiteral("\u26632"), "13", "12 down"}));
    QCOMPARE(text(panel, "LeadsLeader"), QStringLiteral("West leads against 6NT by South."));
    // The user's level stays when a default comes later.
    panel.suggestContract(Contract{3, NT, Deck::South});
    QCOMPARE(panel.contract().level, 6);
    QCOMPARE(shown.count(), 1);
}

// While the solver is busy the panel says so; a newer contract replaces
// the older request, whose answer never shows.
void TestLeadsPanel::workingAndNewestRequestWins()
{
    // FakeSolver lets the test hold the Ladder solve of another client. waitForSolve returns a
    // process id, which letGo later releases so that queued requests proceed.
    FakeSolver solver(m_connection);
    // A table held by the stand-in keeps the one solver process busy.
    DoubleDummy::SolverClient other(m_connection);
    other.solve(deal(Ladder));
    const qint64 pid = solver.waitForSolve(deal(Ladder));
    QVERIFY(pid);

    LeadsPanel panel(m_connection);
    QSignalSpy shown(&panel, &LeadsPanel::leadsShown);
    // With the solver held, the panel stays working, shows the Working status and busy bar, and
    // lists no rows.
    panel.showDeal(deal(OneSuitEach));
    QVERIFY(panel.isWorking());
    QVERIFY(text(panel, "LeadsStatus").startsWith(QStringLiteral("Working")));
    QVERIFY(panel.findChild<QProgressBar *>(QStringLiteral("LeadsBusy"))->isVisibleTo(&panel));
    QCOMPARE(rows(panel), 0);
    // This newer contract replaces the pending default request. After release, a single leadsShown
    // with strain Diamonds shows that the older answer was dropped.
    panel.setContract(Contract{4, Diamonds, Deck::South});
    QVERIFY(panel.isWorking());

    QVERIFY(FakeSolver::letGo(pid));
    QVERIFY(waitForLeads(panel));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(panel.leads()->strain, Diamonds);
    // At 4D by South the club lead is ruffed, so the defence takes 0 tricks and the contract
    // makes.
    QCOMPARE(row(panel, 0), (QStringList{QStringLiteral("\u2663A"), "0", "makes"}));
    QVERIFY(!panel.findChild<QProgressBar *>(QStringLiteral("LeadsBusy"))->isVisibleTo(&panel));
    QVERIFY(!panel.findChild<QLabel *>(QStringLiteral("LeadsStatus"))->isVisibleTo(&panel));
}

void TestLeadsPanel::errorsAreShownAndTriedAgain()
{
    LeadsPanel panel(m_connection);
    // A deal with a hand missing is told at once, without the solver.
    Deal incomplete = deal(Sample1);
    incomplete.seatOfCard[1] = 0;
    // The deal is checked before any request, so the panel is already idle and the status holds
    // the Pbn incomplete-deal message.
    panel.showDeal(incomplete);
    QVERIFY(!panel.isWorking());
    QCOMPARE(text(panel, "LeadsStatus"), Pbn::incompleteDealError());

    // A program path that does not exist makes the start fail. The failure arrives as a Leads
    // result with an error: the status is visible and no rows are listed.
    m_connection.setProgram(QDir(TestSupport::home()).filePath(QStringLiteral("no-such-solver")));
    panel.showDeal(deal(Sample1));
    QVERIFY(waitForLeads(panel));
    QVERIFY(text(panel, "LeadsStatus").startsWith(QStringLiteral("The double-dummy solver could not be started (")));
    QVERIFY(panel.findChild<QLabel *>(QStringLiteral("LeadsStatus"))->isVisibleTo(&panel));
    QCOMPARE(rows(panel), 0);

    // The same panel retries on its next showDeal, and the tests after this one rely on the real
    // solver being back.
    SolverTesting::useRealSolver(m_connection);
    panel.showDeal(deal(Sample1));
    QVERIFY(panel.isWorking());
    QVERIFY(waitForLeads(panel));
    QVERIFY(panel.leads()->ok());
    QCOMPARE(rows(panel), 13);
    QVERIFY(!panel.findChild<QLabel *>(QStringLiteral("LeadsStatus"))->isVisibleTo(&panel));
}

// The Analysis window shows the leads against the par contract of its
// dealer and vulnerability, follows par until the user picks a contract,
// and keeps the user's pick.
void TestLeadsPanel::analysisWindowDefaultsToPar()
{
    AnalysisWindow window(m_connection);
    auto *panel = window.findChild<LeadsPanel *>(QStringLiteral("LeadsPanel"));
    QVERIFY(panel);
    window.setBoard(Deck::North, Deck::Vulnerability::None);
    window.showDeal(deal(Sample3));
    // The window analyses the deal first. The panel waits idle with no leads until par is known
    // and only then solves its leads.
    QVERIFY(window.isWorking());
    QVERIFY(!panel->isWorking() && !panel->leads());
    QVERIFY(QTest::qWaitFor([&window] { return !window.isWorking(); }, 20000));
    QVERIFY(waitForLeads(*panel));
    // Par 5♥x by North-South, both taking nine tricks: North declares.
    QVERIFY(panel->contract() == (Contract{5, Hearts, Deck::North}));
    QCOMPARE(text(*panel, "LeadsLeader"), QStringLiteral("East leads against 5\u2665 by North."));
    // North takes 9 tricks, so the best lead gives the defence 4 and 5H needing 11 is 2 down.
    QCOMPARE(row(*panel, 0).mid(1), (QStringList{"4", "2 down"}));

    // Par with North-South vulnerable: 4♠ by East-West, East and West alike.
    window.setVulnerability(Deck::Vulnerability::NS);
    QVERIFY(waitForLeads(*panel));
    // A defence of 3 leaves East 10 tricks, exactly enough for 4S.
    QVERIFY(panel->contract() == (Contract{4, Spades, Deck::East}));
    QCOMPARE(row(*panel, 0).mid(1), (QStringList{"3", "makes"}));

    // Once the user has picked a contract, a vulnerability change no longer moves it. At 2C by
    // West a defence of 4 leaves 9 tricks, so it makes.
    panel->setContract(Contract{2, Clubs, Deck::West});
    QVERIFY(waitForLeads(*panel));
    window.setVulnerability(Deck::Vulnerability::None);
    QVERIFY(panel->contract() == (Contract{2, Clubs, Deck::West}));
    QCOMPARE(row(*panel, 0).mid(1), (QStringList{"4", "makes"}));

    // A new deal starts from its own par again.
    window.showDeal(deal(Sample1));
    // A new deal clears the old leads at once and drops the user's pick, so the contract follows
    // the new par.
    QVERIFY(!panel->leads());
    QVERIFY(QTest::qWaitFor([&window] { return !window.isWorking(); }, 20000));
    QVERIFY(waitForLeads(*panel));
    QVERIFY(panel->contract() != (Contract{2, Clubs, Deck::West}));
}

// The project's macro supplies main for this test class.
TETRAHAND_TEST_MAIN(TestLeadsPanel)
#include "tst_leadspanel.moc"

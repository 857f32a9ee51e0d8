/*
 * Checks the texts of the problem pages in three ways. First, wording_data builds lines from
 * hand-made leads, simulation strings and key-card values, and wording compares them. Second,
 * problemOfABoard reads one PBN record and takes out its lead and simulation tag. Third,
 * solvedOnAPlainDeal runs a Solver on SuitEach, where every answer is fixed in advance.
 * initTestCase must run first, because it points the shared connection that each Solver uses at
 * the real solver process.
 */
#include "pbn.h"
#include "problemanswers.h"
#include "solvertesting.h"
#include "testmain.h"

#include <QSignalSpy>

using namespace DoubleDummy;
using namespace DoubleDummy::ProblemAnswers;

// The answers of the problem pages: how they are worded, what a board's
// problem is, and the solver's answers on a deal whose answers are plain.
class TestProblemAnswers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wording_data();
    void wording();
    void problemOfABoard();
    void solvedOnAPlainDeal_data();
    void solvedOnAPlainDeal();

private:
    // The one connection that every Solver in these tests goes through; initTestCase chooses its
    // program.
    SolverConnection m_connection;
};

namespace {

// Turns card text such as "HA" into the deck's card number, for building inputs and expected
// values.
int card(const char *text)
{
    return Deck::cardOfText(QString::fromLatin1(text));
}

// Each hand one whole suit: North spades, East hearts, South diamonds,
// West clubs. Whoever declares in spades from North takes every trick.
const char SuitEach[] = "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";

}

void TestProblemAnswers::initTestCase()
{
    // Runs before any other slot, so that solvedOnAPlainDeal is answered by the real solver rather
    // than by whatever the connection held.
    SolverTesting::useRealSolver(m_connection);
}

void TestProblemAnswers::wording_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    Leads leads;
    leads.declarer = Deck::South;
    leads.strain = 0;
    // HA and DK tie at 5 defence tricks and share one line in the order given. Against 4S, 5
    // tricks leave declarer 8 of the 10 needed, so 2 down; 4 leave 9, so 1 down; 3 leave 10, so it
    // makes. Lines run from most defence tricks to fewest.
    leads.leads = {{card("HA"), 5}, {card("DK"), 5}, {card("S7"), 3}, {card("C2"), 4}};
    QTest::newRow("leads, most tricks first") << leadLines(leads, 4, SuitStyle::Letters)
                                              << QStringList{"West leads against 4S by South.",
                                                             "5 tricks, 2 down: HA DK", "4 tricks, 1 down: C2",
                                                             "3 tricks, makes: S7"};
    QTest::newRow("simulation's figures in symbols")
        << simulationLines(QStringLiteral("SA 3, HK 2,D2 4"), SuitStyle::Colour)
        << QStringList{"In the simulation the defence took, after each lead: \u2660A 3, \u2665K 2, \u26662 4."};
    // Only "SA 3" survives: ZZ is no card, HK has no figure and "SK x" has no number, and each is
    // dropped without any error text.
    QTest::newRow("simulation's figures, what is none left out")
        << simulationLines(QStringLiteral("SA 3, ZZ 2, HK, SK x"), SuitStyle::Letters)
        << QStringList{"In the simulation the defence took, after each lead: SA 3."};
    // An empty tag gives no lines at all, not even the heading sentence.
    QTest::newRow("no simulation") << simulationLines(QString(), SuitStyle::Letters) << QStringList{};

    const Contract fourSpades{4, 0, Deck::South};
    QTest::newRow("declarer, no card matters")
        << declarerLines(fourSpades, card("HA"), 10, std::nullopt, SuitStyle::Letters)
        << QStringList{"Opening lead: HA (West).", "Double dummy, declarer takes 10 tricks: makes.",
                       "No card matters: every card declarer's side may play takes as many tricks."};
    KeyCard key;
    key.trick = 2;
    key.seat = Deck::North;
    // With 9 as the best value, SA and SK form the best group. The costly cards group by tricks,
    // higher first (8 then 7), and H3 stays ahead of D3 as in the input.
    key.values.cards = {{card("SA"), 9}, {card("SK"), 9}, {card("H3"), 8}, {card("D2"), 7}, {card("D3"), 8}};
    QTest::newRow("declarer, the first card that matters")
        << declarerLines(fourSpades, card("HA"), 9, key, SuitStyle::Letters)
        << QStringList{"Opening lead: HA (West).", "Double dummy, declarer takes 9 tricks: 1 down.",
                       "The first card that matters: trick 2, North to play.", "Best: SA SK (9 tricks).",
                       "Costly: H3 D3 (8 tricks); D2 (7 tricks)."};
}

void TestProblemAnswers::wording()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(lines, expected);
}

// The lead is the play's first card when the leader held it; the
// simulation's figures come from their tag.
void TestProblemAnswers::problemOfABoard()
{
    // The play section has East to lead, so H2 is the first card; in SuitEach East holds every
    // heart, so H2 is the opening lead when North declares.
    const QByteArray text = QByteArray("[Board \"1\"]\n[Deal \"") + SuitEach
        + "\"]\n[SimulationDefenceTricks \"H2 0\"]\n[Declarer \"N\"]\n[Contract \"7S\"]\n[Play \"E\"]\nH2 D2 C2 S2\n\n";
    const RecordBoard board(text);
    const Problem problem = problemOf(board, Contract{7, 0, Deck::North});
    QCOMPARE(problem.openingLead, card("H2"));
    QCOMPARE(problem.simulationLeads, QStringLiteral("H2 0"));
    QVERIFY(problem.deal.isComplete());
    // Against South the leader is West, who never held the heart two.
    QCOMPARE(problemOf(board, Contract{7, 0, Deck::South}).openingLead, 0);
}

void TestProblemAnswers::solvedOnAPlainDeal_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lead");
    QTest::addColumn<QStringList>("expected");
    // In 7S by North the defence takes 0 whatever East leads, so all thirteen hearts fall into one
    // group, listed high to low.
    QTest::newRow("leads") << int(Kind::Leads) << 0
                           << QStringList{"East leads against 7S by North.",
                                          "0 tricks, makes: HA HK HQ HJ H10 H9 H8 H7 H6 H5 H4 H3 H2"};
    // The best lead, the higher of equals, when the board's play gives none.
    QTest::newRow("declarer, the best lead") << int(Kind::Declarer) << 0
                                             << QStringList{"Opening lead: HA (East).",
                                                            "Double dummy, declarer takes 13 tricks: makes.",
                                                            "No card matters: every card declarer's side may play "
                                                            "takes as many tricks."};
    // A given lead is used as it stands, so H2 appears here where the row above shows the best
    // lead, HA.
    QTest::newRow("declarer, the board's lead") << int(Kind::Declarer) << card("H2")
                                                << QStringList{"Opening lead: H2 (East).",
                                                               "Double dummy, declarer takes 13 tricks: makes.",
                                                               "No card matters: every card declarer's side may "
                                                               "play takes as many tricks."};
}

void TestProblemAnswers::solvedOnAPlainDeal()
{
    QFETCH(int, kind);
    QFETCH(int, lead);
    QFETCH(QStringList, expected);
    const Pbn::ParseResult deal = Pbn::parseDeal(QString::fromLatin1(SuitEach));
    QVERIFY2(deal.ok(), qPrintable(deal.error));
    Problem problem{deal.deal, Contract{7, 0, Deck::North}, lead, {}};
    // A problem without its four hands is answered with why not.
    Problem partial = problem;
    // Setting card 1's seat to 0 is what makes this copy incomplete, as the expected error below
    // shows.
    partial.deal.seatOfCard[1] = 0;
    Solver solver(m_connection, Kind(kind), SuitStyle::Letters);
    QSignalSpy finished(&solver, &Solver::finished);
    // Both problems go in one start. Answers come back in the same order, one list of lines for
    // each problem.
    solver.start({problem, partial});
    QVERIFY(finished.wait(30000));
    QCOMPARE(solver.error(), QString());
    QCOMPARE(solver.answers().size(), 2);
    QCOMPARE(solver.answers().at(0), expected);
    // The incomplete problem gets a single line, the PBN parser's own message, while the complete
    // one is still answered.
    QCOMPARE(solver.answers().at(1), QStringList{Pbn::incompleteDealError()});
}

TETRAHAND_TEST_MAIN(TestProblemAnswers)
#include "tst_problemanswers.moc"

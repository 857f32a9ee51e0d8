#include "fakeboard.h"

#include <QRandomGenerator>
#include <QtTest>

using TestSupport::FakeBoard;

namespace {

const QString NorthOver = QStringLiteral("North has too many cards!");
const QString WestOver = QStringLiteral("West has too many cards!");
const QString EastOver = QStringLiteral("East has too many cards!");
const QString FixFirst = QStringLiteral("First, you must fix card selection error!");

// The holding text worked out here, apart from the program's own.
QString expectedHolding(const QList<int> &cards, int suit)
{
    static const QStringList ranks = {"A", "K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2"};
    QString text;
    for (int rank = 1; rank <= 13; ++rank) {
        if (cards.contains(13 * suit + rank))
            text += ranks[rank - 1] + QLatin1Char(' ');
    }
    return text;
}

QStringList allFields(const FakeBoard &b)
{
    QStringList fields;
    for (int seat = 1; seat <= 4; ++seat) {
        for (int suit = 0; suit < 4; ++suit)
            fields << b.hand(seat, suit);
    }
    return fields;
}

const QStringList NoHands(16, QString());

}

// The main window's rules on a board of plain values: no window, no toolkit.
class TestDealRules : public QObject {
    Q_OBJECT
private slots:
    void init();
    void initialize_data();
    void initialize();
    void cardBoxes_data();
    void cardBoxes();
    void messages_data();
    void messages();
    void messageComesBeforeCountAndBoxes();
    void refusedShowHands();
    void showHands_data();
    void showHands();
    void fortiethCard();
    void randomUse();

private:
    // The user clicks the box of this seat and card.
    void click(int seat, int card) { b->click(Deck::boxIndex(seat, card)); }
    // Ticks cards first, first+1, ... for the seat, n of them.
    void tickRun(int seat, int first, int n)
    {
        for (int card = first; card < first + n; ++card)
            click(seat, card);
    }
    // North's run starts at card 1, West's at 15, East's at 29.
    void tickRuns(const QList<int> &runs)
    {
        const int starts[3] = {1, 15, 29};
        for (int seat = 1; seat <= 3; ++seat)
            tickRun(seat, starts[seat - 1], runs[seat - 1]);
    }
    // Thirteen cards for each entered seat, 1 to 39 in order.
    void tickFullEntry()
    {
        tickRun(1, 1, 13);
        tickRun(2, 14, 13);
        tickRun(3, 27, 13);
    }

    std::unique_ptr<FakeBoard> b;
};

void TestDealRules::init()
{
    b = std::make_unique<FakeBoard>();
    b->rules.Initialize();
}

void TestDealRules::initialize_data()
{
    QTest::addColumn<QList<int>>("runs");      // North, West, East counts
    QTest::addColumn<bool>("showHands");
    QTest::newRow("nothing ticked") << QList<int>{0, 0, 0} << false;
    QTest::newRow("a hand over 13") << QList<int>{14, 0, 0} << false;
    QTest::newRow("ready to show") << QList<int>{13, 13, 13} << false;
    QTest::newRow("hands shown") << QList<int>{13, 13, 13} << true;
}

// Whatever the state, Initialize gives the cleared board, parks the focus
// and tells nothing.
void TestDealRules::initialize()
{
    QFETCH(QList<int>, runs);
    QFETCH(bool, showHands);
    tickRuns(runs);
    if (showHands)
        b->pressShowHands();
    QCOMPARE(b->rules.HandsDisplayed, showHands);
    b->reports.clear();
    b->focusParkings = 0;

    b->rules.Initialize();
    TestSupport::verifyClearedBoard(b->state());
    QCOMPARE(b->focusParkings, 1);
    QVERIFY(b->reports.isEmpty());
}

// The three boxes of one card: ticking one closes the other two and takes
// the card from South; unticking gives both back.
void TestDealRules::cardBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("card");
    QTest::addColumn<QList<int>>("others");
    QTest::newRow("North's ace of spades") << 1 << 1 << QList<int>{53, 105};
    QTest::newRow("West's ace of spades") << 53 << 1 << QList<int>{1, 105};
    QTest::newRow("East's two of clubs") << 156 << 52 << QList<int>{104, 52};
}

void TestDealRules::cardBoxes()
{
    QFETCH(int, box);
    QFETCH(int, card);
    QFETCH(QList<int>, others);

    b->click(box);
    QCOMPARE(b->rules.Cards[card], 0);
    for (int other : others)
        QVERIFY(!b->enabled[other]);
    QCOMPARE(b->count, QStringLiteral("1"));

    b->click(box);
    QCOMPARE(b->rules.Cards[card], 1);
    for (int other : others)
        QVERIFY(b->enabled[other]);
    QCOMPARE(b->count, QStringLiteral("0"));
    QVERIFY(b->reports.isEmpty());
}

// Each row ticks North, West and East runs of cards, clears the record, then
// makes one last click and looks at what it reported.
void TestDealRules::messages_data()
{
    QTest::addColumn<QList<int>>("runs");      // North, West, East counts
    QTest::addColumn<int>("lastSeat");
    QTest::addColumn<int>("lastCard");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("errorFlag");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("showHands");

    // North's run starts at card 1, West's at 15, East's at 29.
    QTest::newRow("13th North card") << QList<int>{12, 0, 0} << 1 << 13 << QStringList{} << false << "13" << false;
    QTest::newRow("14th North card") << QList<int>{13, 0, 0} << 1 << 14 << QStringList{NorthOver} << true << "14" << false;
    QTest::newRow("North over, click in West") << QList<int>{14, 0, 0} << 2 << 15 << QStringList{NorthOver} << true << "15" << false;
    QTest::newRow("North over, click in East") << QList<int>{14, 0, 0} << 3 << 29 << QStringList{NorthOver} << true << "15" << false;
    QTest::newRow("West over") << QList<int>{0, 13, 0} << 2 << 28 << QStringList{WestOver} << true << "14" << false;
    QTest::newRow("North and East over") << QList<int>{14, 0, 14} << 2 << 15 << QStringList{NorthOver, EastOver} << true << "29" << false;
    QTest::newRow("all three over") << QList<int>{14, 14, 13} << 3 << 51 << QStringList{NorthOver, WestOver, EastOver} << true << "42" << false;
    QTest::newRow("unticking back to 13") << QList<int>{14, 0, 0} << 1 << 14 << QStringList{} << false << "13" << false;
    QTest::newRow("13 + 13 + 13") << QList<int>{13, 13, 12} << 3 << 41 << QStringList{} << false << "39" << true;
    QTest::newRow("14 + 13 + 12") << QList<int>{14, 13, 11} << 3 << 40 << QStringList{NorthOver} << true << "39" << true;
}

void TestDealRules::messages()
{
    QFETCH(QList<int>, runs);
    QFETCH(int, lastSeat);
    QFETCH(int, lastCard);
    QFETCH(QStringList, expected);
    QFETCH(bool, errorFlag);
    QFETCH(QString, total);
    QFETCH(bool, showHands);

    tickRuns(runs);
    b->reports.clear();

    click(lastSeat, lastCard);
    QCOMPARE(b->reports, expected);
    QCOMPARE(b->rules.ErrorFlag, errorFlag);
    QCOMPARE(b->count, total);
    QCOMPARE(b->showHandsEnabled, showHands);

    // The limit is reported, not enforced: the box keeps its tick, and its
    // card is closed to the other seats exactly while it is ticked.
    const int box = Deck::boxIndex(lastSeat, lastCard);
    for (int other : Deck::otherBoxes(box))
        QCOMPARE(b->enabled[other], !b->ticked[box]);
}

void TestDealRules::messageComesBeforeCountAndBoxes()
{
    tickFullEntry();
    b->pressShowHands();
    QVERIFY(b->rules.HandsDisplayed);

    // A 14th North card: while the message is up the hands are already
    // emptied, but the count and the card's other boxes are not yet changed.
    bool seen = false;
    b->onReport = [&] {
        seen = true;
        QCOMPARE(allFields(*b), NoHands);
        QCOMPARE(b->count, QStringLiteral("39"));
        QVERIFY(b->enabled[Deck::boxIndex(2, 40)]);
        QVERIFY(b->enabled[Deck::boxIndex(3, 40)]);
    };
    click(1, 40);
    QVERIFY(seen);
    QCOMPARE(b->reports, QStringList{NorthOver});
    QCOMPARE(b->count, QStringLiteral("40"));
    QVERIFY(!b->enabled[Deck::boxIndex(2, 40)]);
    QVERIFY(!b->enabled[Deck::boxIndex(3, 40)]);
}

void TestDealRules::refusedShowHands()
{
    tickRun(1, 1, 14);
    tickRun(2, 15, 13);
    tickRun(3, 28, 12);
    QVERIFY(b->showHandsEnabled);
    QVERIFY(b->rules.ErrorFlag);
    b->reports.clear();

    b->pressShowHands();
    QCOMPARE(b->reports, QStringList{FixFirst});
    QCOMPARE(allFields(*b), NoHands);
    QVERIFY(!b->screenshotEnabled);
    QVERIFY(!b->rules.HandsDisplayed);
    QCOMPARE(b->repaints, 0);
}

void TestDealRules::showHands_data()
{
    QTest::addColumn<QList<int>>("north");
    QTest::addColumn<QList<int>>("west");
    QTest::addColumn<QList<int>>("east");
    QTest::addColumn<QStringList>("fields");   // 16 texts, North S H D C first

    auto range = [](int from, int to) {
        QList<int> list;
        for (int c = from; c <= to; ++c)
            list << c;
        return list;
    };
    const QString full = QStringLiteral("A K Q J 10 9 8 7 6 5 4 3 2 ");
    QTest::newRow("one suit each") << range(1, 13) << range(14, 26) << range(27, 39)
                                   << QStringList{full, "", "", "", "", full, "", "", "", "", full, "", "", "", "", full};

    // North: A K 4 of hearts and ten alone in spades; others mixed.
    const QList<int> north = {5, 14, 15, 24, 27, 28, 29, 30, 31, 40, 41, 42, 43};
    const QList<int> west = {1, 2, 3, 16, 17, 18, 19, 32, 33, 44, 45, 46, 47};
    const QList<int> east = {4, 6, 7, 8, 9, 20, 21, 22, 34, 35, 36, 48, 49};
    QTest::newRow("mixed") << north << west << east
                           << QStringList{"10 ", "A K 4 ", "A K Q J 10 ", "A K Q J ",
                                          "A K Q ", "Q J 10 9 ", "9 8 ", "10 9 8 7 ",
                                          "J 9 8 7 6 ", "8 7 6 ", "7 6 5 ", "6 5 ",
                                          "5 4 3 2 ", "5 3 2 ", "4 3 2 ", "4 3 2 "};
}

void TestDealRules::showHands()
{
    QFETCH(QList<int>, north);
    QFETCH(QList<int>, west);
    QFETCH(QList<int>, east);
    QFETCH(QStringList, fields);

    for (int c : north)
        click(1, c);
    for (int c : west)
        click(2, c);
    for (int c : east)
        click(3, c);
    QVERIFY(b->reports.isEmpty());
    QVERIFY(b->showHandsEnabled);
    QVERIFY(!b->screenshotEnabled);

    // A second press writes the same texts again.
    for (int press = 1; press <= 2; ++press) {
        b->pressShowHands();
        QCOMPARE(allFields(*b), fields);
        QVERIFY(b->rules.HandsDisplayed);
        QVERIFY(b->screenshotEnabled);
        QVERIFY(b->showHandsEnabled);
        // The window is repainted after each entered hand is written.
        QCOMPARE(b->repaints, 3 * press);
    }
    QVERIFY(b->reports.isEmpty());
}

void TestDealRules::fortiethCard()
{
    tickFullEntry();
    b->pressShowHands();
    QVERIFY(b->screenshotEnabled);

    click(1, 40);
    QCOMPARE(b->count, QStringLiteral("40"));
    QVERIFY(!b->showHandsEnabled);
    QVERIFY(!b->screenshotEnabled);
    QVERIFY(!b->rules.HandsDisplayed);
    QCOMPARE(allFields(*b), NoHands);

    click(1, 40);
    QCOMPARE(b->count, QStringLiteral("39"));
    QVERIFY(b->showHandsEnabled);
    QVERIFY(!b->screenshotEnabled);
    QCOMPARE(allFields(*b), NoHands);
}

// Long use with the rules checked after every step: random clicks, steered
// often enough towards full deals that Show Hands gets accepted many times.
void TestDealRules::randomUse()
{
    QRandomGenerator random(20261212);
    int accepted = 0;
    int resets = 0;
    for (int step = 0; step < 4000; ++step) {
        const int roll = int(random.bounded(100));
        if (roll < 3) {
            b->rules.Initialize();
            ++resets;
            TestSupport::verifyClearedBoard(b->state());
            if (QTest::currentTestFailed())
                return;
        } else if (roll < 10) {
            if (!b->showHandsEnabled)
                continue;
            const bool error = b->rules.ErrorFlag;
            b->reports.clear();
            b->pressShowHands();
            if (error) {
                QCOMPARE(b->reports, QStringList{FixFirst});
            } else {
                ++accepted;
                QList<int> hands[5];
                for (int card = 1; card <= 52; ++card) {
                    int holder = 4;
                    for (int seat = 1; seat <= 3; ++seat) {
                        if (b->ticked[Deck::boxIndex(seat, card)])
                            holder = seat;
                    }
                    hands[holder] << card;
                }
                for (int seat = 1; seat <= 4; ++seat) {
                    QCOMPARE(hands[seat].size(), 13);
                    for (int suit = 0; suit < 4; ++suit)
                        QCOMPARE(b->hand(seat, suit), expectedHolding(hands[seat], suit));
                }
            }
        } else {
            // Steer: mend a hand over 13, fill a short hand, or click anywhere.
            QList<int> candidates;
            const bool steer = roll < 60;
            int perSeat[4] = {0, 0, 0, 0};
            for (int box = 1; box <= 156; ++box)
                perSeat[Deck::seatOfBox(box)] += b->ticked[box] ? 1 : 0;
            for (int box = 1; box <= 156; ++box) {
                if (!b->enabled[box])
                    continue;
                const int seatCount = perSeat[Deck::seatOfBox(box)];
                if (!steer || (b->ticked[box] ? seatCount > 13 : seatCount < 13))
                    candidates << box;
            }
            if (candidates.isEmpty())
                continue;
            b->click(candidates[int(random.bounded(candidates.size()))]);
        }
        TestSupport::verifyInvariants(b->state());
        if (QTest::currentTestFailed()) {
            qWarning("invariant broken at step %d", step);
            return;
        }
    }
    QVERIFY2(accepted > 10, "the run never reached enough full deals to be worth its time");
    QVERIFY(resets > 0);
}

QTEST_GUILESS_MAIN(TestDealRules)
#include "tst_dealrules.moc"

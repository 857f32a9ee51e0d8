#include "boardcheck.h"
#include "engine.h"
#include "testmain.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QRandomGenerator>

using TestSupport::control;
using TestSupport::kit;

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

}

class TestDealRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void waysToToggle_data();
    void waysToToggle();
    void programTickIsNoClick();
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
    void click(int seat, int card) { w->checkBox(Deck::boxIndex(seat, card))->click(); }
    // Ticks cards first, first+1, ... for the seat, n of them.
    void tickRun(int seat, int first, int n)
    {
        for (int card = first; card < first + n; ++card)
            click(seat, card);
    }
    QString field(int seat, int suit) const { return w->handField(seat, suit)->text(); }
    QString count() const { return control<QLineEdit>(w, "TextField1")->text(); }
    bool showHandsEnabled() const { return control(w, "GenerateHand")->isEnabled(); }
    bool screenshotEnabled() const { return control(w, "Screenshot")->isEnabled(); }
    void pressShowHands() { control<QPushButton>(w, "GenerateHand")->click(); }

    Window1 *w = nullptr;
};

void TestDealRules::initTestCase()
{
    w = Window1::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void TestDealRules::init()
{
    Module1::Initialize();
    kit().clear();
}

void TestDealRules::waysToToggle_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space key") << "space";
    QTest::newRow("screen reader toggle") << "accessible";
}

void TestDealRules::waysToToggle()
{
    QFETCH(QString, how);
    QCheckBox *box = w->checkBox(1);
    auto toggle = [&] {
        if (how == QLatin1String("mouse")) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        } else if (how == QLatin1String("space")) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    };

    toggle();
    QVERIFY(box->isChecked());
    QCOMPARE(Module1::Cards[1], 0);
    QVERIFY(!w->checkBox(53)->isEnabled());
    QVERIFY(!w->checkBox(105)->isEnabled());
    QCOMPARE(count(), QStringLiteral("1"));

    toggle();
    QVERIFY(!box->isChecked());
    QCOMPARE(Module1::Cards[1], 1);
    QVERIFY(w->checkBox(53)->isEnabled());
    QVERIFY(w->checkBox(105)->isEnabled());
    QCOMPARE(count(), QStringLiteral("0"));
}

void TestDealRules::programTickIsNoClick()
{
    w->setTicked(2, true);
    QCOMPARE(count(), QStringLiteral("0"));
    QCOMPARE(Module1::Cards[2], 1);
    QVERIFY(w->checkBox(54)->isEnabled());
    w->setTicked(2, false);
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

    const int starts[3] = {1, 15, 29};
    for (int seat = 1; seat <= 3; ++seat)
        tickRun(seat, starts[seat - 1], runs[seat - 1]);
    kit().clear();

    click(lastSeat, lastCard);
    QCOMPARE(kit().messages, expected);
    QCOMPARE(Module1::ErrorFlag, errorFlag);
    QCOMPARE(count(), total);
    QCOMPARE(showHandsEnabled(), showHands);

    // The limit is reported, not enforced: the box keeps its tick, and its
    // card is closed to the other seats exactly while it is ticked.
    const int box = Deck::boxIndex(lastSeat, lastCard);
    const bool ticked = w->checkBox(box)->isChecked();
    for (int other : Deck::otherBoxes(box))
        QCOMPARE(w->checkBox(other)->isEnabled(), !ticked);
}

void TestDealRules::messageComesBeforeCountAndBoxes()
{
    tickRun(1, 1, 13);
    tickRun(2, 14, 13);
    tickRun(3, 27, 13);
    pressShowHands();
    QVERIFY(Module1::HandsDisplayed);

    // A 14th North card: while the message is up the hands are already
    // emptied, but the count and the card's other boxes are not yet changed.
    bool seen = false;
    kit().onMessage = [&](const QString &) {
        seen = true;
        for (int seat = 1; seat <= 4; ++seat) {
            for (int suit = 0; suit < 4; ++suit)
                QCOMPARE(field(seat, suit), QString());
        }
        QCOMPARE(count(), QStringLiteral("39"));
        QVERIFY(w->checkBox(Deck::boxIndex(2, 40))->isEnabled());
        QVERIFY(w->checkBox(Deck::boxIndex(3, 40))->isEnabled());
    };
    click(1, 40);
    QVERIFY(seen);
    QCOMPARE(kit().messages, QStringList{NorthOver});
    QCOMPARE(count(), QStringLiteral("40"));
    QVERIFY(!w->checkBox(Deck::boxIndex(2, 40))->isEnabled());
    QVERIFY(!w->checkBox(Deck::boxIndex(3, 40))->isEnabled());
}

void TestDealRules::refusedShowHands()
{
    tickRun(1, 1, 14);
    tickRun(2, 15, 13);
    tickRun(3, 28, 12);
    QVERIFY(showHandsEnabled());
    QVERIFY(Module1::ErrorFlag);
    kit().clear();

    pressShowHands();
    QCOMPARE(kit().messages, QStringList{FixFirst});
    for (int seat = 1; seat <= 4; ++seat) {
        for (int suit = 0; suit < 4; ++suit)
            QCOMPARE(field(seat, suit), QString());
    }
    QVERIFY(!screenshotEnabled());
    QVERIFY(!Module1::HandsDisplayed);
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
    QVERIFY(kit().messages.isEmpty());
    QVERIFY(showHandsEnabled());
    QVERIFY(!screenshotEnabled());

    for (int press = 1; press <= 2; ++press) {
        pressShowHands();
        QStringList shown;
        for (int seat = 1; seat <= 4; ++seat) {
            for (int suit = 0; suit < 4; ++suit)
                shown << field(seat, suit);
        }
        QCOMPARE(shown, fields);
        QVERIFY(Module1::HandsDisplayed);
        QVERIFY(screenshotEnabled());
        QVERIFY(showHandsEnabled());
    }
    QVERIFY(kit().messages.isEmpty());
}

void TestDealRules::fortiethCard()
{
    tickRun(1, 1, 13);
    tickRun(2, 14, 13);
    tickRun(3, 27, 13);
    pressShowHands();
    QVERIFY(screenshotEnabled());

    click(1, 40);
    QCOMPARE(count(), QStringLiteral("40"));
    QVERIFY(!showHandsEnabled());
    QVERIFY(!screenshotEnabled());
    QVERIFY(!Module1::HandsDisplayed);
    for (int seat = 1; seat <= 4; ++seat) {
        for (int suit = 0; suit < 4; ++suit)
            QCOMPARE(field(seat, suit), QString());
    }

    click(1, 40);
    QCOMPARE(count(), QStringLiteral("39"));
    QVERIFY(showHandsEnabled());
    QVERIFY(!screenshotEnabled());
    for (int seat = 1; seat <= 4; ++seat) {
        for (int suit = 0; suit < 4; ++suit)
            QCOMPARE(field(seat, suit), QString());
    }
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
            control<QPushButton>(w, "ResetAll")->click();
            ++resets;
            TestSupport::verifyClearedBoard(w);
            if (QTest::currentTestFailed())
                return;
        } else if (roll < 10) {
            if (!showHandsEnabled())
                continue;
            const bool error = Module1::ErrorFlag;
            kit().clear();
            pressShowHands();
            if (error) {
                QCOMPARE(kit().messages, QStringList{FixFirst});
            } else {
                ++accepted;
                QList<int> hands[5];
                for (int card = 1; card <= 52; ++card) {
                    int holder = 4;
                    for (int seat = 1; seat <= 3; ++seat) {
                        if (w->checkBox(Deck::boxIndex(seat, card))->isChecked())
                            holder = seat;
                    }
                    hands[holder] << card;
                }
                for (int seat = 1; seat <= 4; ++seat) {
                    QCOMPARE(hands[seat].size(), 13);
                    for (int suit = 0; suit < 4; ++suit)
                        QCOMPARE(field(seat, suit), expectedHolding(hands[seat], suit));
                }
            }
        } else {
            // Steer: mend a hand over 13, fill a short hand, or click anywhere.
            QList<int> candidates;
            const bool steer = roll < 60;
            int perSeat[4] = {0, 0, 0, 0};
            for (int box = 1; box <= 156; ++box)
                perSeat[Deck::seatOfBox(box)] += w->checkBox(box)->isChecked() ? 1 : 0;
            for (int box = 1; box <= 156; ++box) {
                QCheckBox *b = w->checkBox(box);
                if (!b->isEnabled())
                    continue;
                const int seatCount = perSeat[Deck::seatOfBox(box)];
                if (!steer || (b->isChecked() ? seatCount > 13 : seatCount < 13))
                    candidates << box;
            }
            if (candidates.isEmpty())
                continue;
            w->checkBox(candidates[int(random.bounded(candidates.size()))])->click();
        }
        TestSupport::verifyInvariants(w);
        if (QTest::currentTestFailed()) {
            qWarning("invariant broken at step %d", step);
            return;
        }
    }
    QVERIFY2(accepted > 10, "the run never reached enough full deals to be worth its time");
    QVERIFY(resets > 0);
}

TETRAHAND_TEST_MAIN(TestDealRules)
#include "tst_dealrules.moc"

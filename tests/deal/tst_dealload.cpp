#include "boardcheck.h"
#include "dealload.h"
#include "engine.h"
#include "testmain.h"

using TestSupport::control;
using TestSupport::kit;

using TestSupport::BoardState;
using TestSupport::snapshot;

class TestDealLoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void sameAsClicking_data();
    void sameAsClicking();
    void loadOverAnyBoard_data();
    void loadOverAnyBoard();
    void incompleteDealLeavesBoardAlone();
    void shownDealNeedsShownHands();

private:
    void clickLikeAPerson(const Deal &deal);
    Window1 *w = nullptr;
};

void TestDealLoad::initTestCase()
{
    w = Window1::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void TestDealLoad::init()
{
    Module1::Initialize();
    kit().clear();
}

void TestDealLoad::clickLikeAPerson(const Deal &deal)
{
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = deal.seatOfCard[card];
        if (seat != Deck::South)
            w->checkBox(Deck::boxIndex(seat, card))->click();
    }
    control<QPushButton>(w, "GenerateHand")->click();
}

void TestDealLoad::sameAsClicking_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ladder") << "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765";
    QTest::newRow("voids") << "N:.63.AKQ987.A9732 A8654.KQ5.T.QJT6 J973.J98742.3.K4 KQT2.AT.J6542.85";
    QTest::newRow("one suit each") << "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";
    QTest::newRow("South one suit") << "N:.AKQJT.AKQJ.AKQJ .98765432.T98.T9 AKQJT98765432... ..765432.8765432";
}

// The loaded board is the one a person gets by ticking the same 39 boxes
// and pressing Show Hands, and it reads back as the same deal.
void TestDealLoad::sameAsClicking()
{
    QFETCH(QString, value);
    const Pbn::ParseResult parsed = Pbn::parseDeal(value);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));

    clickLikeAPerson(parsed.deal);
    QVERIFY(kit().messages.isEmpty());
    const BoardState clicked = snapshot(w);
    QVERIFY(clicked.handsDisplayed);

    Module1::Initialize();
    QCOMPARE(DealLoad::loadDeal(parsed.deal), QString());
    QVERIFY(kit().messages.isEmpty());
    const BoardState loaded = snapshot(w);
    QVERIFY(loaded == clicked);
    QCOMPARE(loaded.count, QStringLiteral("39"));

    const std::optional<Deal> back = DealLoad::shownDeal();
    QVERIFY(back.has_value());
    QCOMPARE(Pbn::formatDealValue(*back), value);
}

void TestDealLoad::loadOverAnyBoard_data()
{
    QTest::addColumn<int>("before");
    QTest::newRow("empty board") << 0;
    QTest::newRow("some ticks") << 1;
    QTest::newRow("a hand over 13") << 2;
    QTest::newRow("another deal on show") << 3;
}

// Whatever was on the board, loading gives the same end state, with no
// message box on the way.
void TestDealLoad::loadOverAnyBoard()
{
    QFETCH(int, before);
    const Deal deal = Pbn::parseDeal(QStringLiteral(
        "N:.63.AKQ987.A9732 A8654.KQ5.T.QJT6 J973.J98742.3.K4 KQT2.AT.J6542.85")).deal;
    QCOMPARE(DealLoad::loadDeal(deal), QString());
    const BoardState expected = snapshot(w);
    Module1::Initialize();

    if (before == 1) {
        for (int card = 1; card <= 20; card += 3)
            w->checkBox(Deck::boxIndex(Deck::East, card))->click();
    } else if (before == 2) {
        for (int card = 1; card <= 14; ++card)
            w->checkBox(Deck::boxIndex(Deck::West, card))->click();
        QVERIFY(Module1::ErrorFlag);
    } else if (before == 3) {
        QCOMPARE(DealLoad::loadDeal(Pbn::parseDeal(QStringLiteral(
                     "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765")).deal),
                 QString());
    }
    kit().clear();

    QCOMPARE(DealLoad::loadDeal(deal), QString());
    QVERIFY(kit().messages.isEmpty());
    QVERIFY(snapshot(w) == expected);
}

void TestDealLoad::incompleteDealLeavesBoardAlone()
{
    for (int card = 1; card <= 5; ++card)
        w->checkBox(Deck::boxIndex(Deck::North, card))->click();
    const BoardState before = snapshot(w);

    Deal deal = Pbn::parseDeal(QStringLiteral(
        "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765")).deal;
    deal.seatOfCard[1] = Deck::West;
    QCOMPARE(DealLoad::loadDeal(deal), QStringLiteral("The deal is not complete: each hand needs 13 cards."));
    QVERIFY(snapshot(w) == before);
}

void TestDealLoad::shownDealNeedsShownHands()
{
    QVERIFY(!DealLoad::shownDeal().has_value());
    const Deal deal = Pbn::parseDeal(QStringLiteral(
        "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765")).deal;
    QCOMPARE(DealLoad::loadDeal(deal), QString());
    QVERIFY(DealLoad::shownDeal().has_value());

    // Unticking a card hides the hands: there is no deal on show any more.
    w->checkBox(Deck::boxIndex(Deck::North, 1))->click();
    QVERIFY(!DealLoad::shownDeal().has_value());
    // Ticking it again gives 39 but the hands are not shown until asked.
    w->checkBox(Deck::boxIndex(Deck::North, 1))->click();
    QVERIFY(!DealLoad::shownDeal().has_value());
    control<QPushButton>(w, "GenerateHand")->click();
    QVERIFY(DealLoad::shownDeal() == deal);
}

TETRAHAND_TEST_MAIN(TestDealLoad)
#include "tst_dealload.moc"

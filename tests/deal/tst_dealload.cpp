#include "dealload.h"
#include "fakeboard.h"
#include "sampledeals.h"

#include <QtTest>

using TestSupport::BoardState;
using TestSupport::FakeBoard;

class TestDealLoad : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sameAsClicking_data();
    void sameAsClicking();
    void loadOverAnyBoard_data();
    void loadOverAnyBoard();
    void incompleteDealLeavesBoardAlone();
    void shownDealNeedsShownHands();

private:
    void clickLikeAPerson(const Deal &deal);
    std::unique_ptr<FakeBoard> b;
};

void TestDealLoad::init()
{
    b = std::make_unique<FakeBoard>();
    b->rules.Initialize();
}

void TestDealLoad::clickLikeAPerson(const Deal &deal)
{
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = deal.seatOfCard[card];
        if (seat != Deck::South)
            b->click(Deck::boxIndex(seat, card));
    }
    b->pressShowHands();
}

void TestDealLoad::sameAsClicking_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ladder") << SampleDeals::Ladder;
    QTest::newRow("voids") << "N:.63.AKQ987.A9732 A8654.KQ5.T.QJT6 J973.J98742.3.K4 KQT2.AT.J6542.85";
    QTest::newRow("one suit each") << SampleDeals::OneSuitEach;
    QTest::newRow("South one suit") << "N:.AKQJT.AKQJ.AKQJ .98765432.T98.T9 AKQJT98765432... ..765432.8765432";
}

// The loaded board is the one a person gets by ticking the same 39 boxes
// and pressing Show Hands, and it reads back as the same deal.
void TestDealLoad::sameAsClicking()
{
    QFETCH(QString, value);
    const Deal deal = SampleDeals::deal(value);

    clickLikeAPerson(deal);
    QVERIFY(b->reports.isEmpty());
    const BoardState clicked = b->state();
    QVERIFY(clicked.handsDisplayed);

    b->rules.Initialize();
    QCOMPARE(DealLoad::loadDeal(b->rules, deal), QString());
    QVERIFY(b->reports.isEmpty());
    const BoardState loaded = b->state();
    QVERIFY(loaded == clicked);
    QCOMPARE(loaded.count, QStringLiteral("39"));

    const std::optional<Deal> back = DealLoad::shownDeal(b->rules);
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

// Whatever was on the board, loading gives the same end state, with nothing
// reported on the way.
void TestDealLoad::loadOverAnyBoard()
{
    QFETCH(int, before);
    const Deal deal = SampleDeals::deal(
        QStringLiteral("N:.63.AKQ987.A9732 A8654.KQ5.T.QJT6 J973.J98742.3.K4 KQT2.AT.J6542.85"));
    QCOMPARE(DealLoad::loadDeal(b->rules, deal), QString());
    const BoardState expected = b->state();
    b->rules.Initialize();

    if (before == 1) {
        for (int card = 1; card <= 20; card += 3)
            b->click(Deck::boxIndex(Deck::East, card));
    } else if (before == 2) {
        for (int card = 1; card <= 14; ++card)
            b->click(Deck::boxIndex(Deck::West, card));
        QVERIFY(b->rules.ErrorFlag);
    } else if (before == 3) {
        QCOMPARE(DealLoad::loadDeal(b->rules, SampleDeals::deal(SampleDeals::Ladder)), QString());
    }
    b->reports.clear();

    QCOMPARE(DealLoad::loadDeal(b->rules, deal), QString());
    QVERIFY(b->reports.isEmpty());
    QVERIFY(b->state() == expected);
}

void TestDealLoad::incompleteDealLeavesBoardAlone()
{
    for (int card = 1; card <= 5; ++card)
        b->click(Deck::boxIndex(Deck::North, card));
    const BoardState before = b->state();

    Deal deal = SampleDeals::deal(SampleDeals::Ladder);
    deal.seatOfCard[1] = Deck::West;
    QCOMPARE(DealLoad::loadDeal(b->rules, deal), QStringLiteral("The deal is not complete: each hand needs 13 cards."));
    QVERIFY(b->state() == before);
    QVERIFY(b->reports.isEmpty());
}

void TestDealLoad::shownDealNeedsShownHands()
{
    QVERIFY(!DealLoad::shownDeal(b->rules).has_value());
    const Deal deal = SampleDeals::deal(SampleDeals::Ladder);
    QCOMPARE(DealLoad::loadDeal(b->rules, deal), QString());
    QVERIFY(DealLoad::shownDeal(b->rules).has_value());

    // Unticking a card hides the hands: there is no deal on show any more,
    // while the ticks still give the entered cards without it.
    b->click(Deck::boxIndex(Deck::North, 1));
    QVERIFY(!DealLoad::shownDeal(b->rules).has_value());
    Deal ticked = deal;
    for (int card = 1; card <= Deck::CardCount; ++card) {
        if (ticked.seatOfCard[card] == Deck::South)
            ticked.seatOfCard[card] = 0;
    }
    ticked.seatOfCard[1] = 0;
    QVERIFY(DealLoad::tickedCards(b->rules) == ticked);
    // Ticking it again gives 39 but the hands are not shown until asked.
    b->click(Deck::boxIndex(Deck::North, 1));
    QVERIFY(!DealLoad::shownDeal(b->rules).has_value());
    b->pressShowHands();
    QVERIFY(DealLoad::shownDeal(b->rules) == deal);
}

QTEST_GUILESS_MAIN(TestDealLoad)
#include "tst_dealload.moc"

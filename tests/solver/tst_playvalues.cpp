// The value of every card in play against the solver library's own analysis
// of a played sequence, and the review of a play with a mistake in it.
#include "playreview.h"
#include "sampledeals.h"
#include "solverlibrary.h"
#include "testmain.h"

#include <dds/dll.h>

using namespace SampleDeals;

namespace {

// The tricks declarer takes after the cards, best play from there on, as
// the library works out a played sequence.
int libraryValueAfter(const CardPlay &start, const QList<int> &cards)
{
    const DoubleDummy::SolverHoldings holdings = DoubleDummy::toSolverHoldings(start.deal());
    struct deal solverDeal{};
    solverDeal.trump = start.strain();
    solverDeal.first = DoubleDummy::SolverOrder::hand(Deck::leftHandOpponent(start.declarer()));
    for (int hand = 0; hand < 4; ++hand) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            solverDeal.remainCards[hand][suit] = holdings[hand][suit];
    }
    playTraceBin trace{};
    trace.number = int(cards.size());
    for (int i = 0; i < cards.size(); ++i) {
        trace.suit[i] = Deck::suitOfCard(cards[i]);
        trace.rank[i] = 15 - Deck::rankOfCard(cards[i]);
    }
    solvedPlay solved{};
    // Another thread than the program's, whose memory of the deal is its own.
    const int code = AnalysePlayBin(solverDeal, trace, &solved, 1);
    if (code != RETURN_NO_FAULT)
        qFatal("the library refused the play: %d", code);
    // The library's trace stops where the last trick starts: from there
    // every card is forced, and the value is the one before it.
    return solved.tricks[qMin<qsizetype>(cards.size(), solved.number - 1)];
}

// A play of `count` cards that wanders: each card a different choice of
// the legal ones.
CardPlay wanderingPlay(const QString &dealValue, int strain, int declarer, int count)
{
    CardPlay play(SampleDeals::deal(dealValue), strain, declarer);
    for (int i = 0; i < count; ++i) {
        const QList<int> legal = play.legalCards();
        play.play(legal.at((i * 7 + 3) % legal.size()));
    }
    return play;
}

}

class TestPlayValues : public QObject {
    Q_OBJECT
private slots:
    void valuesEqualTheLibrary_data();
    void valuesEqualTheLibrary();
    void reviewFindsTheFirstMistake();
    void finishedPlayHasNoValues();
};

void TestPlayValues::valuesEqualTheLibrary_data()
{
    QTest::addColumn<QString>("deal");
    QTest::addColumn<int>("strain");
    QTest::addColumn<int>("declarer");
    QTest::addColumn<int>("played");
    for (const int played : {0, 1, 2, 3, 4, 6, 13, 27, 40, 48, 51})
        QTest::addRow("notrump by South, %d played", played) << Sample1 << int(Deck::NoTrump) << int(Deck::South) << played;
    for (const int played : {0, 3, 9, 30})
        QTest::addRow("spades by West, %d played", played) << Sample3 << 0 << int(Deck::West) << played;
    QTest::newRow("hearts by East, ruffs early") << Sample2 << 1 << int(Deck::East) << 5;
    QTest::newRow("one suit each, clubs by West") << OneSuitEach << 3 << int(Deck::West) << 7;
}

void TestPlayValues::valuesEqualTheLibrary()
{
    QFETCH(QString, deal);
    QFETCH(int, strain);
    QFETCH(int, declarer);
    QFETCH(int, played);
    const CardPlay play = wanderingPlay(deal, strain, declarer, played);
    const DoubleDummy::PlayValues values = DoubleDummy::solvePlayWithLibrary(play);
    QVERIFY2(values.ok(), qPrintable(values.error));
    QCOMPARE(playedText([&] {
                 QList<int> cards;
                 for (const DoubleDummy::CardValue &value : values.cards)
                     cards << value.card;
                 return cards;
             }()),
             playedText(play.legalCards()));
    for (const DoubleDummy::CardValue &value : values.cards) {
        QList<int> cards = play.played();
        cards << value.card;
        QCOMPARE(value.declarerTricks, libraryValueAfter(play, cards));
    }
}

// Best play all the way, but for one card of the defence that gives a trick
// away: the review names that card and the best cards there.
void TestPlayValues::reviewFindsTheFirstMistake()
{
    CardPlay play(SampleDeals::deal(Sample1), Deck::NoTrump, Deck::South);
    DoubleDummy::PlayReport report{play, {}};
    int mistake = -1;
    int chosenBest = 0;
    while (!play.finished()) {
        const DoubleDummy::PlayValues values = DoubleDummy::solvePlayWithLibrary(play);
        QVERIFY2(values.ok(), qPrintable(values.error));
        const bool declarerSide = Deck::sameSide(play.toMove(), play.declarer());
        int card = 0;
        for (const DoubleDummy::CardValue &value : values.cards) {
            if (!card && value.declarerTricks == values.best(declarerSide))
                card = value.card;
        }
        if (mistake < 0 && !declarerSide) {
            for (const DoubleDummy::CardValue &value : values.cards) {
                if (values.cost(value.card, false) > 0) {
                    mistake = int(play.played().size());
                    chosenBest = card;
                    card = value.card;
                    break;
                }
            }
        }
        report.before << values;
        play.play(card);
    }
    report.play = play;
    QVERIFY(mistake >= 0);
    QCOMPARE(report.firstMistake(), mistake);
    QVERIFY(report.cost(mistake) > 0);
    QVERIFY(report.bestCards(mistake).contains(chosenBest));
    QVERIFY(!report.bestCards(mistake).contains(play.played().at(mistake)));
    // Declarer took the tricks the mistake gave away, and no more.
    const DoubleDummy::PlayValues opening = report.before.constFirst();
    QCOMPARE(play.declarerTricks(), opening.best(false) + report.cost(mistake));
}

void TestPlayValues::finishedPlayHasNoValues()
{
    const CardPlay play = wanderingPlay(OneSuitEach, Deck::NoTrump, Deck::North, Deck::CardCount);
    QVERIFY(play.finished());
    QVERIFY(!DoubleDummy::solvePlayWithLibrary(play).ok());
}

TETRAHAND_TEST_MAIN(TestPlayValues)
#include "tst_playvalues.moc"

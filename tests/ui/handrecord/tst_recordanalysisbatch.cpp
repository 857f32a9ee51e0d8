#include "analysistags.h"
#include "recordanalysisbatch.h"
#include "sampledeals.h"

#include <QTest>

using namespace SampleDeals;

namespace {

// Boards 1 to 4: three deals, the fourth board holding the first's again.
HandRecord fourBoards()
{
    HandRecord record = HandRecord::fresh();
    const QString deals[] = {Sample1, Sample2, Sample3, Sample1};
    for (int i = 0; i < 4; ++i)
        record.append(RecordBoard::fresh(i + 1, deal(deals[i])));
    return record;
}

// An answer whose table names the deal it was solved for: North makes
// `marker` tricks in notrump.
DoubleDummy::Analysis answer(int marker)
{
    DoubleDummy::Analysis analysis;
    analysis.table.tricks[Deck::NoTrump][Deck::North] = marker;
    return analysis;
}

DoubleDummy::Analysis failure(const QString &error)
{
    DoubleDummy::Analysis analysis;
    analysis.error = error;
    return analysis;
}

// Board by board, the marker of the answer kept in it; 0 for none.
QList<int> markers(const HandRecord &record)
{
    QList<int> found;
    for (const RecordBoard &board : record.boards) {
        const std::optional<BoardAnalysis> kept = AnalysisTags::read(board);
        found << (kept ? kept->tricks[Deck::NoTrump][Deck::North] : 0);
    }
    return found;
}

}

class TestRecordAnalysisBatch : public QObject {
    Q_OBJECT
private slots:
    void boardsToAnalyse();
    void answersFindTheirBoard_data();
    void answersFindTheirBoard();
    void failuresAreCountedAndTold_data();
    void failuresAreCountedAndTold();
    void answersOfAnEarlierRunAreGone();
};

void TestRecordAnalysisBatch::boardsToAnalyse()
{
    HandRecord record = fourBoards();
    const Pbn::ParseResult twoHands = Pbn::parseDealValue(QStringLiteral("N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 - -"), true);
    QVERIFY(twoHands.ok());
    record.append(RecordBoard::fresh(5, twoHands.deal));
    RecordAnalysisBatch batch;
    batch.start(record, {1});
    batch.take(0, answer(9));
    record = *batch.keep(record);
    // Board 5 lacks two hands; board 2 has its table and par.
    QCOMPARE(RecordAnalysisBatch::boardsToAnalyse(record, false), (QList<int>{0, 2, 3}));
    QCOMPARE(RecordAnalysisBatch::boardsToAnalyse(record, true), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(RecordAnalysisBatch::boardsToAnalyse(HandRecord::fresh(), true), QList<int>());
}

void TestRecordAnalysisBatch::answersFindTheirBoard_data()
{
    QTest::addColumn<QList<int>>("sent");       // boards analysed, by index
    QTest::addColumn<QString>("meanwhile");     // what the user did while the solver worked
    QTest::addColumn<QList<int>>("kept");       // then, board by board, the answer kept

    // Each answer's marker is its place in the run plus one.
    QTest::newRow("nothing changed") << QList<int>{0, 1, 2} << "" << QList<int>{1, 2, 3, 0};
    QTest::newRow("boards swapped") << QList<int>{0, 1, 2} << "swap first two" << QList<int>{2, 1, 3, 0};
    QTest::newRow("board deleted") << QList<int>{0, 1, 2} << "delete second" << QList<int>{1, 3, 0};
    QTest::newRow("board added in front") << QList<int>{0, 1, 2} << "add in front" << QList<int>{0, 1, 2, 3, 0};
    QTest::newRow("board renumbered") << QList<int>{0, 1, 2} << "renumber first" << QList<int>{1, 2, 3, 0};
    QTest::newRow("another deal typed") << QList<int>{0, 1, 2} << "retype third" << QList<int>{1, 2, 0, 0};
    QTest::newRow("every board deleted") << QList<int>{0, 1, 2} << "delete all" << QList<int>{};
    // Boards may share a deal: the answer goes to the board it was sent
    // for while that board still holds it, else to the first that does.
    QTest::newRow("shared deal, in place") << QList<int>{3} << "" << QList<int>{0, 0, 0, 1};
    QTest::newRow("shared deal, board moved") << QList<int>{3} << "delete second" << QList<int>{0, 0, 1};
    QTest::newRow("shared deal, board deleted") << QList<int>{3} << "delete last" << QList<int>{1, 0, 0};
}

void TestRecordAnalysisBatch::answersFindTheirBoard()
{
    QFETCH(QList<int>, sent);
    QFETCH(QString, meanwhile);
    QFETCH(QList<int>, kept);
    HandRecord record = fourBoards();
    RecordAnalysisBatch batch;
    const QList<Deal> deals = batch.start(record, sent);
    QCOMPARE(deals.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(deals.at(i), *record.boards.at(sent.at(i)).deal());

    if (meanwhile == QLatin1String("swap first two"))
        record.boards.swapItemsAt(0, 1);
    else if (meanwhile == QLatin1String("delete second"))
        record.boards.removeAt(1);
    else if (meanwhile == QLatin1String("delete last"))
        record.boards.removeLast();
    else if (meanwhile == QLatin1String("add in front"))
        record.boards.prepend(RecordBoard::fresh(9, deal(Ladder)));
    else if (meanwhile == QLatin1String("renumber first"))
        record.boards[0].setNumber(7);
    else if (meanwhile == QLatin1String("retype third"))
        record.boards[2].setDeal(deal(OneSuitEach));
    else if (meanwhile == QLatin1String("delete all"))
        record.boards.clear();
    else
        QVERIFY(meanwhile.isEmpty());

    // The first answer asks for keeping; the others wait with it.
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(batch.take(i, answer(i + 1)), i == 0);
    const std::optional<HandRecord> after = batch.keep(record);
    QCOMPARE(after.has_value(), kept.contains(1));
    if (after)
        QCOMPARE(markers(*after), kept);
    // Kept once: nothing waits any more.
    QVERIFY(!batch.keep(after ? *after : record));
}

void TestRecordAnalysisBatch::failuresAreCountedAndTold_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << 0 << false << "3 of 3 boards analysed." << "";
    QTest::newRow("one") << 1 << false << "2 of 3 boards analysed."
                         << "One board could not be analysed: the solver stopped";
    QTest::newRow("all") << 3 << false << "0 of 3 boards analysed."
                         << "3 boards could not be analysed: the solver stopped";
    QTest::newRow("one, then cancelled") << 1 << true << "Analysis cancelled: 1 of 3 boards analysed."
                                         << "One board could not be analysed: the solver stopped";
}

// Failed boards are told once, with the first reason, and do not count as
// analysed.
void TestRecordAnalysisBatch::failuresAreCountedAndTold()
{
    QFETCH(int, failures);
    QFETCH(bool, cancelled);
    QFETCH(QString, status);
    QFETCH(QString, message);
    const HandRecord record = fourBoards();
    RecordAnalysisBatch batch;
    batch.start(record, {0, 1, 2});
    const int done = cancelled ? 2 : 3;
    for (int i = 0; i < done; ++i) {
        const bool fails = i < failures;
        QCOMPARE(batch.take(i, fails ? failure(i == 0 ? QStringLiteral("the solver stopped") : QStringLiteral("again"))
                                     : answer(1)),
                 i == failures);
    }
    QCOMPARE(batch.failed(), failures);
    QCOMPARE(batch.endText(done, cancelled), status);
    QCOMPARE(batch.failureMessage(), message);
}

// A new run forgets the last one's answers and failures; an answer for no
// deal of the run is ignored.
void TestRecordAnalysisBatch::answersOfAnEarlierRunAreGone()
{
    const HandRecord record = fourBoards();
    RecordAnalysisBatch batch;
    batch.start(record, {0, 1});
    batch.take(0, answer(1));
    batch.take(1, failure(QStringLiteral("no")));
    QCOMPARE(batch.run(), 1);
    batch.start(record, {2});
    QCOMPARE(batch.run(), 2);
    QCOMPARE(batch.total(), 1);
    QCOMPARE(batch.failed(), 0);
    QVERIFY(!batch.keep(record));
    QVERIFY(!batch.take(5, answer(1)));
    QVERIFY(!batch.keep(record));
}

QTEST_GUILESS_MAIN(TestRecordAnalysisBatch)
#include "tst_recordanalysisbatch.moc"

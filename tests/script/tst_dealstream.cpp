// Deals taken from a stream a batch at a time are the deals of the whole
// run, in its order, however the batches are cut; a stream left unread
// stops.
#include "dealstream.h"

#include <QElapsedTimer>
#include <QtTest>

// Deals from a DealingRun's callback are checked against the deals a DealStream hands out through
// take() in batches. Both use the same compiled script and seed 99, so the two sequences must
// match deal for deal, including each try index. The accepted and try counts must also match. A
// second test reads only three deals from a stream asked for ten million, then destroys it.
// Leaving scope must end the dealing well within ten seconds rather than run to the end.
class TestDealStream : public QObject {
    Q_OBJECT
private slots:
    void batchesMakeTheWhole_data();
    void batchesMakeTheWhole();
    void leftUnreadItStops();
};

void TestDealStream::batchesMakeTheWhole_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<quint64>("wanted");
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<int>("batch");
    // With 3000 wanted in batches of 200 every take can come back full, so the loop ends only on
    // the empty take after the 3000th deal.
    QTest::newRow("every deal, more than the stream holds") << "condition 1" << quint64(3000) << quint64(1'000'000) << 200;
    QTest::newRow("a strong notrump, one by one")
        << "hcp(south) >= 15 && hcp(south) <= 17" << quint64(120) << quint64(1'000'000) << 1;
    // North rarely holds 25 points, so the 50,000-try limit ends the run before 1,000 deals are
    // found; batches of 7 leave a short last batch.
    QTest::newRow("gives up before the deals wanted") << "hcp(north) >= 25" << quint64(1'000) << quint64(50'000) << 7;
}

void TestDealStream::batchesMakeTheWhole()
{
    QFETCH(QString, script);
    QFETCH(quint64, wanted);
    QFETCH(quint64, limit);
    QFETCH(int, batch);
    const DealScript::Compiled compiled = DealScript::compile(script);
    QVERIFY(compiled.ok());

    QList<std::pair<quint64, Deal>> whole;
    // The last constructor arguments differ, 1 here and 2 for the stream, so the comparison holds
    // across that setting as well as across batch sizes.
    DealScript::DealingRun run(compiled.script, 99, 1);
    const DealScript::DealingRun::Outcome outcome = run.run(wanted, limit, [&](const DealScript::Holdings &h, quint64 t) {
        whole.append({t, DealScript::dealOf(h)});
        return true;
    });

    DealScript::DealStream stream(compiled.script, 99, wanted, limit, 2);
    QList<std::pair<quint64, Deal>> streamed;
    // The first empty batch ends the stream; any earlier batch may be shorter than asked but never
    // longer.
    for (QList<DealScript::DealStream::Dealt> taken = stream.take(batch); !taken.isEmpty(); taken = stream.take(batch)) {
        QVERIFY(taken.size() <= batch);
        for (const DealScript::DealStream::Dealt &dealt : std::as_const(taken))
            streamed.append({dealt.tryIndex, dealt.deal});
    }
    QCOMPARE(streamed.size(), whole.size());
    // Pairs hold the try index as well as the deal, so each deal must come from the same try and
    // in the same order.
    QVERIFY(streamed == whole);
    // The counts must agree even when the limit, not the wanted count, ends the run.
    QCOMPARE(stream.outcome().progress.accepted, outcome.progress.accepted);
    QCOMPARE(stream.outcome().progress.tries, outcome.progress.tries);
}

void TestDealStream::leftUnreadItStops()
{
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral("condition 1"));
    QElapsedTimer clock;
    clock.start();
    {
        // Only 3 of ten million deals are read; the block's end destroys the stream while it still
        // has deals to give.
        DealScript::DealStream stream(compiled.script, 5, 10'000'000, 100'000'000);
        QCOMPARE(stream.take(3).size(), 3);
    }
    // The bound is in milliseconds; on failure the elapsed time is shown.
    QVERIFY2(clock.elapsed() < 10'000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_APPLESS_MAIN(TestDealStream)
#include "tst_dealstream.moc"

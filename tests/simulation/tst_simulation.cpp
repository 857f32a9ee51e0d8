// The questions a simulation reads, and the parts a job splits into.
#include "simulation.h"

#include <QtTest>

Q_DECLARE_METATYPE(Contract)

class TestSimulation : public QObject {
    Q_OBJECT
private slots:
    void contracts_data();
    void contracts();
    void partsCoverTheWhole_data();
    void partsCoverTheWhole();
};

void TestSimulation::contracts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");   // as written back; empty when refused
    QTest::newRow("suit by South") << "4SS" << "4SS";
    QTest::newRow("notrump as N, declarer last") << "3NS" << "3NTS";
    QTest::newRow("notrump as NT") << "3NTn" << "3NTN";
    QTest::newRow("doubled, with by") << "5Dx by W" << "5DXW";
    QTest::newRow("redoubled") << "2HXXE" << "2HXXE";
    QTest::newRow("several") << "4SS, 3NS,5CN" << "4SS,3NTS,5CN";
    QTest::newRow("no declarer") << "4S" << "";
    QTest::newRow("level 8") << "8SS" << "";
    QTest::newRow("one of several wrong") << "4SS,4X" << "";
}

void TestSimulation::contracts()
{
    QFETCH(QString, text);
    QFETCH(QString, words);
    const auto parsed = Simulation::parseContracts(text);
    QCOMPARE(parsed.has_value(), !words.isEmpty());
    if (!parsed)
        return;
    QStringList written;
    for (const Contract &contract : *parsed)
        written << Simulation::contractWord(contract);
    QCOMPARE(written.join(u','), words);
}

void TestSimulation::partsCoverTheWhole_data()
{
    QTest::addColumn<quint64>("total");
    QTest::addColumn<int>("count");
    QTest::newRow("even") << quint64(1000) << 4;
    QTest::newRow("uneven") << quint64(1001) << 3;
    QTest::newRow("fewer deals than parts") << quint64(2) << 5;
    QTest::newRow("one part") << quint64(7) << 1;
}

void TestSimulation::partsCoverTheWhole()
{
    QFETCH(quint64, total);
    QFETCH(int, count);
    quint64 next = 0;
    for (int index = 1; index <= count; ++index) {
        const auto shard = Simulation::Shard::parse(QStringLiteral("%1/%2").arg(index).arg(count));
        QVERIFY(shard);
        QCOMPARE(shard->first(total), next);
        QVERIFY(shard->end(total) >= shard->first(total));
        QVERIFY(shard->end(total) - shard->first(total) <= total / quint64(count) + 1);
        next = shard->end(total);
    }
    QCOMPARE(next, total);
    for (const char *bad : {"0/3", "4/3", "1/0", "1", "a/b", "1/2/3"})
        QVERIFY2(!Simulation::Shard::parse(QString::fromLatin1(bad)), bad);
}

QTEST_APPLESS_MAIN(TestSimulation)
#include "tst_simulation.moc"

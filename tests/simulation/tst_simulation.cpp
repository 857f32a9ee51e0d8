// The questions a simulation reads, the parts a job splits into, a long run
// against a stand-in solver that answers at once (its deals added up in
// order, batch after batch, in memory that does not grow with their number),
// and the dealing job the deal command and the window share.
#include "dealingjob.h"
#include "heappeak.h"
#include "simulationrun.h"
#include "solverclient.h"

#include <QtTest>

Q_DECLARE_METATYPE(Contract)

class TestSimulation : public QObject {
    Q_OBJECT
private slots:
    void contracts_data();
    void contracts();
    void partsCoverTheWhole_data();
    void partsCoverTheWhole();
    void longRunsKeepOnlySums();
    void dealingJobSize_data();
    void dealingJobSize();
    void dealingJobBoards();
};

namespace {

// Runs a simulation of 4S by North to its end; its figures, and the
// histogram the stand-in's made-up tricks give on the deals it reported.
std::pair<Simulation::Results, std::array<qint64, 14>> simulate(DoubleDummy::SolverConnection &solver, quint64 deals)
{
    static const auto script = DealScript::compile(QStringLiteral("condition hcp(north) >= 10\n")).script;
    const Simulation::Question question{Simulation::Question::Kind::Contracts, *Simulation::parseContracts(QStringLiteral("4SN"))};
    Simulation::Run run(solver);
    std::array<qint64, 14> expected{};
    QObject::connect(&run, &Simulation::Run::dealSolved, &run, [&expected](const Deal &deal, const QList<std::pair<int, int>> &) {
        int spades = 0;
        for (int rank = 1; rank <= Deck::RankCount; ++rank)
            spades += deal.seatOfCard[Deck::cardNumber(0, rank)] == Deck::North;
        ++expected[qMin(13, 6 + spades)];
    });
    QString error = QStringLiteral("never finished");
    QEventLoop loop;
    QObject::connect(&run, &Simulation::Run::finished, &loop, [&](const QString &why) {
        error = why;
        loop.quit();
    });
    run.start(Simulation::Job::of(script, "condition hcp(north) >= 10\n", 5, deals, Deck::Vulnerability::None, question));
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return {run.results(), expected};
}

}

void TestSimulation::longRunsKeepOnlySums()
{
    DoubleDummy::SolverConnection solver;
    solver.setProgram(QStringLiteral(TETRAHAND_FAKE_SOLVER), {QStringLiteral("quick")});
    // The solver started, and whatever a run needs once, before measuring.
    QCOMPARE(simulate(solver, 500).first.deals, 500u);
    if (!HeapPeak::reset() || HeapPeak::kibSinceReset() < 0)
        QSKIP("this system does not tell a process's peak memory");
    const auto [some, someExpected] = simulate(solver, 10'000);
    const qint64 forSome = HeapPeak::kibSinceReset();
    QVERIFY(HeapPeak::reset());
    const auto [many, manyExpected] = simulate(solver, 100'000);
    const qint64 forMany = HeapPeak::kibSinceReset();
    qInfo("%lld KiB for 10,000 deals, %lld KiB for 100,000 (%s)", forSome, forMany, HeapPeak::method());
    QCOMPARE(some.deals, 10'000u);
    QCOMPARE(many.deals, 100'000u);
    QCOMPARE(some.contracts.first().histogram, someExpected);
    QCOMPARE(many.contracts.first().histogram, manyExpected);
    // Ten times the deals, the same memory give or take a batch in flight.
    QVERIFY2(forMany < forSome + 2048, qPrintable(QStringLiteral("%1 KiB against %2 KiB").arg(forMany).arg(forSome)));
}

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

void TestSimulation::dealingJobSize_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<qint64>("count");   // -1: none asked for
    QTest::addColumn<quint64>("boards");
    QTest::addColumn<quint64>("limit");
    const QString plain = QStringLiteral("condition hcp(north) >= 10\n");
    const QString own = QStringLiteral("produce 5\ngenerate 1000\ncondition hcp(north) >= 10\n");
    const auto defaultBoards = quint64(DealScript::DefaultBoards);
    const auto defaultLimit = quint64(DealScript::DefaultGenerate);
    QTest::newRow("defaults") << plain << qint64(-1) << defaultBoards << defaultLimit;
    QTest::newRow("the script's") << own << qint64(-1) << quint64(5) << quint64(1000);
    QTest::newRow("count over produce") << own << qint64(3) << quint64(3) << quint64(1000);
    QTest::newRow("count without produce") << plain << qint64(40) << quint64(40) << defaultLimit;
}

void TestSimulation::dealingJobSize()
{
    QFETCH(QString, script);
    QFETCH(qint64, count);
    QFETCH(quint64, boards);
    QFETCH(quint64, limit);
    const auto compiled = DealScript::compile(script);
    QVERIFY(compiled.ok());
    const auto job = Simulation::DealingJob::of(compiled.script, 7, count < 0 ? std::nullopt : std::optional(count));
    QCOMPARE(job.boards, boards);
    QCOMPARE(job.limit, limit);
    QCOMPARE(job.seed, quint64(7));
}

// The same job deals the same boards on one thread or many, and a part of
// it the same boards as the whole has in its places, numbered from the
// job's first board with the script's dealer.
void TestSimulation::dealingJobBoards()
{
    const auto compiled = DealScript::compile(QStringLiteral("dealer west\ncondition hcp(north) >= 12\n"));
    QVERIFY(compiled.ok());
    auto boardsOf = [](const Simulation::DealingJob &job) {
        QList<RecordBoard> boards;
        const auto outcome = job.run({}, [&](const DealScript::Holdings &holdings, qint64 place) {
            boards << job.board(place, DealScript::dealOf(holdings));
            return true;
        });
        return std::pair(boards, outcome);
    };
    Simulation::DealingJob job = Simulation::DealingJob::of(compiled.script, 11, 6, 1);
    job.firstBoard = 9;
    const auto [whole, ran] = boardsOf(job);
    QCOMPARE(whole.size(), 6);
    QVERIFY(ran.failure.isEmpty() && !ran.cancelled);
    for (int i = 0; i < whole.size(); ++i) {
        QCOMPARE(whole.at(i).number(), 9 + i);
        QCOMPARE(whole.at(i).dealer(), int(Deck::West));
    }
    job.threads = 0;
    QCOMPARE(boardsOf(job).first, whole);
    // The second half hands over every deal up to its end, in its place.
    job.shard = *Simulation::Shard::parse(QStringLiteral("2/2"));
    QCOMPARE(boardsOf(job).first, whole);
}

QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"

/*
 * Exercises SolverClient, which hands each deal to a separate solver process and reports through
 * the answered signal, carrying the number solve() returned and the analysis. The tests run the
 * real solver, a fake one that FakeSolver watches through the process ids it records, or a program
 * that does not exist. They check that a newer request or stop() kills the older solver, that each
 * kind of failure becomes a readable error, and that a solver exits once its input closes, even
 * when the program feeding it is killed. setSolverProgram changes a shared setting, so
 * useRealSolver restores it.
 */
#include "solverclient.h"
#include "sampledeals.h"
#include "solvertesting.h"
#include "testmain.h"

#include <QSignalSpy>

#include <csignal>

using SolverTesting::FakeSolver;
using namespace SampleDeals;

Q_DECLARE_METATYPE(DoubleDummy::Analysis)

class TestSolverClient : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void solvesInItsOwnProcess();
    void newerRequestStopsTheOlder();
    void failures_data();
    void failures();
    void solverEndsWhenItsInputCloses_data();
    void solverEndsWhenItsInputCloses();
    void solverEndsWithTheProgram();
};

void TestSolverClient::initTestCase()
{
    // The analysis travels in the answered signal's arguments and is read back through QVariant,
    // so it has to be registered as a metatype.
    qRegisterMetaType<DoubleDummy::Analysis>();
    SolverTesting::useRealSolver();
}

void TestSolverClient::solvesInItsOwnProcess()
{
    DoubleDummy::SolverClient client;
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::answered);
    const quint64 request = client.solve(deal(Sample3));
    // Zero means no request: request() returns 0 once the answer has arrived, after stop(), and
    // after a failure.
    QVERIFY(request != 0);
    QCOMPARE(client.request(), request);
    QVERIFY(answered.wait(20000));
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toULongLong(), request);
    const auto analysis = answered.at(0).at(1).value<DoubleDummy::Analysis>();
    QVERIFY2(analysis.ok(), qPrintable(analysis.error));
    QCOMPARE(analysis.table.at(0, Deck::West), 10);
    QCOMPARE(analysis.parFor(DoubleDummy::Vulnerability::None).scoreText(), QStringLiteral("East-West +300"));
    QCOMPARE(client.request(), quint64(0));

    // A deal with cards missing is refused without a solver, but answered
    // the same way, after solve() has given the request's number.
    Pbn::Deal partial = deal(Sample1);
    partial.seatOfCard[7] = 0;
    const quint64 refused = client.solve(partial);
    QVERIFY(refused != request);
    // This is checked straight after solve() returns, while the count is still 1, so the refusal
    // is delivered later through the event loop and not from inside solve().
    QCOMPARE(answered.count(), 1);
    QVERIFY(answered.wait(20000));
    QCOMPARE(answered.at(1).at(0).toULongLong(), refused);
    QCOMPARE(answered.at(1).at(1).value<DoubleDummy::Analysis>().error,
             QStringLiteral("The deal is not complete: each hand needs 13 cards."));
}

// A new request kills the older one's solver and only the newest is
// answered; a stopped request is never answered either.
void TestSolverClient::newerRequestStopsTheOlder()
{
    FakeSolver solver;
    DoubleDummy::SolverClient client;
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::answered);
    client.solve(deal(Ladder));
    // waitForSolve gives the pid of the fake solver that received this deal; a zero result fails
    // the test.
    const qint64 older = solver.waitForSolve(deal(Ladder));
    QVERIFY(older);
    const quint64 newer = client.solve(deal(Sample3));
    // Sending the newer deal must kill the older solver process.
    QVERIFY(FakeSolver::waitUntilGone(older));
    const qint64 newest = solver.waitForSolve(deal(Sample3));
    QVERIFY(newest);

    client.stop();
    QCOMPARE(client.request(), quint64(0));
    QVERIFY(FakeSolver::waitUntilGone(newest));

    const quint64 last = client.solve(deal(Sample3));
    QVERIFY(last != newer);
    const qint64 lastPid = solver.waitForSolve(deal(Sample3), newest);
    QVERIFY(lastPid);
    // The fake solver holds its answer until letGo, and the single answer that then arrives
    // carries the last request's number, so neither the replaced request nor the stopped one was
    // ever answered.
    QVERIFY(FakeSolver::letGo(lastPid));
    QVERIFY(answered.wait(20000));
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toULongLong(), last);
    QVERIFY(answered.at(0).at(1).value<DoubleDummy::Analysis>().ok());
}

void TestSolverClient::failures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("error");
    // An empty mode points the client at a program that does not exist; other modes are passed to
    // the fake solver as its only argument.
    QTest::newRow("missing") << QString()
                             << "The double-dummy solver could not be started (";
    QTest::newRow("killed, nothing said") << "crash"
                                          << "The double-dummy solver stopped unexpectedly (Process crashed).";
    QTest::newRow("failed, saying why") << "complain"
                                        << "The double-dummy solver stopped unexpectedly (out of memory).";
    QTest::newRow("not an answer") << "garbage"
                                   << "The double-dummy solver gave an answer that could not be read.";
}

void TestSolverClient::failures()
{
    QFETCH(QString, mode);
    QFETCH(QString, error);
    if (mode.isEmpty())
        DoubleDummy::setSolverProgram(QDir(TestSupport::home()).filePath(QStringLiteral("no-such-solver")));
    else
        DoubleDummy::setSolverProgram(QStringLiteral(TETRAHAND_FAKE_SOLVER), {mode});
    DoubleDummy::SolverClient client;
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::answered);
    const quint64 request = client.solve(deal(Sample1));
    QVERIFY(answered.wait(20000));
    // The real solver is restored right after the answer and before the checks, so a failing check
    // cannot leave later tests on the fake or missing program.
    SolverTesting::useRealSolver();
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toULongLong(), request);
    const QString shown = answered.at(0).at(1).value<DoubleDummy::Analysis>().error;
    // The system says why a program cannot be started, in its own words.
    QVERIFY2(mode.isEmpty() ? shown.startsWith(error) && shown.endsWith(QStringLiteral(").")) : shown == error,
             qPrintable(shown));
    // A failed request is finished too, so request() is back to 0.
    QCOMPARE(client.request(), quint64(0));
}

void TestSolverClient::solverEndsWhenItsInputCloses_data()
{
    QTest::addColumn<bool>("solving");
    QTest::newRow("before the deal") << false;
    QTest::newRow("while solving") << true;
}

// Closing the solver's input is what the program's end does to it.
void TestSolverClient::solverEndsWhenItsInputCloses()
{
    QFETCH(bool, solving);
    QTemporaryDir dir;
    QProcess process;
    // With solving, the fake solver in wait mode writes its pid file once it holds a deal; without
    // it, the test solver is left waiting for input.
    if (solving) {
        process.setProgram(QStringLiteral(TETRAHAND_FAKE_SOLVER));
        process.setArguments({QStringLiteral("wait"), dir.filePath(QStringLiteral("pids"))});
    } else {
        process.setProgram(QStringLiteral(TETRAHAND_TEST_SOLVER));
    }
    QSignalSpy finished(&process, &QProcess::finished);
    process.start();
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
    if (solving) {
        const QByteArray line = Pbn::formatDealValue(deal(Sample1)).toLatin1() + '\n';
        QCOMPARE(process.write(line), qint64(line.size()));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("pids"))); }, 10000));
    }
    QCOMPARE(process.state(), QProcess::Running);
    process.closeWriteChannel();
    QVERIFY(finished.wait(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Either way the process must exit normally with code 3 and write nothing, so no partial
    // answer follows the end of input.
    QCOMPARE(process.exitCode(), 3);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

// A program that is killed leaves no solver behind. A shell stands in for
// the program: it starts the solver, fed through cat, and is killed.
void TestSolverClient::solverEndsWithTheProgram()
{
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    QProcess program;
    // "$0" and "$1" take the fake solver's path and the pid file, and cat passes the shell's input
    // through to the solver.
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("cat | exec \"$0\" wait \"$1\""),
                   QStringLiteral(TETRAHAND_FAKE_SOLVER), pids});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    const QByteArray line = Pbn::formatDealValue(deal(Sample1)).toLatin1() + '\n';
    QCOMPARE(program.write(line), qint64(line.size()));
    qint64 solverPid = 0;
    QVERIFY(QTest::qWaitFor([&] {
        QFile file(pids);
        if (file.open(QIODevice::ReadOnly))
            solverPid = file.readAll().split(' ').first().toLongLong();
        return solverPid != 0;
    }, 10000));
    // The solver must be alive before the kill, so that waitUntilGone shows it was the kill that
    // ended it.
    QVERIFY(!SolverTesting::processGone(solverPid));
    QVERIFY(::kill(pid_t(program.processId()), SIGKILL) == 0);
    QVERIFY(FakeSolver::waitUntilGone(solverPid));
    QVERIFY(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
}

TETRAHAND_TEST_MAIN(TestSolverClient)
#include "tst_solverclient.moc"

/*
 * Exercises the client side of the double-dummy solver against the real solver process and against
 * a fake one. Through FakeSolver a test sees which process has begun a given deal (waitForSolve),
 * holds that process until letGo, and counts solves of a deal. Requests go in through
 * SolverClient, BatchAnalysis, PlayReview or the connection's own play, tables and tricks calls,
 * and answers come back through signals or callbacks on the event loop. Figures are checked
 * against the library called directly in this process. Other tests cover failures, deaths and
 * restarts of the process, and how it ends.
 */
#include "playreview.h"
#include "randomdeal.h"
#include "solverclient.h"
#include "solverlibrary.h"
#include "solverprotocol.h"
#include "sampledeals.h"
#include "solvertesting.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QThread>

#include <csignal>

using SolverTesting::FakeSolver;
using namespace SampleDeals;

namespace {

// Kills the solver once it starts on the deal, and returns the solver that
// takes the deal up in its place; 0 if none does.
qint64 replaceSolverDuring(const FakeSolver &solver, const Deal &deal)
{
    // Returns the pid of the process that began solving the deal; 0 means no process was seen
    // starting on it.
    const qint64 first = solver.waitForSolve(deal);
    // SIGKILL cannot be caught, so the solver dies in the middle of the deal, as it would in a
    // crash.
    if (!first || ::kill(pid_t(first), SIGKILL) != 0)
        return 0;
    const qint64 second = solver.waitForSolve(deal, 1);
    // Only a pid other than the killed one counts as a replacement; the same pid would mean the
    // dead process was still credited.
    return second != first ? second : 0;
}

}

// These types travel as signal arguments, which QSignalSpy keeps in QVariant; the metatypes let
// value<T>() read them back out.
Q_DECLARE_METATYPE(DoubleDummy::Analysis)
Q_DECLARE_METATYPE(DoubleDummy::Leads)
Q_DECLARE_METATYPE(DoubleDummy::PlayValues)

class TestSolverClient : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneProcessServesEveryRequest();
    void newerRequestDropsTheOlder();
    void failures_data();
    void failures();
    void restartsWhenTheSolverDies();
    void batchesGiveTheLibrarysFigures();
    void cancelledBatchStopsBetweenCalls();
    void leads();
    void playValuesFromTheProcess();
    void lanesSolveSideBySide();
    void tricksFromTheProcess();
    void tricksRefused_data();
    void tricksRefused();
    void tricksAskedAgainWhenTheSolverDies();
    void solverEndsWhenItsInputCloses_data();
    void solverEndsWhenItsInputCloses();
    void solverEndsWithTheProgram();
    void connectionsDoNotShareTheirSolver();

private:
    // Set to the real solver in initTestCase. Tests that make a FakeSolver on it or change its
    // program depend on it being reset afterwards.
    DoubleDummy::SolverConnection m_connection;
};

void TestSolverClient::initTestCase()
{
    qRegisterMetaType<DoubleDummy::Analysis>();
    qRegisterMetaType<DoubleDummy::Leads>();
    SolverTesting::useRealSolver(m_connection);
}

void TestSolverClient::oneProcessServesEveryRequest()
{
    DoubleDummy::SolverClient client(m_connection);
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::answered);
    // solve() returns a nonzero request number at once, and request() holds that number until the
    // answer comes.
    const quint64 request = client.solve(deal(Sample3));
    QVERIFY(request != 0);
    QCOMPARE(client.request(), request);
    QVERIFY(answered.wait(20000));
    QCOMPARE(answered.count(), 1);
    // Argument 0 of answered is the request number and argument 1 is the Analysis.
    QCOMPARE(answered.at(0).at(0).toULongLong(), request);
    const auto analysis = answered.at(0).at(1).value<DoubleDummy::Analysis>();
    QVERIFY2(analysis.ok(), qPrintable(analysis.error));
    QCOMPARE(analysis.table.at(0, Deck::West), 10);
    QCOMPARE(analysis.parFor(DoubleDummy::Vulnerability::None).scoreText(), QStringLiteral("East-West +300"));
    // After the answer, request() is back to 0, meaning nothing is pending.
    QCOMPARE(client.request(), quint64(0));
    // A nonzero pid after the answer shows the process stays alive; the check below compares
    // against it.
    const qint64 solver = m_connection.processId();
    QVERIFY(solver != 0);

    // The next request, from another client too, goes to the same process.
    DoubleDummy::SolverClient other(m_connection);
    QSignalSpy otherAnswered(&other, &DoubleDummy::SolverClient::answered);
    other.solve(deal(Sample1));
    QVERIFY(otherAnswered.wait(20000));
    QVERIFY(otherAnswered.at(0).at(1).value<DoubleDummy::Analysis>().ok());
    // Same pid: one connection keeps one process for all of its clients.
    QCOMPARE(m_connection.processId(), solver);

    // A deal with cards missing is refused without the solver, but answered
    // the same way, after solve() has given the request's number.
    Deal partial = deal(Sample1);
    // Card 7's seat set to 0 leaves the deal incomplete, as the error text expected below shows.
    partial.seatOfCard[7] = 0;
    const quint64 refused = client.solve(partial);
    QVERIFY(refused != request);
    // The refusal is not emitted inside solve(). The count is still 1 here, and the answer only
    // arrives from the event loop.
    QCOMPARE(answered.count(), 1);
    QVERIFY(answered.wait(20000));
    QCOMPARE(answered.at(1).at(0).toULongLong(), refused);
    QCOMPARE(answered.at(1).at(1).value<DoubleDummy::Analysis>().error,
             QStringLiteral("The deal is not complete: each hand needs 13 cards."));
}

// A new request drops the older one: the solver finishes the deal it is on,
// skips those waiting, and only the newest is answered. A stopped request
// is never answered either.
void TestSolverClient::newerRequestDropsTheOlder()
{
    FakeSolver solver(m_connection);
    DoubleDummy::SolverClient client(m_connection);
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::answered);
    client.solve(deal(Ladder));
    // The fake solver holds Ladder until let go, so the next two requests queue up behind it.
    const qint64 pid = solver.waitForSolve(deal(Ladder));
    QVERIFY(pid);
    client.solve(deal(Sample1));
    const quint64 newest = client.solve(deal(Sample3));
    // Ladder is now allowed to finish, but newer requests exist, so its answer is not passed on.
    QVERIFY(FakeSolver::letGo(pid));
    // The same process goes straight to Sample3 and skips Sample1.
    QCOMPARE(solver.waitForSolve(deal(Sample3)), pid);
    QCOMPARE(solver.solvesOf(deal(Sample1)), 0);
    QVERIFY(FakeSolver::letGo(pid));
    QVERIFY(answered.wait(20000));
    // Only one answer arrives, for the newest request; Ladder and Sample1 never reach the signal.
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toULongLong(), newest);
    QVERIFY(answered.at(0).at(1).value<DoubleDummy::Analysis>().ok());
    // The fake solver still gives Sample3's real figures, the same 10 as in
    // oneProcessServesEveryRequest.
    QCOMPARE(answered.at(0).at(1).value<DoubleDummy::Analysis>().table.at(0, Deck::West), 10);

    client.solve(deal(Sample1));
    QVERIFY(solver.waitForSolve(deal(Sample1)));
    // stop() clears the pending request at once, even though the solver is still busy with
    // Sample1.
    client.stop();
    QCOMPARE(client.request(), quint64(0));
    QVERIFY(FakeSolver::letGo(pid));
    // The stopped request's answer has come and gone by the time the next
    // request is answered.
    const quint64 last = client.solve(deal(Sample3));
    QCOMPARE(solver.waitForSolve(deal(Sample3), 1), pid);
    QVERIFY(FakeSolver::letGo(pid));
    QVERIFY(answered.wait(20000));
    // A count of 2 means the stopped Sample1 request added no answer of its own.
    QCOMPARE(answered.count(), 2);
    QCOMPARE(answered.at(1).at(0).toULongLong(), last);
}

void TestSolverClient::failures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("error");
    // The reason the system gives ends this message and varies, so only the start and the closing
    // ").") are checked.
    QTest::newRow("missing") << QString()
                             << "The double-dummy solver could not be started (";
    QTest::newRow("killed twice, nothing said") << "crash"
                                                << "The double-dummy solver stopped unexpectedly (Process crashed).";
    QTest::newRow("failed, saying why") << "complain"
                                        << "The double-dummy solver stopped unexpectedly (out of memory).";
    QTest::newRow("not a solver") << "garbage"
                                  << "The double-dummy solver gave an answer that could not be read.";
    // The real solver greets with version 2 (see solverEndsWhenItsInputCloses), so the mismatch
    // message quotes both numbers.
    QTest::newRow("another version") << "stranger"
                                     << "The double-dummy solver does not match this program "
                                        "(it speaks version 99, the program 2).";
}

void TestSolverClient::failures()
{
    QFETCH(QString, mode);
    QFETCH(QString, error);
    // The mode argument tells the fake solver which way to misbehave.
    if (mode.isEmpty())
        m_connection.setProgram(QDir(TestSupport::home()).filePath(QStringLiteral("no-such-solver")));
    else
        m_connection.setProgram(QStringLiteral(TETRAHAND_FAKE_SOLVER), {mode});
    DoubleDummy::SolverClient client(m_connection);
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::answered);
    const quint64 request = client.solve(deal(Sample1));
    QVERIFY(answered.wait(20000));
    // The real solver is restored before any comparison, because a failed QCOMPARE returns early
    // and would leave later slots on a broken program.
    SolverTesting::useRealSolver(m_connection);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toULongLong(), request);
    const QString shown = answered.at(0).at(1).value<DoubleDummy::Analysis>().error;
    // The system says why a program cannot be started, in its own words.
    QVERIFY2(mode.isEmpty() ? shown.startsWith(error) && shown.endsWith(QStringLiteral(").")) : shown == error,
             qPrintable(shown));
    // A failed request leaves nothing pending.
    QCOMPARE(client.request(), quint64(0));

    // The next request finds a working solver.
    client.solve(deal(Sample1));
    // After a failure, the next request starts a fresh, working process.
    QVERIFY(answered.wait(20000));
    QVERIFY2(answered.at(1).at(1).value<DoubleDummy::Analysis>().ok(),
             qPrintable(answered.at(1).at(1).value<DoubleDummy::Analysis>().error));
}

// A solver that dies, idle or solving, is replaced without the user
// noticing: what it owed is asked of the new one.
void TestSolverClient::restartsWhenTheSolverDies()
{
    FakeSolver solver(m_connection);
    DoubleDummy::SolverClient client(m_connection);
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::answered);
    client.solve(deal(Ladder));
    // Kills the solver partway through Ladder. The answer can only come from the replacement,
    // which must have been asked again.
    const qint64 second = replaceSolverDuring(solver, deal(Ladder));
    QVERIFY(second);
    QVERIFY(FakeSolver::letGo(second));
    QVERIFY(answered.wait(20000));
    QVERIFY(answered.at(0).at(1).value<DoubleDummy::Analysis>().ok());

    // Now the idle process is killed. Waiting until it is gone keeps the next request from
    // reaching it.
    QVERIFY(::kill(pid_t(second), SIGKILL) == 0);
    QVERIFY(FakeSolver::waitUntilGone(second));
    client.solve(deal(Sample3));
    const qint64 third = solver.waitForSolve(deal(Sample3));
    // A new pid shows that a third process was started for the request.
    QVERIFY(third && third != second);
    QVERIFY(FakeSolver::letGo(third));
    QVERIFY(answered.wait(20000));
    QVERIFY(answered.at(1).at(1).value<DoubleDummy::Analysis>().ok());
}

// Tables in batches, through the process, are those of the library called
// deal by deal here.
void TestSolverClient::batchesGiveTheLibrarysFigures()
{
    const QList<Deal> deals = {deal(Sample1), deal(Sample2), deal(Sample3), deal(OneSuitEach), deal(Ladder)};
    DoubleDummy::BatchAnalysis batch(m_connection);
    // With two deals to a call, the five deals cannot go in one call, so the index order is
    // checked across calls.
    batch.setBatchSize(2);
    QSignalSpy analysed(&batch, &DoubleDummy::BatchAnalysis::analysed);
    QSignalSpy progressed(&batch, &DoubleDummy::BatchAnalysis::progressed);
    QSignalSpy finished(&batch, &DoubleDummy::BatchAnalysis::finished);
    batch.start(deals);
    QVERIFY(batch.running());
    QVERIFY(finished.wait(60000));
    QVERIFY(!batch.running());
    QCOMPARE(analysed.count(), deals.size());
    // The last progress figure equals the number of deals, so progress counts finished deals.
    QCOMPARE(progressed.constLast().at(0).toInt(), int(deals.size()));
    for (int i = 0; i < analysed.count(); ++i) {
        // Deal i is announced under index i, in order.
        QCOMPARE(analysed.at(i).at(0).toInt(), i);
        const auto analysis = analysed.at(i).at(1).value<DoubleDummy::Analysis>();
        QVERIFY2(analysis.ok(), qPrintable(analysis.error));
        const DoubleDummy::Analysis expected = DoubleDummy::solveWithLibrary(deals[i]);
        QVERIFY(analysis.table == expected.table);
        // Par is compared for every dealer from North to South in Deck's numbering and every
        // vulnerability, not only the table.
        for (int dealer = Deck::North; dealer <= Deck::South; ++dealer) {
            for (int v = 0; v < DoubleDummy::VulnerabilityCount; ++v) {
                const auto vulnerability = DoubleDummy::Vulnerability(v);
                QCOMPARE(analysis.parFor(vulnerability, dealer).score, expected.parFor(vulnerability, dealer).score);
                QCOMPARE(analysis.parFor(vulnerability, dealer).contractsText(),
                         expected.parFor(vulnerability, dealer).contractsText());
            }
        }
    }
}

// Cancelled, a batch answers nothing more; the solver finishes the call it
// is in and never starts the batches that were waiting.
void TestSolverClient::cancelledBatchStopsBetweenCalls()
{
    FakeSolver solver(m_connection);
    const QList<Deal> deals = {deal(Ladder), deal(Sample1), deal(Sample2), deal(Sample3)};
    DoubleDummy::BatchAnalysis batch(m_connection);
    // With one deal to a call, cancel() falls between calls rather than inside one.
    batch.setBatchSize(1);
    QSignalSpy analysed(&batch, &DoubleDummy::BatchAnalysis::analysed);
    batch.start(deals);
    const qint64 pid = solver.waitForSolve(deal(Ladder));
    QVERIFY(pid);
    batch.cancel();
    // running() is false straight after cancel(), while the fake solver still holds Ladder.
    QVERIFY(!batch.running());
    QVERIFY(FakeSolver::letGo(pid));

    // The solver answers requests in order: once a later one is answered,
    // the cancelled ones have been dropped or skipped.
    DoubleDummy::SolverClient client(m_connection);
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::answered);
    client.solve(deal(OneSuitEach));
    // Same pid: cancelling leaves the process alive, and the new request gets the next solve.
    QCOMPARE(solver.waitForSolve(deal(OneSuitEach)), pid);
    QVERIFY(FakeSolver::letGo(pid));
    QVERIFY(answered.wait(20000));
    // No analysed signal at all, not even for Ladder, which the solver did finish.
    QCOMPARE(analysed.count(), 0);
    QCOMPARE(solver.solvesOf(deal(Sample1)), 0);
    QCOMPARE(solver.solvesOf(deal(Sample2)), 0);
}

void TestSolverClient::leads()
{
    DoubleDummy::SolverClient client(m_connection);
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::leadsAnswered);
    // South declares notrump; West, on lead, runs thirteen clubs whatever
    // club it leads.
    const quint64 request = client.solveLeads(deal(OneSuitEach), Deck::South, Deck::NoTrump);
    QVERIFY(answered.wait(20000));
    QCOMPARE(answered.at(0).at(0).toULongLong(), request);
    const auto leads = answered.at(0).at(1).value<DoubleDummy::Leads>();
    QVERIFY2(leads.ok(), qPrintable(leads.error));
    QCOMPARE(leads.leader(), int(Deck::West));
    // One lead for each club, and each lead lets the defence take all 13 tricks.
    QCOMPARE(leads.leads.size(), 13);
    for (int i = 0; i < 13; ++i)
        QCOMPARE(leads.leads[i], (DoubleDummy::Lead{Deck::cardNumber(3, i + 1), 13}));
}

// The solver process gives the library's values, position after position,
// and a review gives them card by card, in order.
void TestSolverClient::playValuesFromTheProcess()
{
    CardPlay play(deal(Sample1), Deck::NoTrump, Deck::South);
    // Nine cards: two full tricks and the lead to the third, so the values are for a position in
    // the middle of a trick.
    QVERIFY(playWords(play, QStringLiteral("S2 S6 S3 SK H3 HA H2 H7 C3"), nullptr));
    DoubleDummy::SolverClient client(m_connection);
    QSignalSpy answered(&client, &DoubleDummy::SolverClient::playAnswered);
    const quint64 request = client.solvePlay(play);
    QVERIFY(answered.wait(20000));
    QCOMPARE(answered.at(0).at(0).toULongLong(), request);
    const auto values = answered.at(0).at(1).value<DoubleDummy::PlayValues>();
    QVERIFY2(values.ok(), qPrintable(values.error));
    // Compares the whole card list, cards and trick values alike, with the library run in this
    // process.
    QCOMPARE(values.cards, DoubleDummy::solvePlayWithLibrary(play).cards);

    DoubleDummy::PlayReview review(m_connection);
    QSignalSpy reviewed(&review, &DoubleDummy::PlayReview::reviewed);
    QSignalSpy finished(&review, &DoubleDummy::PlayReview::finished);
    review.start(play);
    QVERIFY(finished.wait(20000));
    // One reviewed signal for each card played, for the position before that card.
    QCOMPARE(reviewed.size(), play.played().size());
    for (int i = 0; i < reviewed.size(); ++i) {
        QCOMPARE(reviewed.at(i).at(0).toInt(), i);
        CardPlay position = play;
        // truncate(i) keeps the first i cards, the position the review valued before card i.
        position.truncate(i);
        QCOMPARE(review.report().before.at(i).cards, DoubleDummy::solvePlayWithLibrary(position).cards);
    }
}

// Plays on two lanes solve at once, each with the values it has alone; a
// request without a lane waits until neither lane solves.
void TestSolverClient::lanesSolveSideBySide()
{
    if (QThread::idealThreadCount() < 2)
        QSKIP("One processor: the solver has one lane.");
    FakeSolver solver(m_connection);
    QObject receiver;
    QList<DoubleDummy::PlayValues> values(2);
    int played = 0;
    CardPlay first(deal(Sample1), Deck::NoTrump, Deck::South);
    QVERIFY(playWords(first, QStringLiteral("S2 S6 S3"), nullptr));
    const CardPlay second(deal(Sample3), 0, Deck::West);
    // The last argument is the lane: this play goes on lane 1 and the next on lane 2.
    m_connection.play(
        first, &receiver, [&](const DoubleDummy::PlayValues &answer) {
            values[0] = answer;
            ++played;
        }, 1);
    m_connection.play(
        second, &receiver, [&](const DoubleDummy::PlayValues &answer) {
            values[1] = answer;
            ++played;
        }, 2);
    bool tabled = false;
    // This tables request names no lane, so it must wait until both lanes are free.
    m_connection.tables({deal(Ladder)}, &receiver, [&](int, const DoubleDummy::Analysis &) { tabled = true; });
    const qint64 pid = solver.waitForSolve(deal(Sample1));
    QVERIFY(pid);
    // Both plays are being solved by the same process at once, and neither has been let go.
    QCOMPARE(solver.waitForSolve(deal(Sample3)), pid);
    // Gives the tables request 200 ms in which it could start too early.
    QTest::qWait(200);
    QCOMPARE(solver.solvesOf(deal(Ladder)), 0);
    // Each letGo frees one held solve, so only one play is answered here.
    QVERIFY(FakeSolver::letGo(pid));
    QVERIFY(QTest::qWaitFor([&] { return played == 1; }, 20000));
    // One lane is still busy, so Ladder has still not started.
    QCOMPARE(solver.solvesOf(deal(Ladder)), 0);
    QVERIFY(FakeSolver::letGo(pid));
    QVERIFY(QTest::qWaitFor([&] { return played == 2; }, 20000));
    // With both lanes free, the tables request finally reaches the process.
    QCOMPARE(solver.waitForSolve(deal(Ladder)), pid);
    QVERIFY(FakeSolver::letGo(pid));
    QVERIFY(QTest::qWaitFor([&] { return tabled; }, 20000));
    QCOMPARE(values[0].cards, DoubleDummy::solvePlayWithLibrary(first).cards);
    QCOMPARE(values[1].cards, DoubleDummy::solvePlayWithLibrary(second).cards);
}

// Declarer's tricks through the solver process, as many deals as a request
// takes, are the library's, each answered under its own index.
void TestSolverClient::tricksFromTheProcess()
{
    RandomDealer dealer(20261213);
    const QList<Deal> quick = {deal(OneSuitEach), deal(Ladder)};
    QList<Deal> deals;
    // A full request of the largest size. It is mostly quick deals, with a random deal at every
    // index i where i % 50 == 7.
    for (int i = 0; i < SolverProtocol::MaxTricksPerRequest; ++i)
        deals << (i % 50 == 7 ? dealer.deal() : quick[i % quick.size()]);
    // The first and last places hold known samples, so both ends of the index range are checked.
    deals.first() = deal(Sample1);
    deals.last() = deal(Sample3);
    const QList<DoubleDummy::DeclarerTricks> expected =
        DoubleDummy::solveDeclarerTricksWithLibrary(deals, Deck::North, 1);
    QObject receiver;
    QList<int> indexes;
    QList<DoubleDummy::DeclarerTricks> answers(deals.size());
    m_connection.tricks(deals, Deck::North, 1, &receiver,
                                                   [&](int index, const DoubleDummy::DeclarerTricks &tricks) {
                                                       indexes << index;
                                                       answers[index] = tricks;
                                                   });
    // No callback runs before tricks() returns.
    QVERIFY(indexes.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return indexes.size() == deals.size(); }, 60000));
    for (int i = 0; i < deals.size(); ++i) {
        // Answers arrive in index order, each stored under its own index.
        QCOMPARE(indexes[i], i);
        QVERIFY2(answers[i].ok(), qPrintable(answers[i].error));
        QCOMPARE(answers[i].tricks, expected[i].tricks);
    }
}

void TestSolverClient::tricksRefused_data()
{
    QTest::addColumn<QList<Deal>>("deals");
    QTest::addColumn<int>("declarer");
    QTest::addColumn<QString>("error");
    Deal partial = deal(Sample1);
    partial.seatOfCard[7] = 0;
    QTest::newRow("a deal with cards missing")
        << QList<Deal>{deal(Sample3), partial} << int(Deck::South)
        << "The deal is not complete: each hand needs 13 cards.";
    QTest::newRow("more deals than a request takes")
        << QList<Deal>(SolverProtocol::MaxTricksPerRequest + 1, deal(Ladder)) << int(Deck::South)
        << "A request takes 1 to 200 deals.";
    // Declarer 0 is refused here as no valid seat.
    QTest::newRow("no such declarer") << QList<Deal>{deal(Ladder)} << 0 << "There is no such declarer or strain.";
}

// Refused without the solver, every deal is answered with why, and only
// after the call has returned.
void TestSolverClient::tricksRefused()
{
    QFETCH(QList<Deal>, deals);
    QFETCH(int, declarer);
    QFETCH(QString, error);
    QObject receiver;
    QList<int> indexes;
    QStringList errors;
    m_connection.tricks(deals, declarer, Deck::NoTrump, &receiver,
                                                   [&](int index, const DoubleDummy::DeclarerTricks &tricks) {
                                                       indexes << index;
                                                       errors << tricks.error;
                                                   });
    // Even a refusal waits for the event loop: nothing has come back inside the call.
    QVERIFY(indexes.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return indexes.size() == deals.size(); }, 20000));
    for (int i = 0; i < deals.size(); ++i) {
        QCOMPARE(indexes[i], i);
        // Every deal carries the same error, including complete ones such as Sample3, so the whole
        // request is refused.
        QCOMPARE(errors[i], error);
    }
}

// A simulation's request outlives a solver that dies under it: a new
// solver is asked for it again, and each deal is answered once.
void TestSolverClient::tricksAskedAgainWhenTheSolverDies()
{
    FakeSolver solver(m_connection);
    const QList<Deal> deals = {deal(Ladder), deal(Sample3)};
    QObject receiver;
    QList<int> indexes;
    QList<int> tricks;
    m_connection.tricks(deals, Deck::South, 0, &receiver,
                                                   [&](int index, const DoubleDummy::DeclarerTricks &answer) {
                                                       indexes << index;
                                                       // -1 marks an error answer so that the comparison
                                                       // below fails.
                                                       tricks << (answer.ok() ? answer.tricks : -1);
                                                   });
    const qint64 second = replaceSolverDuring(solver, deal(Ladder));
    QVERIFY(second);
    QVERIFY(FakeSolver::letGo(second));
    // The replacement also takes Sample3, the deal that was still waiting.
    QCOMPARE(solver.waitForSolve(deal(Sample3)), second);
    QVERIFY(FakeSolver::letGo(second));
    QVERIFY(QTest::qWaitFor([&] { return indexes.size() == deals.size(); }, 20000));
    // Each index appears exactly once, in order, even though Ladder was asked of two processes.
    QCOMPARE(indexes, (QList<int>{0, 1}));
    const QList<DoubleDummy::DeclarerTricks> expected = DoubleDummy::solveDeclarerTricksWithLibrary(deals, Deck::South, 0);
    QCOMPARE(tricks, (QList<int>{expected[0].tricks, expected[1].tricks}));
}

void TestSolverClient::solverEndsWhenItsInputCloses_data()
{
    QTest::addColumn<bool>("solving");
    QTest::newRow("idle") << false;
    QTest::newRow("while solving") << true;
}

// Closing the solver's input is what the program's end does to it.
void TestSolverClient::solverEndsWhenItsInputCloses()
{
    QFETCH(bool, solving);
    QTemporaryDir dir;
    QProcess process;
    if (solving) {
        process.setProgram(QStringLiteral(TETRAHAND_FAKE_SOLVER));
        // In wait mode the fake solver writes its pid into this file once it starts solving.
        process.setArguments({QStringLiteral("wait"), dir.filePath(QStringLiteral("pids"))});
    } else {
        process.setProgram(QStringLiteral(TETRAHAND_TEST_SOLVER));
    }
    QSignalSpy finished(&process, &QProcess::finished);
    process.start();
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
    QVERIFY(process.waitForReadyRead(10000));
    // The first line a solver writes names the protocol and its version, 2.
    QCOMPARE(process.readLine(), QByteArray("tetrahand-solver 2\n"));
    if (solving) {
        // Sends a tables request by hand, in the protocol's line form.
        const QByteArray line = "tables 1 " + Pbn::formatDealValue(deal(Sample1)).toLatin1() + '\n';
        QCOMPARE(process.write(line), qint64(line.size()));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("pids"))); }, 10000));
    }
    QCOMPARE(process.state(), QProcess::Running);
    // Closing the write channel gives the solver end of file on its input.
    process.closeWriteChannel();
    QVERIFY(finished.wait(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Nothing more is written: a solve in progress gets no answer after the input closes.
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

// A program that is killed leaves no solver behind. A shell stands in for
// the program: it starts the solver, fed through cat, and is killed.
void TestSolverClient::solverEndsWithTheProgram()
{
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    QProcess program;
    // The shell runs cat piped into the fake solver, with $0 and $1 taken from the arguments after
    // the script.
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("cat | exec \"$0\" wait \"$1\""),
                   QStringLiteral(TETRAHAND_FAKE_SOLVER), pids});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    const QByteArray line = "tables 1 " + Pbn::formatDealValue(deal(Sample1)).toLatin1() + '\n';
    QCOMPARE(program.write(line), qint64(line.size()));
    qint64 solverPid = 0;
    QVERIFY(QTest::qWaitFor([&] {
        QFile file(pids);
        if (file.open(QIODevice::ReadOnly))
            solverPid = file.readAll().split(' ').first().toLongLong();
        return solverPid != 0;
    }, 10000));
    QVERIFY(!SolverTesting::processGone(solverPid));
    // Only the shell is killed, not cat or the solver, yet the solver must still go.
    QVERIFY(::kill(pid_t(program.processId()), SIGKILL) == 0);
    QVERIFY(FakeSolver::waitUntilGone(solverPid));
    QVERIFY(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
}

// Each connection starts the solver it was told to: a program's choice of
// solver, or its process, is its own.
void TestSolverClient::connectionsDoNotShareTheirSolver()
{
    DoubleDummy::SolverConnection missing;
    missing.setProgram(QDir(TestSupport::home()).filePath(QStringLiteral("no-such-solver")));
    DoubleDummy::SolverClient refused(missing);
    DoubleDummy::SolverClient solved(m_connection);
    QSignalSpy refusedAnswer(&refused, &DoubleDummy::SolverClient::answered);
    QSignalSpy solvedAnswer(&solved, &DoubleDummy::SolverClient::answered);
    refused.solve(deal(Sample1));
    solved.solve(deal(Sample1));
    QVERIFY(refusedAnswer.wait(20000));
    // The solved answer may already have come during the first wait, so the count is checked
    // before waiting.
    QVERIFY(solvedAnswer.count() == 1 || solvedAnswer.wait(20000));
    QVERIFY(refusedAnswer.at(0).at(1).value<DoubleDummy::Analysis>().error.contains(QStringLiteral("no-such-solver")));
    const auto analysis = solvedAnswer.at(0).at(1).value<DoubleDummy::Analysis>();
    QVERIFY2(analysis.ok(), qPrintable(analysis.error));
    QVERIFY(m_connection.processId() != 0);
    // The missing connection never started a process, while m_connection still has its own.
    QCOMPARE(missing.processId(), qint64(0));
}

TETRAHAND_TEST_MAIN(TestSolverClient)
#include "tst_solverclient.moc"

// The program's side of the solver process (tetrahand-solver): one process
// for the whole session, started on the first request, fed requests over its
// pipe, and started again when it dies. Whoever runs the session (the
// application, a command) owns the connection and hands it to what solves. Nothing ever waits for it: answers
// come through the event loop of the thread that owns the connection.
#pragma once

#include "doubledummy.h"
#include "pbn.h"
#include "solverprotocol.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace DoubleDummy {

// The solver that comes with the program: installed, in <prefix>/lib/tetrahand
// beside <prefix>/bin; in the build tree, beside the program. Worked out once,
// on the first call, which must come from the user-interface thread.
QString installedSolverProgram();

class SolverConnection;

// A deal's tricks for a thread that may wait, such as a dealer's whose
// script asks for tricks: each request goes through the connection on
// `context`'s thread, and the answer is waited for with `stopped` looked
// at now and then, so that stopping never waits on the solver. The function
// gives nothing, and why in `error`, on a failure or once stopped.
using WaitingTricks = std::function<std::optional<decltype(Table::tricks)>(const Deal &deal, QString *error)>;
WaitingTricks waitingTricks(SolverConnection &connection, QObject *context, std::function<bool()> stopped);

// The one connection to the solver process. Every request has a number; its
// answers go to the receiver's function, on the receiver's thread, unless the
// request was cancelled or the receiver has gone. A request is never answered
// before the call that made it has returned. When the process dies, the
// requests it had not answered are sent to a new one, once; a request that
// has seen two solvers die is answered with the error.
class SolverConnection : public QObject {
    Q_OBJECT
public:
    explicit SolverConnection(QObject *parent = nullptr);
    ~SolverConnection() override;

    // The program the connection starts, with its arguments; an empty
    // program is the installed solver. For tests and the benchmark, which
    // live elsewhere; the process running is replaced.
    void setProgram(const QString &program, const QStringList &arguments = {});

    using TableAnswer = std::function<void(int index, const Analysis &analysis)>;
    using LeadsAnswer = std::function<void(const Leads &leads)>;
    using LeadsOfDealsAnswer = std::function<void(int index, const Leads &leads)>;
    using PlayAnswer = std::function<void(const PlayValues &values)>;
    using TricksAnswer = std::function<void(int index, const DeclarerTricks &tricks)>;

    // Up to SolverProtocol::MaxTablesPerRequest deals, answered deal by deal.
    quint64 tables(const QList<Deal> &deals, QObject *receiver, TableAnswer answer);
    quint64 leads(const Deal &deal, int declarer, int strain, QObject *receiver, LeadsAnswer answer);
    // The opening leads on each of up to SolverProtocol::MaxTricksPerRequest
    // deals, answered deal by deal.
    quint64 leads(const QList<Deal> &deals, int declarer, int strain, QObject *receiver, LeadsOfDealsAnswer answer);
    // The value of each card the player to move may play. Lane: 0, or 1 to
    // SolverProtocol::MaxLanes for a play followed position after position
    // beside others, each on a lane of its own (see solverprotocol.h).
    quint64 play(const CardPlay &play, QObject *receiver, PlayAnswer answer, int lane = 0);
    // The tricks declarer takes in the strain on each of up to
    // SolverProtocol::MaxTricksPerRequest deals, answered deal by deal.
    quint64 tricks(const QList<Deal> &deals, int declarer, int strain, QObject *receiver, TricksAnswer answer);
    // The request's answers never come; the solver skips it if it has not
    // started on it.
    void cancel(quint64 request);

    // The process serving the requests, 0 when there is none.
    qint64 processId() const;
    // Whether some request sent to the solver has not had all its answers.
    bool owesAnswers() const { return !m_order.isEmpty(); }
    // A new process for the requests waiting, and those to come: the solver
    // program has changed.
    void restartProcess();

signals:
    // A request went to the solver or a line came from it: whoever waits
    // for a solver that may have hung starts counting again.
    void traffic();

private:
    struct Pending {
        QByteArray line;
        int answersDue = 0;
        int answered = 0;
        int processesLost = 0;
        QPointer<QObject> receiver;
        bool hasReceiver = false;
        TableAnswer table;
        LeadsOfDealsAnswer leads;
        PlayAnswer play;
        TricksAnswer tricks;
    };

    quint64 submit(Pending pending);
    // A request of one declarer in one strain on many deals (tricks, leads),
    // or its refusal.
    quint64 oneStrain(SolverProtocol::Request::Kind kind, const QList<Deal> &deals, int declarer, int strain,
                      QObject *receiver, Pending pending);
    void stopProcess();
    bool ensureProcess();
    void send(const QByteArray &line);
    void readAnswers();
    void deliver(const QByteArray &line);
    void processEnded(const QString &why);
    void fail(quint64 request, const QString &error);
    void failLater(quint64 request, const QString &error);

    QString m_program;            // empty: the installed solver
    QStringList m_arguments;
    quint64 m_lastRequest = 0;
    QHash<quint64, Pending> m_pending;
    QList<quint64> m_order;   // requests as sent, oldest first
    QProcess *m_process = nullptr;
    bool m_greeted = false;
    QString m_trouble;
};

// A window's solver: one table at a time, only the newest answered. A new
// request cancels the one under way, and so does the client's end.
class SolverClient : public QObject {
    Q_OBJECT
public:
    explicit SolverClient(SolverConnection &connection, QObject *parent = nullptr);
    ~SolverClient() override;

    // Starts solving the deal and returns the request's number (never 0).
    // The request under way, if any, is stopped.
    quint64 solve(const Deal &deal);
    // The opening leads against a contract; stops the request under way.
    quint64 solveLeads(const Deal &deal, int declarer, int strain);
    // The values of the cards the player to move may play; stops the
    // request under way.
    quint64 solvePlay(const CardPlay &play);
    // Stops the request under way; its answer never comes.
    void stop();
    // The request under way, until its answer has been delivered; 0 when none.
    quint64 request() const { return m_request; }
    // The connection the requests go through.
    SolverConnection &connection() const { return m_connection; }

signals:
    // The figures for the request, or why there are none (analysis.error).
    void answered(quint64 request, const DoubleDummy::Analysis &analysis);
    void leadsAnswered(quint64 request, const DoubleDummy::Leads &leads);
    void playAnswered(quint64 request, const DoubleDummy::PlayValues &values);

private:
    SolverConnection &m_connection;
    quint64 m_request = 0;
};

// Tables and par for a whole set of deals, fed to the solver in batches so
// that it is never idle while there is work, and stopped between batches.
class BatchAnalysis : public QObject {
    Q_OBJECT
public:
    explicit BatchAnalysis(SolverConnection &connection, QObject *parent = nullptr);
    ~BatchAnalysis() override;

    // Deals per request. The default keeps every processor busy while a
    // cancel is felt at once and the progress moves often, as a window
    // wants. A command that only waits for the end asks for the largest
    // request the solver takes: the library's batch call then waits less
    // often for its slowest deal, and a hand record takes less time and
    // processor time.
    static constexpr int LargestBatch = SolverProtocol::MaxTablesPerRequest;
    void setBatchSize(int deals);
    int batchSize() const { return m_batchSize; }
    // Starts on the deals; a batch under way is cancelled first.
    void start(const QList<Deal> &deals);
    // No answer comes after this, and the solver stops after its current call.
    void cancel();
    bool running() const { return m_running; }
    int done() const { return m_done; }
    int total() const { return int(m_deals.size()); }
    // Seconds left at the pace so far; -1 before there is a pace.
    double secondsLeft() const;

signals:
    void analysed(int index, const DoubleDummy::Analysis &analysis);
    void progressed(int done, int total);
    void finished();

private:
    void sendNext();
    void answer(quint64 request, int first, int index, const Analysis &analysis);

    SolverConnection &m_connection;
    QList<Deal> m_deals;
    int m_batchSize = 8;
    int m_next = 0;
    int m_done = 0;
    bool m_running = false;
    QList<quint64> m_requests;   // in flight
    QHash<quint64, int> m_left;  // answers each request still owes
    QElapsedTimer m_clock;
};

// Seconds left when `done` of `total` took `elapsedMs`; -1 with nothing done.
double estimateSecondsLeft(int done, int total, qint64 elapsedMs);

}

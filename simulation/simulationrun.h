// A simulation under way: deals taken from the script a batch at a time,
// each batch solved through the one solver process for what the question
// needs (one declarer in one strain per contract, or the opening leads),
// and the figures added up as the answers come. Nothing waits: the dealing
// runs on a thread of its own and the answers come through the event loop,
// so a window stays responsive and can cancel at any moment.
#pragma once

#include "dealstream.h"
#include "simulation.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace DoubleDummy {
class SolverConnection;
}

namespace Simulation {

struct Job {
    std::shared_ptr<const DealScript::Script> script;
    JobKey key;
    quint64 limit = 0;          // tries before giving up
    Shard shard;
    int threads = 0;            // for dealing; 0 one a core

    // The job of a compiled script whose text (as read, or as typed) was
    // `scriptText`: the script's own generate, or the default, limits its
    // tries. The window and the command build their jobs here, so that the
    // same script, seed and question give both the same figures.
    static Job of(std::shared_ptr<const DealScript::Script> script, const QByteArray &scriptText, quint64 seed,
                  quint64 deals, Deck::Vulnerability vulnerability, const Question &question, const Shard &shard = {});
};

class Run : public QObject {
    Q_OBJECT
public:
    explicit Run(DoubleDummy::SolverConnection &solver, QObject *parent = nullptr);
    ~Run() override;

    void start(const Job &job);
    // No signal comes after this.
    void cancel();
    bool running() const { return m_running; }
    const Results &results() const { return m_results; }

signals:
    // A batch has been added to the figures.
    void progressed(quint64 solved, quint64 wanted);
    // A deal and what it gave: declarer's tricks in each contract, or the
    // defence's tricks after each lead; in the order of the deals.
    void dealSolved(const Deal &deal, const QList<std::pair<int, int>> &figures);
    // The end: every deal solved, or why not (the dealing gave up, the
    // solver failed).
    void finished(const QString &error);

private:
    struct Batch;
    void feed();
    void takeBatch(QList<DealScript::DealStream::Dealt> deals, bool last);
    void solve(const std::shared_ptr<Batch> &batch);
    void batchAnswered(const std::shared_ptr<Batch> &batch);
    void fail(const QString &error);

    DoubleDummy::SolverConnection &m_solver;
    Job m_job;
    Results m_results;
    bool m_running = false;
    quint64 m_generation = 0;
    std::unique_ptr<DealScript::DealStream> m_stream;
    // The feeding thread hands batches over through the event loop, at most
    // InFlight unanswered at a time, so the solver is never idle for want
    // of deals and never given more than a cancel can take back.
    std::thread m_feeder;
    std::mutex m_mutex;
    std::condition_variable m_room;
    int m_inFlight = 0;
    std::atomic_bool m_stop{false};
    QList<std::shared_ptr<Batch>> m_batches;   // handed over, in order, not yet added up
    QList<quint64> m_requests;
    bool m_lastHandedOver = false;
};

}

/*
 * Runs a DealingRun on a thread of its own and passes its accepted deals to readers through a
 * queue bounded by Capacity, guarded by one mutex and condition variable. The dealing callback
 * blocks while the queue is full and returns false once cancelled; take() blocks until deals are
 * queued or the run has finished. The destructor cancels before joining, so a reader that stops
 * draining cannot leave the thread blocked.
 */
#include "dealstream.h"

namespace DealScript {

DealStream::DealStream(std::shared_ptr<const Script> script, quint64 seed, quint64 wanted, quint64 limit, int threads,
                       TricksFunction tricks)
{
    m_thread = std::thread([this, script = std::move(script), seed, wanted, limit, threads, tricks = std::move(tricks)] {
        deal(script, seed, wanted, limit, threads, tricks);
    });
}

DealStream::~DealStream()
{
    stop();
    m_thread.join();
}

void DealStream::stop()
{
    {
        // Set under the mutex, though atomic, so a waiter that has just tested its predicate
        // cannot miss this wake-up.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_cancel = true;
    }
    m_changed.notify_all();
}

void DealStream::deal(std::shared_ptr<const Script> script, quint64 seed, quint64 wanted, quint64 limit, int threads,
                      TricksFunction tricks)
{
    DealingRun run(std::move(script), seed, threads, std::move(tricks));
    const DealingRun::Outcome outcome = run.run(
        wanted, limit,
        [this](const Holdings &holdings, quint64 tryIndex) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_cancel || qsizetype(m_ready.size()) < Capacity; });
            if (m_cancel)
                return false;
            m_ready.push_back(Dealt{dealOf(holdings), tryIndex});
            lock.unlock();
            m_changed.notify_all();
            return true;
        },
        &m_cancel);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = outcome;
        // Set only after the outcome is stored, so a take() that sees an empty queue and
        // m_finished knows the stream is over.
        m_finished = true;
    }
    m_changed.notify_all();
}

QList<DealStream::Dealt> DealStream::take(qsizetype count)
{
    QList<Dealt> taken;
    taken.reserve(count);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (taken.size() < count) {
        m_changed.wait(lock, [this] { return m_finished || !m_ready.empty(); });
        if (m_ready.empty())
            break;
        while (!m_ready.empty() && taken.size() < count) {
            taken << std::move(m_ready.front());
            m_ready.pop_front();
        }
        // The dealer may go on while these are worked on.
        m_changed.notify_all();
    }
    return taken;
}

DealingRun::Outcome DealStream::outcome() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_outcome;
}

}

// Deals to a script as a stream, for work that takes the deals a batch at a
// time and must not hold them all: a simulation of a hundred thousand
// deals keeps only the batch in hand.
//
// The dealing runs on a thread of its own (itself on every core, through
// DealingRun) and waits whenever Capacity deals lie unread, so the memory
// stays the same whatever the number of deals. The deals come in the order
// one dealer alone would find them: the same script and seed give the same
// deals, and the deals of any stretch of the stream are those of the whole.
#pragma once

#include "dealingrun.h"

#include <QList>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace DealScript {

class DealStream {
public:
    static constexpr qsizetype Capacity = 1024;

    struct Dealt {
        Deal deal;
        quint64 tryIndex = 0;
    };

    // Starts dealing up to `wanted` deals the condition accepts, giving up
    // after `limit` tries. A script that asks for tricks() gets them from
    // `tricks`, called on the dealing thread.
    DealStream(std::shared_ptr<const Script> script, quint64 seed, quint64 wanted, quint64 limit, int threads = 0,
               TricksFunction tricks = {});
    // Stops the dealing, whether or not its deals were read.
    ~DealStream();
    // Stops the dealing now: a take() under way, and those after it, come
    // back with what was dealt before.
    void stop();
    DealStream(const DealStream &) = delete;
    DealStream &operator=(const DealStream &) = delete;

    // Up to `count` deals, in order; fewer only at the end of the stream,
    // for which it waits. Empty once every deal has been read.
    QList<Dealt> take(qsizetype count);
    // Once take() has come back with fewer deals than asked: how the
    // dealing ended (tries made, deals accepted, a failure of the script).
    DealingRun::Outcome outcome() const;

private:
    void deal(std::shared_ptr<const Script> script, quint64 seed, quint64 wanted, quint64 limit, int threads,
              TricksFunction tricks);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Dealt> m_ready;
    bool m_finished = false;
    std::atomic_bool m_cancel{false};
    DealingRun::Outcome m_outcome;
    std::thread m_thread;
};

}

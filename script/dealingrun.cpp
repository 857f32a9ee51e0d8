#include "dealingrun.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace DealScript {

namespace {

struct BlockResult {
    quint64 tries = 0;
    std::vector<std::pair<Holdings, quint64>> deals;
    QString failure;
};

// Workers may run this many blocks ahead of the one being handed over: a
// slow receiver (a full disk, a window) never has the whole run in memory.
constexpr quint64 AheadBlocks = 64;

}

DealingRun::DealingRun(std::shared_ptr<const Script> script, quint64 seed, int threads, TricksFunction tricks)
    : m_script(std::move(script))
    , m_seed(seed)
    , m_threads(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()))
    , m_tricks(std::move(tricks))
{
    if (m_script->usesTricks)
        m_threads = 1;
}

DealingRun::Outcome DealingRun::run(quint64 wanted, quint64 limit,
                                    const std::function<bool(const Holdings &, quint64)> &accept,
                                    const std::atomic_bool *cancel,
                                    const std::function<void(const Progress &)> &progress)
{
    Outcome outcome;
    if (wanted == 0 || limit == 0)
        return outcome;
    const quint64 blocks = (limit + ScriptDealer::BlockSize - 1) / ScriptDealer::BlockSize;

    std::mutex mutex;
    std::condition_variable ready;      // a block is done
    std::condition_variable room;       // the receiver moved on
    std::map<quint64, BlockResult> done;
    quint64 nextToTake = 0;
    quint64 nextToHand = 0;
    std::atomic_bool stop{false};
    std::atomic<quint64> triesSoFar{0};

    auto work = [&] {
        ScriptDealer dealer(m_script, m_seed, m_tricks);
        dealer.allowShapeFirst(m_shapeFirst);
        for (;;) {
            quint64 block = 0;
            {
                std::unique_lock lock(mutex);
                room.wait(lock, [&] { return stop || nextToTake < nextToHand + AheadBlocks; });
                if (stop || nextToTake >= blocks)
                    return;
                block = nextToTake++;
            }
            BlockResult result;
            result.tries = dealer.runBlock(
                block, limit,
                [&](quint64 tryIndex) {
                    result.deals.emplace_back(dealer.evaluator().holdings(), tryIndex);
                    return !stop.load(std::memory_order_relaxed);
                },
                &stop);
            result.failure = dealer.failure();
            triesSoFar += result.tries;
            {
                std::lock_guard lock(mutex);
                done.emplace(block, std::move(result));
            }
            ready.notify_all();
        }
    };

    // With one thread the caller deals itself, a block at a time between
    // hand-overs; with more, it only hands over, which costs next to nothing.
    const bool callerDeals = m_threads == 1;
    std::vector<std::thread> workers;
    for (int i = 0; i < m_threads && !callerDeals; ++i)
        workers.emplace_back(work);

    Progress &seen = outcome.progress;
    quint64 lastTry = 0;
    bool finished = false;
    while (!finished && nextToHand < blocks) {
        if (cancel && cancel->load()) {
            outcome.cancelled = true;
            break;
        }
        BlockResult result;
        if (callerDeals) {
            // One dealer for the whole run: its tables are built once.
            const auto dealer = std::make_unique<ScriptDealer>(m_script, m_seed, m_tricks);
            dealer->allowShapeFirst(m_shapeFirst);
            for (; nextToHand < blocks && !finished; ++nextToHand) {
                if (cancel && cancel->load()) {
                    outcome.cancelled = true;
                    break;
                }
                const quint64 tries = dealer->runBlock(
                    nextToHand, limit,
                    [&](quint64 tryIndex) {
                        ++seen.accepted;
                        lastTry = tryIndex;
                        if (!accept(dealer->evaluator().holdings(), tryIndex) || seen.accepted >= wanted)
                            finished = true;
                        return !finished;
                    },
                    cancel);
                seen.tries += tries;
                if (!dealer->failure().isEmpty()) {
                    outcome.failure = dealer->failure();
                    finished = true;
                }
                if (progress)
                    progress(seen);
            }
            break;
        }
        {
            std::unique_lock lock(mutex);
            // Wakes now and then to see a cancel that came meanwhile.
            while (!ready.wait_for(lock, std::chrono::milliseconds(50), [&] { return done.count(nextToHand) != 0; })) {
                if (cancel && cancel->load())
                    break;
            }
            if (done.count(nextToHand) == 0)
                continue;
            result = std::move(done[nextToHand]);
            done.erase(nextToHand);
            ++nextToHand;
        }
        room.notify_all();
        for (const auto &[holdings, tryIndex] : result.deals) {
            ++seen.accepted;
            lastTry = tryIndex;
            if (!accept(holdings, tryIndex) || seen.accepted >= wanted) {
                finished = true;
                break;
            }
        }
        seen.tries += result.tries;
        if (!result.failure.isEmpty()) {
            outcome.failure = result.failure;
            finished = true;
        }
        if (progress)
            progress(seen);
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    room.notify_all();
    for (std::thread &worker : workers)
        worker.join();
    // Stopped at a deal: the tries are those up to it, as one dealer would
    // count them.
    if (finished && outcome.failure.isEmpty() && seen.accepted > 0 && seen.accepted >= wanted)
        seen.tries = lastTry + 1;
    return outcome;
}

}

#include "dealingrun.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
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
    // The number of the block's first deal, known once every block before
    // it is dealt; then what is written of the deals, deal i ending at
    // ends[i] of text.
    quint64 firstNumber = 0;
    QByteArray text;
    std::vector<qsizetype> ends;
    bool formatted = false;
};

// Workers may run this many blocks ahead of the one being handed over: a
// slow receiver (a full disk, a window) never has the whole run in memory.
constexpr quint64 AheadBlocks = 64;

QByteArrayView formattedDeal(const BlockResult &result, size_t i)
{
    if (i >= result.ends.size())
        return {};
    const qsizetype start = i == 0 ? 0 : result.ends[i - 1];
    return QByteArrayView(result.text.constData() + start, result.ends[i] - start);
}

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

DealingRun::Outcome DealingRun::run(quint64 wanted, quint64 limit, const Accept &accept, const std::atomic_bool *cancel,
                                    const std::function<void(const Progress &)> &progress)
{
    return run(
        wanted, limit, Format(),
        [&accept](const Holdings &holdings, quint64 tryIndex, QByteArrayView) { return accept(holdings, tryIndex); },
        cancel, progress);
}

DealingRun::Outcome DealingRun::run(quint64 wanted, quint64 limit, const Format &format, const AcceptFormatted &accept,
                                    const std::atomic_bool *cancel,
                                    const std::function<void(const Progress &)> &progress)
{
    Outcome outcome;
    if (wanted == 0 || limit == 0)
        return outcome;
    const quint64 blocks = (limit + ScriptDealer::BlockSize - 1) / ScriptDealer::BlockSize;

    std::mutex mutex;
    std::condition_variable ready;      // a block is done and formatted
    std::condition_variable room;       // the receiver moved on, or a block waits to be formatted
    std::map<quint64, BlockResult> done;
    std::deque<quint64> toFormat;
    quint64 nextToTake = 0;
    quint64 nextToHand = 0;
    quint64 nextToNumber = 0;           // the first block whose deals have no numbers yet
    quint64 numbered = 0;               // the deals of the blocks before it
    std::atomic_bool stop{false};

    // Under the lock: the blocks dealt in a row after the last numbered get
    // their numbers, and those with deals to write wait for a thread.
    auto numberBlocks = [&] {
        for (auto it = done.find(nextToNumber); it != done.end(); it = done.find(++nextToNumber)) {
            BlockResult &result = it->second;
            result.firstNumber = numbered + 1;
            numbered += result.deals.size();
            if (format && !result.deals.empty() && result.firstNumber <= wanted)
                toFormat.push_back(nextToNumber);
            else
                result.formatted = true;
        }
    };
    // Once the numbered blocks hold every deal wanted, the others are not.
    auto moreToDeal = [&] { return nextToTake < blocks && numbered < wanted; };

    auto formatBlock = [&](ScriptDealer &dealer, BlockResult &result) {
        Evaluator &evaluator = dealer.evaluator();
        result.ends.reserve(result.deals.size());
        quint64 number = result.firstNumber;
        for (const auto &[holdings, tryIndex] : result.deals) {
            if (number > wanted || stop.load(std::memory_order_relaxed))
                break;
            evaluator.setDeal(holdings);
            format(evaluator, number++, result.text);
            result.ends.push_back(result.text.size());
        }
        if (result.failure.isEmpty())
            result.failure = dealer.failure();
    };

    auto work = [&] {
        ScriptDealer dealer(m_script, m_seed, m_tricks);
        dealer.allowShapeFirst(m_shapeFirst);
        for (;;) {
            quint64 block = 0;
            BlockResult *toWrite = nullptr;
            {
                std::unique_lock lock(mutex);
                room.wait(lock, [&] {
                    return stop || !toFormat.empty() || !moreToDeal() || nextToTake < nextToHand + AheadBlocks;
                });
                if (stop)
                    return;
                if (!toFormat.empty()) {
                    toWrite = &done.at(toFormat.front());
                    toFormat.pop_front();
                } else if (!moreToDeal()) {
                    return;
                } else {
                    block = nextToTake++;
                }
            }
            if (toWrite) {
                // The node stays where it is while other blocks come and go.
                formatBlock(dealer, *toWrite);
                {
                    std::lock_guard lock(mutex);
                    toWrite->formatted = true;
                }
                ready.notify_all();
                continue;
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
            {
                std::lock_guard lock(mutex);
                done.emplace(block, std::move(result));
                numberBlocks();
            }
            ready.notify_all();
            room.notify_all();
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
        if (callerDeals) {
            // One dealer for the whole run: its tables are built once.
            const auto dealer = std::make_unique<ScriptDealer>(m_script, m_seed, m_tricks);
            dealer->allowShapeFirst(m_shapeFirst);
            QByteArray text;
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
                        text.clear();
                        if (format) {
                            format(dealer->evaluator(), seen.accepted, text);
                            // The printing asked the solver, which failed.
                            if (!dealer->failure().isEmpty()) {
                                finished = true;
                                return false;
                            }
                        }
                        if (!accept(dealer->evaluator().holdings(), tryIndex, text) || seen.accepted >= wanted)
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
        BlockResult result;
        {
            std::unique_lock lock(mutex);
            auto handable = [&] {
                const auto it = done.find(nextToHand);
                return it != done.end() && it->second.formatted;
            };
            // Wakes now and then to see a cancel that came meanwhile.
            while (!ready.wait_for(lock, std::chrono::milliseconds(50), handable)) {
                if (cancel && cancel->load())
                    break;
            }
            if (!handable())
                continue;
            result = std::move(done[nextToHand]);
            done.erase(nextToHand);
            ++nextToHand;
        }
        room.notify_all();
        for (size_t i = 0; i < result.deals.size(); ++i) {
            const auto &[holdings, tryIndex] = result.deals[i];
            ++seen.accepted;
            lastTry = tryIndex;
            if (!accept(holdings, tryIndex, formattedDeal(result, i)) || seen.accepted >= wanted) {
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

/*
 * Makes a DealingJob from a compiled script and the caller's seed, count and threads, names its
 * boards, and runs its part through DealScript::DealingRun, numbering each deal found by its place
 * in the whole job.
 */
#include "dealingjob.h"

#include <QRandomGenerator>
#include <algorithm>

namespace Simulation {

DealingJob DealingJob::of(std::shared_ptr<const DealScript::Script> script, std::optional<quint64> seed,
                          std::optional<qint64> count, int threads)
{
    DealingJob job;
    job.limit = quint64(script->generate.value_or(DealScript::DefaultGenerate));
    // A negative count is taken as 0 boards.
    job.boards = quint64(std::max<qint64>(0, count.value_or(script->produce.value_or(DealScript::DefaultBoards))));
    job.seed = seed ? *seed : QRandomGenerator::system()->generate64();
    job.threads = threads;
    job.script = std::move(script);
    return job;
}

RecordBoard DealingJob::board(qint64 place, const Deal &deal, const QString &newLine) const
{
    // Place 1 is the job's first board: with firstBoard 11, place 3 is board 13, and the script
    // gives that number's dealer and vulnerability.
    const int number = int(firstBoard + place - 1);
    return RecordBoard::fresh(number, deal, script->boardConditions(number), newLine);
}

DealScript::DealingRun::Outcome
DealingJob::run(const DealScript::TricksFunction &tricks, const Accept &accept, const std::atomic_bool *cancel,
                const std::function<void(const DealScript::DealingRun::Progress &)> &progress) const
{
    // A script that never asks for tricks gets an empty tricks function, so no solver is run for
    // it.
    DealScript::DealingRun dealing(script, seed, threads, script->usesTricks ? tricks : DealScript::TricksFunction());
    qint64 place = 0;
    // The run deals up to the end of this part's share, counted from the job's start; place is
    // raised before each call, so the first deal handed over is place 1.
    return dealing.run(shard.end(boards), limit,
                       [&](const DealScript::Holdings &holdings, quint64) { return accept(holdings, ++place); }, cancel,
                       progress);
}

DealScript::DealingRun::Outcome
DealingJob::run(const DealScript::TricksFunction &tricks, const DealScript::DealingRun::Format &format,
                const AcceptFormatted &accept, const std::atomic_bool *cancel,
                const std::function<void(const DealScript::DealingRun::Progress &)> &progress) const
{
    DealScript::DealingRun dealing(script, seed, threads, script->usesTricks ? tricks : DealScript::TricksFunction());
    qint64 place = 0;
    return dealing.run(
        shard.end(boards), limit, format,
        [&](const DealScript::Holdings &holdings, quint64, QByteArrayView formatted) {
            return accept(holdings, ++place, formatted);
        },
        cancel, progress);
}

}

// Dealing boards to a script: what the deal command and the Deal to
// Conditions window both run. One place turns the inputs into the job and
// the job into boards, so that the same script, seed and count give the
// same boards, numbered alike and with the same dealer and vulnerability,
// whichever of the two dealt them.
#pragma once

#include "dealingrun.h"
#include "handrecord.h"
#include "simulation.h"

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace Simulation {

struct DealingJob {
    std::shared_ptr<const DealScript::Script> script;
    quint64 seed = 0;
    quint64 boards = 0;        // the whole job's, all shards together
    quint64 limit = 0;         // tries before giving up
    int threads = 0;           // 0: one a core
    qint64 firstBoard = 1;     // the number of the job's first board
    Shard shard;               // the part of the boards this run hands over

    // The job of a compiled script: `count` boards when given, else the
    // script's produce, else the default; a new seed when none is given;
    // the script's own generate, or the default, limits its tries.
    static DealingJob of(std::shared_ptr<const DealScript::Script> script, std::optional<quint64> seed,
                         std::optional<qint64> count, int threads = 0);

    // The board found at `place` (from 1 on, over the whole job).
    RecordBoard board(qint64 place, const Deal &deal, const QString &newLine = QStringLiteral("\r\n")) const;

    using Accept = std::function<bool(const DealScript::Holdings &holdings, qint64 place)>;
    // Deals the job's part: accept gets every deal found, in order, each with
    // its place in the whole job, those of the parts before this one too;
    // it returns false to stop. tricks() is used only by a script that asks
    // for it. cancel and progress as DealingRun::run takes them.
    DealScript::DealingRun::Outcome run(const DealScript::TricksFunction &tricks, const Accept &accept,
                                        const std::atomic_bool *cancel = nullptr,
                                        const std::function<void(const DealScript::DealingRun::Progress &)> &progress = {}) const;

    // The same, each deal written out by `format` on the thread that dealt
    // it (see DealingRun::Format; its number is the deal's place), and
    // accept given the bytes, in order, to put out.
    using AcceptFormatted =
        std::function<bool(const DealScript::Holdings &holdings, qint64 place, QByteArrayView formatted)>;
    DealScript::DealingRun::Outcome run(const DealScript::TricksFunction &tricks,
                                        const DealScript::DealingRun::Format &format, const AcceptFormatted &accept,
                                        const std::atomic_bool *cancel = nullptr,
                                        const std::function<void(const DealScript::DealingRun::Progress &)> &progress = {}) const;
};

}

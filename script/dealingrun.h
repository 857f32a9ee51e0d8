// Dealing to a script on every core, with the boards of one dealer alone.
//
// Each thread has a dealer of its own and takes the next block of tries
// nobody has taken; the deals a block accepts are handed over in block
// order on the thread that runs the whole, so the same script and seed give
// the same boards, in the same order, whatever the number of threads.
//
// What is written of each deal may be worked out on the dealing threads
// too (a printed board costs more than dealing it): once the blocks before
// a block are dealt, its deals' numbers are known, and a dealing thread
// formats them; the calling thread then only passes the bytes on in order.
#pragma once

#include "scriptdealer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

namespace DealScript {

class DealingRun {
public:
    struct Progress {
        quint64 tries = 0;      // counted up to the last deal handed over, once the run ends
        quint64 accepted = 0;
    };
    struct Outcome {
        Progress progress;
        bool cancelled = false;
        QString failure;        // the script failed on a deal (tricks() without a solver, say)
    };

    // Appends to `out` what is written of the deal the evaluator holds, the
    // `number`th accepted (from 1). Called on any dealing thread, several at
    // once, each with an evaluator of its own: it must not change shared state.
    using Format = std::function<void(Evaluator &evaluator, quint64 number, QByteArray &out)>;
    // Gets each deal in order, with the try it was found at and what Format
    // made of it; false stops the run.
    using Accept = std::function<bool(const Holdings &, quint64 tryIndex)>;
    using AcceptFormatted = std::function<bool(const Holdings &, quint64 tryIndex, QByteArrayView formatted)>;

    // threads 0: one a core. A script that asks for tricks() deals on one
    // thread, since it waits on the solver anyway.
    DealingRun(std::shared_ptr<const Script> script, quint64 seed, int threads = 0, TricksFunction tricks = {});

    int threads() const { return m_threads; }
    void allowShapeFirst(bool allowed) { m_shapeFirst = allowed; }

    // Deals until wanted deals are accepted, limit tries are made, cancel is
    // set or accept returns false. accept gets each deal in order, with the
    // try it was found at; progress, if given, is told now and then (both
    // on the calling thread).
    Outcome run(quint64 wanted, quint64 limit, const Accept &accept, const std::atomic_bool *cancel = nullptr,
                const std::function<void(const Progress &)> &progress = {});
    // The same, each deal formatted on the thread that dealt it.
    Outcome run(quint64 wanted, quint64 limit, const Format &format, const AcceptFormatted &accept,
                const std::atomic_bool *cancel = nullptr, const std::function<void(const Progress &)> &progress = {});

private:
    std::shared_ptr<const Script> m_script;
    quint64 m_seed;
    int m_threads;
    TricksFunction m_tricks;
    bool m_shapeFirst = true;
};

}

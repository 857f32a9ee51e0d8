// Dealing to a script: random deals that respect its predeal, judged by its
// condition.
//
// The deals are a function of the seed and the try's number alone. Tries
// come in blocks of BlockSize: try t is in block t / BlockSize, and each
// block has a generator of its own, started from (seed, block). So several
// dealers with the same script and seed may share the work, each taking
// whole blocks (thread k of n the blocks k, k + n, ...), and putting the
// accepted deals in block order gives the same boards as one dealer alone.
//
// When the condition demands a shape of one hand that few deals have ("an
// eight-card suit and a void"), that hand's shape is dealt first, chosen
// with the probability it has among all deals, then its cards within the
// shape, then the other hands: every deal with that shape stays exactly as
// likely as any other, as by dealing at random and throwing deals away, but
// nearly every try has the shape. Tries then count deals of that shape.
#pragma once

#include "dealscript.h"
#include "scriptevaluator.h"

#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace DealScript {

// xoshiro256** (Blackman and Vigna): small, fast and good enough for
// shuffling; started through SplitMix64.
class Random {
public:
    Random(std::uint64_t seed, std::uint64_t stream);
    std::uint64_t next();
    // 0 to bound - 1, each equally likely (Lemire's multiply and reject).
    std::uint32_t below(std::uint32_t bound);
    std::uint64_t below64(std::uint64_t bound);

private:
    std::uint64_t m_state[4];
    std::uint64_t m_spare = 0;
    bool m_hasSpare = false;
};

class ScriptDealer {
public:
    static constexpr quint64 BlockSize = 1024;

    ScriptDealer(std::shared_ptr<const Script> script, quint64 seed, TricksFunction tricks = {});

    // Deals the tries of the block below limit (the script's generate), from
    // its first; for each deal the condition accepts, the evaluator holds
    // the deal when found is called with the try's number, and false from
    // found stops the block there. The tries made; stops early when cancel
    // is set or the evaluator fails (see failure()).
    quint64 runBlock(quint64 block, quint64 limit, const std::function<bool(quint64 tryIndex)> &found,
                     const std::atomic_bool *cancel = nullptr);

    // Whether a rare shape may be dealt first (it may by default); plain
    // rejection otherwise, for comparison.
    void allowShapeFirst(bool allowed);

    Evaluator &evaluator() { return m_evaluator; }
    QString failure() const { return m_evaluator.failure(); }
    // Whether one hand's shape is dealt first, and which seat's.
    int shapeFirstSeat() const { return m_shapeSeat; }
    // The fraction of all deals (respecting predeal) with that shape.
    double shapeFraction() const { return m_shapeFraction; }

private:
    void planShapeFirst();
    void dealPlain(Random &random, Holdings &holdings);
    void dealShapeFirst(Random &random, Holdings &holdings);

    std::shared_ptr<const Script> m_script;
    quint64 m_seed;
    Evaluator m_evaluator;
    Holdings m_predealt{};
    std::vector<std::uint8_t> m_startFree;   // the cards nobody is given, as 16 * suit + rank
    std::vector<std::uint8_t> m_free;
    std::array<int, Deck::SeatCount> m_quota{};
    // Shape first: the seat, the shapes with the running total of their
    // weights, and the free cards of each suit.
    int m_shapeSeat = 0;
    double m_shapeFraction = 1;
    std::vector<std::array<std::uint8_t, 4>> m_shapeLengths;
    std::vector<std::uint64_t> m_shapeTotals;
    std::array<std::vector<std::uint8_t>, Deck::SuitCount> m_suitFree;
};

}

/*
 * Deals random boards for a script. The predeal's cards stay put, and the free cards go to the
 * seats either by shuffling them all or, when one seat's required shape is rare, by drawing that
 * seat's shape by weight and then its cards suit by suit. The constructor records the predealt
 * holdings, each seat's quota and the free cards, then plans shape-first dealing from the
 * condition's top-level conjuncts. runBlock resets the free cards, seeds a Random from (seed,
 * block), and gives each deal to the evaluator before asking it to accept. Random's below() serves
 * two 32-bit draws from each 64-bit step.
 */
#include "scriptdealer.h"

#include <QtAlgorithms>
#include <algorithm>

namespace DealScript {

namespace {

// One SplitMix64 step: it advances state by a fixed increment and returns a mixed copy, so
// consecutive calls give well-spread words even from a small seed.
std::uint64_t splitMix(std::uint64_t &state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Callers pass only 7 and 45, so neither shift reaches 64.
std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// Packs a card into one byte, suit in the high nibble and rank in the low one: suit 2, rank 12
// gives 44. give() and runBlock's suit filter unpack it with >> 4 and & 15.
constexpr std::uint8_t cardCode(int suit, int rank)
{
    return std::uint8_t(16 * suit + rank);
}

// Seats are numbered from 1, so seat - 1 indexes holdings; the card is ORed in, so holdings must
// start from the predealt cards.
void give(Holdings &holdings, int seat, std::uint8_t code)
{
    holdings[size_t(seat - 1)][code >> 4] |= Deck::RankSet(1u << (code & 15));
}

// Shuffles the cards enough to hand them out to the seats in turn, each
// its quota; the last seat takes what is left, unshuffled.
template <size_t SeatsCount>
void handOut(Random &random, std::uint8_t *cards, std::uint32_t n, const std::array<int, SeatsCount> &seats,
             const std::array<int, Deck::SeatCount> &quota, Holdings &holdings)
{
    // Partial Fisher–Yates: each position i takes a uniform pick from i to n - 1, so the
    // unshuffled tail is already a uniform remainder. With 52 free cards and 13 owed to the last
    // seat, that is 39 swaps.
    const std::uint32_t shuffled = n - std::uint32_t(quota[size_t(seats.back() - 1)]);
    for (std::uint32_t i = 0; i < shuffled; ++i)
        std::swap(cards[i], cards[i + random.below(n - i)]);
    // Cards go out in order, each seat taking the next run of its quota. Each quota is 13 less the
    // seat's predealt cards, so the quotas add up to n.
    std::uint32_t at = 0;
    for (int seat : seats) {
        const auto end = at + std::uint32_t(quota[size_t(seat - 1)]);
        for (; at < end; ++at)
            give(holdings, seat, cards[at]);
    }
}

// C(n, k), or 0 when k is outside 0..n (a shape asking more of a suit than is free, or fewer than
// is predealt). After step i the result is C(n - k + i, i), so each division is exact: C(5, 2)
// goes 1*4/1 = 4, then 4*5/2 = 10.
std::uint64_t choose(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * std::uint64_t(n - k + i) / std::uint64_t(i);
    return result;
}

// The seats in the order the free cards are handed out.
constexpr std::array<int, Deck::SeatCount> DealOrder = {Deck::North, Deck::East, Deck::South, Deck::West};

// The shapes each seat must have by the condition's top-level conjuncts:
// shape() and comparisons of a suit's length with a number. Seats the
// condition leaves free keep every shape.
void constrainShapes(const Script &script, int node, std::array<std::vector<std::uint8_t>, Deck::SeatCount> &allowed)
{
    const Node &n = script.nodes[size_t(node)];
    // Only what must hold for the whole condition narrows the sets. And visits both sides, and
    // every op not listed leaves the sets as they are, so a set may keep shapes the condition
    // rejects.
    switch (n.op) {
    case Op::And:
        constrainShapes(script, n.a, allowed);
        constrainShapes(script, n.b, allowed);
        return;
    case Op::Chain:
        // A chain counts as a conjunction only when its second term's op is And, the same test
        // Evaluator::chain uses to choose its branch.
        if (script.terms[size_t(n.a) + 1].op != Op::And)
            return;
        for (int i = 0; i < n.b; ++i)
            constrainShapes(script, script.terms[size_t(n.a + i)].node, allowed);
        return;
    case Op::Variable:
        constrainShapes(script, script.variables[size_t(n.a)], allowed);
        return;
    case Op::Shape: {
        // ANDs in the script's 0/1 table for this shape node, one entry per shape index starting
        // at n.a.
        auto &set = allowed[size_t(n.seat - 1)];
        for (int i = 0; i < ShapeIndexCount; ++i)
            set[size_t(i)] &= script.shapes[size_t(n.a) + size_t(i)];
        return;
    }
    case Op::Less: case Op::LessOrEqual: case Op::Greater: case Op::GreaterOrEqual: case Op::Equal: case Op::NotEqual: {
        const Node &left = script.nodes[size_t(n.a)];
        const Node &right = script.nodes[size_t(n.b)];
        // Only a seat's suit length compared with a constant is understood. For example, a length
        // of suit 0 >= 8 clears every shape whose first length is below 8.
        if (left.op != Op::Length || right.op != Op::Constant)
            return;
        auto &set = allowed[size_t(left.seat - 1)];
        // Enumerates all 560 patterns of four lengths summing to 13 by their first three lengths;
        // the fourth is what remains.
        for (int s = 0; s <= 13; ++s) {
            for (int h = 0; s + h <= 13; ++h) {
                for (int d = 0; s + h + d <= 13; ++d) {
                    const std::array<int, 4> lengths = {s, h, d, 13 - s - h - d};
                    if (!binary(n.op, lengths[size_t(left.suit)], right.value))
                        set[size_t(shapeIndex(s, h, d))] = 0;
                }
            }
        }
        return;
    }
    default:
        return;
    }
}

}

// Gives each (seed, stream) a different start. The stream is mixed with one SplitMix output of the
// seed, folded with the seed into a new SplitMix state, and that state fills the four words.
Random::Random(std::uint64_t seed, std::uint64_t stream)
{
    std::uint64_t state = seed;
    const std::uint64_t mixedStream = splitMix(state) ^ stream;
    state = mixedStream * 0xD1342543DE82EF95ull + seed;
    for (std::uint64_t &word : m_state)
        word = splitMix(state);
}

std::uint64_t Random::next()
{
    // The output comes from the second word before the state moves on; the shifts and the rotation
    // that follow are the fixed state transition.
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

std::uint32_t Random::below(std::uint32_t bound)
{
    // Two 32-bit draws from each 64-bit number.
    auto draw = [this]() -> std::uint32_t {
        if (m_hasSpare) {
            m_hasSpare = false;
            return std::uint32_t(m_spare >> 32);
        }
        m_spare = next();
        m_hasSpare = true;
        return std::uint32_t(m_spare);
    };
    // The high half of draw * bound is the result, and the low half decides rejection. Only a low
    // half below bound can fall in the biased band, so the remainder is computed only then.
    // threshold is 2^32 mod bound: bound 3 gives 1.
    std::uint64_t m = std::uint64_t(draw()) * bound;
    auto low = std::uint32_t(m);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = std::uint64_t(draw()) * bound;
            low = std::uint32_t(m);
        }
    }
    return std::uint32_t(m >> 32);
}

std::uint64_t Random::below64(std::uint64_t bound)
{
    // limit is the largest multiple of bound not above 2^64 - 1, so values below it make value %
    // bound uniform.
    const std::uint64_t limit = ~std::uint64_t(0) - ~std::uint64_t(0) % bound;
    std::uint64_t value = 0;
    do {
        value = next();
    } while (value >= limit);
    return value % bound;
}

ScriptDealer::ScriptDealer(std::shared_ptr<const Script> script, quint64 seed, TricksFunction tricks)
    : m_script(std::move(script))
    , m_seed(seed)
    , m_evaluator(m_script, std::move(tricks))
{
    // A seat's quota is the cards it still needs after its predealt ones. The free cards are
    // listed whole and per suit, in suit then rank order.
    m_predealt = holdingsOf(m_script->predeal);
    for (int seat = Deck::North; seat <= Deck::South; ++seat)
        m_quota[size_t(seat - 1)] = Deck::HandSize - m_script->predeal.cardCount(seat);
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (m_script->predeal.seatOfCard[Deck::cardNumber(suit, rank)] == 0) {
                m_startFree.push_back(cardCode(suit, rank));
                m_suitFree[size_t(suit)].push_back(cardCode(suit, rank));
            }
        }
    }
    m_free = m_startFree;
    planShapeFirst();
}

void ScriptDealer::planShapeFirst()
{
    // With no condition node (index below zero), nothing constrains shapes.
    if (m_script->condition < 0)
        return;
    std::array<std::vector<std::uint8_t>, Deck::SeatCount> allowed;
    // Every shape starts allowed; constrainShapes only clears entries.
    for (auto &set : allowed)
        set.assign(ShapeIndexCount, 1);
    constrainShapes(*m_script, m_script->condition, allowed);
    // Below this share of deals, dealing the shape first saves most tries.
    constexpr double Worthwhile = 0.25;
    // A shape's weight is the number of hands of that shape this seat can get: the product over
    // suits of C(free cards of the suit, length - predealt length). The other hands' completions
    // number the same for every such hand, so weights are proportional to probabilities.
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        const Hand predealt = m_script->predeal.hand(seat);
        std::uint64_t total = 0;
        std::uint64_t kept = 0;
        std::vector<std::array<std::uint8_t, 4>> lengths;
        std::vector<std::uint64_t> totals;
        for (int s = 0; s <= 13; ++s) {
            for (int h = 0; s + h <= 13; ++h) {
                for (int d = 0; s + h + d <= 13; ++d) {
                    const std::array<int, 4> shape = {s, h, d, 13 - s - h - d};
                    std::uint64_t weight = 1;
                    for (int suit = 0; suit < Deck::SuitCount; ++suit)
                        weight *= choose(int(m_suitFree[size_t(suit)].size()),
                                         shape[size_t(suit)] - predealt.length(suit));
                    total += weight;
                    if (weight == 0 || !allowed[size_t(seat - 1)][size_t(shapeIndex(s, h, d))])
                        continue;
                    kept += weight;
                    lengths.push_back({std::uint8_t(s), std::uint8_t(h), std::uint8_t(d), std::uint8_t(shape[3])});
                    // totals holds running sums of the kept weights, so a uniform pick below the
                    // last one picks each shape with chance weight / kept.
                    totals.push_back(kept);
                }
            }
        }
        // fraction is the chance that a plain deal gives this seat an allowed shape. The seat with
        // the smallest fraction under 0.25 is chosen, and because the test is strict, ties go to
        // the earlier seat.
        const double fraction = total == 0 ? 1 : double(kept) / double(total);
        if (kept > 0 && fraction < Worthwhile && fraction < m_shapeFraction) {
            m_shapeSeat = seat;
            m_shapeFraction = fraction;
            m_shapeLengths = std::move(lengths);
            m_shapeTotals = std::move(totals);
        }
    }
}

void ScriptDealer::allowShapeFirst(bool allowed)
{
    // The plan is reset before replanning, because planShapeFirst only replaces a seat with a
    // rarer one.
    m_shapeSeat = 0;
    m_shapeFraction = 1;
    if (allowed)
        planShapeFirst();
}

void ScriptDealer::dealPlain(Random &random, Holdings &holdings)
{
    // m_free is shuffled in place, so each deal starts from the previous deal's order; runBlock
    // resets it at every block start.
    holdings = m_predealt;
    handOut(random, m_free.data(), std::uint32_t(m_free.size()), DealOrder, m_quota, holdings);
}

void ScriptDealer::dealShapeFirst(Random &random, Holdings &holdings)
{
    holdings = m_predealt;
    // upper_bound finds the first running total above pick: totals 5, 12, 20 and pick 7 select the
    // second shape, which covers picks 5 to 11.
    const std::uint64_t pick = random.below64(m_shapeTotals.back());
    const size_t shape = size_t(std::upper_bound(m_shapeTotals.cbegin(), m_shapeTotals.cend(), pick) - m_shapeTotals.cbegin());
    const auto &lengths = m_shapeLengths[shape];
    std::array<std::uint8_t, Deck::CardCount> rest{};
    std::uint32_t restCount = 0;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        std::vector<std::uint8_t> &free = m_suitFree[size_t(suit)];
        const auto n = std::uint32_t(free.size());
        // need is how many more cards of this suit the shape asks beyond the predealt ones. The
        // first need positions of the suit's list get a partial shuffle and go to the seat, and
        // the remainder joins rest.
        const auto need = std::uint32_t(lengths[size_t(suit)] - qPopulationCount(m_predealt[size_t(m_shapeSeat - 1)][size_t(suit)]));
        for (std::uint32_t i = 0; i < need; ++i) {
            std::swap(free[i], free[i + random.below(n - i)]);
            give(holdings, m_shapeSeat, free[i]);
        }
        for (std::uint32_t i = need; i < n; ++i)
            rest[restCount++] = free[i];
    }
    // The other three seats keep the deal order, and handOut's partial shuffle leaves the last of
    // them a uniform remainder of rest.
    std::array<int, 3> others{};
    int count = 0;
    for (int seat : DealOrder) {
        if (seat != m_shapeSeat)
            others[size_t(count++)] = seat;
    }
    handOut(random, rest.data(), restCount, others, m_quota, holdings);
}

quint64 ScriptDealer::runBlock(quint64 block, quint64 limit, const std::function<bool(quint64 tryIndex)> &found,
                               const std::atomic_bool *cancel)
{
    // Tries are numbered across blocks: block b covers b * 1024 up to limit, so a block wholly
    // past limit makes none.
    const quint64 first = block * BlockSize;
    if (first >= limit)
        return 0;
    const quint64 end = std::min(first + BlockSize, limit);
    // The generator depends on the block, not on the dealer running it, so any dealer reproduces
    // the block's deals.
    Random random(m_seed, block);
    // Each block starts from the same order of the cards, so that its deals
    // depend on nothing but the seed and the block.
    m_free = m_startFree;
    // dealShapeFirst shuffles these lists in place, so they are rebuilt from m_startFree's order.
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        std::vector<std::uint8_t> &free = m_suitFree[size_t(suit)];
        free.clear();
        for (std::uint8_t code : m_startFree) {
            if (code >> 4 == suit)
                free.push_back(code);
        }
    }
    Holdings holdings{};
    for (quint64 t = first; t < end; ++t) {
        // cancel is read once every 64 tries, and the return value counts only the tries made.
        if (cancel && (t & 63) == 0 && cancel->load(std::memory_order_relaxed))
            return t - first;
        if (m_shapeSeat)
            dealShapeFirst(random, holdings);
        else
            dealPlain(random, holdings);
        m_evaluator.setDeal(holdings);
        const bool accepted = m_evaluator.accepts();
        // A failure such as a missing trick solver ends the block with this try counted; the
        // caller reads the message from failure().
        if (!m_evaluator.failure().isEmpty())
            return t - first + 1;
        // The evaluator still holds the deal while found runs; false stops the block with this try
        // counted.
        if (accepted && !found(t))
            return t - first + 1;
    }
    return end - first;
}

}

/*
 * Evaluates a script's expression nodes against one deal at a time. setDeal stores the holdings
 * and advances a stamp. Shape indexes, variables, the trick table and the deal hash are each
 * computed at most once per stamp and cached, so setDeal must come before any value for that deal.
 * value walks the nodes, passing chains to chain and arithmetic and comparisons to binary, which
 * wraps on overflow. The first failure message is kept in m_failure.
 */
#include "scriptevaluator.h"

#include "contract.h"
#include "score.h"

#include <QtAlgorithms>
#include <algorithm>
#include <limits>

namespace DealScript {

// Inverts the rank sets into seatOfCard: each card present is marked with its holder's seat
// number.
Deal dealOf(const Holdings &holdings)
{
    Deal deal;
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            for (int rank = 1; rank <= Deck::RankCount; ++rank) {
                if (Deck::hasRank(holdings[seat - 1][suit], rank))
                    deal.seatOfCard[Deck::cardNumber(suit, rank)] = seat;
            }
        }
    }
    return deal;
}

std::int64_t binary(Op op, std::int64_t left, std::int64_t right)
{
    // Arithmetic runs on unsigned copies, so overflow wraps modulo 2^64; comparisons yield 0 or 1.
    const auto l = std::uint64_t(left);
    const auto r = std::uint64_t(right);
    switch (op) {
    case Op::Add:
        return std::int64_t(l + r);
    case Op::Subtract:
        return std::int64_t(l - r);
    case Op::Multiply:
        return std::int64_t(l * r);
    case Op::Divide:
        // The one quotient that does not fit wraps as the others do.
        if (right == 0)
            return 0;
        return right == -1 ? std::int64_t(0 - l) : left / right;
    case Op::Remainder:
        // A remainder by -1 is 0 anyway, and answering it here avoids INT64_MIN % -1.
        return right == 0 || right == -1 ? 0 : left % right;
    case Op::Less:
        return left < right;
    case Op::LessOrEqual:
        return left <= right;
    case Op::Greater:
        return left > right;
    case Op::GreaterOrEqual:
        return left >= right;
    case Op::Equal:
        return left == right;
    case Op::NotEqual:
        return left != right;
    default:
        return 0;
    }
}

// m_nodes keeps the node array's address, which holds while the shared script is held. The
// per-variable caches get one entry per variable.
Evaluator::Evaluator(std::shared_ptr<const Script> script, TricksFunction tricks)
    : m_script(std::move(script))
    , m_nodes(m_script->nodes.data())
    , m_tricksFunction(std::move(tricks))
    , m_variableStamp(m_script->variables.size(), 0)
    , m_variableValue(m_script->variables.size(), 0)
{
}

void Evaluator::setDeal(const Holdings &holdings)
{
    m_holdings = holdings;
    // A cache entry stamped 0 would look current once the stamp wrapped to 0, hence the reset.
    if (++m_stamp == 0) {
        // After four billion deals the stamps start again from scratch.
        m_shapeStamp.fill(0);
        std::fill(m_variableStamp.begin(), m_variableStamp.end(), 0);
        m_tricksStamp = 0;
        m_hashStamp = 0;
        m_stamp = 1;
    }
}

int Evaluator::shapeIndexOf(int seat)
{
    // A hand holds 13 cards, so three suit lengths name its shape.
    if (m_shapeStamp[seat - 1] != m_stamp) {
        const auto &hand = m_holdings[seat - 1];
        m_shape[seat - 1] = shapeIndex(qPopulationCount(hand[0]), qPopulationCount(hand[1]),
                                       qPopulationCount(hand[2]));
        m_shapeStamp[seat - 1] = m_stamp;
    }
    return m_shape[seat - 1];
}

int Evaluator::count(int table, int seat, int suit) const
{
    // Ranks start at bit 1, so the shift drops the unused bit 0 and halves each table. A suit
    // below zero sums the table over all four suits.
    const std::int16_t *values = m_script->counts[table].data();
    const auto &hand = m_holdings[seat - 1];
    if (suit >= 0)
        return values[hand[suit] >> 1];
    return values[hand[0] >> 1] + values[hand[1] >> 1] + values[hand[2] >> 1] + values[hand[3] >> 1];
}

int Evaluator::tricks(int seat, int strain)
{
    // The solver runs at most once per deal, whether or not it succeeds. On failure the table is
    // zeroed and the first error kept, so every trick count for that deal reads 0.
    if (m_tricksStamp != m_stamp) {
        std::optional<TrickTable> table;
        QString error;
        if (m_tricksFunction)
            table = m_tricksFunction(deal(), &error);
        else
            error = QStringLiteral("there is no double-dummy solver here to count tricks.");
        if (!table) {
            if (m_failure.isEmpty())
                m_failure = error;
            m_tricks = {};
        } else {
            m_tricks = *table;
        }
        m_tricksStamp = m_stamp;
    }
    return m_tricks[strain][seat];
}

namespace {

// Kept out of value(), whose frame is paid for at every level of an
// expression.
[[gnu::noinline]] std::int64_t fourCsOf(const std::array<Deck::RankSet, Deck::SuitCount> &suits)
{
    Hand hand;
    hand.suits = suits;
    return hand.fourCs();
}

[[gnu::noinline]] std::int64_t scoreOf(const Node &node, std::int64_t taken)
{
    Contract contract;
    contract.level = node.b;
    contract.strain = node.suit;
    // Tricks taken are clamped to 0..HandSize before scoring, so any expression value can be
    // passed.
    return Deck::contractScore(contract, node.a != 0, int(std::clamp<std::int64_t>(taken, 0, Deck::HandSize)));
}

// SplitMix64's finaliser without its increment, which spreads the hash and the random draws.
std::uint64_t mixed(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}

std::uint64_t Evaluator::dealHash()
{
    if (m_hashStamp != m_stamp) {
        // Every rank set, seat by seat and suit by suit, is folded through mixed. The result is
        // cached per stamp, so all random nodes of one deal share it.
        std::uint64_t hash = 0x9E3779B97F4A7C15ull;
        for (const auto &hand : m_holdings) {
            for (Deck::RankSet suit : hand)
                hash = mixed(hash ^ suit);
        }
        m_hash = hash;
        m_hashStamp = m_stamp;
    }
    return m_hash;
}

std::int64_t Evaluator::random(int node, std::int64_t bound)
{
    // INT64_MIN gives 0, because its magnitude does not fit.
    if (bound == 0 || bound == std::numeric_limits<std::int64_t>::min())
        return 0;
    const std::uint64_t magnitude = std::uint64_t(bound < 0 ? -bound : bound);
    // The draw depends only on the deal and the node's index, so a node reads the same on one deal
    // on any thread. The 128-bit product maps it onto 0..|bound| - 1: bound 4 and draw 2^63 give
    // 2. A negative bound gives a negative result.
    const std::uint64_t draw = mixed(dealHash() ^ (std::uint64_t(node) * 0xD1342543DE82EF95ull));
    const auto value = std::int64_t((unsigned __int128)draw * magnitude >> 64);
    return bound < 0 ? -value : value;
}

std::int64_t Evaluator::value(int index)
{
    // The branch ?: takes is followed in this frame: a long run of them
    // costs no stack.
    for (;;) {
        const Node &node = m_nodes[index];
        switch (node.op) {
        case Op::Constant:
            return node.value;
        case Op::Variable: {
            if (m_variableStamp[node.a] != m_stamp) {
                // Marked first: a failed solver must not send us round again.
                m_variableStamp[node.a] = m_stamp;
                m_variableValue[node.a] = value(m_script->variables[node.a]);
            }
            return m_variableValue[node.a];
        }
        case Op::Negate:
            // Negation wraps like binary, so negating INT64_MIN gives INT64_MIN.
            return std::int64_t(0 - std::uint64_t(value(node.a)));
        case Op::Not:
            return value(node.a) == 0;
        case Op::And:
            // And and Or short-circuit, so a right side needing tricks is not solved when the left
            // side decides.
            return value(node.a) != 0 && value(node.b) != 0;
        case Op::Or:
            return value(node.a) != 0 || value(node.b) != 0;
        case Op::Chain:
            return chain(node);
        case Op::Choose:
            index = value(node.a) != 0 ? node.b : node.c;
            continue;
        case Op::Length:
            return qPopulationCount(m_holdings[node.seat - 1][node.suit]);
        case Op::SuitCount:
            return count(node.a, node.seat, node.suit);
        case Op::HasCard:
            return Deck::hasRank(m_holdings[node.seat - 1][node.suit], node.a);
        case Op::Shape:
            return m_script->shapes[size_t(node.a) + size_t(shapeIndexOf(node.seat))];
        case Op::FourCs:
            return fourCsOf(m_holdings[node.seat - 1]);
        case Op::Tricks:
            return tricks(node.seat, node.suit);
        case Op::Score:
            return scoreOf(node, value(node.c));
        case Op::Imps:
            // The value is clamped to ±1000000 before the int conversion and the IMP lookup.
            return Deck::imps(int(std::clamp<std::int64_t>(value(node.a), -1000000, 1000000)));
        case Op::Random:
            return random(index, value(node.a));
        default:
            return binary(node.op, value(node.a), value(node.b));
        }
    }
}

std::int64_t Evaluator::chain(const Node &node)
{
    // A chain is node.b terms starting at node.a. The second term's op tells a pure And or Or
    // chain, which short-circuits, from a mixed one, which is folded left to right through binary:
    // 10 - 3 - 2 gives 5. The first term's op is never read.
    const Term *terms = m_script->terms.data() + node.a;
    const Term *end = terms + node.b;
    switch (terms[1].op) {
    case Op::And:
        for (; terms != end; ++terms) {
            if (value(terms->node) == 0)
                return 0;
        }
        return 1;
    case Op::Or:
        for (; terms != end; ++terms) {
            if (value(terms->node) != 0)
                return 1;
        }
        return 0;
    default: {
        std::int64_t result = value(terms->node);
        for (++terms; terms != end; ++terms)
            result = binary(terms->op, result, value(terms->node));
        return result;
    }
    }
}

}

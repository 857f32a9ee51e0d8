#include "scriptevaluator.h"

#include "contract.h"
#include "score.h"

#include <QtAlgorithms>
#include <algorithm>

namespace DealScript {

Holdings holdingsOf(const Deal &deal)
{
    Holdings holdings{};
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = deal.seatOfCard[card];
        if (Deck::isSeat(seat)) {
            Deck::RankSet &set = holdings[seat - 1][Deck::suitOfCard(card)];
            set = Deck::withRank(set, Deck::rankOfCard(card));
        }
    }
    return holdings;
}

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
    if (++m_stamp == 0) {
        // After four billion deals the stamps start again from scratch.
        m_shapeStamp.fill(0);
        std::fill(m_variableStamp.begin(), m_variableStamp.end(), 0);
        m_tricksStamp = 0;
        m_stamp = 1;
    }
}

int Evaluator::shapeIndexOf(int seat)
{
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
    const std::int16_t *values = m_script->counts[table].data();
    const auto &hand = m_holdings[seat - 1];
    if (suit >= 0)
        return values[hand[suit] >> 1];
    return values[hand[0] >> 1] + values[hand[1] >> 1] + values[hand[2] >> 1] + values[hand[3] >> 1];
}

int Evaluator::tricks(int seat, int strain)
{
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

std::int64_t Evaluator::value(int index)
{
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
        return std::int64_t(0 - std::uint64_t(value(node.a)));
    case Op::Not:
        return value(node.a) == 0;
    case Op::And:
        return value(node.a) != 0 && value(node.b) != 0;
    case Op::Or:
        return value(node.a) != 0 || value(node.b) != 0;
    case Op::Choose:
        return value(node.a) != 0 ? value(node.b) : value(node.c);
    case Op::Length:
        return qPopulationCount(m_holdings[node.seat - 1][node.suit]);
    case Op::SuitCount:
        return count(node.a, node.seat, node.suit);
    case Op::HasCard:
        return Deck::hasRank(m_holdings[node.seat - 1][node.suit], node.a);
    case Op::Shape:
        return m_script->shapes[size_t(node.a) + size_t(shapeIndexOf(node.seat))];
    case Op::FourCs: {
        Hand hand;
        hand.suits = m_holdings[node.seat - 1];
        return hand.fourCs();
    }
    case Op::Tricks:
        return tricks(node.seat, node.suit);
    case Op::Score: {
        Contract contract;
        contract.level = node.b;
        contract.strain = node.suit;
        const std::int64_t taken = value(node.c);
        return Deck::contractScore(contract, node.a != 0, int(std::clamp<std::int64_t>(taken, 0, Deck::HandSize)));
    }
    case Op::Imps:
        return Deck::imps(int(std::clamp<std::int64_t>(value(node.a), -1000000, 1000000)));
    default:
        return binary(node.op, value(node.a), value(node.b));
    }
}

}

// Runs a compiled script on deals: the condition, the named expressions and
// the actions' expressions. Each hand's figures come from the script's
// tables (one look-up a suit), and a variable is worked out at most once a
// deal, so a script that names a figure many times pays for it once.
#pragma once

#include "dealscript.h"
#include "pbnboard.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace DealScript {

// The ranks each seat holds, [seat - 1][suit], as the core keeps them.
using Holdings = Deck::Holdings;
using Deck::holdingsOf;
Deal dealOf(const Holdings &holdings);

// The double-dummy tricks of a deal, [strain][seat] with seat 0 unused, as
// DoubleDummy::Table holds them; nothing, with the reason, when the deal
// could not be solved.
using TrickTable = std::array<std::array<int, Deck::South + 1>, Deck::StrainCount>;
using TricksFunction = std::function<std::optional<TrickTable>(const Deal &deal, QString *error)>;

// The arithmetic of the language, on 64-bit whole numbers that wrap rather
// than overflow; division rounds toward zero as in C, and a division or
// remainder by zero is 0.
std::int64_t binary(Op op, std::int64_t left, std::int64_t right);

class Evaluator {
public:
    // Without a tricks function, tricks() fails the run.
    explicit Evaluator(std::shared_ptr<const Script> script, TricksFunction tricks = {});

    const Script &script() const { return *m_script; }

    // The deal the expressions are about; figures of the previous deal are
    // forgotten.
    void setDeal(const Holdings &holdings);
    const Holdings &holdings() const { return m_holdings; }
    Deal deal() const { return dealOf(m_holdings); }

    // Whether the deal satisfies the script's condition.
    bool accepts() { return m_script->condition < 0 || value(m_script->condition) != 0; }
    std::int64_t value(int node);

    // Why the run must stop (the solver failed); empty while all is well.
    QString failure() const { return m_failure; }

private:
    int shapeIndexOf(int seat);
    int count(int table, int seat, int suit) const;
    int tricks(int seat, int strain);
    std::int64_t chain(const Node &node);
    // rnd(): a function of the deal and the node, so that every thread,
    // and a second look at the same deal, draws the same.
    std::int64_t random(int node, std::int64_t bound);
    std::uint64_t dealHash();

    std::shared_ptr<const Script> m_script;
    const Node *m_nodes = nullptr;
    TricksFunction m_tricksFunction;
    Holdings m_holdings{};
    // Per deal: a stamp says which deal a remembered figure belongs to.
    std::uint32_t m_stamp = 1;
    std::array<std::uint32_t, Deck::SeatCount> m_shapeStamp{};
    std::array<int, Deck::SeatCount> m_shape{};
    std::vector<std::uint32_t> m_variableStamp;
    std::vector<std::int64_t> m_variableValue;
    std::uint32_t m_tricksStamp = 0;
    std::uint32_t m_hashStamp = 0;
    std::uint64_t m_hash = 0;
    TrickTable m_tricks{};
    QString m_failure;
};

}

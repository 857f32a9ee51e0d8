// Calls: what a player says in the auction, and the bids they are made of.
// The auction, the contract and every notation that writes them (PBN,
// LIN, the command line) read them here.
#pragma once

#include "strain.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

struct Contract;

// One call of an auction.
struct Call {
    enum class Kind { Pass, Double, Redouble, Bid };
    Kind kind = Kind::Pass;
    int level = 0;              // 1..7 for a bid
    int strain = Deck::NoTrump; // for a bid

    static Call bid(int level, int strain) { return {Kind::Bid, level, strain}; }
    bool isBid() const { return kind == Kind::Bid; }
    bool operator==(const Call &other) const
    {
        return kind == other.kind && (kind != Kind::Bid || (level == other.level && strain == other.strain));
    }
    bool operator!=(const Call &other) const { return !(*this == other); }
};

namespace Deck {

// Where the blanks at `at` end.
qsizetype skipBlanks(QStringView text, qsizetype at);

// A bid found in a text, and where the text goes on after it.
struct BidRead {
    int level = 0;
    int strain = -1;
    qsizetype end = 0;
};

// The bid written at `from`: a level 1 to 7, blanks allowed after it, then
// the strain: NT or N for notrump, a suit's letter or symbol, in either
// case. NT is taken whole where it is written, so "3NTS" is 3NT and an S.
// Nothing when no bid starts there.
std::optional<BidRead> readBid(QStringView text, qsizetype from = 0);

// A call as hand records and players write it, blanks around, either case:
// Pass or P; X, D, Dbl or Double; XX, R, Rdbl or Redouble; a bid as readBid
// reads it ("1C", "3NT", "3N", "2 ♥"). Nothing for anything else, and
// *error, when given, says what a call is.
std::optional<Call> readCall(QStringView text, QString *error = nullptr);
// "Pass", "X", "XX", or the bid ("4S", "3NT"; "4♠" in symbols).
QString callText(const Call &call, SuitStyle style = SuitStyle::Letters);

// The contract an auction that starts with the dealer reaches: the last bid
// with its double or redouble, played by the first of its side to name the
// strain; a passed-out contract after four passes. Nothing while the
// auction goes on, when a call follows its end, or when a double or
// redouble has nothing to double.
std::optional<Contract> contractOfAuction(const QList<Call> &calls, int dealer);

}

// The double-dummy solver as the program sees it: our deal in, tricks and par
// out, in our seat numbering. The solver numbers hands North 0, East 1,
// South 2, West 3 and strains spades 0 to clubs 3 and notrump 4; the
// conversion lives here and nowhere else.
#pragma once

#include "analysistags.h"
#include "cardplay.h"
#include "pbn.h"
#include "strain.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace DoubleDummy {

using Vulnerability = Deck::Vulnerability;
inline constexpr int VulnerabilityCount = 4;

// Every number that crosses to the solver or back passes here. The solver
// numbers hands clockwise, North 0, East 1, South 2, West 3 (our seats are
// North 1, West 2, East 3, South 4); vulnerability None 0, All 1, NS 2,
// EW 3 (ours None, NS, EW, All); strains in tables and play spades 0 to
// clubs 3 and notrump 4, as ours, but in par contracts notrump 0, then
// spades 1 to clubs 4.
namespace SolverOrder {

int hand(int seat);
int seat(int hand);
int vulnerable(Vulnerability vulnerability);
int strain(int strain);

// A board's dealer and vulnerability, as the solver's par takes them.
struct Board {
    int dealer = 0;
    int vulnerable = 0;
    bool operator==(const Board &other) const { return dealer == other.dealer && vulnerable == other.vulnerable; }
};
Board board(int dealer, Vulnerability vulnerability);

// A par contract's strain and declaring seats (N, E, S, W 0 to 3, NS 4,
// EW 5) in our terms: the strain, and the side as "N" ... "NS", "EW";
// -1 and an empty side for a number the solver does not use.
int strainOfParDenomination(int denomination);
QString sideOfParSeats(int seats);

}

// The deal as the solver takes it: [hand][suit], a rank set with bit 2 for
// the two up to bit 14 for the ace.
using SolverHoldings = std::array<std::array<unsigned, Deck::SuitCount>, 4>;
SolverHoldings toSolverHoldings(const Deal &deal);

// Tricks a declarer takes in a strain.
struct Table {
    // [strain][seat]; seat 0 unused.
    std::array<std::array<int, Deck::South + 1>, Deck::StrainCount> tricks{};
    int at(int strain, int seat) const { return tricks[strain][seat]; }
    bool operator==(const Table &other) const { return tricks == other.tricks; }
};
// A table in the solver's order, [strain][hand], into ours.
Table fromSolverTable(const std::array<std::array<int, 4>, Deck::StrainCount> &solver);

struct ParContract {
    int level = 0;          // 1..7
    int strain = Deck::NoTrump;
    QString side;           // "N", "E", "S", "W", "NS" or "EW": who can declare it
    int overTricks = 0;
    int underTricks = 0;    // above 0: a doubled sacrifice going down

    // "4♠ by East-West", "3NT+1 by North", "5♥x by North-South, 2 down".
    QString text() const;
};

struct Par {
    int score = 0;          // North-South's view: negative when East-West gain
    QList<ParContract> contracts;

    // "North-South +420", "East-West +300", "0".
    QString scoreText() const;
    // The contracts, one per line; "Passed out" when there is none.
    QString contractsText() const;
};

struct Analysis {
    QString error;          // empty on success
    Table table;
    // Par for each dealer and vulnerability: [dealer - 1][vulnerability],
    // the dealer one of our seats.
    std::array<std::array<Par, VulnerabilityCount>, Deck::South> par;

    bool ok() const { return error.isEmpty(); }
    const Par &parFor(Vulnerability v, int dealer = Deck::North) const { return par[dealer - 1][int(v)]; }
};

// Par as a hand record keeps it: the score as "NS 420" and the contracts as
// "NS 4S", "EW 5Dx", "N 3NT+1", several joined by ", ", "Pass" for none.
QString optimumScoreTag(const Par &par);
QString parContractTag(const Par &par);
// What a board keeps of an analysis: the table, and par for the board's own
// dealer and vulnerability.
BoardAnalysis boardAnalysis(const Analysis &analysis, const BoardConditions &conditions);

// One opening lead and the tricks the defence takes after it.
struct Lead {
    int card = 0;           // 1..52
    int tricks = 0;
    bool operator==(const Lead &other) const { return card == other.card && tricks == other.tricks; }
};

// The opening leads against a contract: every card of the leader's hand,
// best leads first, and the higher card first among equals.
struct Leads {
    QString error;
    int declarer = Deck::South;
    int strain = Deck::NoTrump;
    QList<Lead> leads;

    bool ok() const { return error.isEmpty(); }
    // The opening leader: declarer's left-hand opponent.
    int leader() const { return Deck::leftHandOpponent(declarer); }
};
// Orders leads best first, then by suit and rank.
void sortLeads(QList<Lead> &leads);

// One card the player to move may play, and the tricks declarer takes in
// the whole deal, those already won included, when that card is played and
// both sides play perfectly from then on.
struct CardValue {
    int card = 0;           // 1..52
    int declarerTricks = 0;
    bool operator==(const CardValue &other) const
    {
        return card == other.card && declarerTricks == other.declarerTricks;
    }
};

// The values of every card the player to move may play, each of equal
// cards too, in the order of CardPlay::legalCards.
struct PlayValues {
    QString error;
    QList<CardValue> cards;
    bool ok() const { return error.isEmpty(); }
    // The value of a card; -1 when it is not among them.
    int valueOf(int card) const;
    // The best value for the side of the seat to move: the most tricks for
    // declarer's side, the fewest for the defence; -1 when there are none.
    int best(bool declarerSide) const;
    // The tricks a card gives away against the best card: 0 for a best card.
    int cost(int card, bool declarerSide) const;
};

// Declarer's tricks in one strain on one deal, both sides playing
// perfectly from the opening lead, or why there are none.
struct DeclarerTricks {
    QString error;
    int tricks = 0;
    bool ok() const { return error.isEmpty(); }
    bool operator==(const DeclarerTricks &other) const { return error == other.error && tricks == other.tricks; }
};

// The answers of the solver process, and back; nothing for bytes that are
// not a whole answer.
QByteArray encodeAnalysis(const Analysis &analysis);
std::optional<Analysis> decodeAnalysis(const QByteArray &bytes);
QByteArray encodeLeads(const Leads &leads);
std::optional<Leads> decodeLeads(const QByteArray &bytes);
QByteArray encodePlayValues(const PlayValues &values);
std::optional<PlayValues> decodePlayValues(const QByteArray &bytes);
// Simulations ask for thousands of these: the number as digits.
QByteArray encodeDeclarerTricks(int tricks);
std::optional<int> decodeDeclarerTricks(const QByteArray &bytes);

}

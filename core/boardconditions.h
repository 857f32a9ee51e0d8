// Boards: who deals and who is vulnerable, by the standard cycle of
// duplicate boards or as a board states it.
#pragma once

#include "seat.h"

#include <QString>
#include <optional>

namespace Deck {

// Which sides are vulnerable on a board.
enum class Vulnerability { None = 0, NS = 1, EW = 2, All = 3 };

// The standard cycle: dealer North, East, South, West from board 1,
// vulnerability repeating every 16 boards. Board numbers below 1 count as
// board 1.
int dealerOfBoard(int number);
Vulnerability vulnerabilityOfBoard(int number);

bool isVulnerable(Vulnerability vulnerability, int seat);

// The words of hand records: "None", "NS", "EW", "All".
QString vulnerabilityWord(Vulnerability vulnerability);
// None, Love and "-" mean none vulnerable; NS, N-S and North-South
// North-South; EW, E-W and East-West East-West; All and Both all; either
// case, blanks around. Nothing for anything else. Every reader of the
// program takes these words.
std::optional<Vulnerability> vulnerabilityOfWord(const QString &word);
// "None", "N-S", "E-W", "Both" as players read them.
QString vulnerabilityText(Vulnerability vulnerability);
// "none", "North-South", "East-West", "both", for a screen reader.
QString spokenVulnerability(Vulnerability vulnerability);

}

// What a board's score and par depend on besides the cards: the dealer and
// who is vulnerable. A deal that comes from no board is dealt by North,
// nobody vulnerable.
struct BoardConditions {
    int dealer = Deck::North;
    Deck::Vulnerability vulnerability = Deck::Vulnerability::None;

    // Board `number`'s by the standard cycle.
    static BoardConditions ofBoard(int number);
    bool vulnerable(int seat) const { return Deck::isVulnerable(vulnerability, seat); }

    bool operator==(const BoardConditions &other) const
    {
        return dealer == other.dealer && vulnerability == other.vulnerability;
    }
    bool operator!=(const BoardConditions &other) const { return !(*this == other); }
};

// Contracts: what the auction ends in.
#pragma once

#include "strain.h"

#include <QString>
#include <optional>

enum class Doubling { Undoubled = 0, Doubled = 1, Redoubled = 2 };

struct Contract {
    int level = 0;                          // 1..7; 0 when the board was passed out
    int strain = Deck::NoTrump;
    int declarer = Deck::South;
    Doubling doubling = Doubling::Undoubled;

    bool passedOut() const { return level == 0; }
    // The tricks declarer needs: six and the level.
    int tricksNeeded() const { return level + 6; }

    bool operator==(const Contract &other) const
    {
        return level == other.level && strain == other.strain && declarer == other.declarer
            && doubling == other.doubling;
    }
    bool operator!=(const Contract &other) const { return !(*this == other); }
};

namespace Deck {

// A contract with its declarer: "4SN", "3NTS", "4Sx by S", "7NTxxW", "1d n":
// the level, the strain (S H D C NT; N alone is no strain, as "4NS" could
// mean North-South), "x" or "xx" when doubled, the declarer's letter or
// name, with or without "by" and blanks, in either case. Nothing for
// anything else.
std::optional<Contract> parseContract(const QString &text);
// "4♠ by North", "3NTxx by West"; with letters "4S by North"; "Pass" for a
// board passed out.
QString contractText(const Contract &contract, SuitStyle style);
// Contracts and scores as written, with letters or suit symbols, with each
// bid's strain as the style writes it: "NS 4H" is "NS 4♥" in colour.
QString contractTextInStyle(const QString &written, SuitStyle style);
// Contracts and scores as written, with letters or suit symbols, in words
// for a screen reader: "NS 4Sx" reads "North-South 4 spades doubled",
// "EW +300" "East-West plus 300".
QString spokenContractText(const QString &written);

}

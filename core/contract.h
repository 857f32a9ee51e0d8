// Contracts: what the auction ends in.
#pragma once

#include "strain.h"

#include <QString>
#include <QStringView>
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

// How a contract is written: with its declarer, as the command line, the
// simulations and the windows take it ("4SX by S"), or without, as a
// [Contract] tag is, beside [Declarer] ("4SX").
enum class ContractForm { WithDeclarer, WithoutDeclarer };

// A contract read, or why the text is none.
struct ContractReading {
    std::optional<Contract> contract;
    QString error;     // one sentence, naming the text; empty when read
    bool ok() const { return contract.has_value(); }
};

// Reads a contract: the bid as readBid reads it ("3N", "3NT", "3 nt",
// "4♠"), X or XX when doubled or redoubled, then, with its declarer, the
// declarer's letter or name, with or without "by" and blanks ("3NS",
// "3NTS", "3N S", "4SX by S", "7NTxxW", "1d north"). Either case. "Pass"
// is the contract of a board passed out. A contract without its declarer
// has South, which the caller replaces.
ContractReading readContract(QStringView text, ContractForm form = ContractForm::WithDeclarer);
// The contract with its declarer that readContract reads, passed out
// included; nothing for anything else.
std::optional<Contract> parseContract(const QString &text);
// "4SX", "3NT", "Pass": the contract as a [Contract] tag holds it, without
// its declarer.
QString contractCode(const Contract &contract);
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

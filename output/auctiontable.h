// A board's auction as its diagrams lay it out: four columns, West North
// East South, the seats before the dealer left empty; each alerted call
// marked, its explanation among the notes under the calls; the contract
// it ends in. The painted diagram and the text diagram both take it from
// here, so that they mark and number alike.
#pragma once

#include "auction.h"
#include "boardfacts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace AuctionTable {

// The diagram's columns, left to right.
inline constexpr std::array<int, Deck::SeatCount> Columns = {Deck::West, Deck::North, Deck::East, Deck::South};

struct Cell {
    std::optional<Call> call;   // nothing: an empty cell
    bool allPass = false;       // the three passes that end an auction, as one cell
    QString mark;               // "1" for the first note, "!" for an alert with no explanation
};

struct Table {
    QList<std::array<Cell, Deck::SeatCount>> rows;   // in Columns' order
    QStringList notes;                               // the explanations, note 1 first
};

// The auction in rows; no rows for an empty auction.
Table layout(const Auction &auction);
// A cell as text: "2♥", "Pass", "All Pass", with the call's mark: "(1)"
// for a note, "!" for an alert with none.
QString cellText(const Cell &cell, SuitStyle style);
// The notes as text, each after its mark: "(1) transfer".
QStringList noteLines(const Table &table);

// The auction the board records; nothing when it has no [Auction] section
// or none that reads.
std::optional<Auction> boardAuction(const RecordBoard &board);
// Where the board's auction ends when it is over, else the contract its
// tags give; nothing when neither says.
std::optional<Contract> boardContract(const RecordBoard &board);
// "Contract: 4♠ by South", "Contract: 3NTX by West" (letters as the style
// writes them), "Contract: passed out", "Contract: not yet reached" while
// the auction goes on; empty when the board has no
// auction and no contract.
QString contractLine(const RecordBoard &board, SuitStyle style);

}

// A board as PBN files write it: the tags of the export format's roster, in
// the standard's order, each on a line of its own, and the empty line that
// ends the board. Hand records, the deal copied or saved, and the deals a
// script prints are all written here.
#pragma once

#include "boardconditions.h"
#include "deal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace Deck {

// The hands as dealing keeps them: each seat's holding in each suit, by
// seat - 1.
using Holdings = std::array<std::array<RankSet, SuitCount>, SeatCount>;
Holdings holdingsOf(const Deal &deal);

}

namespace PbnBoard {

// A value as a tag holds it: quotes and backslashes escaped, and line
// breaks, which would end the tag early, turned into blanks.
QByteArray escaped(QByteArrayView utf8);
// [Name "value"], the value escaped.
void appendTag(QByteArray &out, QByteArrayView name, QByteArrayView valueUtf8);

// The deal value: the first seat's letter and a colon, then the hands
// clockwise from that seat, each its four holdings separated by dots,
// ranks highest first and the ten as "T"; "-" for a hand with no cards.
void appendDeal(QByteArray &out, const Deck::Holdings &hands, int first);
QByteArray dealValue(const Deal &deal, int first = Deck::North);

// What a board's roster says besides the deal, in UTF-8; "?" for what is
// unknown.
struct Roster {
    QByteArray event = "?";
    QByteArray site = "?";
    QByteArray date = "????.??.??";
    QByteArray board = "?";
    std::array<QByteArray, Deck::SeatCount> players{"?", "?", "?", "?"};   // by seat - 1
    QByteArray dealer = "?";                        // a seat's letter
    QByteArray vulnerable = "?";                    // None, NS, EW or All
    int dealFirst = Deck::North;                    // the seat the deal value starts from
    bool scoring = true;                            // some programs leave the Scoring tag out
    QByteArray declarer = "?";
    QByteArray contract = "?";
    QByteArray result = "?";

    // The dealer and vulnerability of the board, the deal from the dealer.
    void setConditions(const BoardConditions &conditions);
    void setPlayers(const QByteArray &name) { players.fill(name); }
};

// The board's tags, each on a line ended by lineEnd, then an empty line.
void append(QByteArray &out, const Roster &roster, const Deck::Holdings &hands, QByteArrayView lineEnd);
// The board's tags as names and values, for a board that holds more than
// its roster.
QList<std::pair<QString, QString>> tags(const Roster &roster, const Deck::Holdings &hands);

}

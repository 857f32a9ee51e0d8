// A deal typed as four lines of text, one hand a line, read leniently and
// checked as it is typed, so that every keystroke can be answered with the
// counts and what is wrong, line by line.
//
// A hand may be written as four holdings in the order spades, hearts,
// diamonds, clubs, separated by blanks ("AKQ2 T98 765 432") or dots
// ("AKQ2.T98.765.432"), or with a suit letter or symbol before each holding
// ("S AKQ2 H T98 D 765 C 432", suits in any order, a suit left out is void).
// Either case; the ten as "T" or "10"; "-" for a void; blanks anywhere.
#pragma once

#include "hand.h"
#include "pbn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace TypedDeal {

inline constexpr int LineCount = 4;
// The seat of each line, in the order they are typed: clockwise from North,
// as hand records list them.
inline constexpr std::array<int, LineCount> LineSeats = Deck::Clockwise;

// One line read on its own: the cards it holds, and what is wrong with it.
struct Hand : ::Hand {
    bool blank = true;       // nothing but blanks
    QStringList errors;      // what is wrong with the text itself
};

// Reads one hand; the errors name the seat.
Hand parseHand(const QString &text, int seat);

// The four lines checked together.
struct Check {
    std::array<QString, LineCount> lines;        // as checked, the filled line included
    std::array<Hand, LineCount> hands;
    std::array<QStringList, LineCount> messages; // everything wrong with each line
    QList<int> unplaced;                         // cards on no line, lowest number first
    // The line that was filled with the cards left, or -1.
    int filledLine = -1;
    // The whole deal, when every line is right and holds 13 cards.
    std::optional<Deal> deal;

    bool ok() const { return deal.has_value(); }
    bool hasMessages() const;
};

// Checks the four lines (in the order of LineSeats). When three lines hold
// 13 cards each and nothing is wrong, the fourth is filled with the cards
// left, unless it is the line being edited: a person correcting that line
// must not see it rewritten under the cursor.
Check check(const std::array<QString, LineCount> &lines, int editedLine = -1);

// A hand in the first of the typed forms: "AKQ2 T98 765 432", "-" for a void.
QString handText(const std::array<Deck::RankSet, Deck::SuitCount> &suits);
// The lines of a deal; a seat with no cards gives an empty line.
std::array<QString, LineCount> linesOf(const Deal &deal);

// "the ace of spades"
QString cardName(int card);
// What the counts say in words: "12 cards: 4 spades, 3 hearts, 3 diamonds, 2 clubs".
QString spokenCounts(const Hand &hand);
// The cards left, by suit: "♠ J 9 3  ♥ —  ♦ A  ♣ —", and in words:
// "3 cards unplaced: spades jack, nine, three; diamonds ace". Empty when none.
QString unplacedText(const QList<int> &cards);
QString spokenUnplaced(const QList<int> &cards);

}

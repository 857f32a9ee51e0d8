// A deal: who holds each of the 52 cards.
#pragma once

#include "cards.h"
#include "hand.h"

#include <array>

// Who holds each of the 52 cards, in the program's numbering; complete or
// not (a deal being entered, a deal with hands left out).
struct Deal {
    // seatOfCard[card] is the seat (Deck::North .. Deck::South) holding the
    // card; entry 0 is unused, 0 elsewhere means the card is not dealt.
    std::array<int, Deck::CardCount + 1> seatOfCard{};

    bool operator==(const Deal &other) const { return seatOfCard == other.seatOfCard; }
    bool operator!=(const Deal &other) const { return !(*this == other); }

    Deck::RankSet holding(int seat, int suit) const;
    // The seat's cards, for their figures.
    Hand hand(int seat) const;
    int cardCount(int seat) const;
    // Every card dealt and every hand of 13.
    bool isComplete() const;
};

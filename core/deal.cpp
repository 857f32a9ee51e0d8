#include "deal.h"

Deck::RankSet Deal::holding(int seat, int suit) const
{
    Deck::RankSet set = 0;
    for (int rank = 1; rank <= Deck::RankCount; ++rank) {
        if (seatOfCard[Deck::cardNumber(suit, rank)] == seat)
            set = Deck::withRank(set, rank);
    }
    return set;
}

Hand Deal::hand(int seat) const
{
    Hand hand;
    for (int card = 1; card <= Deck::CardCount; ++card) {
        if (seatOfCard[card] == seat)
            hand.add(card);
    }
    return hand;
}

int Deal::cardCount(int seat) const
{
    int count = 0;
    for (int card = 1; card <= Deck::CardCount; ++card)
        count += seatOfCard[card] == seat ? 1 : 0;
    return count;
}

bool Deal::isComplete() const
{
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        if (cardCount(seat) != Deck::HandSize)
            return false;
    }
    return true;
}

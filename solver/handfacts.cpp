#include "handfacts.h"

namespace HandFacts {

int highCardPoints(const Deal &deal, int seat)
{
    int points = 0;
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int rank = Deck::rankOfCard(card);
        if (deal.seatOfCard[card] == seat && rank <= 4)
            points += 5 - rank;
    }
    return points;
}

std::array<int, Deck::SuitCount> suitLengths(const Deal &deal, int seat)
{
    std::array<int, Deck::SuitCount> lengths{};
    for (int card = 1; card <= Deck::CardCount; ++card) {
        if (deal.seatOfCard[card] == seat)
            ++lengths[Deck::suitOfCard(card)];
    }
    return lengths;
}

}

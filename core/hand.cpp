#include "hand.h"

#include <QtAlgorithms>
#include <algorithm>
#include <functional>

bool Hand::holds(int card) const
{
    return Deck::hasRank(suits[Deck::suitOfCard(card)], Deck::rankOfCard(card));
}

void Hand::add(int card)
{
    Deck::RankSet &suit = suits[Deck::suitOfCard(card)];
    suit = Deck::withRank(suit, Deck::rankOfCard(card));
}

int Hand::length(int suit) const
{
    return qPopulationCount(quint16(suits[suit]));
}

int Hand::cardCount() const
{
    int count = 0;
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        count += length(suit);
    return count;
}

int Hand::highCardPoints() const
{
    int points = 0;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        for (int rank = 1; rank <= 4; ++rank)
            points += Deck::hasRank(suits[suit], rank) ? 5 - rank : 0;
    }
    return points;
}

std::array<int, Deck::SuitCount> Hand::suitLengths() const
{
    std::array<int, Deck::SuitCount> lengths{};
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        lengths[suit] = length(suit);
    return lengths;
}

std::array<int, Deck::SuitCount> Hand::shape() const
{
    std::array<int, Deck::SuitCount> lengths = suitLengths();
    std::sort(lengths.begin(), lengths.end(), std::greater<int>());
    return lengths;
}

int Hand::controls() const
{
    int controls = 0;
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        controls += 2 * Deck::hasRank(suits[suit], 1) + Deck::hasRank(suits[suit], 2);
    return controls;
}

int Hand::topHonours(int suit, int count) const
{
    int held = 0;
    for (int rank = 1; rank <= std::min(count, Deck::RankCount); ++rank)
        held += Deck::hasRank(suits[suit], rank) ? 1 : 0;
    return held;
}

int Hand::losers(int suit) const
{
    const int counted = std::min(length(suit), 3);
    return counted - topHonours(suit, counted);
}

int Hand::losers() const
{
    int losers = 0;
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        losers += this->losers(suit);
    return losers;
}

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

int Hand::controls(int suit) const
{
    return 2 * Deck::hasRank(suits[suit], 1) + Deck::hasRank(suits[suit], 2);
}

namespace {

// The ranks of the "Four C's" count, as held in one suit.
struct Holding {
    explicit Holding(Deck::RankSet ranks)
        : length(qPopulationCount(quint16(ranks)))
        , ace(Deck::hasRank(ranks, 1))
        , king(Deck::hasRank(ranks, 2))
        , queen(Deck::hasRank(ranks, 3))
        , jack(Deck::hasRank(ranks, 4))
        , ten(Deck::hasRank(ranks, 5))
        , nine(Deck::hasRank(ranks, 6))
        , eight(Deck::hasRank(ranks, 7))
    {
    }
    int length;
    bool ace, king, queen, jack, ten, nine, eight;
};

}

int Hand::suitQuality(int suit) const
{
    const Holding h(suits[suit]);
    if (h.length == 0)
        return 0;
    // In half points, so that the spot cards' halves stay whole.
    int halves = 2 * (4 * h.ace + 3 * h.king + 2 * h.queen + h.jack);
    const int honours = h.ace + h.king + h.queen + h.jack;
    if (h.length >= 7) {
        // A long suit needs its queen and jack less: up to 1, 2 or 3 points
        // of them are counted as held in seven, eight and more cards.
        const int missing = (h.queen ? 0 : 2) + (h.jack ? 0 : 1);
        halves += 2 * std::min(missing, std::min(h.length - 6, 3));
    } else {
        if (h.ten)
            halves += honours >= 2 || h.jack ? 2 : 1;
        // A nine counts with the ten or the eight beside it, or with exactly
        // two honours: with three it adds nothing they do not.
        if (h.nine && (h.ten || h.eight || honours == 2))
            halves += 1;
    }
    // Points times length over ten, in hundredths.
    return 5 * h.length * halves;
}

int Hand::fourCs() const
{
    int total = 0;
    int shortness = 0;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        const Holding h(suits[suit]);
        const int higherThanJack = h.ace + h.king + h.queen;
        // High cards, their worth reduced when they are short.
        total += h.ace ? 300 : 0;
        if (h.king)
            total += h.length == 1 ? 50 : 200;
        // A queen is worth less without the ace or king, and less again
        // short; alone it is worth nothing.
        if (h.queen) {
            if (h.length >= 3)
                total += h.ace || h.king ? 100 : 75;
            else if (h.length == 2)
                total += h.ace || h.king ? 75 : 50;
        }
        // The jack and ten count with exactly the honours that make them
        // useful.
        if (h.jack)
            total += higherThanJack == 2 ? 50 : higherThanJack == 1 ? 25 : 0;
        const int higherThanTen = higherThanJack + h.jack;
        if (h.ten && (higherThanTen == 2 || (h.nine && higherThanTen == 1)))
            total += 25;
        total += suitQuality(suit);
        shortness += h.length == 0 ? 3 : h.length == 1 ? 2 : h.length == 2 ? 1 : 0;
    }
    // The first shortness point is not counted, and a 4-3-3-3 hand loses
    // half a point.
    total += 100 * std::max(shortness - 1, 0);
    if (shape() == std::array<int, Deck::SuitCount>{4, 3, 3, 3})
        total -= 50;
    return total;
}

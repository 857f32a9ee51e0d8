#include "randomdeal.h"

#include <array>
#include <limits>

namespace {

std::mt19937_64 engineFor(std::optional<quint64> key)
{
    if (key) {
        std::seed_seq sequence{quint32(*key), quint32(*key >> 32)};
        return std::mt19937_64(sequence);
    }
    // The engine's whole state from the system's entropy, not one 32-bit
    // number: that would reach only 2^32 of the 5 x 10^28 deals.
    std::random_device device;
    std::array<quint32, 16> words{};
    for (quint32 &word : words)
        word = device();
    std::seed_seq sequence(words.begin(), words.end());
    return std::mt19937_64(sequence);
}

}

RandomDealer::RandomDealer(std::optional<quint64> key)
    : m_engine(engineFor(key))
{
}

quint64 RandomDealer::below(quint64 bound)
{
    // Rejection keeps every value equally likely: the engine's range is not
    // a multiple of the bound, and the distribution classes of the standard
    // library may differ between library versions, which would change the
    // deals a key gives.
    const quint64 limit = std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % bound;
    quint64 value = 0;
    do {
        value = m_engine();
    } while (value >= limit);
    return value % bound;
}

std::optional<Deal> RandomDealer::complete(const Deal &partial)
{
    Deal deal = partial;
    std::array<int, Deck::CardCount> free{};
    int freeCount = 0;
    for (int card = 1; card <= Deck::CardCount; ++card) {
        if (deal.seatOfCard[card] == 0)
            free[freeCount++] = card;
    }
    // Fisher-Yates over the cards nobody holds, then hand them out in turn.
    for (int i = freeCount - 1; i > 0; --i)
        std::swap(free[i], free[below(quint64(i) + 1)]);
    int next = 0;
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        const int held = deal.cardCount(seat);
        if (held > Deck::HandSize)
            return std::nullopt;
        for (int k = held; k < Deck::HandSize; ++k)
            deal.seatOfCard[free[next++]] = seat;
    }
    return deal;
}

Deal RandomDealer::deal()
{
    return *complete(Deal{});
}

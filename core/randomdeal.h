// Random deals: every deal equally likely.
#pragma once

#include "deal.h"

#include <QtGlobal>
#include <optional>
#include <random>

class RandomDealer {
public:
    // Started from the system's entropy, or from the given key for a set of
    // deals that can be dealt again.
    explicit RandomDealer(std::optional<quint64> key = std::nullopt);

    // A whole deal.
    Deal deal();
    // Deals the cards nobody holds yet until each hand has 13; the cards
    // already placed stay. Nothing when a hand already holds more than 13.
    std::optional<Deal> complete(const Deal &partial);

    // A whole number from 0 to bound - 1, each equally likely.
    quint64 below(quint64 bound);

private:
    std::mt19937_64 m_engine;
};

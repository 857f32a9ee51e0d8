// What a player sees at a glance in a hand, without solving anything.
#pragma once

#include "pbn.h"

#include <array>

namespace HandFacts {

// Ace 4, king 3, queen 2, jack 1.
int highCardPoints(const Deal &deal, int seat);
// Cards in spades, hearts, diamonds and clubs.
std::array<int, Deck::SuitCount> suitLengths(const Deal &deal, int seat);

}

// Moving a whole deal between the board and a Deal.
#pragma once

#include "pbn.h"

#include <optional>

class Module1;

namespace DealLoad {

// Puts a complete deal on the board exactly as if the user had reset it,
// ticked the 39 boxes of North, West and East one by one and pressed Show
// Hands: the same rules run for every tick, so every invariant of the board
// holds, and none of them can report anything. A deal that is not complete
// is refused with an error text and the board is left alone. Returns an
// empty text on success.
QString loadDeal(Module1 &rules, const Deal &deal);

// The deal on show, read back from the board; nothing while the hands are
// not shown.
std::optional<Deal> shownDeal(const Module1 &rules);

// The cards ticked for North, West and East, whether or not the hands are
// shown; every other card is not dealt.
Deal tickedCards(const Module1 &rules);

}

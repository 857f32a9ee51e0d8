#pragma once

// The Deal menu: a deal in and out as Portable Bridge Notation. A failure is
// told to the user in one message and leaves the board as it was.
namespace DealCommands {

// Put a deal on the board; true when they did.
bool pasteDeal();
bool openDeal();
// Fills North, West and East up to 13 cards each from the cards not ticked,
// and shows the hands; true when it did.
bool dealRestAtRandom();
// Each returns true, as menu handlers do.
bool copyDeal();
bool saveDealAs();

// Copy, Save and Analysis need a deal on show.
bool dealShown();

}

#pragma once

// The main window's deal handlers, kept out of the widgets.
namespace DealEngine {

// The user toggled a card box; it already shows its new value.
void cardClicked(int box);
// "Show Hands": refuses while the selection is in error, otherwise completes
// South and writes out all four hands.
void showHands();
// Writes the four holding texts of an entered seat (1 to 3) from its ticks.
void writeEnteredHand(int seat);

// Message texts, shared with the tests.
extern const char *const TooManyCards[3];   // North, West, East
extern const char *const FixSelectionFirst;

}

// The deal engine. Module1 keeps the state of the deal between events: which
// cards are left for South, whether the selection is in error and whether the
// four hands are on show. The entered hands themselves live only in the ticks
// of the board's boxes (see Board); every rule reads them afresh.
//
// The routines run on the user-interface thread, one event at a time, on the
// board attached by the main window.
#pragma once

#include <QtGlobal>
#include <array>

class Board;
class QScreen;

namespace Module1 {

// Entry c is 1 while card c is ticked for no seat (it belongs to South), 0
// while it is ticked for one. Entry 0 is unused.
inline std::array<qint32, 53> Cards{};
// Some hand held more than 13 ticks at the last recount.
inline bool ErrorFlag = false;
// The four hands are on show (set by Show Hands, cleared by a recount that is
// not 39).
inline bool HandsDisplayed = false;

// Start-up readings of the main screen; the screenshot uses the scale factor.
inline QScreen *MainScreen = nullptr;
inline qint32 ScaleFactor = 0;

void attachBoard(Board *board);
Board *board();

// Clears the board: no ticks, every box enabled, all cards with South, hand
// fields empty, the count "0", and the deal back to selecting.
void Initialize();
// The recount after a click: reports each hand over 13, shows the total and
// enables Show Hands at exactly 39.
void CountChecks();

}

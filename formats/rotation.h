// Turning a board round the table, so that the seat a student takes sits
// South: the hands move with their seats, and so does everything a board
// says by seat (dealer, vulnerability, auction, play, declarer, players,
// hidden hands, the analysis). Only the seats change in the text, each where
// it is written, so that four quarter turns give back the same bytes.
#pragma once

#include "handrecord.h"

namespace Rotation {

// Where the seat sits after the quarter turns clockwise (North to East).
int turned(int seat, int quarterTurns);
// The quarter turns clockwise that bring the seat to South.
int turnsToSouth(int seat);

// Turns the board the quarter turns clockwise. The contract, the result and
// the order of the auction's and play's sections stay as they are: they are
// written from their first seat. A value "#", the previous board's, is left
// as written: the record's boards turn alike.
void turn(RecordBoard &board, int quarterTurns);
// Turns each board its own quarter turns (turns[i] for boards[i]; a board
// with none stays). A board turned otherwise than the one before it has the
// "#" values that say something by seat (players, vulnerability) written
// out, as it no longer repeats that board's seats.
void turnBoards(QList<RecordBoard> &boards, const QList<int> &turns);

}

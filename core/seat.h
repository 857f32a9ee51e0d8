// Seats and how they sit at the table. The program numbers them North 1,
// West 2, East 3, South 4 (the main window's boxes are entered in that order,
// South is what is left); play, the dealer and the lead go clockwise,
// North, East, South, West.
#pragma once

#include <QString>
#include <array>

namespace Deck {

inline constexpr int North = 1;
inline constexpr int West = 2;
inline constexpr int East = 3;
inline constexpr int South = 4;
inline constexpr int SeatCount = 4;

// The seats clockwise from North: the order of play, of the dealer cycle and
// of the hands in a deal's notation.
inline constexpr std::array<int, SeatCount> Clockwise = {North, East, South, West};
// The order of the trick table's rows and of hand records' lists by side:
// North-South first, partners together.
inline constexpr std::array<int, SeatCount> SidesOrder = {North, South, East, West};

constexpr bool isSeat(int seat) { return seat >= North && seat <= South; }

// Where the seat stands clockwise from North: North 0, East 1, South 2,
// West 3; -1 for no seat.
constexpr int clockwiseIndex(int seat)
{
    constexpr int Index[SeatCount + 1] = {-1, 0, 3, 1, 2};
    return isSeat(seat) ? Index[seat] : -1;
}

// The seats around a seat; 0 for no seat.
constexpr int nextSeat(int seat)   // clockwise: the left-hand opponent
{
    return isSeat(seat) ? Clockwise[(clockwiseIndex(seat) + 1) % SeatCount] : 0;
}
constexpr int leftHandOpponent(int seat) { return nextSeat(seat); }
constexpr int partner(int seat) { return isSeat(seat) ? North + South - seat : 0; }
constexpr int rightHandOpponent(int seat) { return partner(leftHandOpponent(seat)); }

// How many seats clockwise from one seat to another: 0 to 3.
constexpr int seatsAfter(int from, int to)
{
    return (clockwiseIndex(to) - clockwiseIndex(from) + SeatCount) % SeatCount;
}

constexpr bool isNorthSouth(int seat) { return seat == North || seat == South; }
constexpr bool sameSide(int a, int b) { return isNorthSouth(a) == isNorthSouth(b); }

QString seatName(int seat);                     // "North" ...
QString seatLetter(int seat);                   // "N" ...
int seatOfLetter(const QString &letter);        // either case, blanks around; 0 when none

}

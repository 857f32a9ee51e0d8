#include "seat.h"

namespace Deck {

QString seatName(int seat)
{
    static const char *const Names[SeatCount] = {"North", "West", "East", "South"};
    return isSeat(seat) ? QString::fromLatin1(Names[seat - 1]) : QString();
}

QString seatLetter(int seat)
{
    return seatName(seat).left(1);
}

int seatOfLetter(const QString &letter)
{
    const QString upper = letter.trimmed().toUpper();
    for (int seat = North; seat <= South; ++seat) {
        if (upper == seatLetter(seat))
            return seat;
    }
    return 0;
}

}

/*
 * Maps a board number to its dealer and vulnerability by folding the number into a fixed cycle,
 * and turns vulnerability into words and back. dealerOfBoard and vulnerabilityOfBoard both go
 * through cycleIndex, so numbers below 1 act as board 1 and higher numbers wrap around;
 * BoardConditions::ofBoard joins the two results. Vulnerability is written three ways, for hand
 * records, for players and for a screen reader, while vulnerabilityOfWord accepts more spellings
 * than any one writer produces.
 */
#include "boardconditions.h"

namespace Deck {

namespace {

// Board 1 to 16; the cycle repeats after that.
const Vulnerability VulnerabilityCycle[16] = {
    Vulnerability::None, Vulnerability::NS,   Vulnerability::EW,   Vulnerability::All,
    Vulnerability::NS,   Vulnerability::EW,   Vulnerability::All,  Vulnerability::None,
    Vulnerability::EW,   Vulnerability::All,  Vulnerability::None, Vulnerability::NS,
    Vulnerability::All,  Vulnerability::None, Vulnerability::NS,   Vulnerability::EW,
};

int cycleIndex(int number, int length)
{
    // Clamps to at least 1, then makes the number zero-based before taking the remainder. With
    // length 16, board 1 gives 0 and board 17 gives 0 again; board 0 or -5 gives 0 as well.
    return (qMax(number, 1) - 1) % length;
}

}

int dealerOfBoard(int number)
{
    // Clockwise is indexed from board 1's dealer, so board 1 + SeatCount deals from the same seat
    // as board 1.
    return Clockwise[cycleIndex(number, SeatCount)];
}

Vulnerability vulnerabilityOfBoard(int number)
{
    // The 16 must match the length of VulnerabilityCycle; board 20 reads entry (20 - 1) % 16 = 3,
    // the same as board 4.
    return VulnerabilityCycle[cycleIndex(number, 16)];
}

bool isVulnerable(Vulnerability vulnerability, int seat)
{
    // A value outside the seats is never vulnerable, even under All.
    if (!isSeat(seat))
        return false;
    // All matches every seat; otherwise the seat's side picks the one value that must match, so
    // None matches no seat.
    return vulnerability == Vulnerability::All
        || vulnerability == (isNorthSouth(seat) ? Vulnerability::NS : Vulnerability::EW);
}

QString vulnerabilityWord(Vulnerability vulnerability)
{
    switch (vulnerability) {
    case Vulnerability::None: return QStringLiteral("None");
    case Vulnerability::NS: return QStringLiteral("NS");
    case Vulnerability::EW: return QStringLiteral("EW");
    case Vulnerability::All: return QStringLiteral("All");
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer; the
    // caller then gets an empty string.
    return {};
}

std::optional<Vulnerability> vulnerabilityOfWord(const QString &word)
{
    const QString w = word.trimmed();
    auto is = [&w](const char *name) { return w.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // Each spelling must match the whole trimmed word, so "N S" or "NorthSouth" give nothing.
    if (is("None") || is("Love") || is("-"))
        return Vulnerability::None;
    if (is("NS") || is("N-S") || is("North-South"))
        return Vulnerability::NS;
    if (is("EW") || is("E-W") || is("East-West"))
        return Vulnerability::EW;
    if (is("All") || is("Both"))
        return Vulnerability::All;
    return std::nullopt;
}

QString vulnerabilityText(Vulnerability vulnerability)
{
    switch (vulnerability) {
    case Vulnerability::None: return QStringLiteral("None");
    case Vulnerability::NS: return QStringLiteral("N-S");
    case Vulnerability::EW: return QStringLiteral("E-W");
    case Vulnerability::All: return QStringLiteral("Both");
    }
    return {};
}

QString spokenVulnerability(Vulnerability vulnerability)
{
    switch (vulnerability) {
    case Vulnerability::None: return QStringLiteral("none");
    case Vulnerability::NS: return QStringLiteral("North-South");
    case Vulnerability::EW: return QStringLiteral("East-West");
    case Vulnerability::All: return QStringLiteral("both");
    }
    return {};
}

}

BoardConditions BoardConditions::ofBoard(int number)
{
    return {Deck::dealerOfBoard(number), Deck::vulnerabilityOfBoard(number)};
}

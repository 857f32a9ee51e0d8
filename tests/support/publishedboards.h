#pragma once

#include <QString>

// Boards to hold the solver conversion against: the one deal the solver's
// own documentation prints, and deals whose tables, par and opening leads
// follow by hand, so that a wrong seat, strain, dealer or vulnerability
// number shows as a wrong figure rather than as a figure nobody can check.
//
// The documentation Debian ships with the solver (libdds-dev,
// /usr/share/doc/libdds-dev: dll-description.md, DLL-dds_x.htm and .pdf,
// "Par Calculation", "2014-11 Performance and Benchmarking", Alg-dds_x)
// prints no deal together with its table, par or solved leads: its par
// examples ("4S*-EW-1", "Par 110: NS 2S NS 2H") come without their deals.
namespace PublishedBoards {

// dll-description.md, "Data types" table, row "PBN" (the same example in
// DLL-dds_x.htm): a deal given from West, so North is the second hand.
inline const QString DocumentationExample = QStringLiteral(
    "W:T5.K4.652.A98542 K6.QJT976.QT7.Q6 432.A.AKJ93.JT73 AQJ987.8532.84.K");
// Its holdings as the solver takes them, [suit][solver hand N E S W], worked
// out by hand from the same table's rows "Bit 2 ... Bit 14: rank of deuce
// ... rank of ace" and "Holding" (A2 is 16384 + 4).
inline const unsigned DocumentationExampleHoldings[4][4] = {
    {0x2040, 0x001c, 0x5b80, 0x0420},   // N K6, E 432, S AQJ987, W T5
    {0x1ec0, 0x4000, 0x012c, 0x2010},   // N QJT976, E A, S 8532, W K4
    {0x1480, 0x6a08, 0x0110, 0x0064},   // N QT7, E AKJ93, S 84, W 652
    {0x1040, 0x0c88, 0x2000, 0x4334},   // N Q6, E JT73, S K, W A98542
};

// The sample deal that gives North-South spades and diamonds turned a seat
// clockwise: East-West hold them, so East-West's grand slam outranks
// North-South's, and par turns on East-West's vulnerability alone.
inline const QString OneSuitEachTurned = QStringLiteral(
    "N:.AKQJT98765432.. AKQJT98765432... ...AKQJT98765432 ..AKQJT98765432.");

// Two runners: West ♠765432 ♥AKQJT98, North ♠AKQJT98 ♦AKQJT9, East
// ♥765432 ♦8765432, South thirteen clubs. In notrump a heart lead runs
// West's seven hearts before North takes the rest, while any other lead
// lets the side that wins it run thirteen tricks.
inline const QString TwoRunners = QStringLiteral(
    "N:AKQJT98..AKQJT9. .765432.8765432. ...AKQJT98765432 765432.AKQJT98..");

}

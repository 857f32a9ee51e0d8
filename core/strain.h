// Strains: the four suits, numbered as suits are (spades 0 to clubs 3), and
// notrump 4.
#pragma once

#include "cards.h"

#include <QString>
#include <QStringView>
#include <array>

namespace Deck {

inline constexpr int NoTrump = 4;
inline constexpr int StrainCount = 5;

// The trick table's columns: notrump first, then spades to clubs.
inline constexpr std::array<int, StrainCount> TableStrains = {NoTrump, 0, 1, 2, 3};

constexpr bool isStrain(int strain) { return strain >= 0 && strain <= NoTrump; }

// "NT", or the suit as the style writes it: "S", "♠".
QString strainText(int strain, SuitStyle style = SuitStyle::Letters);
// "notrump", or the suit's name: "spades".
QString strainName(int strain);
// "NT" or "N" for notrump, "S", "H", "D", "C", in either case; -1 for
// anything else.
int strainOfText(QStringView text);

// "4S", "3NT", "2♥": a level and a strain as a bid is written.
QString bidText(int level, int strain, SuitStyle style = SuitStyle::Letters);

}

// The numbering the whole program shares.
//   seat   1 North, 2 West, 3 East (entered with boxes), 4 South (computed)
//   suit   0 spades, 1 hearts, 2 diamonds, 3 clubs
//   rank   1..13 for A K Q J 10 9 8 7 6 5 4 3 2 (highest first)
//   card   1..52 = 13 * suit + rank
//   box    1..156 = 52 * (seat - 1) + card, for seats 1 to 3
#pragma once

#include "seat.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

// How suits are written. Colour: the four symbols, hearts and diamonds red
// where colour shows; Outline: hearts and diamonds as outlined symbols, which
// a black-and-white printer keeps apart from spades and clubs; Letters: S, H,
// D, C, where symbols may not show, as in a terminal.
enum class SuitStyle { Colour, Outline, Letters };

namespace Deck {

inline constexpr int SuitCount = 4;
inline constexpr int RankCount = 13;
inline constexpr int CardCount = 52;
inline constexpr int EnteredSeats = 3;
inline constexpr int BoxCount = CardCount * EnteredSeats;
inline constexpr int HandSize = 13;
// Ticks needed before South can be completed.
inline constexpr int FullEntry = HandSize * EnteredSeats;

constexpr int cardNumber(int suit, int rank) { return RankCount * suit + rank; }
constexpr int suitOfCard(int card) { return (card - 1) / RankCount; }
constexpr int rankOfCard(int card) { return (card - 1) % RankCount + 1; }
constexpr int boxIndex(int seat, int card) { return CardCount * (seat - 1) + card; }
constexpr int seatOfBox(int box) { return (box - 1) / CardCount + 1; }
constexpr int cardOfBox(int box) { return (box - 1) % CardCount + 1; }

// The boxes of the same card in the other two entered seats, in the order
// the board updates them: West then East for a North box, North then East
// for a West box, West then North for an East box.
std::array<int, 2> otherBoxes(int box);

// "A", "K", "Q", "J", "10", "9" ... "2": the caption of a card box.
QString rankCaption(int rank);
// The caption followed by one blank: the piece a holding text is made of.
QString rankToken(int rank);

// One hand's ranks in one suit as bits: bit r set when rank r is held.
using RankSet = std::uint16_t;
constexpr RankSet withRank(RankSet set, int rank) { return RankSet(set | (1u << rank)); }
constexpr bool hasRank(RankSet set, int rank) { return (set >> rank) & 1u; }

// The holding text: the rank tokens of the held ranks, highest first
// ("A 10 2 "); a void is the empty text.
QString holdingText(RankSet ranks);

QChar suitLetter(int suit);         // S H D C
// The suit a letter stands for, either case; -1 when it is none.
int suitOfLetter(QChar letter);
// The suit a letter or a symbol stands for: S H D C in either case, the
// four symbols, and the outlined ones some hand records print; -1 for
// anything else.
int suitOfMarker(QChar marker);
// The rank letters of the notations (PBN, LIN, dealing scripts): A K Q J T
// 9 ... 2, where the boxes say 10.
char rankLetter(int rank);
// The rank a rank letter stands for, either case; 0 when it is none.
int rankOfLetter(QChar letter);
// The rank written at `at`: a rank letter, or "10" for the ten; 0 when
// there is none. *length, when given, is set to the characters it takes.
int rankAt(QStringView text, qsizetype at, qsizetype *length = nullptr);
QString suitSymbol(int suit);       // the four suit symbols
bool isRedSuit(int suit);
QString suitName(int suit);         // "spades" ...
QString rankName(int rank);         // "ace" ... "two"
// The suit as the style writes it: a symbol, an outlined symbol or a letter.
QString suitText(int suit, SuitStyle style);
// "SQ", "H10"; with symbols "♠Q".
QString cardText(int card, SuitStyle style = SuitStyle::Letters);
// "SQ", "HT": the card as the notations write it, the ten as "T".
QString cardCode(int card);
// "SQ", "sq", "H10", "HT", "♠Q", "♥10": a suit letter or symbol and a rank,
// blanks around; 0 for anything else.
int cardOfText(QStringView text);
// "queen of spades": the card as a player says it.
QString cardName(int card);

}

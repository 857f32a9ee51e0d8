/*
 * Converts between the program's numbering of seats, suits, ranks, cards and boxes and their
 * written forms: rank captions, letters and names, suit letters, symbols and names, and whole
 * cards. The readers (suitOfLetter, suitOfMarker, rankOfLetter, rankAt, cardOfText) return -1 or 0
 * for text they do not know. The writers index fixed tables directly and need a rank from 1 to 13
 * or a suit from 0 to 3.
 */
#include "cards.h"

namespace Deck {

namespace {
const char *const Captions[RankCount] = {"A", "K", "Q", "J", "10", "9", "8",
                                         "7", "6", "5", "4", "3", "2"};
const char *const RankNames[RankCount] = {"ace", "king", "queen", "jack", "ten",
                                          "nine", "eight", "seven", "six", "five",
                                          "four", "three", "two"};
const char *const SuitNames[SuitCount] = {"spades", "hearts", "diamonds", "clubs"};
}

std::array<int, 2> otherBoxes(int box)
{
    // Boxes come in blocks of CardCount for North, West and East, so the same card in another seat
    // is a whole block away: North box 5 gives 57 then 109, and East box 109 gives 57 then 5. Any
    // seat other than North or West is treated as East.
    switch (seatOfBox(box)) {
    case North: return {box + CardCount, box + 2 * CardCount};
    case West: return {box - CardCount, box + CardCount};
    default: return {box - CardCount, box - 2 * CardCount};
    }
}

QString rankCaption(int rank)
{
    // Rank 1 is the ace, so the table is read at rank - 1; there is no range check.
    return QString::fromLatin1(Captions[rank - 1]);
}

QString rankToken(int rank)
{
    return rankCaption(rank) + u' ';
}

QString holdingText(RankSet ranks)
{
    QString text;
    // Bits are tested from rank 1 upward, which writes the highest card first; bit 0 is never
    // read, and each token keeps its trailing blank.
    for (int rank = 1; rank <= RankCount; ++rank) {
        if (hasRank(ranks, rank))
            text += rankToken(rank);
    }
    return text;
}

QChar suitLetter(int suit)
{
    // The letters are in the order of the suit numbers, 0 for spades to 3 for clubs.
    return QLatin1Char("SHDC"[suit]);
}

int suitOfLetter(QChar letter)
{
    switch (letter.toUpper().unicode()) {
    case 'S': return 0;
    case 'H': return 1;
    case 'D': return 2;
    case 'C': return 3;
    default: return -1;
    }
}

int suitOfMarker(QChar marker)
{
    switch (marker.unicode()) {
    // The filled and the outlined symbol of a suit give the same suit; any other character falls
    // through to the letter test.
    case u'\u2660': case u'\u2664': return 0;
    case u'\u2665': case u'\u2661': return 1;
    case u'\u2666': case u'\u2662': return 2;
    case u'\u2663': case u'\u2667': return 3;
    default: return suitOfLetter(marker);
    }
}

namespace {
const char RankLetters[RankCount + 1] = "AKQJT98765432";
}

char rankLetter(int rank)
{
    return RankLetters[rank - 1];
}

int rankOfLetter(QChar letter)
{
    // A character outside Latin-1 becomes 0 here and matches no rank letter.
    const char c = letter.toUpper().toLatin1();
    for (int rank = 1; rank <= RankCount; ++rank) {
        if (RankLetters[rank - 1] == c && c != 0)
            return rank;
    }
    return 0;
}

int rankAt(QStringView text, qsizetype at, qsizetype *length)
{
    if (at < 0 || at >= text.size())
        return 0;
    // "10" is checked before the single letter because '1' alone is no rank letter; both
    // characters must be present. Rank 5 is the ten, fifth from the ace.
    const bool ten = text.at(at) == u'1' && at + 1 < text.size() && text.at(at + 1) == u'0';
    const int rank = ten ? 5 : rankOfLetter(text.at(at));
    if (length)
        *length = rank == 0 ? 0 : ten ? 2 : 1;
    return rank;
}

QString suitSymbol(int suit)
{
    static const char16_t Symbols[SuitCount] = {u'\u2660', u'\u2665', u'\u2666', u'\u2663'};
    return QString(QChar(Symbols[suit]));
}

bool isRedSuit(int suit)
{
    return suit == 1 || suit == 2;
}

QString suitName(int suit)
{
    return QString::fromLatin1(SuitNames[suit]);
}

QString rankName(int rank)
{
    return QString::fromLatin1(RankNames[rank - 1]);
}

QString suitText(int suit, SuitStyle style)
{
    switch (style) {
    case SuitStyle::Letters: return QString(suitLetter(suit));
    case SuitStyle::Outline: {
        // The white heart and diamond stand beside the black spade and club.
        static const char16_t Outlined[SuitCount] = {u'\u2660', u'\u2661', u'\u2662', u'\u2663'};
        return QString(QChar(Outlined[suit]));
    }
    // Colour, and any value outside the three styles, falls through to the filled symbols.
    case SuitStyle::Colour: break;
    }
    return suitSymbol(suit);
}

QString cardText(int card, SuitStyle style)
{
    return suitText(suitOfCard(card), style) + rankCaption(rankOfCard(card));
}

}

namespace Deck {

QString cardCode(int card)
{
    // Uses rankLetter, so the ten comes out as "HT", not "H10".
    return QString(suitLetter(suitOfCard(card))) + QLatin1Char(rankLetter(rankOfCard(card)));
}

int cardOfText(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 2)
        return 0;
    const int suit = suitOfMarker(text.at(0));
    qsizetype length = 0;
    const int rank = rankAt(text, 1, &length);
    // The suit must be the first character and one rank must fill the rest: "H10" has 3 = 1 + 2
    // characters, "SQx" has 3 against 1 + 1 and gives 0.
    return suit >= 0 && rank && 1 + length == text.size() ? cardNumber(suit, rank) : 0;
}

QString cardName(int card)
{
    return rankName(rankOfCard(card)) + QStringLiteral(" of ") + suitName(suitOfCard(card));
}

}

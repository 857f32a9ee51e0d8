// The ink of a suit in the windows and their pictures: hearts and diamonds
// red, as on the cards, spades and clubs black.
#pragma once

#include "cards.h"

#include <QColor>
#include <QString>

inline QColor suitInk(int suit)
{
    return Deck::isRedSuit(suit) ? QColor(0xc0, 0, 0) : QColor(Qt::black);
}

// The same as a style sheet's rule; empty for a black suit, which keeps the
// style's own colour.
inline QString suitInkStyle(int suit)
{
    return Deck::isRedSuit(suit) ? QStringLiteral("color: #c00000;") : QString();
}

#include "engine.h"

#include "board.h"
#include "cards.h"
#include "module1.h"
#include "toolkit.h"

namespace DealEngine {

const char *const TooManyCards[3] = {"North has too many cards!", "West has too many cards!",
                                     "East has too many cards!"};
const char *const FixSelectionFirst = "First, you must fix card selection error!";

namespace {

void clearHands(Board &b)
{
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            b.setHandText(seat, suit, QString());
    }
}

}

void cardClicked(int box)
{
    Board &b = *Module1::board();
    Module1::ErrorFlag = false;
    clearHands(b);
    Module1::CountChecks();

    const bool ticked = b.isTicked(box);
    const int card = Deck::cardOfBox(box);
    Module1::Cards[card] = ticked ? 0 : 1;
    for (int other : Deck::otherBoxes(box))
        b.setBoxEnabled(other, !ticked);
}

void writeEnteredHand(int seat)
{
    Board &b = *Module1::board();
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        Deck::RankSet held = 0;
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (b.isTicked(Deck::boxIndex(seat, Deck::cardNumber(suit, rank))))
                held = Deck::withRank(held, rank);
        }
        b.setHandText(seat, suit, Deck::holdingText(held));
    }
}

void showHands()
{
    Board &b = *Module1::board();
    if (Module1::ErrorFlag) {
        toolkit().messageBox(QString::fromLatin1(FixSelectionFirst));
        return;
    }
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        Deck::RankSet held = 0;
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (Module1::Cards[Deck::cardNumber(suit, rank)] == 1)
                held = Deck::withRank(held, rank);
        }
        b.setHandText(Deck::South, suit, Deck::holdingText(held));
    }
    for (int seat = Deck::North; seat <= Deck::East; ++seat) {
        writeEnteredHand(seat);
        b.repaintNow();
    }
    Module1::HandsDisplayed = true;
    b.setScreenshotEnabled(true);
}

}

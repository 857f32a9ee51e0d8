#include "module1.h"

#include "board.h"
#include "cards.h"
#include "engine.h"
#include "toolkit.h"

namespace Module1 {

namespace {
Board *g_board = nullptr;

int ticksBetween(const Board &b, int first, int last)
{
    int count = 0;
    for (int box = first; box <= last; ++box)
        count += b.isTicked(box) ? 1 : 0;
    return count;
}
}

void attachBoard(Board *b)
{
    g_board = b;
}

Board *board()
{
    return g_board;
}

void Initialize()
{
    Board &b = *g_board;
    b.focusParking();
    for (int box = 1; box <= Deck::BoxCount; ++box) {
        b.setTicked(box, false);
        b.setBoxEnabled(box, true);
    }
    for (int card = 1; card <= Deck::CardCount; ++card)
        Cards[card] = 1;
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            b.setHandText(seat, suit, QString());
    }
    b.setCountText(QStringLiteral("0"));
    // Unticking from code is no click, so no recount follows it: without these
    // steps a reset from a full board would leave Show Hands enabled with
    // nothing ticked, and pressing it would give South all 52 cards.
    ErrorFlag = false;
    HandsDisplayed = false;
    b.setShowHandsEnabled(false);
    b.setScreenshotEnabled(false);
}

void CountChecks()
{
    Board &b = *g_board;
    for (int seat = Deck::North; seat <= Deck::East; ++seat) {
        const int first = Deck::boxIndex(seat, 1);
        if (ticksBetween(b, first, first + Deck::CardCount - 1) > Deck::HandSize) {
            ErrorFlag = true;
            toolkit().messageBox(QString::fromLatin1(DealEngine::TooManyCards[seat - 1]));
        }
    }
    const int total = ticksBetween(b, 1, Deck::BoxCount);
    b.setCountText(QString::number(total));
    if (total == Deck::FullEntry) {
        b.setShowHandsEnabled(true);
        if (HandsDisplayed)
            b.setScreenshotEnabled(true);
    } else {
        b.setShowHandsEnabled(false);
        HandsDisplayed = false;
        b.setScreenshotEnabled(false);
    }
}

}

#include "module1.h"

#include "board.h"
#include "cards.h"

namespace {

int ticksBetween(const Board &b, int first, int last)
{
    int count = 0;
    for (int box = first; box <= last; ++box)
        count += b.isTicked(box) ? 1 : 0;
    return count;
}

}

void Module1::clearHands()
{
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            m_board.setHandText(seat, suit, QString());
    }
}

void Module1::Initialize()
{
    Board &b = m_board;
    b.focusParking();
    for (int box = 1; box <= Deck::BoxCount; ++box) {
        b.setTicked(box, false);
        b.setBoxEnabled(box, true);
    }
    for (int card = 1; card <= Deck::CardCount; ++card)
        Cards[card] = 1;
    clearHands();
    b.setCountText(QStringLiteral("0"));
    // Unticking from code is no click, so no recount follows it: without these
    // steps a reset from a full board would leave Show Hands enabled with
    // nothing ticked, and pressing it would give South all 52 cards.
    ErrorFlag = false;
    HandsDisplayed = false;
    b.setShowHandsEnabled(false);
    b.setScreenshotEnabled(false);
}

void Module1::CountChecks()
{
    Board &b = m_board;
    for (int seat = Deck::North; seat <= Deck::East; ++seat) {
        const int first = Deck::boxIndex(seat, 1);
        if (ticksBetween(b, first, first + Deck::CardCount - 1) > Deck::HandSize) {
            ErrorFlag = true;
            b.report(tooManyCards(seat));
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

void Module1::cardClicked(int box)
{
    ErrorFlag = false;
    clearHands();
    CountChecks();

    const bool ticked = m_board.isTicked(box);
    Cards[Deck::cardOfBox(box)] = ticked ? 0 : 1;
    for (int other : Deck::otherBoxes(box))
        m_board.setBoxEnabled(other, !ticked);
}

void Module1::writeEnteredHand(int seat)
{
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        Deck::RankSet held = 0;
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (m_board.isTicked(Deck::boxIndex(seat, Deck::cardNumber(suit, rank))))
                held = Deck::withRank(held, rank);
        }
        m_board.setHandText(seat, suit, Deck::holdingText(held));
    }
}

void Module1::showHands()
{
    if (ErrorFlag) {
        m_board.report(Report::FixSelectionFirst);
        return;
    }
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        Deck::RankSet held = 0;
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (Cards[Deck::cardNumber(suit, rank)] == 1)
                held = Deck::withRank(held, rank);
        }
        m_board.setHandText(Deck::South, suit, Deck::holdingText(held));
    }
    for (int seat = Deck::North; seat <= Deck::East; ++seat) {
        writeEnteredHand(seat);
        m_board.repaintNow();
    }
    HandsDisplayed = true;
    m_board.setScreenshotEnabled(true);
}

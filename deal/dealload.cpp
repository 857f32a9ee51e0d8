#include "dealload.h"

#include "board.h"
#include "engine.h"
#include "module1.h"

namespace DealLoad {

QString loadDeal(const Deal &deal)
{
    if (!deal.isComplete())
        return Pbn::incompleteDealError();
    Board *board = Module1::board();
    if (!board)
        return QStringLiteral("There is no board to put the deal on.");

    Module1::Initialize();
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = deal.seatOfCard[card];
        if (seat == Deck::South)
            continue;
        // A tick from code runs no handler, so the click's rules run here.
        const int box = Deck::boxIndex(seat, card);
        board->setTicked(box, true);
        DealEngine::cardClicked(box);
    }
    DealEngine::showHands();
    return QString();
}

Deal tickedCards()
{
    Deal deal;
    const Board *board = Module1::board();
    if (!board)
        return deal;
    for (int card = 1; card <= Deck::CardCount; ++card) {
        for (int seat = Deck::North; seat <= Deck::EnteredSeats; ++seat) {
            if (board->isTicked(Deck::boxIndex(seat, card)))
                deal.seatOfCard[card] = seat;
        }
    }
    return deal;
}

std::optional<Deal> shownDeal()
{
    const Board *board = Module1::board();
    if (!board || !Module1::HandsDisplayed)
        return std::nullopt;
    Deal deal;
    for (int card = 1; card <= Deck::CardCount; ++card) {
        for (int seat = Deck::North; seat <= Deck::EnteredSeats; ++seat) {
            if (board->isTicked(Deck::boxIndex(seat, card)))
                deal.seatOfCard[card] = seat;
        }
        if (Module1::Cards[card] == 1)
            deal.seatOfCard[card] = Deck::South;
    }
    if (!deal.isComplete())
        return std::nullopt;
    return deal;
}

}

#include "dealload.h"

#include "board.h"
#include "module1.h"

namespace DealLoad {

QString loadDeal(Module1 &rules, const Deal &deal)
{
    if (!deal.isComplete())
        return Pbn::incompleteDealError();

    rules.Initialize();
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = deal.seatOfCard[card];
        if (seat == Deck::South)
            continue;
        // A tick from code runs no handler, so the click's rules run here.
        const int box = Deck::boxIndex(seat, card);
        rules.board().setTicked(box, true);
        rules.cardClicked(box);
    }
    rules.showHands();
    return QString();
}

Deal tickedCards(const Module1 &rules)
{
    Deal deal;
    for (int card = 1; card <= Deck::CardCount; ++card) {
        for (int seat = Deck::North; seat <= Deck::EnteredSeats; ++seat) {
            if (rules.board().isTicked(Deck::boxIndex(seat, card)))
                deal.seatOfCard[card] = seat;
        }
    }
    return deal;
}

std::optional<Deal> shownDeal(const Module1 &rules)
{
    if (!rules.HandsDisplayed)
        return std::nullopt;
    Deal deal = tickedCards(rules);
    for (int card = 1; card <= Deck::CardCount; ++card) {
        if (rules.Cards[card] == 1)
            deal.seatOfCard[card] = Deck::South;
    }
    if (!deal.isComplete())
        return std::nullopt;
    return deal;
}

}

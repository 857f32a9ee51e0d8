#include "pbnboard.h"

namespace Deck {

Holdings holdingsOf(const Deal &deal)
{
    Holdings hands{};
    for (int card = 1; card <= CardCount; ++card) {
        const int seat = deal.seatOfCard[card];
        if (isSeat(seat)) {
            auto &holding = hands[size_t(seat - 1)][size_t(suitOfCard(card))];
            holding = withRank(holding, rankOfCard(card));
        }
    }
    return hands;
}

}

namespace PbnBoard {

QByteArray escaped(QByteArrayView utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\r' || c == '\n') {
            out += ' ';
            continue;
        }
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

void appendTag(QByteArray &out, QByteArrayView name, QByteArrayView valueUtf8)
{
    out.append('[').append(name).append(" \"");
    // Most values need no escaping, and a hundred thousand boards are
    // written at a time.
    bool plain = true;
    for (const char c : valueUtf8)
        plain = plain && c != '"' && c != '\\' && c != '\r' && c != '\n';
    if (plain)
        out.append(valueUtf8);
    else
        out.append(escaped(valueUtf8));
    out.append("\"]");
}

void appendDeal(QByteArray &out, const Deck::Holdings &hands, int first)
{
    if (!Deck::isSeat(first))
        first = Deck::North;
    out.append(Deck::seatLetter(first).toLatin1()).append(':');
    int seat = first;
    for (int i = 0; i < Deck::SeatCount; ++i, seat = Deck::nextSeat(seat)) {
        if (i > 0)
            out.append(' ');
        const auto &hand = hands[size_t(seat - 1)];
        if ((hand[0] | hand[1] | hand[2] | hand[3]) == 0) {
            out.append('-');
            continue;
        }
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            if (suit > 0)
                out.append('.');
            for (int rank = 1; rank <= Deck::RankCount; ++rank) {
                if (Deck::hasRank(hand[size_t(suit)], rank))
                    out.append(Deck::rankLetter(rank));
            }
        }
    }
}

QByteArray dealValue(const Deal &deal, int first)
{
    QByteArray value;
    value.reserve(2 + 4 * (Deck::RankCount + 4));
    appendDeal(value, Deck::holdingsOf(deal), first);
    return value;
}

void Roster::setConditions(const BoardConditions &conditions)
{
    dealer = Deck::seatLetter(conditions.dealer).toLatin1();
    vulnerable = Deck::vulnerabilityWord(conditions.vulnerability).toLatin1();
    dealFirst = conditions.dealer;
}

void append(QByteArray &out, const Roster &roster, const Deck::Holdings &hands, QByteArrayView lineEnd)
{
    auto tag = [&](const char *name, QByteArrayView value) {
        appendTag(out, name, value);
        out.append(lineEnd);
    };
    tag("Event", roster.event);
    tag("Site", roster.site);
    tag("Date", roster.date);
    tag("Board", roster.board);
    for (const char *seat : {"West", "North", "East", "South"})
        tag(seat, roster.players);
    tag("Dealer", roster.dealer);
    tag("Vulnerable", roster.vulnerable);
    out.append("[Deal \"");
    appendDeal(out, hands, roster.dealFirst);
    out.append("\"]").append(lineEnd);
    if (roster.scoring)
        tag("Scoring", "?");
    for (const char *name : {"Declarer", "Contract", "Result"})
        tag(name, "?");
    out.append(lineEnd);
}

}

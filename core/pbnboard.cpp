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

namespace {

// Calls each(name, value) for the roster's tags in the standard's order.
template <typename Each>
void eachTag(const Roster &roster, const Deck::Holdings &hands, Each each)
{
    each("Event", roster.event);
    each("Site", roster.site);
    each("Date", roster.date);
    each("Board", roster.board);
    // The seats' tags, West first.
    each("West", roster.players[size_t(Deck::West - 1)]);
    each("North", roster.players[size_t(Deck::North - 1)]);
    each("East", roster.players[size_t(Deck::East - 1)]);
    each("South", roster.players[size_t(Deck::South - 1)]);
    each("Dealer", roster.dealer);
    each("Vulnerable", roster.vulnerable);
    QByteArray deal;
    deal.reserve(2 + 4 * (Deck::RankCount + 4));
    appendDeal(deal, hands, roster.dealFirst);
    each("Deal", deal);
    if (roster.scoring)
        each("Scoring", QByteArrayView("?"));
    each("Declarer", roster.declarer);
    each("Contract", roster.contract);
    each("Result", roster.result);
}

}

void append(QByteArray &out, const Roster &roster, const Deck::Holdings &hands, QByteArrayView lineEnd)
{
    eachTag(roster, hands, [&](const char *name, QByteArrayView value) {
        appendTag(out, name, value);
        out.append(lineEnd);
    });
    out.append(lineEnd);
}

QList<std::pair<QString, QString>> tags(const Roster &roster, const Deck::Holdings &hands)
{
    QList<std::pair<QString, QString>> list;
    eachTag(roster, hands, [&](const char *name, QByteArrayView value) {
        list.append({QString::fromLatin1(name), QString::fromUtf8(value)});
    });
    return list;
}

}

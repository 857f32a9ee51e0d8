#include "auction.h"

namespace {

// Bids rank by level, then clubs, diamonds, hearts, spades, notrump.
int bidRank(const Call &call)
{
    const int strainRank = call.strain == Deck::NoTrump ? 4 : 3 - call.strain;
    return call.level * 5 + strainRank;
}

}

Auction::Auction(int dealer)
    : m_dealer(Deck::isSeat(dealer) ? dealer : Deck::North)
{
}

QList<Call> Auction::plainCalls() const
{
    QList<Call> plain;
    plain.reserve(m_calls.size());
    for (const MadeCall &made : m_calls)
        plain.append(made.call);
    return plain;
}

int Auction::seatOfCall(qsizetype index) const
{
    int seat = m_dealer;
    for (qsizetype i = 0; i < index % Deck::SeatCount; ++i)
        seat = Deck::nextSeat(seat);
    return seat;
}

bool Auction::isOver() const
{
    // Three passes after a call end it; four at the start are that too,
    // the first pass being the call the other three follow.
    const qsizetype n = m_calls.size();
    if (n < 4)
        return false;
    for (qsizetype i = n - 3; i < n; ++i) {
        if (m_calls[i].call.kind != Call::Kind::Pass)
            return false;
    }
    return true;
}

bool Auction::passedOut() const
{
    if (m_calls.size() != 4)
        return false;
    for (const MadeCall &made : m_calls) {
        if (made.call.kind != Call::Kind::Pass)
            return false;
    }
    return true;
}

int Auction::toCall() const
{
    return isOver() ? 0 : seatOfCall(m_calls.size());
}

QString Auction::refusal(const Call &call, SuitStyle style) const
{
    if (call.isBid() && (call.level < 1 || call.level > 7 || !Deck::isStrain(call.strain)))
        return QStringLiteral("A bid is a level 1 to 7 and a strain.");
    if (isOver()) {
        return passedOut() ? QStringLiteral("The auction is over: the board was passed out.")
                           : QStringLiteral("The auction is over: three passes followed the last call.");
    }
    const int seat = toCall();
    // The last bid, who made it, and what has happened to it since.
    qsizetype lastBid = -1;
    Doubling doubling = Doubling::Undoubled;
    qsizetype doubledAt = -1;
    for (qsizetype i = 0; i < m_calls.size(); ++i) {
        const Call &made = m_calls[i].call;
        if (made.isBid()) {
            lastBid = i;
            doubling = Doubling::Undoubled;
        } else if (made.kind == Call::Kind::Double) {
            doubling = Doubling::Doubled;
            doubledAt = i;
        } else if (made.kind == Call::Kind::Redouble) {
            doubling = Doubling::Redoubled;
        }
    }
    const QString who = Deck::seatName(seat);
    switch (call.kind) {
    case Call::Kind::Pass:
        return {};
    case Call::Kind::Bid:
        if (lastBid >= 0 && bidRank(call) <= bidRank(m_calls[lastBid].call)) {
            return QStringLiteral("%1 is not higher than %2.")
                .arg(Deck::callText(call, style), Deck::callText(m_calls[lastBid].call, style));
        }
        return {};
    case Call::Kind::Double:
        if (lastBid < 0)
            return QStringLiteral("%1 cannot double: there is no bid to double.").arg(who);
        if (seatOfCall(lastBid) == seat)
            return QStringLiteral("%1 cannot double: the last bid is his own.").arg(who);
        if (Deck::sameSide(seatOfCall(lastBid), seat))
            return QStringLiteral("%1 cannot double: the last bid is his partner's.").arg(who);
        if (doubling == Doubling::Doubled)
            return QStringLiteral("%1 cannot double: %2 is doubled already.")
                .arg(who, Deck::callText(m_calls[lastBid].call, style));
        if (doubling == Doubling::Redoubled)
            return QStringLiteral("%1 cannot double: %2 is redoubled.")
                .arg(who, Deck::callText(m_calls[lastBid].call, style));
        return {};
    case Call::Kind::Redouble:
        if (doubling == Doubling::Redoubled)
            return QStringLiteral("%1 cannot redouble: %2 is redoubled already.")
                .arg(who, Deck::callText(m_calls[lastBid].call, style));
        if (doubling != Doubling::Doubled)
            return QStringLiteral("%1 cannot redouble: nothing has been doubled.").arg(who);
        if (Deck::sameSide(seatOfCall(doubledAt), seat))
            return QStringLiteral("%1 cannot redouble: the double is his own side's.").arg(who);
        return {};
    }
    return {};
}

bool Auction::add(const MadeCall &call, QString *error, SuitStyle style)
{
    const QString why = refusal(call.call, style);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    m_calls.append(call);
    return true;
}

void Auction::setExplanation(qsizetype index, const QString &explanation)
{
    if (index >= 0 && index < m_calls.size())
        m_calls[index].explanation = explanation;
}

bool Auction::takeBack()
{
    if (m_calls.isEmpty())
        return false;
    m_calls.removeLast();
    return true;
}

std::optional<Contract> Auction::contract() const
{
    if (!isOver())
        return std::nullopt;
    return Deck::contractOfAuction(plainCalls(), m_dealer);
}

Auction::Reading Auction::fromCalls(const QList<MadeCall> &calls, int dealer, SuitStyle style)
{
    Reading reading{Auction(dealer), {}, -1};
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (!reading.auction.add(calls[i], &reading.error, style)) {
            reading.refusedAt = i;
            break;
        }
    }
    return reading;
}

namespace Deck {

QString spokenCall(const Call &call)
{
    switch (call.kind) {
    case Call::Kind::Pass: return QStringLiteral("pass");
    case Call::Kind::Double: return QStringLiteral("double");
    case Call::Kind::Redouble: return QStringLiteral("redouble");
    case Call::Kind::Bid: break;
    }
    static const char *const Levels[] = {"one", "two", "three", "four", "five", "six", "seven"};
    const QString level = QString::fromLatin1(Levels[qBound(1, call.level, 7) - 1]);
    QString strain = strainName(call.strain);
    // "one spade", "two spades"; notrump stays as it is.
    if (call.level == 1 && call.strain != NoTrump)
        strain.chop(1);
    return level + u' ' + strain;
}

QString spokenBids(QStringView text)
{
    QString spoken;
    qsizetype at = 0;
    while (at < text.size()) {
        const bool wordStarts = at == 0 || !text.at(at - 1).isLetterOrNumber();
        if (wordStarts && at + 1 < text.size() && !text.at(at + 1).isSpace()) {
            if (const auto bid = readBid(text, at);
                bid && (bid->end == text.size() || !text.at(bid->end).isLetterOrNumber())) {
                spoken += spokenCall(Call::bid(bid->level, bid->strain));
                at = bid->end;
                continue;
            }
        }
        spoken += text.at(at++);
    }
    return spoken;
}

QString spokenMadeCall(int seat, const MadeCall &call)
{
    QString text = seatName(seat) + QStringLiteral(": ") + spokenCall(call.call);
    if (call.alerted) {
        text += QStringLiteral(", alerted");
        if (!call.explanation.isEmpty())
            text += QStringLiteral(": ") + call.explanation;
    } else if (!call.explanation.isEmpty()) {
        // A file's note on a call is no alert, but is as much to be heard.
        text += QStringLiteral(", explained: ") + call.explanation;
    }
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

}

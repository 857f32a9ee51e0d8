#include "typeddeal.h"

#include "cards.h"
#include "printable.h"

#include <array>

namespace TypedDeal {

namespace {

QString possessive(int seat)
{
    return Deck::seatName(seat) + QStringLiteral("'s");
}

// A card's name opens the sentence.
QString sentence(QString text)
{
    text[0] = text[0].toUpper();
    return text;
}

bool isVoidMark(QChar c)
{
    return c == u'-' || c == u'\u2013' || c == u'\u2014';
}

class HandReader {
public:
    HandReader(const QString &text, int seat)
        : m_text(text)
        , m_seat(seat)
    {
    }

    Hand read()
    {
        if (m_text.trimmed().isEmpty())
            return m_hand;
        m_hand.blank = false;
        bool suitMarked = false;
        bool dotted = false;
        for (QChar c : m_text) {
            suitMarked = suitMarked || Deck::suitOfMarker(c) >= 0;
            dotted = dotted || c == u'.';
        }
        if (suitMarked)
            readMarked();
        else
            readSeparated(dotted);
        return m_hand;
    }

private:
    // Four holdings in suit order. Separated by blanks, a run of blanks is
    // one separator; separated by dots, blanks count for nothing and nothing
    // between two dots is a void.
    void readSeparated(bool dotted)
    {
        QStringList holdings = dotted ? m_text.split(u'.') : m_text.simplified().split(u' ', Qt::SkipEmptyParts);
        if (holdings.size() > Deck::SuitCount) {
            error(QStringLiteral("%1 hand has more than four suits.").arg(possessive(m_seat)));
            holdings.resize(Deck::SuitCount);
        }
        for (int suit = 0; suit < holdings.size(); ++suit) {
            const QString &holding = holdings.at(suit);
            for (qsizetype i = 0; i < holding.size(); ++i) {
                if (!holding.at(i).isSpace())
                    i = readCard(holding, i, suit);
            }
        }
    }

    // Each holding after its suit's letter or symbol.
    void readMarked()
    {
        int suit = -1;
        std::array<bool, Deck::SuitCount> named{};
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (c.isSpace() || c == u'.' || c == u',' || c == u':')
                continue;
            const int marked = Deck::suitOfMarker(c);
            if (marked >= 0) {
                if (named[marked])
                    error(QStringLiteral("%1 hand names %2 twice.").arg(possessive(m_seat), Deck::suitName(marked)));
                named[marked] = true;
                suit = marked;
                continue;
            }
            if (suit < 0 && !isVoidMark(c)) {
                error(QStringLiteral("In %1 hand, the cards before the first suit letter belong to no suit.")
                          .arg(possessive(m_seat)));
                return;
            }
            i = readCard(m_text, i, suit);
        }
    }

    // Reads the rank at i into the suit; returns the index of its last
    // character.
    qsizetype readCard(const QString &text, qsizetype i, int suit)
    {
        const QChar c = text.at(i);
        if (isVoidMark(c))
            return i;
        qsizetype length = 0;
        const int rank = Deck::rankAt(text, i, &length);
        if (rank == 0) {
            if (c == u'1')
                error(QStringLiteral("In %1 hand, \"1\" is no rank: the ten is \"T\" or \"10\".")
                          .arg(possessive(m_seat)));
            else
                error(QStringLiteral("In %1 hand, \"%2\" is neither a rank nor a suit.")
                          .arg(possessive(m_seat), printable(QString(c))));
            return i;
        }
        if (Deck::hasRank(m_hand.suits[suit], rank)) {
            error(sentence(QStringLiteral("%1 is twice in %2 hand.")
                               .arg(cardName(Deck::cardNumber(suit, rank)), possessive(m_seat))));
        }
        m_hand.suits[suit] = Deck::withRank(m_hand.suits[suit], rank);
        return i + length - 1;
    }

    void error(const QString &text)
    {
        if (!m_hand.errors.contains(text))
            m_hand.errors << text;
    }

    const QString &m_text;
    int m_seat;
    Hand m_hand;
};

QString joinedSeats(const QList<int> &seats)
{
    QStringList names;
    for (int seat : seats)
        names << possessive(seat);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString singularSuit(int suit)
{
    return Deck::suitName(suit).chopped(1);
}

}

Hand parseHand(const QString &text, int seat)
{
    return HandReader(text, seat).read();
}

bool Check::hasMessages() const
{
    for (const QStringList &list : messages) {
        if (!list.isEmpty())
            return true;
    }
    return false;
}

Check check(const std::array<QString, LineCount> &lines, int editedLine)
{
    Check result;
    result.lines = lines;
    for (int line = 0; line < LineCount; ++line) {
        result.hands[line] = parseHand(lines[line], LineSeats[line]);
        result.messages[line] = result.hands[line].errors;
    }
    for (int line = 0; line < LineCount; ++line) {
        const int count = result.hands[line].cardCount();
        if (count > Deck::HandSize)
            result.messages[line] << QStringLiteral("%1 has %2 cards.").arg(Deck::seatName(LineSeats[line])).arg(count);
    }
    for (int card = 1; card <= Deck::CardCount; ++card) {
        QList<int> holders;
        for (int line = 0; line < LineCount; ++line) {
            if (result.hands[line].holds(card))
                holders << line;
        }
        if (holders.size() < 2)
            continue;
        QList<int> seats;
        for (int line : holders)
            seats << LineSeats[line];
        const QString text = sentence(QStringLiteral("%1 is in %2 hands.").arg(cardName(card), joinedSeats(seats)));
        for (int line : holders)
            result.messages[line] << text;
    }

    if (!result.hasMessages()) {
        int full = 0;
        int open = -1;
        for (int line = 0; line < LineCount; ++line) {
            if (result.hands[line].cardCount() == Deck::HandSize)
                ++full;
            else
                open = line;
        }
        if (full == LineCount - 1 && open != editedLine) {
            std::array<Deck::RankSet, Deck::SuitCount> rest{};
            for (int card = 1; card <= Deck::CardCount; ++card) {
                bool held = false;
                for (int line = 0; line < LineCount; ++line)
                    held = held || (line != open && result.hands[line].holds(card));
                if (!held)
                    rest[Deck::suitOfCard(card)] = Deck::withRank(rest[Deck::suitOfCard(card)], Deck::rankOfCard(card));
            }
            result.lines[open] = handText(rest);
            result.hands[open] = parseHand(result.lines[open], LineSeats[open]);
            result.filledLine = open;
        }
    }

    Deal deal;
    for (int card = 1; card <= Deck::CardCount; ++card) {
        for (int line = 0; line < LineCount; ++line) {
            if (result.hands[line].holds(card))
                deal.seatOfCard[card] = LineSeats[line];
        }
        if (deal.seatOfCard[card] == 0)
            result.unplaced << card;
    }
    if (!result.hasMessages() && deal.isComplete())
        result.deal = deal;
    return result;
}

QString handText(const std::array<Deck::RankSet, Deck::SuitCount> &suits)
{
    QStringList holdings;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        QString holding;
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (Deck::hasRank(suits[suit], rank))
                holding += rank == 5 ? QStringLiteral("T") : Deck::rankCaption(rank);
        }
        holdings << (holding.isEmpty() ? QStringLiteral("-") : holding);
    }
    return holdings.join(u' ');
}

std::array<QString, LineCount> linesOf(const Deal &deal)
{
    std::array<QString, LineCount> lines;
    for (int line = 0; line < LineCount; ++line) {
        const int seat = LineSeats[line];
        if (deal.cardCount(seat) == 0)
            continue;
        lines[line] = handText(deal.hand(seat).suits);
    }
    return lines;
}

QString cardName(int card)
{
    return QStringLiteral("the ") + Deck::cardName(card);
}

QString spokenCounts(const Hand &hand)
{
    const int count = hand.cardCount();
    QStringList lengths;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        const int length = hand.length(suit);
        lengths << QStringLiteral("%1 %2").arg(length).arg(length == 1 ? singularSuit(suit) : Deck::suitName(suit));
    }
    return QStringLiteral("%1 %2: %3")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("card") : QStringLiteral("cards"), lengths.join(QStringLiteral(", ")));
}

namespace {

// The cards' ranks suit by suit, each in the words the caller gives a rank.
std::array<QStringList, Deck::SuitCount> ranksBySuit(const QList<int> &cards, QString (*word)(int rank))
{
    std::array<QStringList, Deck::SuitCount> ranks;
    for (int card : cards)
        ranks[Deck::suitOfCard(card)] << word(Deck::rankOfCard(card));
    return ranks;
}

}

QString unplacedText(const QList<int> &cards)
{
    if (cards.isEmpty())
        return QString();
    const auto ranks = ranksBySuit(cards, Deck::rankCaption);
    QStringList suits;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        suits << Deck::suitSymbol(suit) + u' '
                + (ranks[suit].isEmpty() ? QStringLiteral("\u2014") : ranks[suit].join(u' '));
    }
    return suits.join(QStringLiteral("   "));
}

QString spokenUnplaced(const QList<int> &cards)
{
    if (cards.isEmpty())
        return QString();
    const auto ranks = ranksBySuit(cards, Deck::rankName);
    QStringList suits;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        if (!ranks[suit].isEmpty())
            suits << Deck::suitName(suit) + u' ' + ranks[suit].join(QStringLiteral(", "));
    }
    return QStringLiteral("%1 %2 unplaced: %3")
        .arg(cards.size())
        .arg(cards.size() == 1 ? QStringLiteral("card") : QStringLiteral("cards"), suits.join(QStringLiteral("; ")));
}

}

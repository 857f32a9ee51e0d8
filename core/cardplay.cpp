/*
 * Keeps the play as the ordered list of cards played, a played flag for each card, and the leader
 * of each trick, and works out everything else from these. play checks mayPlay, appends the card
 * and, on every fourth card, uses trickWinner to add the next leader; truncate undoes this by
 * clearing flags and shrinking both lists. toMove, currentTrick, legalCards and whyNot read the
 * position from the number of cards played modulo four and from the last leader, so m_leaders must
 * hold one more entry than the tricks done.
 */
#include "cardplay.h"

#include <QRegularExpression>

namespace Deck {

int trickWinner(const std::array<int, 4> &cards, int trump)
{
    // Rank 1 is the ace, so a smaller rank number is the higher card. A card takes over when it is
    // in the best card's suit and higher, or when it is a trump and the best is not. With hearts
    // trumps, S5 SK H2 SA: SK beats S5, H2 ruffs, SA is not a trump, so the result is index 2.
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        const int suit = suitOfCard(cards[i]);
        const int bestSuit = suitOfCard(cards[best]);
        const bool higher = rankOfCard(cards[i]) < rankOfCard(cards[best]);
        if (suit == bestSuit ? higher : suit == trump)
            best = i;
    }
    return best;
}

}

CardPlay::CardPlay(const Deal &deal, int strain, int declarer)
    : m_deal(deal)
    , m_strain(strain)
    , m_declarer(declarer)
    , m_leaders{Deck::leftHandOpponent(declarer)}
{
    m_played.reserve(Deck::CardCount);
}

int CardPlay::toMove() const
{
    // m_leaders is empty only in a default-constructed play, which has no deal, so nobody is to
    // move.
    if (finished() || m_leaders.isEmpty())
        return 0;
    int seat = trickLeader();
    // Takes one clockwise step from the leader for each card already in the trick; with two cards
    // down, the mover is two seats after the leader.
    for (qsizetype i = 0; i < m_played.size() % 4; ++i)
        seat = Deck::nextSeat(seat);
    return seat;
}

QList<int> CardPlay::currentTrick() const
{
    // tricksDone() * 4 is the index of the first card of the unfinished trick; after 9 cards,
    // mid(8) leaves only the ninth.
    return m_played.mid(qsizetype(tricksDone()) * 4);
}

int CardPlay::declarerTricks() const
{
    int tricks = 0;
    // trickWonBy reads the leader of the next trick, since the winner of each trick leads the one
    // after it.
    for (int trick = 0; trick < tricksDone(); ++trick)
        tricks += Deck::sameSide(trickWonBy(trick), m_declarer) ? 1 : 0;
    return tricks;
}

bool CardPlay::inHand(int card) const
{
    // Seat 0 in the deal means no one holds the card, so it counts as not in hand even when it was
    // never played.
    return card >= 1 && card <= Deck::CardCount && m_deal.seatOfCard[card] != 0 && !m_gone[card];
}

Deal CardPlay::remaining() const
{
    Deal deal = m_deal;
    // Clearing the seat of each played card leaves only the unplayed cards with a holder.
    for (const int card : m_played)
        deal.seatOfCard[card] = 0;
    return deal;
}

QList<int> CardPlay::legalCards() const
{
    QList<int> cards;
    const int seat = toMove();
    if (!seat)
        return cards;
    const QList<int> trick = currentTrick();
    const int led = trick.isEmpty() ? -1 : Deck::suitOfCard(trick.first());
    bool canFollow = false;
    // First pass: whether the mover holds the led suit. With nothing led, led is -1 and the loop
    // never runs, so canFollow stays false and every held card is legal.
    for (int card = 1; card <= Deck::CardCount && led >= 0 && !canFollow; ++card)
        canFollow = holder(card) == seat && inHand(card) && Deck::suitOfCard(card) == led;
    // Card numbers run by suit and then by rank, which gives the lowest suit first and the highest
    // rank first.
    for (int card = 1; card <= Deck::CardCount; ++card) {
        if (holder(card) == seat && inHand(card) && (!canFollow || Deck::suitOfCard(card) == led))
            cards << card;
    }
    return cards;
}

bool CardPlay::mayPlay(int card) const
{
    const int seat = toMove();
    if (!seat || !inHand(card) || holder(card) != seat)
        return false;
    // Does the same test as legalCards without building a list; the led card is the first of the
    // last inTrick cards played.
    const qsizetype inTrick = m_played.size() % 4;
    if (inTrick == 0)
        return true;
    const int led = Deck::suitOfCard(m_played[m_played.size() - inTrick]);
    if (Deck::suitOfCard(card) == led)
        return true;
    // Any unplayed card of the led suit still in the mover's hand rules out every other suit.
    for (int rank = 1; rank <= Deck::RankCount; ++rank) {
        const int other = Deck::cardNumber(led, rank);
        if (holder(other) == seat && inHand(other))
            return false;
    }
    return true;
}

QString CardPlay::whyNot(int card) const
{
    // The range is checked first so that cardName and holder are never given a number outside
    // 1..52.
    if (card < 1 || card > Deck::CardCount)
        return QStringLiteral("That is no card.");
    if (mayPlay(card))
        return {};
    const QString name = Deck::cardName(card);
    const int seat = toMove();
    if (!seat)
        return QStringLiteral("Every card has been played.");
    if (!inHand(card))
        return QStringLiteral("The %1 has been played.").arg(name);
    // On lead, a card held by someone else means the wrong player; in the middle of a trick it
    // means the mover lacks that card.
    if (holder(card) != seat) {
        if (currentTrick().isEmpty())
            return QStringLiteral("%1 is not on lead: %2 is.").arg(Deck::seatName(holder(card)), Deck::seatName(seat));
        return QStringLiteral("%1 has no %2: it is %3's.")
            .arg(Deck::seatName(seat), name, Deck::seatName(holder(card)));
    }
    if (!legalCards().contains(card)) {
        return QStringLiteral("%1 must follow suit in %2.")
            .arg(Deck::seatName(seat), Deck::suitName(Deck::suitOfCard(currentTrick().first())));
    }
    return {};
}

bool CardPlay::play(int card)
{
    if (card < 1 || card > Deck::CardCount || !mayPlay(card))
        return false;
    m_played << card;
    m_gone[card] = true;
    // Each fourth card completes a trick. trickWinner returns the winner's position in play order,
    // which becomes a seat by stepping clockwise from the leader that many times.
    if (m_played.size() % 4 == 0) {
        std::array<int, 4> trick{};
        std::copy(m_played.cend() - 4, m_played.cend(), trick.begin());
        int seat = trickLeader();
        for (int i = 0; i < Deck::trickWinner(trick, m_strain); ++i)
            seat = Deck::nextSeat(seat);
        m_leaders << seat;
    }
    return true;
}

void CardPlay::truncate(int count)
{
    count = qBound(0, count, int(m_played.size()));
    // Flags are cleared before the resize because this loop reads the cards that the resize
    // removes.
    for (qsizetype i = count; i < m_played.size(); ++i)
        m_gone[m_played[i]] = false;
    m_played.resize(count);
    // Keeps the opening leader plus one leader for each complete trick left: cutting back to 6
    // cards keeps two leaders, the second leading the unfinished trick.
    m_leaders.resize(count / 4 + 1);
}

QList<int> CardPlay::legalCardsNamed(QStringView text) const
{
    text = text.trimmed();
    const QList<int> legal = legalCards();
    // A full card text gives just that card when it is legal, and nothing when it is not;
    // otherwise the text must be a bare rank.
    if (const int card = Deck::cardOfText(text))
        return legal.contains(card) ? QList<int>{card} : QList<int>{};
    qsizetype length = 0;
    const int rank = Deck::rankAt(text, 0, &length);
    QList<int> named;
    for (const int card : legal) {
        // length == text.size() refuses anything after the rank, so "Qx" names nothing, and an
        // empty text gives rank 0 and no cards.
        if (rank && length == text.size() && Deck::rankOfCard(card) == rank)
            named << card;
    }
    return named;
}

bool playWords(CardPlay &play, const QString &words, QString *error)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList list = words.split(separators, Qt::SkipEmptyParts);
    // Words are played one at a time, so each is judged against the position the earlier words
    // left.
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int card = Deck::cardOfText(list[i]);
        const QString why = !card ? QStringLiteral("that is no card.") : play.whyNot(card);
        if (!why.isEmpty()) {
            if (error)
                *error = QStringLiteral("Card %1, %2: %3").arg(i + 1).arg(list[i], why);
            return false;
        }
        play.play(card);
    }
    return true;
}

QString playedText(const QList<int> &cards)
{
    QStringList words;
    for (const int card : cards)
        words << Deck::cardText(card);
    return words.join(u' ');
}

// The play of a deal, card by card: whose turn it is, which cards may be
// played, who wins each trick, and how many tricks each side has. The Play
// window, the play command and the reading of recorded play all keep the
// rules here.
#pragma once

#include "contract.h"
#include "deal.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <array>

namespace Deck {

inline constexpr int TrickCount = HandSize;

// Which of the four cards of a trick, in the order played, wins it.
int trickWinner(const std::array<int, 4> &cards, int trump);

}

// A deal in play against a contract. The cards played are kept in order;
// everything else follows from them.
class CardPlay {
public:
    CardPlay() = default;
    // The deal must be complete; the opening leader is declarer's left-hand
    // opponent.
    CardPlay(const Deal &deal, int strain, int declarer);

    const Deal &deal() const { return m_deal; }
    int strain() const { return m_strain; }
    int declarer() const { return m_declarer; }
    const QList<int> &played() const { return m_played; }

    // The player to play next; 0 when all 52 cards are played.
    int toMove() const;
    // The seat that led, or leads, the trick in progress.
    int trickLeader() const { return m_leaders.back(); }
    // The cards of the trick in progress, from its leader; empty between tricks.
    QList<int> currentTrick() const;
    int tricksDone() const { return int(m_played.size()) / 4; }
    bool finished() const { return m_played.size() == Deck::CardCount; }
    // The seat that won a trick done (0 to tricksDone() - 1).
    int trickWonBy(int trick) const { return m_leaders.at(trick + 1); }
    int declarerTricks() const;
    int defenceTricks() const { return tricksDone() - declarerTricks(); }
    // Whether the card is still in its holder's hand.
    bool inHand(int card) const;
    // The seat that holds the card, played or not.
    int holder(int card) const { return m_deal.seatOfCard[card]; }
    // The deal as it stands: the cards not yet played, each with its holder.
    Deal remaining() const;

    // Every card the player to move may play: the suit led when they have
    // one, else anything; lowest suit first, highest rank first.
    QList<int> legalCards() const;
    // Empty when the card may be played next, else why not: "East has no
    // queen of spades.", "North is not on lead: East is.", "West must follow
    // suit in hearts.", "The queen of spades has been played."
    QString whyNot(int card) const;
    // Plays the card; false, and nothing changes, when it may not be played.
    bool play(int card);
    // Takes back the cards after the first `count`.
    void truncate(int count);

    // The legal cards a typed text names: "SQ" or "♠Q" one card, "Q" or
    // "10" every legal card of that rank.
    QList<int> legalCardsNamed(QStringView text) const;

private:
    bool mayPlay(int card) const;

    Deal m_deal;
    int m_strain = Deck::NoTrump;
    int m_declarer = Deck::South;
    QList<int> m_played;
    std::array<bool, Deck::CardCount + 1> m_gone{};   // played, by card
    // The leader of each trick, the opening leader first; one more than the
    // tricks done.
    QList<int> m_leaders;
};

// Plays cards written as the command line takes them, one word each: "HK
// H2 H3 HA", blanks or commas between. Stops at the first word that is no
// card or may not be played, and *error says which and why ("Card 3, SQ:
// East has no queen of spades.").
bool playWords(CardPlay &play, const QString &words, QString *error);
// The cards played as words: "HK H2 H3 HA".
QString playedText(const QList<int> &cards);

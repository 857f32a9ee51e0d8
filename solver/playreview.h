// A recorded play looked back on, card by card: what each card was worth
// against the best card its player had, and the first card that cost its
// side a trick.
#pragma once

#include "cardplay.h"
#include "doubledummy.h"

#include <QList>
#include <QObject>

namespace DoubleDummy {

class SolverConnection;

// The cards of a play with the values of the choices before each: before[i]
// holds the values of every card that could be played where the play's
// card i was. What is not there yet counts as no mistake.
struct PlayReport {
    CardPlay play;
    QList<PlayValues> before;

    // Who played card i.
    int seatOf(int index) const;
    // The tricks card i gave away against the best card there; 0 for a best
    // card or one whose values are not known.
    int cost(int index) const;
    // The first card that gave away a trick; -1 when none did.
    int firstMistake() const;
    // The best cards where card i was played.
    QList<int> bestCards(int index) const;
};

// The values before every card of a play, asked of the solver process all
// at once: its positions share one deal, which the solver keeps in mind from
// one to the next. Answers come in the order of the cards.
class PlayReview : public QObject {
    Q_OBJECT
public:
    explicit PlayReview(SolverConnection &connection, QObject *parent = nullptr);
    ~PlayReview() override;

    // Starts on the play's cards; a review under way is cancelled first.
    void start(const CardPlay &play);
    void cancel();
    bool running() const { return !m_requests.isEmpty(); }
    const PlayReport &report() const { return m_report; }

signals:
    void reviewed(int index, const DoubleDummy::PlayValues &values);
    void finished();

private:
    SolverConnection &m_connection;
    PlayReport m_report;
    QList<quint64> m_requests;   // not yet answered, in order
    quint64 m_generation = 0;
};

}

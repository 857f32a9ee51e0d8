#include "playreview.h"

#include "solverclient.h"

#include <memory>

namespace DoubleDummy {

int PlayReport::seatOf(int index) const
{
    return play.holder(play.played().value(index));
}

int PlayReport::cost(int index) const
{
    if (index < 0 || index >= before.size() || !before[index].ok())
        return 0;
    return before[index].cost(play.played().value(index), Deck::sameSide(seatOf(index), play.declarer()));
}

int PlayReport::firstMistake() const
{
    for (int index = 0; index < before.size(); ++index) {
        if (cost(index) > 0)
            return index;
    }
    return -1;
}

QList<int> PlayReport::bestCards(int index) const
{
    QList<int> cards;
    if (index < 0 || index >= before.size())
        return cards;
    const PlayValues &values = before[index];
    const int best = values.best(Deck::sameSide(seatOf(index), play.declarer()));
    for (const CardValue &value : values.cards) {
        if (value.declarerTricks == best)
            cards << value.card;
    }
    return cards;
}

PlayReview::PlayReview(SolverConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
}

PlayReview::~PlayReview()
{
    cancel();
}

void PlayReview::start(const CardPlay &play)
{
    cancel();
    m_report = PlayReport{play, {}};
    const int cards = int(play.played().size());
    if (cards == 0) {
        QMetaObject::invokeMethod(this, &PlayReview::finished, Qt::QueuedConnection);
        return;
    }
    // Each answer waits for those before it, so that they come in order
    // whatever order the solver finishes them in.
    auto answers = std::make_shared<QList<std::optional<PlayValues>>>(cards);
    for (int index = 0; index < cards; ++index) {
        CardPlay position = play;
        position.truncate(index);
        m_requests << m_connection.play(position, this, [this, answers, index](const PlayValues &values) {
            (*answers)[index] = values;
            // A receiver may cancel or start again on hearing an answer.
            const quint64 generation = m_generation;
            while (m_report.before.size() < answers->size() && (*answers)[m_report.before.size()]) {
                const int next = int(m_report.before.size());
                m_report.before << *(*answers)[next];
                m_requests.removeFirst();
                emit reviewed(next, m_report.before.constLast());
                if (generation != m_generation)
                    return;
            }
            if (m_report.before.size() == answers->size())
                emit finished();
        });
    }
}

void PlayReview::cancel()
{
    ++m_generation;
    for (const quint64 request : std::as_const(m_requests))
        m_connection.cancel(request);
    m_requests.clear();
}

}

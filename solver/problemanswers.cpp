#include "problemanswers.h"

#include "openingleads.h"
#include "pbn.h"
#include "recordedplay.h"
#include "solverclient.h"

#include <QMap>

namespace DoubleDummy {

namespace ProblemAnswers {

namespace {

QString tricksWord(int tricks)
{
    return tricks == 1 ? QStringLiteral("1 trick") : QStringLiteral("%1 tricks").arg(tricks);
}

// The cards by the tricks declarer takes after them, most first:
// "♣K (7 tricks); ♠K ♠10 ♠5 (6 tricks)".
QString cardsByTricks(const QList<CardValue> &values, SuitStyle style)
{
    QMap<int, QStringList> byTricks;
    for (const CardValue &value : values)
        byTricks[value.declarerTricks] << Deck::cardText(value.card, style);
    QStringList groups;
    for (auto it = byTricks.constEnd(); it != byTricks.constBegin();) {
        --it;
        groups << QStringLiteral("%1 (%2)").arg(it.value().join(u' '), tricksWord(it.key()));
    }
    return groups.join(QStringLiteral("; "));
}

}

Problem problemOf(const RecordBoard &board, const Contract &contract)
{
    Problem problem;
    problem.deal = board.deal().value_or(Deal());
    problem.contract = contract;
    const QList<int> played = RecordedPlay::cards(board, contract.strain);
    // The play's first card is the lead only when the leader held it: a
    // play section of another contract's leads nothing here.
    if (!played.isEmpty() && problem.deal.seatOfCard[played.first()] == Deck::leftHandOpponent(contract.declarer))
        problem.openingLead = played.first();
    problem.simulationLeads = board.value(QStringLiteral("SimulationDefenceTricks"));
    return problem;
}

QStringList leadLines(const Leads &leads, int level, SuitStyle style)
{
    QStringList lines{OpeningLeads::leaderText(Contract{level, leads.strain, leads.declarer}, style)};
    QMap<int, QStringList> byTricks;
    for (const Lead &lead : leads.leads)
        byTricks[lead.tricks] << Deck::cardText(lead.card, style);
    for (auto it = byTricks.constEnd(); it != byTricks.constBegin();) {
        --it;
        lines << QStringLiteral("%1, %2: %3")
                     .arg(tricksWord(it.key()), OpeningLeads::resultText(level, it.key()), it.value().join(u' '));
    }
    return lines;
}

QStringList simulationLines(const QString &figures, SuitStyle style)
{
    QStringList words;
    for (const QString &part : figures.split(u',', Qt::SkipEmptyParts)) {
        const QStringList pair = part.simplified().split(u' ');
        bool number = false;
        const int tricks = pair.value(1).toInt(&number);
        const int card = Deck::cardOfText(pair.value(0));
        if (pair.size() != 2 || !number || card <= 0)
            continue;
        words << QStringLiteral("%1 %2").arg(Deck::cardText(card, style), QString::number(tricks));
    }
    if (words.isEmpty())
        return {};
    return {QStringLiteral("In the simulation the defence took, after each lead: %1.").arg(words.join(QStringLiteral(", ")))};
}

QStringList declarerLines(const Contract &contract, int lead, int tricks, const std::optional<KeyCard> &key,
                          SuitStyle style)
{
    QStringList lines;
    lines << QStringLiteral("Opening lead: %1 (%2).")
                 .arg(Deck::cardText(lead, style), Deck::seatName(Deck::leftHandOpponent(contract.declarer)));
    lines << QStringLiteral("Double dummy, declarer takes %1: %2.")
                 .arg(tricksWord(tricks), OpeningLeads::resultText(contract.level, 13 - tricks));
    if (!key) {
        lines << QStringLiteral("No card matters: every card declarer's side may play takes as many tricks.");
        return lines;
    }
    QList<CardValue> best;
    QList<CardValue> costly;
    for (const CardValue &value : key->values.cards)
        (key->values.cost(value.card, true) > 0 ? costly : best) << value;
    lines << QStringLiteral("The first card that matters: trick %1, %2 to play.")
                 .arg(QString::number(key->trick), Deck::seatName(key->seat));
    lines << QStringLiteral("Best: %1.").arg(cardsByTricks(best, style));
    lines << QStringLiteral("Costly: %1.").arg(cardsByTricks(costly, style));
    return lines;
}

Solver::Solver(SolverConnection &connection, Kind kind, SuitStyle style, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_kind(kind)
    , m_style(style)
{
}

void Solver::start(const QList<Problem> &problems)
{
    m_problems = problems;
    m_answers.clear();
    m_error.clear();
    next();
}

void Solver::next()
{
    while (m_answers.size() < m_problems.size()) {
        const Problem &problem = m_problems.at(m_answers.size());
        if (!problem.deal.isComplete()) {
            m_answers.append({Pbn::incompleteDealError()});
            continue;
        }
        m_play = CardPlay(problem.deal, problem.contract.strain, problem.contract.declarer);
        m_tricks = -1;
        if (m_kind == Kind::Declarer && problem.openingLead) {
            playFrom(problem.openingLead);
            return;
        }
        m_connection.leads(problem.deal, problem.contract.declarer, problem.contract.strain, this,
                           [this](const Leads &leads) { leadsAnswered(leads); });
        return;
    }
    emit finished();
}

void Solver::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    m_answers.append({error});
    next();
}

void Solver::leadsAnswered(const Leads &leads)
{
    if (!leads.ok() || leads.leads.isEmpty())
        return fail(leads.ok() ? QStringLiteral("The solver gave no leads.") : leads.error);
    const Problem &problem = m_problems.at(m_answers.size());
    if (m_kind == Kind::Leads) {
        m_answers.append(leadLines(leads, problem.contract.level, m_style)
                         + simulationLines(problem.simulationLeads, m_style));
        return next();
    }
    playFrom(leads.leads.first().card);
}

void Solver::playFrom(int lead)
{
    m_lead = lead;
    if (!m_play.play(lead))
        return fail(m_play.whyNot(lead));
    m_connection.play(m_play, this, [this](const PlayValues &values) { valuesAnswered(values); });
}

// Along the best line, the defence's best card first among equals, until
// declarer or dummy has a card that costs a trick.
void Solver::valuesAnswered(const PlayValues &values)
{
    if (!values.ok() || values.cards.isEmpty())
        return fail(values.ok() ? QStringLiteral("The solver valued no cards.") : values.error);
    const Contract &contract = m_problems.at(m_answers.size()).contract;
    const int seat = m_play.toMove();
    const bool declarerSide = Deck::sameSide(seat, contract.declarer);
    // After the lead dummy plays: the first values give the tricks.
    if (m_tricks < 0)
        m_tricks = values.best(true);
    std::optional<KeyCard> key;
    if (declarerSide) {
        for (const CardValue &value : values.cards) {
            if (values.cost(value.card, true) > 0) {
                key = KeyCard{m_play.tricksDone() + 1, seat, values};
                break;
            }
        }
    }
    if (!key && m_play.played().size() < Deck::CardCount - 1) {
        const int best = values.best(declarerSide);
        for (const CardValue &value : values.cards) {
            if (value.declarerTricks == best) {
                m_play.play(value.card);
                break;
            }
        }
        if (m_play.toMove()) {
            m_connection.play(m_play, this, [this](const PlayValues &next) { valuesAnswered(next); });
            return;
        }
    }
    m_answers.append(declarerLines(contract, m_lead, m_tricks, key, m_style));
    next();
}

}

}

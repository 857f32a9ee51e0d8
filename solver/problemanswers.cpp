#include "problemanswers.h"

#include "openingleads.h"
#include "pbn.h"
#include "recordedplay.h"
#include "solverclient.h"
#include "solverprotocol.h"

#include <QMap>
#include <QThread>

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
    m_answers = QList<QStringList>(problems.size());
    m_lines = QList<Line>(problems.size());
    m_left = problems.size();
    m_next = 0;
    // With one processor the solver has one thread, and two plays taking
    // turns on it would each forget the other's deal.
    m_running = QList<int>(QThread::idealThreadCount() > 1 ? SolverProtocol::MaxLanes : 1, -1);
    m_error.clear();
    if (problems.isEmpty()) {
        emit finished();
        return;
    }
    // The leads of every lead problem in few requests, one per declarer and
    // strain: the solver shares a request's deals out over every processor,
    // where requests of one deal each would be solved one after another.
    QMap<std::pair<int, int>, QList<int>> byContract;
    for (int i = 0; i < problems.size(); ++i) {
        const Problem &problem = problems.at(i);
        if (!problem.deal.isComplete())
            continue;
        m_lines[i].play = CardPlay(problem.deal, problem.contract.strain, problem.contract.declarer);
        if (m_kind == Kind::Leads)
            byContract[{problem.contract.declarer, problem.contract.strain}] << i;
    }
    for (auto it = byContract.cbegin(); it != byContract.cend(); ++it) {
        const QList<int> &indexes = it.value();
        for (qsizetype from = 0; from < indexes.size(); from += SolverProtocol::MaxTricksPerRequest) {
            const QList<int> part = indexes.mid(from, SolverProtocol::MaxTricksPerRequest);
            QList<Deal> deals;
            for (const int i : part)
                deals << problems.at(i).deal;
            m_connection.leads(deals, it.key().first, it.key().second, this,
                               [this, part](int index, const Leads &leads) { leadsAnswered(part.at(index), leads); });
        }
    }
    // Incomplete deals are answered once every request is out: an answer
    // may start the next play line, or finish.
    for (int i = 0; i < problems.size(); ++i) {
        if (!problems.at(i).deal.isComplete())
            answer(i, {Pbn::incompleteDealError()});
    }
    if (m_left > 0)
        startNext();
}

// A declarer problem's positions follow one another on one deal, which the
// solver keeps in mind from one to the next on the same lane, from the
// values of the leads on: the play lines go in the order of the problems,
// one on each lane at a time.
void Solver::startNext()
{
    if (m_kind != Kind::Declarer)
        return;
    for (int lane = 0; lane < m_running.size(); ++lane) {
        if (m_running.at(lane) >= 0)
            continue;
        while (m_next < m_problems.size() && !m_answers.at(m_next).isEmpty())
            ++m_next;
        if (m_next == m_problems.size())
            return;
        const int i = int(m_next++);
        m_running[lane] = i;
        m_lines[i].lane = lane + 1;
        // Without the board's lead, the values of the leads give the best
        // one.
        if (m_problems.at(i).openingLead)
            playFrom(i, m_problems.at(i).openingLead);
        else
            askValues(i);
    }
}

void Solver::answer(int index, const QStringList &lines)
{
    m_answers[index] = lines;
    for (int &running : m_running) {
        if (running == index)
            running = -1;
    }
    if (--m_left == 0)
        emit finished();
    else
        startNext();
}

void Solver::fail(int index, const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    answer(index, {error});
}

void Solver::leadsAnswered(int index, const Leads &leads)
{
    if (!leads.ok() || leads.leads.isEmpty())
        return fail(index, leads.ok() ? QStringLiteral("The solver gave no leads.") : leads.error);
    // Only lead problems ask for leads: a declarer problem values the
    // opening position on its own lane instead.
    const Problem &problem = m_problems.at(index);
    answer(index, leadLines(leads, problem.contract.level, m_style) + simulationLines(problem.simulationLeads, m_style));
}

void Solver::playFrom(int index, int lead)
{
    Line &line = m_lines[index];
    line.lead = lead;
    if (!line.play.play(lead))
        return fail(index, line.play.whyNot(lead));
    askValues(index);
}

void Solver::askValues(int index)
{
    m_connection.play(
        m_lines.at(index).play, this, [this, index](const PlayValues &values) { valuesAnswered(index, values); },
        m_lines.at(index).lane);
}

// Along the best line, the defence's best card first among equals, until
// declarer or dummy has a card that costs a trick.
void Solver::valuesAnswered(int index, const PlayValues &values)
{
    if (!values.ok() || values.cards.isEmpty())
        return fail(index, values.ok() ? QStringLiteral("The solver valued no cards.") : values.error);
    Line &line = m_lines[index];
    const Contract &contract = m_problems.at(index).contract;
    if (line.play.played().isEmpty()) {
        QList<Lead> leads;
        for (const CardValue &value : values.cards)
            leads.append(Lead{value.card, Deck::TrickCount - value.declarerTricks});
        sortLeads(leads);
        line.tricks = Deck::TrickCount - leads.first().tricks;
        line.lead = leads.first().card;
        if (!line.play.play(line.lead))
            return fail(index, line.play.whyNot(line.lead));
        return askValues(index);
    }
    const int seat = line.play.toMove();
    const bool declarerSide = Deck::sameSide(seat, contract.declarer);
    // After the lead dummy plays: the first values give the tricks.
    if (line.tricks < 0)
        line.tricks = values.best(true);
    std::optional<KeyCard> key;
    if (declarerSide) {
        for (const CardValue &value : values.cards) {
            if (values.cost(value.card, true) > 0) {
                key = KeyCard{line.play.tricksDone() + 1, seat, values};
                break;
            }
        }
    }
    if (!key && line.play.played().size() < Deck::CardCount - 1) {
        const int best = values.best(declarerSide);
        for (const CardValue &value : values.cards) {
            if (value.declarerTricks == best) {
                line.play.play(value.card);
                break;
            }
        }
        if (line.play.toMove())
            return askValues(index);
    }
    answer(index, declarerLines(contract, line.lead, line.tricks, key, m_style));
}

}

}

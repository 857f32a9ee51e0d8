// The answers of the problem pages a teacher prints, worked out by the
// solver and worded as the answer pages give them: for a lead problem the
// tricks of every lead (and the lead figures of a simulation when the
// board carries them); for a declarer problem the double-dummy tricks after
// the opening lead and the first card that matters, the first choice of
// declarer's that can cost a trick when both sides play their best.
#pragma once

#include "doubledummy.h"
#include "handrecord.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace DoubleDummy {

class SolverConnection;

namespace ProblemAnswers {

enum class Kind { Leads, Declarer };

// One board's problem.
struct Problem {
    Deal deal;                  // complete, or the problem has no answer
    Contract contract;          // not passed out
    int openingLead = 0;        // the card the board's play leads; 0: the best lead
    QString simulationLeads;    // the board's [SimulationDefenceTricks], "SA 3, SK 2"
};
// The problem a board sets: its contract, lead and simulation figures.
Problem problemOf(const RecordBoard &board, const Contract &contract);

// "West leads against 4♠ by South.", then the leads by the defence's
// tricks, most first: "5 tricks, 1 down: ♠A ♦7 ♦6".
QStringList leadLines(const Leads &leads, int level, SuitStyle style);
// "In the simulation the defence took, after each lead: ♠A 3, ♠K 2."; none
// when the text holds no figures.
QStringList simulationLines(const QString &figures, SuitStyle style);

// Where the play first offers declarer's side a card that costs a trick.
struct KeyCard {
    int trick = 0;              // from 1
    int seat = 0;
    PlayValues values;          // of every card that seat may play there
};
// "Opening lead: ♦K (West).", the tricks after it, and the first card that
// matters, or that none does.
QStringList declarerLines(const Contract &contract, int lead, int tricks, const std::optional<KeyCard> &key,
                          SuitStyle style);

// Works out the answers of many problems, all at once: the leads of the
// lead problems together, each declarer problem's play line on a lane of the
// solver's, beside another's. finished() once every problem has its lines.
class Solver : public QObject {
    Q_OBJECT
public:
    Solver(SolverConnection &connection, Kind kind, SuitStyle style, QObject *parent = nullptr);

    void start(const QList<Problem> &problems);
    // The lines of each problem, in order; a problem the solver could not
    // answer has the reason.
    const QList<QStringList> &answers() const { return m_answers; }
    bool done() const { return m_left == 0; }
    // The first failure of the solver's, when any.
    const QString &error() const { return m_error; }

signals:
    void finished();

private:
    // A problem under way: its play along the best line.
    struct Line {
        CardPlay play;
        int lead = 0;
        int tricks = -1;
        int lane = 0;           // the solver's lane its positions go on
    };
    void startNext();
    void answer(int index, const QStringList &lines);
    void fail(int index, const QString &error);
    void leadsAnswered(int index, const Leads &leads);
    void playFrom(int index, int lead);
    void askValues(int index);
    void valuesAnswered(int index, const PlayValues &values);

    SolverConnection &m_connection;
    Kind m_kind;
    SuitStyle m_style;
    QList<Problem> m_problems;
    QList<QStringList> m_answers;
    QList<Line> m_lines;
    qsizetype m_left = 0;
    qsizetype m_next = 0;       // the first declarer problem whose play line has not started
    QList<int> m_running;       // on each lane, the declarer problem whose play line is under way, or -1
    QString m_error;
};

}

}

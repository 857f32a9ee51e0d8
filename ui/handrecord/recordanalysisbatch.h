#pragma once

#include "doubledummy.h"
#include "handrecord.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

// The bookkeeping of analysing a hand record's boards in the background:
// which boards went to the solver with which deals, the answers not yet
// kept, and the failures. The boards may move, go or get another deal
// while the solver works: an answer is kept in a board that holds the deal
// it was solved for, the one with the number and place of the board it was
// sent for where there is a choice.
class RecordAnalysisBatch {
public:
    // What Analyse All sends: the boards with all four hands and, unless
    // again, only those whose tags lack a table and par.
    static QList<int> boardsToAnalyse(const HandRecord &record, bool again);
    // The board's deal when it has all four hands.
    static std::optional<Deal> completeDeal(const RecordBoard &board);

    // A new run over these boards of the record, each with all four hands;
    // returns the deals to solve, in order. Runs are numbered from 1.
    QList<Deal> start(const HandRecord &record, const QList<int> &boards);
    int run() const { return m_run; }
    int total() const { return int(m_sent.size()); }
    int failed() const { return int(m_errors.size()); }

    // The solver's answer for deal number `index` of the run. True when it
    // is the first one waiting: answers come in bursts and are kept together.
    bool take(int index, const DoubleDummy::Analysis &analysis);
    // The record with the waiting answers written into their boards; nothing
    // when none found its board. Either way they wait no more.
    std::optional<HandRecord> keep(const HandRecord &record);

    // The status bar's text at the end of the run, after `done` answers.
    QString endText(int done, bool cancelled) const;
    // Tells the boards that could not be analysed; empty when none failed.
    QString failureMessage() const;

private:
    // A board as it was sent.
    struct Sent {
        int index;
        int number;
        Deal deal;
    };
    // Where the answer for a deal of the run goes now; -1 for nowhere.
    int boardFor(const HandRecord &record, int index) const;

    QList<Sent> m_sent;
    QHash<int, DoubleDummy::Analysis> m_waiting;
    QStringList m_errors;
    int m_run = 0;
};

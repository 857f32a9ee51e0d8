// Dealing to a script in the background, for the windows: the deals found,
// the script's averages and frequencies, and how many deals were tried, with
// the count kept up to date while it runs and a way to stop it.
#pragma once

#include "dealingjob.h"
#include "dealscript.h"
#include "scriptevaluator.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace DealScript {
class ActionPrinter;
}
namespace DoubleDummy {
class SolverConnection;
}

// One row of the table of a script's averages and frequencies.
struct StatisticRow {
    QString statistic;   // the action's label, else what it is
    QString value;       // the average; the value (or pair) a frequency counts
    QString count;       // deals counted
    bool operator==(const StatisticRow &other) const
    {
        return statistic == other.statistic && value == other.value && count == other.count;
    }
};

// The rows for the printer's averages and frequencies, in the script's order:
// an average is one row; a frequency a row for each value of its range and
// for the counts below and above it when there are any; a two-dimensional
// frequency a row for each pair of values that occurred.
QList<StatisticRow> statisticRows(const DealScript::ActionPrinter &printer);

// The seed of a run as typed: a whole number, or a new one each time when
// nothing is typed; nothing for anything else.
std::optional<quint64> seedOfText(const QString &text);

struct ConditionsOutcome {
    QList<Deal> deals;                  // in the order found
    QList<StatisticRow> statistics;
    quint64 tries = 0;
    quint64 limit = 0;                  // the script's generate count
    quint64 seed = 0;
    bool cancelled = false;
    QString failure;                    // why dealing stopped early (the solver failed)

    // Whether the script's generate count ran out before enough deals were found.
    bool gaveUp(qint64 wanted) const { return !cancelled && failure.isEmpty() && deals.size() < wanted; }
};

class ConditionsRun : public QObject {
    Q_OBJECT
public:
    // A script that asks for tricks is solved through the connection.
    explicit ConditionsRun(DoubleDummy::SolverConnection &solver, QObject *parent = nullptr);
    // Stops a run under way and waits for its worker.
    ~ConditionsRun() override;

    // Deals the job's boards, or until its limit of tries runs out; the same
    // job gives the same deals as the deal command. Nothing when a run is
    // under way.
    void start(const Simulation::DealingJob &job);
    // Stops the run; finished still comes, with what was found.
    void cancel();
    bool running() const;

    quint64 tries() const;
    qint64 accepted() const;

signals:
    // While running, a few times a second.
    void progressed(quint64 tries, qint64 accepted);
    void finished(const ConditionsOutcome &outcome);

private:
    struct Shared;
    // The script's tricks() through the program's solver process.
    DealScript::TricksFunction solverTricks(const std::shared_ptr<Shared> &shared);

    DoubleDummy::SolverConnection &m_solver;
    std::shared_ptr<Shared> m_shared;
    QTimer m_progress;
    bool m_running = false;
};

/*
 * Runs a DealingJob on a QtConcurrent worker, gathering its deals and the script's statistics into
 * a ConditionsOutcome, and turns averages and frequencies into table rows. A Shared block holds
 * the atomic counters and the cancel flag, which the worker writes and the run's own thread reads;
 * a 100 ms timer emits progressed from them. A continuation on the future, run in this object's
 * thread, emits finished only if its Shared is still the current one. Only one run is under way at
 * a time, and the destructor cancels and waits for it.
 */
#include "conditionsrun.h"

#include "scriptactions.h"
#include "solverclient.h"

#include <QFuture>
#include <QRandomGenerator>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>

namespace {

// A value of a frequency's range, or the count of those outside it.
QString frequencyValue(qint64 place, qint64 low, qint64 high)
{
    // Place 0 counts values below the range and place high - low + 2 those above. With low 10 and
    // high 15, place 1 is "10", place 6 is "15" and place 7 "above 15".
    if (place == 0)
        return QStringLiteral("below %1").arg(low);
    if (place == high - low + 2)
        return QStringLiteral("above %1").arg(high);
    return QString::number(low + place - 1);
}

QString countText(qint64 count, qint64 total)
{
    // With no deals counted there is no percentage, which also avoids a division by zero.
    if (total <= 0)
        return QString::number(count);
    // 3 of 40 deals gives "3 (7.5%)".
    return QStringLiteral("%1 (%2%)").arg(count).arg(100.0 * double(count) / double(total), 0, 'f', 1);
}

bool hasStatistics(const DealScript::Script &script)
{
    return std::any_of(script.actions.cbegin(), script.actions.cend(), [](const DealScript::Action &action) {
        return action.kind == DealScript::ActionKind::Average || action.kind == DealScript::ActionKind::Frequency;
    });
}

}

std::optional<quint64> seedOfText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Nothing typed gives a new seed from the system's random generator.
    if (trimmed.isEmpty())
        return QRandomGenerator::system()->generate64();
    bool ok = false;
    const quint64 seed = trimmed.toULongLong(&ok);
    // Text that is not a whole number gives no seed.
    if (!ok)
        return std::nullopt;
    return seed;
}

QList<StatisticRow> statisticRows(const DealScript::ActionPrinter &printer)
{
    QList<StatisticRow> rows;
    for (const DealScript::ActionPrinter::Statistic &s : printer.statistics()) {
        const DealScript::Action &action = *s.action;
        if (action.kind == DealScript::ActionKind::Average) {
            const QString name = action.label.isEmpty() ? QStringLiteral("Average") : action.label;
            // An average over no deals says "no deals" instead of dividing by zero; otherwise up
            // to six significant digits.
            rows << StatisticRow{name, s.count == 0 ? QStringLiteral("no deals") : QString::number(s.sum / double(s.count), 'g', 6),
                                 QString::number(s.count)};
            continue;
        }
        const QString name = action.label.isEmpty() ? QStringLiteral("Frequency") : action.label;
        // The range plus a row below and a row above it: low 10 and high 15 give 8 rows.
        const qint64 rowCount = action.high - action.low + 3;
        // A negative second expression takes the one-dimensional path.
        if (action.expression2 < 0) {
            for (qint64 row = 0; row < rowCount; ++row) {
                const qint64 count = s.cell(row);
                const bool outside = row == 0 || row + 1 == rowCount;
                // Rows inside the range are shown even at zero; the outside rows only when they
                // counted a deal.
                if (outside && count == 0)
                    continue;
                rows << StatisticRow{name, frequencyValue(row, action.low, action.high), countText(count, s.count)};
            }
            continue;
        }
        const qint64 columnCount = action.high2 - action.low2 + 3;
        for (qint64 row = 0; row < rowCount; ++row) {
            for (qint64 column = 0; column < columnCount; ++column) {
                // The cells lie row by row, so a pair's count is at row × columnCount + column.
                // Pairs that counted no deal are left out.
                const qint64 count = s.cell(row * columnCount + column);
                if (count == 0)
                    continue;
                rows << StatisticRow{name,
                                     QStringLiteral("%1, %2").arg(frequencyValue(row, action.low, action.high),
                                                                  frequencyValue(column, action.low2, action.high2)),
                                     countText(count, s.count)};
            }
        }
    }
    return rows;
}

struct ConditionsRun::Shared {
    std::atomic<quint64> tries{0};
    std::atomic<qint64> accepted{0};
    std::atomic_bool cancel{false};
    QFuture<ConditionsOutcome> work;
};

namespace {

// The dealing itself, on a worker thread; the run deals on every core.
ConditionsOutcome dealToScript(const Simulation::DealingJob &job, std::atomic<quint64> &tries,
                               std::atomic<qint64> &accepted, const std::atomic_bool &cancel,
                               const DealScript::TricksFunction &tricks)
{
    const std::shared_ptr<const DealScript::Script> &script = job.script;
    ConditionsOutcome outcome;
    outcome.seed = job.seed;
    outcome.limit = job.limit;
    // The statistics are taken here, on the deals in the order handed over.
    DealScript::Evaluator evaluator(script, script->usesTricks ? tricks : DealScript::TricksFunction());
    DealScript::ActionPrinter printer(script, QString(), job.seed);
    const bool statistics = hasStatistics(*script);
    // Each deal found is kept; statistics are counted only for a script that has them. The result
    // tells the run whether the evaluator has reported no failure.
    auto found = [&](const DealScript::Holdings &holdings, qint64) {
        outcome.deals << DealScript::dealOf(holdings);
        if (statistics) {
            evaluator.setDeal(holdings);
            printer.count(evaluator, outcome.deals.size());
        }
        return evaluator.failure().isEmpty();
    };
    auto progressed = [&](const DealScript::DealingRun::Progress &progress) {
        // Relaxed, since the counters only feed the progress display and order nothing else.
        tries.store(progress.tries, std::memory_order_relaxed);
        accepted.store(qint64(progress.accepted), std::memory_order_relaxed);
    };
    const DealScript::DealingRun::Outcome ran = job.run(tricks, found, &cancel, progressed);
    // Stores the final counts, so the counters match the outcome even after the last progress
    // report.
    progressed(ran.progress);
    outcome.tries = ran.progress.tries;
    outcome.cancelled = ran.cancelled;
    // A failure of the run itself comes before one of the evaluator.
    outcome.failure = !ran.failure.isEmpty() ? ran.failure : evaluator.failure();
    outcome.statistics = statisticRows(printer);
    return outcome;
}

}

ConditionsRun::ConditionsRun(DoubleDummy::SolverConnection &solver, QObject *parent)
    : QObject(parent)
    , m_solver(solver)
{
    // Ten progress signals a second while running.
    m_progress.setInterval(100);
    connect(&m_progress, &QTimer::timeout, this, [this] { emit progressed(tries(), accepted()); });
}

ConditionsRun::~ConditionsRun()
{
    // The worker's tricks function was made with this run and its solver connection, so waiting
    // keeps the worker from using them after the run is gone.
    if (m_shared) {
        m_shared->cancel = true;
        m_shared->work.waitForFinished();
    }
}

void ConditionsRun::start(const Simulation::DealingJob &job)
{
    if (m_running)
        return;
    m_running = true;
    // A fresh Shared for each run, so the counters start at zero and an older run's continuation
    // sees it is no longer the current one.
    m_shared = std::make_shared<Shared>();
    const std::shared_ptr<Shared> shared = m_shared;
    // The lambda holds the Shared, which lives as long as the worker; the tricks function is made
    // here, on this thread, before the worker starts.
    shared->work = QtConcurrent::run([shared, job, tricks = solverTricks(shared)] {
        return dealToScript(job, shared->tries, shared->accepted, shared->cancel, tricks);
    });
    // The future keeps its continuation, and the run keeps the future: the
    // continuation holds the run weakly, or neither would ever be freed.
    shared->work.then(this, [this, run = std::weak_ptr<Shared>(shared)](const ConditionsOutcome &outcome) {
        // A later run has nothing to do with this one's end.
        if (run.lock() != m_shared)
            return;
        m_running = false;
        m_progress.stop();
        // The final counts go out before finished.
        emit progressed(outcome.tries, outcome.deals.size());
        emit finished(outcome);
    });
    m_progress.start();
    // Resets the display of any earlier run's counts.
    emit progressed(0, 0);
}

DealScript::TricksFunction ConditionsRun::solverTricks(const std::shared_ptr<Shared> &shared)
{
    // The wait for the solver ends once the run is cancelled.
    return DoubleDummy::waitingTricks(m_solver, this, [shared] { return shared->cancel.load(); });
}

void ConditionsRun::cancel()
{
    // Does nothing before a first run. The worker stops when it next checks the flag.
    if (m_shared)
        m_shared->cancel = true;
}

bool ConditionsRun::running() const
{
    // Cleared only in the continuation, so it stays true after cancel until finished is emitted.
    return m_running;
}

quint64 ConditionsRun::tries() const
{
    // Zero before a first run; afterwards the last run's counts stay.
    return m_shared ? m_shared->tries.load(std::memory_order_relaxed) : 0;
}

qint64 ConditionsRun::accepted() const
{
    return m_shared ? m_shared->accepted.load(std::memory_order_relaxed) : 0;
}

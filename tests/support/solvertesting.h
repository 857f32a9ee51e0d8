// Steering the solver process in tests: the real solver where the figures
// matter, a stand-in (fakesolver) where the test decides when, or whether,
// the solver answers.
#pragma once

#include "solverclient.h"
#include "pbn.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace SolverTesting {

inline void useRealSolver(DoubleDummy::SolverConnection &solver)
{
    solver.setProgram(QStringLiteral(TETRAHAND_TEST_SOLVER));
}

// Gone, or dead and only waiting for its parent to collect it.
inline bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(") ");
    return end < 0 || text.mid(end + 2, 1) == "Z";
}

// While it lives, the connection's solver is the stand-in, which notes its
// process id and each deal it starts on, and then waits to be let go, deal by
// deal.
class FakeSolver {
public:
    explicit FakeSolver(DoubleDummy::SolverConnection &solver)
        : m_solver(solver)
    {
        m_solver.setProgram(QStringLiteral(TETRAHAND_FAKE_SOLVER),
                            {QStringLiteral("wait"), m_dir.filePath(QStringLiteral("pids"))});
    }
    ~FakeSolver()
    {
        // A test that failed half-way leaves no stand-in behind.
        for (const Solve &solve : solves()) {
            if (!processGone(solve.pid))
                ::kill(pid_t(solve.pid), SIGKILL);
        }
        useRealSolver(m_solver);
    }
    FakeSolver(const FakeSolver &) = delete;
    FakeSolver &operator=(const FakeSolver &) = delete;

    struct Solve {
        qint64 pid = 0;
        QString deal;
    };
    QList<Solve> solves() const
    {
        QList<Solve> list;
        QFile file(m_dir.filePath(QStringLiteral("pids")));
        if (!file.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const int blank = line.indexOf(' ');
            if (blank > 0)
                list.append({line.left(blank).toLongLong(), QString::fromLatin1(line.mid(blank + 1))});
        }
        return list;
    }
    // How many times a solve of the deal has started.
    int solvesOf(const Deal &deal) const
    {
        const QString value = Pbn::formatDealValue(deal);
        int count = 0;
        for (const Solve &solve : solves())
            count += solve.deal == value;
        return count;
    }
    // Waits until the deal's solve number `skip` + 1 starts (the solver
    // serves every request, so a deal asked for again is solved again by
    // the same process) and returns the solving process's id; 0 if it does
    // not start.
    qint64 waitForSolve(const Deal &deal, int skip = 0) const
    {
        const QString value = Pbn::formatDealValue(deal);
        qint64 pid = 0;
        const bool started = QTest::qWaitFor([&] {
            int seen = 0;
            for (const Solve &solve : solves()) {
                if (solve.deal == value && ++seen > skip) {
                    pid = solve.pid;
                    return true;
                }
            }
            return false;
        }, 10000);
        return started ? pid : 0;
    }
    static bool letGo(qint64 pid) { return ::kill(pid_t(pid), SIGUSR1) == 0; }
    static bool waitUntilGone(qint64 pid)
    {
        return QTest::qWaitFor([pid] { return processGone(pid); }, 10000);
    }

private:
    DoubleDummy::SolverConnection &m_solver;
    QTemporaryDir m_dir;
};

}

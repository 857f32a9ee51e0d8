// The program's side of the solver process (tetrahand-solver): starting it,
// giving it a deal, taking in its answer, and stopping it.
#pragma once

#include "doubledummy.h"
#include "pbn.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace DoubleDummy {

// The solver that comes with the program: installed, in <prefix>/lib/tetrahand
// beside <prefix>/bin; in the build tree, beside the program. Worked out once,
// on the first call, which must come from the user-interface thread.
QString installedSolverProgram();

// The program solves start, with its arguments; an empty program restores
// the installed solver. For tests and the benchmark, which live elsewhere.
void setSolverProgram(const QString &program, const QStringList &arguments = {});

// Solves deals one at a time, each in a solver process of its own, driven by
// the process's signals on the thread that owns the client: nothing ever
// waits for the solver. Every request has a number; an answer comes once,
// for the newest request only. A request that is replaced or stopped has
// its process killed, and so has one under way when the client goes.
class SolverClient : public QObject {
    Q_OBJECT
public:
    explicit SolverClient(QObject *parent = nullptr);
    ~SolverClient() override;

    // Starts solving the deal and returns the request's number (never 0).
    // The request under way, if any, is stopped.
    quint64 solve(const Pbn::Deal &deal);
    // Stops the request under way; its answer never comes.
    void stop();
    // The request under way, until its answer has been delivered; 0 when none.
    quint64 request() const { return m_request; }

signals:
    // The figures for the request, or why there are none (analysis.error).
    void answered(quint64 request, const DoubleDummy::Analysis &analysis);

private:
    void processFinished(QProcess *process, int exitCode, QProcess::ExitStatus status);
    void processFailed(QProcess *process, QProcess::ProcessError error);
    void settle(const Analysis &analysis);
    void retire(QProcess *process);

    quint64 m_lastRequest = 0;
    quint64 m_request = 0;
    // The process solving m_request; null once its outcome is known.
    QPointer<QProcess> m_process;
    // What went wrong with m_process's pipes, if anything.
    QString m_trouble;
};

}

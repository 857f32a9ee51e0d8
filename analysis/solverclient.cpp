#include "solverclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace DoubleDummy {

namespace {

struct SolverCommand {
    QString program;
    QStringList arguments;
};

SolverCommand &chosenSolver()
{
    static SolverCommand command;
    return command;
}

QString findSolverProgram()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString installed =
        QDir::cleanPath(programDir.filePath(QStringLiteral("../lib/tetrahand/tetrahand-solver")));
    if (QFileInfo(installed).isExecutable())
        return installed;
    const QString beside = programDir.filePath(QStringLiteral("tetrahand-solver"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    // Neither is there: the error then names where the solver belongs.
    return installed;
}

// A solver process that is still running when its object goes (only at the
// end of the program, see ~SolverClient) has been killed already: collect it
// here, before QProcess's own destructor would warn about it.
class SolverProcess : public QProcess {
public:
    using QProcess::QProcess;
    ~SolverProcess() override
    {
        if (state() != NotRunning) {
            kill();
            waitForFinished();
        }
    }
};

Analysis failure(const QString &error)
{
    Analysis analysis;
    analysis.error = error;
    return analysis;
}

}

QString installedSolverProgram()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static const QString program = findSolverProgram();
    return program;
}

void setSolverProgram(const QString &program, const QStringList &arguments)
{
    chosenSolver() = {program, arguments};
}

SolverClient::SolverClient(QObject *parent)
    : QObject(parent)
{
}

SolverClient::~SolverClient()
{
    m_request = 0;
    // Killed, a process still needs collecting once it has died; the
    // application object takes that over, so nobody waits for it here.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->kill();
        if (QCoreApplication *application = QCoreApplication::instance())
            process->setParent(application);
    }
}

quint64 SolverClient::solve(const Pbn::Deal &deal)
{
    stop();
    m_request = ++m_lastRequest;
    m_trouble.clear();
    if (!deal.isComplete()) {
        settle(failure(Pbn::incompleteDealError()));
        return m_request;
    }

    auto *process = new SolverProcess(this);
    m_process = process;
    // Every process goes once it has ended, current or not.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        processFinished(process, exitCode, status);
    });
    connect(process, &QProcess::errorOccurred, this,
            [this, process](QProcess::ProcessError error) { processFailed(process, error); });
    const SolverCommand &chosen = chosenSolver();
    process->setProgram(chosen.program.isEmpty() ? installedSolverProgram() : chosen.program);
    process->setArguments(chosen.arguments);
    // Standard input stays open while the solver works: the solver ends
    // itself as soon as it closes, which is also what happens when this
    // program ends in any way.
    process->start();
    if (process != m_process)
        return m_request;   // it failed to start and has said so
    const QByteArray line = Pbn::formatDealValue(deal).toLatin1() + '\n';
    if (process->write(line) != line.size()) {
        settle(failure(QStringLiteral("The deal could not be passed to the double-dummy solver (%1).")
                           .arg(process->errorString())));
    }
    return m_request;
}

void SolverClient::stop()
{
    m_request = 0;
    retire(m_process);
}

void SolverClient::retire(QProcess *process)
{
    if (!process)
        return;
    if (process == m_process)
        m_process = nullptr;
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        process->kill();   // deleted once it has ended
}

void SolverClient::processFinished(QProcess *process, int exitCode, QProcess::ExitStatus status)
{
    if (process != m_process)
        return;
    if (status != QProcess::NormalExit || exitCode != 0) {
        QString why = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        if (why.isEmpty())
            why = m_trouble;
        if (why.isEmpty()) {
            why = status == QProcess::CrashExit ? process->errorString()
                                                : QStringLiteral("exit code %1").arg(exitCode);
        }
        settle(failure(QStringLiteral("The double-dummy solver stopped unexpectedly (%1).").arg(why)));
        return;
    }
    const std::optional<Analysis> answer = decodeAnalysis(process->readAllStandardOutput());
    settle(answer ? *answer
                  : failure(QStringLiteral("The double-dummy solver gave an answer that could not be read.")));
}

void SolverClient::processFailed(QProcess *process, QProcess::ProcessError error)
{
    if (process != m_process)
        return;
    switch (error) {
    case QProcess::FailedToStart:
        settle(failure(QStringLiteral("The double-dummy solver could not be started (%1).")
                           .arg(process->errorString())));
        return;
    case QProcess::Crashed:
        return;   // processFinished reports it, with what the solver said
    default:
        // Losing the pipes to the solver mostly means it has died, and then
        // what it said on its way out is the better reason; processFinished
        // gives it, or this one.
        m_trouble = process->errorString();
        process->kill();
        return;
    }
}

// The outcome of the current request is known: its process goes, and the
// answer is delivered from the event loop, so that a caller never hears of
// a request before solve() has returned its number, and a request stopped
// in between is never answered.
void SolverClient::settle(const Analysis &analysis)
{
    retire(m_process);
    const quint64 request = m_request;
    QMetaObject::invokeMethod(
        this,
        [this, request, analysis] {
            if (request != m_request)
                return;
            m_request = 0;
            emit answered(request, analysis);
        },
        Qt::QueuedConnection);
}

}

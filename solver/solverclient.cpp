#include "solverclient.h"

#include "solverprotocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <future>
#include <memory>

namespace DoubleDummy {

namespace {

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
    // Neither can run: the error then names the one that is there, else
    // where the solver belongs.
    if (!QFileInfo::exists(installed) && QFileInfo::exists(beside))
        return beside;
    return installed;
}

Analysis failure(const QString &error)
{
    Analysis analysis;
    analysis.error = error;
    return analysis;
}

QString cannotStart(const QString &program, const QString &why)
{
    return QStringLiteral("The double-dummy solver could not be started (%1: %2).")
        .arg(QDir::toNativeSeparators(program), why);
}

QString stopped(const QString &why)
{
    return QStringLiteral("The double-dummy solver stopped unexpectedly (%1).").arg(why);
}

QString unreadable()
{
    return QStringLiteral("The double-dummy solver gave an answer that could not be read.");
}

}

QString installedSolverProgram()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static const QString program = findSolverProgram();
    return program;
}

SolverConnection::SolverConnection(QObject *parent)
    : QObject(parent)
{
}

SolverConnection::~SolverConnection()
{
    // The solver ends when its input closes; killing it as well costs
    // nothing and makes sure. Nobody waits for more than its death.
    stopProcess();
}

void SolverConnection::setProgram(const QString &program, const QStringList &arguments)
{
    m_program = program;
    m_arguments = arguments;
    restartProcess();
}

qint64 SolverConnection::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void SolverConnection::restartProcess()
{
    stopProcess();
    if (m_order.isEmpty() || !ensureProcess())
        return;
    for (quint64 request : std::as_const(m_order))
        send(m_pending.value(request).line);
}

void SolverConnection::stopProcess()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    // Waited for only to collect it: killed, it is gone at once. It may be
    // the sender of the signal being handled, so it goes later.
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    process->deleteLater();
}

quint64 SolverConnection::tables(const QList<Deal> &deals, QObject *receiver, TableAnswer answer)
{
    Pending pending;
    pending.answersDue = int(deals.size());
    pending.receiver = receiver;
    pending.hasReceiver = receiver != nullptr;
    pending.table = std::move(answer);
    const bool complete = std::all_of(deals.begin(), deals.end(), [](const Deal &d) { return d.isComplete(); });
    if (deals.isEmpty() || deals.size() > SolverProtocol::MaxTablesPerRequest || !complete) {
        const quint64 request = ++m_lastRequest;
        m_pending.insert(request, pending);
        failLater(request, complete ? QStringLiteral("A request takes 1 to %1 deals.").arg(SolverProtocol::MaxTablesPerRequest)
                                    : Pbn::incompleteDealError());
        return request;
    }
    SolverProtocol::Request request;
    request.kind = SolverProtocol::Request::Tables;
    request.deals = deals;
    request.id = m_lastRequest + 1;
    pending.line = SolverProtocol::formatRequest(request);
    return submit(std::move(pending));
}

quint64 SolverConnection::leads(const Deal &deal, int declarer, int strain, QObject *receiver,
                                LeadsAnswer answer)
{
    return leads(QList<Deal>{deal}, declarer, strain, receiver,
                 [answer = std::move(answer)](int, const Leads &leads) { answer(leads); });
}

quint64 SolverConnection::leads(const QList<Deal> &deals, int declarer, int strain, QObject *receiver,
                                LeadsOfDealsAnswer answer)
{
    Pending pending;
    pending.leads = std::move(answer);
    return oneStrain(SolverProtocol::Request::Leads, deals, declarer, strain, receiver, std::move(pending));
}

quint64 SolverConnection::play(const CardPlay &play, QObject *receiver, PlayAnswer answer, int lane)
{
    Pending pending;
    pending.answersDue = 1;
    pending.receiver = receiver;
    pending.hasReceiver = receiver != nullptr;
    pending.play = std::move(answer);
    if (!play.deal().isComplete() || !play.toMove()) {
        const quint64 request = ++m_lastRequest;
        m_pending.insert(request, pending);
        failLater(request, play.toMove() ? Pbn::incompleteDealError() : QStringLiteral("Every card has been played."));
        return request;
    }
    SolverProtocol::Request request;
    request.kind = SolverProtocol::Request::Play;
    request.play = play;
    request.lane = std::clamp(lane, 0, SolverProtocol::MaxLanes);
    request.id = m_lastRequest + 1;
    pending.line = SolverProtocol::formatRequest(request);
    return submit(std::move(pending));
}

quint64 SolverConnection::tricks(const QList<Deal> &deals, int declarer, int strain, QObject *receiver,
                                 TricksAnswer answer)
{
    Pending pending;
    pending.tricks = std::move(answer);
    return oneStrain(SolverProtocol::Request::Tricks, deals, declarer, strain, receiver, std::move(pending));
}

quint64 SolverConnection::oneStrain(SolverProtocol::Request::Kind kind, const QList<Deal> &deals, int declarer,
                                    int strain, QObject *receiver, Pending pending)
{
    pending.answersDue = int(deals.size());
    pending.receiver = receiver;
    pending.hasReceiver = receiver != nullptr;
    const bool complete = std::all_of(deals.begin(), deals.end(), [](const Deal &d) { return d.isComplete(); });
    QString refused;
    if (deals.isEmpty() || deals.size() > SolverProtocol::MaxTricksPerRequest)
        refused = QStringLiteral("A request takes 1 to %1 deals.").arg(SolverProtocol::MaxTricksPerRequest);
    else if (!Deck::isSeat(declarer) || !Deck::isStrain(strain))
        refused = QStringLiteral("There is no such declarer or strain.");
    else if (!complete)
        refused = Pbn::incompleteDealError();
    if (!refused.isEmpty()) {
        // Every deal gets the refusal; with no deal there is nothing to answer.
        const quint64 request = ++m_lastRequest;
        m_pending.insert(request, pending);
        failLater(request, refused);
        return request;
    }
    SolverProtocol::Request request;
    request.kind = kind;
    request.deals = deals;
    request.declarer = declarer;
    request.strain = strain;
    request.id = m_lastRequest + 1;
    pending.line = SolverProtocol::formatRequest(request);
    return submit(std::move(pending));
}

quint64 SolverConnection::submit(Pending pending)
{
    const quint64 request = ++m_lastRequest;
    const QByteArray line = pending.line;
    m_pending.insert(request, std::move(pending));
    m_order << request;
    if (ensureProcess())
        send(line);
    emit traffic();
    return request;
}

void SolverConnection::cancel(quint64 request)
{
    if (!m_pending.remove(request))
        return;
    m_order.removeOne(request);
    if (m_process && m_process->state() != QProcess::NotRunning) {
        SolverProtocol::Request cancel;
        cancel.kind = SolverProtocol::Request::Cancel;
        cancel.id = request;
        send(SolverProtocol::formatRequest(cancel));
    }
}

bool SolverConnection::ensureProcess()
{
    if (m_process)
        return true;
    auto *process = new QProcess(this);
    m_process = process;
    m_greeted = false;
    m_trouble.clear();
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == m_process)
            readAnswers();
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (process != m_process)
            return;
        readAnswers();
        if (process != m_process)
            return;   // it said something that ended it already
        QString why = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        if (why.isEmpty())
            why = m_trouble;
        if (why.isEmpty())
            why = status == QProcess::CrashExit ? process->errorString() : QStringLiteral("exit code %1").arg(exitCode);
        processEnded(why);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process != m_process)
            return;
        if (error == QProcess::FailedToStart) {
            // No solver at all: starting another would fail the same way.
            const QString why = cannotStart(process->program(), process->errorString());
            m_process = nullptr;
            process->deleteLater();
            const QList<quint64> order = m_order;
            for (quint64 request : order)
                failLater(request, why);
        } else if (error != QProcess::Crashed) {
            // Losing the pipes mostly means the solver has died; what it
            // said on its way out is then the better reason.
            m_trouble = process->errorString();
            process->kill();
        }
    });
    process->setProgram(m_program.isEmpty() ? installedSolverProgram() : m_program);
    process->setArguments(m_arguments);
    process->start();
    return m_process == process;
}

void SolverConnection::send(const QByteArray &line)
{
    if (m_process && m_process->write(line) != line.size())
        m_trouble = m_process->errorString();
}

void SolverConnection::readAnswers()
{
    while (m_process && m_process->canReadLine())
        deliver(m_process->readLine());
    // What a solver leaves without a line end when it ends.
    if (m_process && m_process->state() == QProcess::NotRunning && m_process->bytesAvailable() > 0)
        deliver(m_process->readAll());
}

void SolverConnection::deliver(const QByteArray &line)
{
    emit traffic();
    if (!m_greeted) {
        const std::optional<int> version = SolverProtocol::versionOfGreeting(line);
        QString why;
        if (!version)
            why = unreadable();
        else if (*version != SolverProtocol::Version)
            why = QStringLiteral("The double-dummy solver does not match this program (it speaks version %1, the program %2).")
                      .arg(*version)
                      .arg(SolverProtocol::Version);
        if (why.isEmpty()) {
            m_greeted = true;
            return;
        }
        // Such a solver will not do better the next time.
        stopProcess();
        const QList<quint64> order = m_order;
        for (quint64 request : order)
            failLater(request, why);
        return;
    }
    const std::optional<SolverProtocol::Answer> answer = SolverProtocol::parseAnswer(line);
    if (!answer) {
        stopProcess();
        const QList<quint64> order = m_order;
        for (quint64 request : order)
            failLater(request, unreadable());
        return;
    }
    const auto found = m_pending.find(answer->id);
    if (found == m_pending.end() || answer->index < found->answered || answer->index >= found->answersDue)
        return;   // cancelled, or given already by a solver that died
    if (found->hasReceiver && !found->receiver) {
        cancel(answer->id);
        return;
    }
    Pending pending = *found;
    if (++found->answered == found->answersDue) {
        m_pending.erase(found);
        m_order.removeOne(answer->id);
    }
    if (pending.table) {
        std::optional<Analysis> analysis;
        if (answer->error.isEmpty())
            analysis = decodeAnalysis(answer->payload);
        else
            analysis = failure(answer->error);
        pending.table(answer->index, analysis ? *analysis : failure(unreadable()));
    } else if (pending.leads) {
        std::optional<Leads> leads;
        if (answer->error.isEmpty()) {
            leads = decodeLeads(answer->payload);
        } else {
            leads.emplace();
            leads->error = answer->error;
        }
        if (!leads) {
            leads.emplace();
            leads->error = unreadable();
        }
        pending.leads(answer->index, *leads);
    } else if (pending.play) {
        std::optional<PlayValues> values;
        if (answer->error.isEmpty()) {
            values = decodePlayValues(answer->payload);
        } else {
            values.emplace();
            values->error = answer->error;
        }
        if (!values) {
            values.emplace();
            values->error = unreadable();
        }
        pending.play(*values);
    } else if (pending.tricks) {
        DeclarerTricks tricks;
        tricks.error = answer->error;
        if (answer->error.isEmpty()) {
            const std::optional<int> decoded = decodeDeclarerTricks(answer->payload);
            if (decoded)
                tricks.tricks = *decoded;
            else
                tricks.error = unreadable();
        }
        pending.tricks(answer->index, tricks);
    }
}

void SolverConnection::processEnded(const QString &why)
{
    QProcess *process = m_process;
    m_process = nullptr;
    if (process)
        process->deleteLater();
    // Whatever the dead solver owed goes to a new one, once.
    QList<quint64> resend;
    const QList<quint64> order = m_order;
    for (quint64 request : order) {
        Pending &pending = m_pending[request];
        if (++pending.processesLost >= 2)
            fail(request, stopped(why));
        else
            resend << request;
    }
    if (resend.isEmpty() || !ensureProcess())
        return;
    for (quint64 request : resend)
        send(m_pending.value(request).line);
}

void SolverConnection::fail(quint64 request, const QString &error)
{
    const auto found = m_pending.find(request);
    if (found == m_pending.end())
        return;
    Pending pending = *found;
    m_pending.erase(found);
    m_order.removeOne(request);
    if (pending.hasReceiver && !pending.receiver)
        return;
    for (int index = pending.answered; index < pending.answersDue; ++index) {
        if (pending.table) {
            pending.table(index, failure(error));
        } else if (pending.leads) {
            Leads leads;
            leads.error = error;
            pending.leads(index, leads);
        } else if (pending.play) {
            PlayValues values;
            values.error = error;
            pending.play(values);
        } else if (pending.tricks) {
            DeclarerTricks tricks;
            tricks.error = error;
            pending.tricks(index, tricks);
        }
    }
}

void SolverConnection::failLater(quint64 request, const QString &error)
{
    QMetaObject::invokeMethod(this, [this, request, error] { fail(request, error); }, Qt::QueuedConnection);
}

SolverClient::SolverClient(SolverConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
}

SolverClient::~SolverClient()
{
    stop();
}

quint64 SolverClient::solve(const Deal &deal)
{
    stop();
    m_request = m_connection.tables({deal}, this, [this](int, const Analysis &analysis) {
        const quint64 request = m_request;
        m_request = 0;
        emit answered(request, analysis);
    });
    return m_request;
}

quint64 SolverClient::solveLeads(const Deal &deal, int declarer, int strain)
{
    stop();
    m_request = m_connection.leads(deal, declarer, strain, this, [this](const Leads &leads) {
        const quint64 request = m_request;
        m_request = 0;
        emit leadsAnswered(request, leads);
    });
    return m_request;
}

quint64 SolverClient::solvePlay(const CardPlay &play)
{
    stop();
    m_request = m_connection.play(play, this, [this](const PlayValues &values) {
        const quint64 request = m_request;
        m_request = 0;
        emit playAnswered(request, values);
    });
    return m_request;
}

void SolverClient::stop()
{
    if (m_request)
        m_connection.cancel(m_request);
    m_request = 0;
}

BatchAnalysis::BatchAnalysis(SolverConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_batchSize(std::clamp(4 * QThread::idealThreadCount(), 1, SolverProtocol::MaxTablesPerRequest))
{
}

BatchAnalysis::~BatchAnalysis()
{
    cancel();
}

void BatchAnalysis::setBatchSize(int deals)
{
    m_batchSize = std::clamp(deals, 1, SolverProtocol::MaxTablesPerRequest);
}

void BatchAnalysis::start(const QList<Deal> &deals)
{
    cancel();
    m_deals = deals;
    m_next = 0;
    m_done = 0;
    m_running = true;
    m_clock.start();
    if (m_deals.isEmpty()) {
        m_running = false;
        QMetaObject::invokeMethod(this, &BatchAnalysis::finished, Qt::QueuedConnection);
        return;
    }
    // Two requests out, so that the solver starts on the next one as soon
    // as it has answered the first.
    sendNext();
    sendNext();
}

void BatchAnalysis::sendNext()
{
    if (m_next >= m_deals.size())
        return;
    const int first = m_next;
    const int count = std::min<int>(m_batchSize, int(m_deals.size()) - first);
    m_next += count;
    auto request = std::make_shared<quint64>(0);
    *request = m_connection.tables(m_deals.mid(first, count), this,
                                                 [this, request, first](int index, const Analysis &analysis) {
                                                     answer(*request, first, index, analysis);
                                                 });
    m_requests << *request;
    m_left.insert(*request, count);
}

void BatchAnalysis::answer(quint64 request, int first, int index, const Analysis &analysis)
{
    if (!m_running)
        return;
    ++m_done;
    emit analysed(first + index, analysis);
    if (--m_left[request] == 0) {
        m_left.remove(request);
        m_requests.removeOne(request);
        sendNext();
    }
    emit progressed(m_done, total());
    if (m_done == total()) {
        m_running = false;
        emit finished();
    }
}

void BatchAnalysis::cancel()
{
    for (quint64 request : std::as_const(m_requests))
        m_connection.cancel(request);
    m_requests.clear();
    m_left.clear();
    m_running = false;
}

double BatchAnalysis::secondsLeft() const
{
    return estimateSecondsLeft(m_done, total(), m_running ? m_clock.elapsed() : 0);
}

double estimateSecondsLeft(int done, int total, qint64 elapsedMs)
{
    if (done <= 0 || elapsedMs <= 0)
        return -1;
    return double(elapsedMs) / done * std::max(0, total - done) / 1000.0;
}

WaitingTricks waitingTricks(SolverConnection &connection, QObject *context, std::function<bool()> stopped)
{
    return [&connection, context, stopped = std::move(stopped)](const Deal &deal, QString *error) -> std::optional<decltype(Table::tricks)> {
        auto answer = std::make_shared<std::promise<Analysis>>();
        std::future<Analysis> answered = answer->get_future();
        QMetaObject::invokeMethod(context, [&connection, context, deal, answer] {
            connection.tables({deal}, context, [answer](int, const Analysis &analysis) {
                answer->set_value(analysis);
            });
        });
        while (answered.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            if (stopped()) {
                *error = QStringLiteral("cancelled.");
                return std::nullopt;
            }
        }
        const Analysis analysis = answered.get();
        if (!analysis.ok()) {
            *error = analysis.error;
            return std::nullopt;
        }
        return analysis.table.tricks;
    };
}

}

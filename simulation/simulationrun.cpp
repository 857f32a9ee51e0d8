/*
 * Runs one part of a simulation job. A feeder thread deals the part's deals from a seeded stream
 * and posts them in batches to this object's thread. There, each batch goes to the double dummy
 * solver, and the answers are added up into m_results in the order the batches were dealt. At most
 * InFlight batches are out at a time, and a generation number, raised by cancel, makes batches and
 * answers of a stopped run do nothing. start replaces any earlier run, and finished reports the
 * end, carrying the stream's failure or the first solver error when there is one.
 */
#include "simulationrun.h"

#include "solverclient.h"
#include "solverprotocol.h"

#include <QCryptographicHash>

namespace Simulation {

namespace {

// Deals a batch: as many as the solver takes in one request.
constexpr qsizetype BatchSize = SolverProtocol::MaxTricksPerRequest;
// The most batches the feeder may have dealt that are not yet added up: it waits on m_room at this
// count, and batchAnswered frees a place for each batch it adds up.
constexpr int InFlight = 2;

}

// One batch with the solver's answers as they come in. due is the number of answers it needs and
// answered the number received, so done() turns true with the last one.
struct Run::Batch {
    QList<Deal> deals;
    // Contracts: [contract][deal] declarer's tricks; lead: [deal] the
    // defence's tricks after each card led.
    QList<QList<int>> tricks;
    QList<QList<std::pair<int, int>>> leads;
    qsizetype due = 0;
    qsizetype answered = 0;
    bool done() const { return answered == due; }
};

// The key holds the SHA-256 of the script's text in hex, so parts of jobs whose scripts differ in
// any byte get different digests; limit is the script's own generate setting or the default.
Job Job::of(std::shared_ptr<const DealScript::Script> script, const QByteArray &scriptText, quint64 seed, quint64 deals,
            Deck::Vulnerability vulnerability, const Question &question, const Shard &shard)
{
    Job job;
    job.limit = quint64(script->generate.value_or(DealScript::DefaultGenerate));
    job.script = std::move(script);
    job.key = {QString::fromLatin1(QCryptographicHash::hash(scriptText, QCryptographicHash::Sha256).toHex()), seed, deals,
               vulnerability, question};
    job.shard = shard;
    return job;
}

Run::Run(DoubleDummy::SolverConnection &solver, QObject *parent)
    : QObject(parent)
    , m_solver(solver)
{
}

Run::~Run()
{
    // The feeder thread and the solver callbacks use this object, so both are stopped before it
    // goes.
    cancel();
}

void Run::start(const Job &job)
{
    // Stopping the earlier run first joins its feeder before m_stream is replaced, and its raised
    // generation makes its late answers do nothing.
    cancel();
    m_job = job;
    m_results = Results::forJob(job.key, job.shard);
    m_running = true;
    m_lastHandedOver = false;
    m_inFlight = 0;
    m_stop = false;
    const quint64 first = job.shard.first(job.key.deals);
    const quint64 end = job.shard.end(job.key.deals);
    // The stream deals up to the part's end rather than only the part's own deals, so with the
    // same seed the deals in [first, end) are the ones the whole job deals there.
    m_stream = std::make_unique<DealScript::DealStream>(job.script, job.key.seed, end, job.limit, job.threads,
                                                        job.script->usesTricks ? DoubleDummy::waitingTricks(m_solver, this, [this] { return m_stop.load(); })
                                                                               : DealScript::TricksFunction());
    const quint64 generation = m_generation;
    m_feeder = std::thread([this, first, generation] {
        // The deals of the parts before this one are dealt, and passed over.
        for (quint64 skipped = 0; skipped < first && !m_stop;) {
            // Skipping goes in chunks of at most 4096 deals, so a stop is noticed between them; an
            // empty take means the stream has nothing more.
            const auto taken = m_stream->take(qsizetype(qMin<quint64>(first - skipped, 4096)));
            if (taken.isEmpty())
                break;
            skipped += quint64(taken.size());
        }
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // This one is counted as out before it is dealt.
                m_room.wait(lock, [this] { return m_stop || m_inFlight < InFlight; });
                if (m_stop)
                    return;
                ++m_inFlight;
            }
            auto deals = m_stream->take(BatchSize);
            // A batch shorter than BatchSize, an empty one included, is the last. If BatchSize
            // were 100 and 250 deals were wanted, batches of 100, 100 and 50 would be posted; with
            // 200 wanted, a third, empty batch would end it.
            const bool last = deals.size() < BatchSize;
            QMetaObject::invokeMethod(
                this,
                [this, deals = std::move(deals), last, generation]() mutable {
                    // Batches dealt for a run cancelled in the meantime are dropped here.
                    if (generation == m_generation)
                        takeBatch(std::move(deals), last);
                },
                Qt::QueuedConnection);
            if (last)
                return;
        }
    });
}

void Run::cancel()
{
    // The generation is raised first so that answers and batches already on their way do nothing.
    ++m_generation;
    m_stop = true;
    m_room.notify_all();
    // The stream is stopped before the join so that a feeder waiting inside take returns; it is
    // reset only after the join, since the feeder uses it.
    if (m_stream)
        m_stream->stop();
    if (m_feeder.joinable())
        m_feeder.join();
    m_stream.reset();
    for (const quint64 request : std::as_const(m_requests))
        m_solver.cancel(request);
    m_requests.clear();
    m_batches.clear();
    m_running = false;
}

void Run::takeBatch(QList<DealScript::DealStream::Dealt> dealt, bool last)
{
    // With this set and the queue empty, batchAnswered knows that no more batches will come.
    m_lastHandedOver = last;
    auto batch = std::make_shared<Batch>();
    for (const DealScript::DealStream::Dealt &one : dealt)
        batch->deals << one.deal;
    // An empty batch needs no solver and is never queued: it is done at once, and batchAnswered
    // frees its place.
    if (batch->deals.isEmpty()) {
        batchAnswered(batch);
        return;
    }
    m_batches << batch;
    solve(batch);
}

void Run::solve(const std::shared_ptr<Batch> &batch)
{
    DoubleDummy::SolverConnection &solver = m_solver;
    const quint64 generation = m_generation;
    const QList<Contract> &contracts = m_job.key.question.contracts;
    const qsizetype deals = batch->deals.size();
    if (m_job.key.question.kind == Question::Kind::Lead) {
        batch->leads.resize(deals);
        batch->due = deals;
        // Lead: a single request covers all the deals and answers each deal with the defence's
        // tricks for every card led, so one answer per deal is due.
        const Contract contract = contracts.value(0);
        m_requests << solver.leads(batch->deals, contract.declarer, contract.strain, this,
                                   [this, batch, generation](int i, const DoubleDummy::Leads &leads) {
                                       if (generation != m_generation)
                                           return;
                                       if (!leads.ok()) {
                                           fail(leads.error);
                                           return;
                                       }
                                       for (const DoubleDummy::Lead &lead : leads.leads)
                                           batch->leads[i] << std::pair{lead.card, lead.tricks};
                                       ++batch->answered;
                                       batchAnswered(batch);
                                   });
        return;
    }
    batch->tricks.resize(contracts.size());
    // Contracts of one declarer in one strain (4S and 6S by North) share
    // their tricks: each pair is solved once.
    QList<std::pair<int, int>> asked;
    for (qsizetype c = 0; c < contracts.size(); ++c) {
        batch->tricks[c].resize(deals);
        const std::pair<int, int> pair{contracts[c].declarer, contracts[c].strain};
        if (!asked.contains(pair))
            asked << pair;
    }
    // For example, 4S and 6S by North with 3NT by North are two pairs, so a batch of 100 deals is
    // due 200 answers.
    batch->due = deals * asked.size();
    for (const std::pair<int, int> &pair : std::as_const(asked)) {
        // Named apart: a lambda cannot capture a structured binding in C++17.
        const int declarer = pair.first;
        const int strain = pair.second;
        m_requests << solver.tricks(batch->deals, declarer, strain, this,
                                    [this, batch, declarer, strain, generation](int index, const DoubleDummy::DeclarerTricks &tricks) {
                                        if (generation != m_generation)
                                            return;
                                        if (!tricks.ok()) {
                                            fail(tricks.error);
                                            return;
                                        }
                                        const QList<Contract> &contracts = m_job.key.question.contracts;
                                        // The answer for one deal fills in every contract with
                                        // this declarer and strain.
                                        for (qsizetype c = 0; c < contracts.size(); ++c) {
                                            if (contracts[c].declarer == declarer && contracts[c].strain == strain)
                                                batch->tricks[c][index] = tricks.tricks;
                                        }
                                        ++batch->answered;
                                        batchAnswered(batch);
                                    });
    }
}

void Run::batchAnswered(const std::shared_ptr<Batch> &batch)
{
    // A batch that is done out of turn waits in m_batches; the call that finishes the front batch
    // then adds up every done batch at the front.
    if (!batch->done())
        return;
    // Batches are added up in the order they were dealt.
    while (!m_batches.isEmpty() && m_batches.first()->done()) {
        const std::shared_ptr<Batch> next = m_batches.takeFirst();
        for (qsizetype i = 0; i < next->deals.size(); ++i) {
            QList<std::pair<int, int>> figures;
            if (m_job.key.question.kind == Question::Kind::Lead) {
                figures = next->leads[i];
                m_results.addLeadDeal(figures);
            } else {
                QList<int> tricks;
                for (qsizetype c = 0; c < next->tricks.size(); ++c) {
                    tricks << next->tricks[c][i];
                    // For contracts, each figure pairs the contract's index in the question with
                    // declarer's tricks.
                    figures << std::pair{int(c), next->tricks[c][i]};
                }
                m_results.addContractDeal(tricks);
            }
            emit dealSolved(next->deals[i], figures);
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            --m_inFlight;
        }
        m_room.notify_all();
        emit progressed(m_results.deals, m_job.shard.end(m_job.key.deals) - m_job.shard.first(m_job.key.deals));
    }
    // An empty batch was never queued, so its place is freed here instead of in the loop above.
    if (batch->deals.isEmpty()) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        --m_inFlight;
    }
    // The run finishes only once the last batch is handed over and every queued batch has been
    // added up.
    if (!m_lastHandedOver || !m_batches.isEmpty())
        return;
    const DealScript::DealingRun::Outcome outcome = m_stream->outcome();
    const quint64 wanted = m_job.shard.end(m_job.key.deals) - m_job.shard.first(m_job.key.deals);
    QString error = outcome.failure;
    // A stream that ended without a failure but short of the part's deals means the script's tries
    // ran out.
    if (error.isEmpty() && m_results.deals < wanted) {
        error = QStringLiteral("The script's tries ran out after %1 of the %2 deals wanted met its condition.")
                    .arg(outcome.progress.accepted)
                    .arg(m_job.shard.end(m_job.key.deals));
    }
    const quint64 generation = m_generation;
    cancel();
    m_generation = generation;   // the figures stay; only the work stops
    emit finished(error);
}

void Run::fail(const QString &error)
{
    // Everything is stopped first, so no further answers of this run are added before the error is
    // reported.
    cancel();
    emit finished(error);
}

}

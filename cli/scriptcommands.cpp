/*
 * Runs dealer-language scripts from the command line. scriptDeal deals boards or deal statistics
 * from a compiled script, and filterCommand keeps the boards of an existing hand record that
 * satisfy a script. Both compile through compiledScript. When the script calls tricks(), both
 * evaluate it through solverTricks, which asks the double-dummy solver process for one table per
 * deal. In scriptDeal, the dealing threads format each board, while this thread writes the boards
 * in order, counts statistics and decides what a stop, a silent solver or a failure leaves in the
 * output.
 */
#include "commandsupport.h"

#include "pbnfile.h"
#include "safefile.h"
#include "scriptactions.h"
#include "dealingjob.h"
#include "solverclient.h"
#include "stopsignals.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <algorithm>
#include <atomic>

namespace CommandLine {

namespace {

// The script's tricks() through the solver process, one table a deal. The
// answer is waited for at most `seconds` of the solver's silence (then
// *silent is set), and no longer than until a stop signal comes.
DealScript::TricksFunction solverTricks(DoubleDummy::SolverConnection &connection, int seconds,
                                        const StopSignals *stopSignals, bool *silent)
{
    // The returned function keeps a reference to connection, which must outlive every call. Each
    // call makes its own client and wait, so calls share no answer.
    return [&connection, seconds, stopSignals, silent](const Deal &deal,
                                                         QString *error) -> std::optional<DealScript::TrickTable> {
        DoubleDummy::SolverClient solver(connection);
        DoubleDummy::Analysis answer;
        SolverWait wait(seconds, connection, stopSignals);
        // The request id is not checked: each client asks one question, so its first answer is
        // taken.
        QObject::connect(&solver, &DoubleDummy::SolverClient::answered, &wait.loop(),
                         [&answer, &wait](quint64, const DoubleDummy::Analysis &analysis) {
                             answer = analysis;
                             wait.loop().quit();
                         });
        solver.solve(deal);
        // Quit comes from the answered handler above; silence and a stop signal give no table,
        // with the reason in *error.
        switch (wait.exec()) {
        case SolverWait::End::Quit:
            break;
        case SolverWait::End::Silent:
            *silent = true;
            *error = QStringLiteral("the double-dummy solver gave no answer.");
            return std::nullopt;
        case SolverWait::End::Signal:
            *error = QStringLiteral("stopped.");
            return std::nullopt;
        }
        // An answer can arrive and still carry an error, which is passed on as the script's error.
        if (!answer.ok()) {
            *error = answer.error;
            return std::nullopt;
        }
        return answer.table.tricks;
    };
}

QCommandLineOption scriptOption()
{
    return QCommandLineOption(QStringLiteral("script"),
                              QStringLiteral("The conditions, as a script in the dealer language."),
                              QStringLiteral("FILE"));
}

// What the action section prints when neither the command line nor the
// script says how many deals: some deals to look at, or a large sample for
// statistics.
constexpr qint64 DefaultPrinted = 40;

}

// The compiled script, or nothing with its problem told.
std::shared_ptr<const DealScript::Script> compiledScript(const QString &path)
{
    // An unreadable file and a script that does not compile are told apart: the first is prefixed
    // with the path, the second locates its problem in the file through located().
    QString readError;
    const DealScript::Compiled compiled = DealScript::compileFile(path, &readError);
    if (!readError.isEmpty()) {
        printError(QStringLiteral("%1: %2").arg(shownPath(path), readError));
        return nullptr;
    }
    if (!compiled.ok()) {
        printError(compiled.problem.located(shownPath(path)));
        return nullptr;
    }
    return compiled.script;
}

int scriptDeal(const ScriptDealRequest &request)
{
    // Caught from here on, before any thread starts: a stop while dealing
    // still writes the boards dealt.
    StopSignals stopSignals;
    // stop is handed to job.run below; the StopFlag is built from it and stopSignals together.
    std::atomic_bool stop{false};
    const StopFlag stopFlag(stopSignals, stop);
    const std::shared_ptr<const DealScript::Script> script = compiledScript(request.scriptPath);
    if (!script)
        return Failure;
    std::optional<qint64> count = request.count;
    // A count is chosen here only with actions, no count on the command line and no produce in the
    // script: 40 when the script prints deals, else its generate or DefaultGenerate. Otherwise the
    // request's count stands, possibly none.
    if (request.actions && !request.count && !script->produce)
        count = script->printsDeals() ? DefaultPrinted : script->generate.value_or(DealScript::DefaultGenerate);
    Simulation::DealingJob job = Simulation::DealingJob::of(script, request.seed, count, request.threads);
    job.firstBoard = request.firstBoard;
    job.shard = request.shard;

    // An empty output path means standard output; begin() runs before any dealing, so a target
    // that cannot be opened fails first.
    SafeFile::Writer out(request.output.isEmpty() ? QString::fromLatin1(SafeFile::StandardOutput) : request.output);
    if (const QString error = out.begin(); !error.isEmpty())
        return outputFailed(request.output, error);
    QElapsedTimer clock;
    clock.start();
    DoubleDummy::SolverConnection solver;
    bool silent = false;
    // The solver is reached only when the script uses tricks; otherwise the function stays empty.
    const DealScript::TricksFunction tricks = script->usesTricks
        ? solverTricks(solver, request.solverSeconds, &stopSignals, &silent)
        : DealScript::TricksFunction();
    // The deals are handed over in order on this thread; this evaluator
    // works out what the actions print.
    DealScript::Evaluator evaluator(script, tricks);
    DealScript::ActionPrinter printer(script, QFileInfo(request.scriptPath).fileName(), job.seed);
    // A part of the boards deals those before it too, and passes over them.
    const qint64 partFirst = qint64(job.shard.first(job.boards));
    const qint64 partEnd = qint64(job.shard.end(job.boards));
    // Only the first part writes the PBN header, so parts joined in order carry one header; action
    // output gets none.
    if (!request.actions && request.shard.index == 1)
        out.write(HandRecord::fresh().header.toUtf8());
    // Each board is written on the thread that dealt it; this thread only
    // puts the bytes out in order, and counts the statistics.
    auto format = [&](DealScript::Evaluator &dealt, quint64 number, QByteArray &text) {
        // Places of earlier parts leave text empty.
        const qint64 place = qint64(number);
        if (place <= partFirst)
            return;
        if (request.actions) {
            printer.write(dealt, place, text);
            return;
        }
        // The request's tags are set last, so they override the values the job put on the board.
        RecordBoard board = job.board(place, DealScript::dealOf(dealt.holdings()));
        for (const auto &[name, value] : request.tags)
            board.setValue(name, value);
        text += board.utf8();
    };
    qint64 produced = 0;
    // Called on this thread in place order. produced keeps the last place seen, including skipped
    // ones, so it is a board number, not a count within the part.
    auto found = [&](const DealScript::Holdings &holdings, qint64 place, QByteArrayView text) {
        produced = place;
        if (place <= partFirst)
            return true;
        // Statistics need the deal set again on this thread's evaluator; this is skipped when the
        // actions count nothing.
        if (request.actions && printer.counts()) {
            evaluator.setDeal(holdings);
            printer.count(evaluator, place);
        }
        out.write(text.data(), text.size());
        // Returning false ends the run once the output or the evaluator has failed.
        return out.failure().isEmpty() && evaluator.failure().isEmpty();
    };
    const DealScript::DealingRun::Outcome outcome = job.run(tricks, format, found, &stop);
    const quint64 tries = outcome.progress.tries;
    // Stopped where it stands, by a signal or by a solver given up on: what
    // was dealt is written, each board whole.
    const int stoppedBy = stopSignals.take();
    QString stopped;
    if (stoppedBy || silent) {
        // Done and total are counted within the part: produced 15 in the part 11..20 reads as 5 of
        // 10, and the max keeps it at 0 when the part was not reached.
        stopped = stoppedText(stoppedBy, std::max<qint64>(0, produced - partFirst), partEnd - partFirst,
                              request.actions ? QStringLiteral("deals") : QStringLiteral("boards"));
    }
    // The run's own failure takes precedence over the evaluator's.
    const QString failure = !outcome.failure.isEmpty() ? outcome.failure : evaluator.failure();
    // A failure without a stop cancels the output, so nothing is written. After a stop, the
    // failure is set aside and what was dealt is kept.
    if (stopped.isEmpty() && !failure.isEmpty()) {
        out.cancel();
        printError(QStringLiteral("%1: %2").arg(shownPath(request.scriptPath), failure));
        return Failure;
    }
    // A script that prints PBN gets no trailer, so its output still reads as PBN.
    const bool printsPbn = std::any_of(script->actions.cbegin(), script->actions.cend(), [](const DealScript::Action &a) {
        return a.kind == DealScript::ActionKind::PrintPbn;
    });
    if (request.actions)
        out.write(printer.finish());
    // The run's figures, unless the output is to be read as PBN.
    if (request.actions && !printsPbn) {
        // snprintf writes at most sizeof trailer bytes, ending with the terminator.
        char trailer[200];
        // clock.elapsed() is in milliseconds, so 1234 ms prints as "   1.234", padded to eight
        // characters.
        std::snprintf(trailer, sizeof trailer,
                      "Generated %llu hands\nProduced %lld hands\nInitial random seed %llu\nTime needed %8.3f sec\n",
                      static_cast<unsigned long long>(tries), static_cast<long long>(produced),
                      static_cast<unsigned long long>(job.seed), double(clock.elapsed()) / 1000.0);
        out.write(trailer);
    }
    if (const QString error = out.commit(); !error.isEmpty())
        return outputFailed(request.output, error);
    // A stop is reported after the commit, so the boards it names are in the file. A signal
    // returns its own status, and a silent solver gives Failure.
    if (!stopped.isEmpty()) {
        printError(QStringLiteral("%1; %2 holds those.").arg(stopped, outputName(request.output)));
        return stoppedBy ? signalStatus(stoppedBy) : Failure;
    }
    // Ending below the part's end without a stop is reported as the script's generate limit; the
    // boards found are written, yet the status is Failure.
    if (produced < partEnd && !request.actions) {
        printError(QStringLiteral("%1: gave up after %2 deals, the script's limit (generate), with %3 of the %4 boards "
                                  "found; they are written.")
                       .arg(shownPath(request.scriptPath), QString::number(tries), QString::number(produced),
                            QString::number(partEnd)));
        return Failure;
    }
    return Success;
}

// tetrahand filter --script FILE IN [-o OUT.pbn] [--timeout SECONDS]
int filterCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Keeps the boards of a hand record whose deal satisfies a script's condition, and writes them as PBN, "
        "each exactly as it was. The script's predeal lines say which cards a seat must hold; generate, produce "
        "and the actions are not used. Boards without all four hands are never kept."));
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The hand record, PBN or LIN; - for standard input."));
    const QCommandLineOption script = scriptOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Writes to this file instead of standard output."),
                                    QStringLiteral("OUT.pbn"));
    const QCommandLineOption timeout = solverTimeoutOption();
    parser.addOptions({script, output, timeout});
    if (const auto status = parse(parser, QStringLiteral("filter"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("filter"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("filter reads one hand record."));
    if (!parser.isSet(script))
        return wrong(QStringLiteral("filter needs the script: --script FILE."));
    const QString in = parser.positionalArguments().constFirst();
    const QString path = parser.value(output);
    // Both the input and the script file are guarded against being overwritten by the output.
    if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("filter"), {in, parser.value(script)}, path))
        return *refused;

    const std::optional<int> seconds = solverTimeout(parser, timeout);
    if (!seconds)
        return wrong(TimeoutUsage);

    const std::shared_ptr<const DealScript::Script> compiled = compiledScript(parser.value(script));
    if (!compiled)
        return Failure;
    DoubleDummy::SolverConnection solver;
    bool silent = false;
    // No stop signals are passed, so a solver wait here ends only with an answer or with silence.
    DealScript::Evaluator evaluator(compiled, compiled->usesTricks ? solverTricks(solver, *seconds, nullptr, &silent)
                                                                   : DealScript::TricksFunction());
    const Deal &predeal = compiled->predeal;
    // Runs for each board while reading, and the board is kept when it returns true.
    const std::optional<CommandRecord> read = readRecord(in, [&](const RecordBoard &board) {
        // After the evaluator's first failure, every later board is rejected without being
        // evaluated.
        if (!evaluator.failure().isEmpty())
            return false;
        const std::optional<Deal> deal = board.deal();
        if (!deal || !deal->isComplete())
            return false;
        // Cards run from 1 to CardCount. A predeal seat of 0 leaves the card free; any other seat
        // must be the board's holder of that card.
        for (int card = 1; card <= Deck::CardCount; ++card) {
            if (predeal.seatOfCard[card] != 0 && predeal.seatOfCard[card] != deal->seatOfCard[card])
                return false;
        }
        evaluator.setDeal(DealScript::holdingsOf(*deal));
        return evaluator.accepts();
    });
    if (!read)
        return Failure;
    // A silent solver discards everything read, including boards kept before it went silent.
    if (silent) {
        printError(QStringLiteral("gave up on the solver; nothing is written."));
        return Failure;
    }
    if (!evaluator.failure().isEmpty()) {
        printError(QStringLiteral("%1: %2").arg(shownPath(parser.value(script)), evaluator.failure()));
        return Failure;
    }
    // The kept boards are serialized as PBN whatever the input's format.
    if (writeOutput(path, PbnFile::serialize(read->record)) != Success)
        return Failure;
    return read->status();
}

}

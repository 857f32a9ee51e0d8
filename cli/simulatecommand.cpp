#include "commandsupport.h"

#include "pbnfile.h"
#include "simulationrun.h"
#include "solverclient.h"
#include "stopsignals.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <optional>
#include <unistd.h>

namespace CommandLine {

namespace {

QByteArray jsonText(const QJsonObject &report)
{
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray jsonText(const Simulation::Results &results)
{
    return jsonText(Simulation::toJson(results));
}

}

// tetrahand simulate --script FILE (--contract 4SS[,3NS] | --lead 3NS) [-n N] [--seed N] [--vul V]
//                    [--json] [--keep DEALS.pbn] [--shard K/N] [--symbols] [--timeout SECONDS]
int simulateCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Deals hands that meet a script's condition and solves each double dummy for one question: how often "
        "contracts make and what they score (two or more are compared in IMPs and matchpoints), or which opening "
        "lead pays best against a contract. Stopped by Ctrl+C or SIGTERM, it writes the report and --keep with "
        "the deals solved, marked as partial, and ends with 130 or 143; so it does, ending with 1, when the solver has "
        "been silent for the --timeout."));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("The condition, in the language of the classic dealer program."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption contracts(QStringLiteral("contract"),
                                       QStringLiteral("Contracts with their declarers, as 4SS or 4SS,3NS (3NS is 3NT "
                                                      "by South); two or more are also compared. At most 12, each "
                                                      "once."),
                                       QStringLiteral("CONTRACTS"));
    const QCommandLineOption lead(QStringLiteral("lead"),
                                  QStringLiteral("The contract whose opening leads are compared, as 3NS."),
                                  QStringLiteral("CONTRACT"));
    const QCommandLineOption count(QStringList{QStringLiteral("n"), QStringLiteral("count")},
                                   QStringLiteral("How many deals that meet the condition (default 1000)."),
                                   QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Deals the same hands again for the same number (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption vulnerability(QStringLiteral("vul"),
                                           QStringLiteral("Who is vulnerable: none, ns, ew, or all (both) (default none)."),
                                           QStringLiteral("V"), QStringLiteral("none"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Writes the report as one JSON object."));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Writes the deals with what each gave to this PBN file."),
                                  QStringLiteral("DEALS.pbn"));
    const QCommandLineOption shard = shardOption(QStringLiteral(
        "Does the K-th of N equal parts of the simulation; the N parts' JSON reports merged (merge-results) are the "
        "whole's."));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("Writes suits as symbols, not letters."));
    const QCommandLineOption timeout = solverTimeoutOption();
    parser.addOptions({script, contracts, lead, count, seed, vulnerability, json, keep, shard, symbols, timeout});
    if (const auto status = parse(parser, QStringLiteral("simulate"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("simulate"), what); };
    if (!parser.positionalArguments().isEmpty())
        return wrong(QStringLiteral("simulate takes its script with --script."));
    if (!parser.isSet(script))
        return wrong(QStringLiteral("simulate needs a script (--script FILE)."));
    if (parser.isSet(contracts) == parser.isSet(lead))
        return wrong(QStringLiteral("simulate asks one question: --contract or --lead."));
    Simulation::Question question;
    if (parser.isSet(lead)) {
        QString error;
        const auto against = Simulation::parseContracts(parser.value(lead), &error);
        if (!against)
            return wrong(QStringLiteral("--lead: %1").arg(error));
        if (against->size() != 1)
            return wrong(QStringLiteral("--lead takes one contract with its declarer, as 3NS or 4SS."));
        question = {Simulation::Question::Kind::Lead, *against};
    } else {
        QString error;
        const auto asked = Simulation::parseContracts(parser.value(contracts), &error);
        if (!asked)
            return wrong(QStringLiteral("--contract: %1").arg(error));
        if (const QString problem = Simulation::contractsProblem(*asked); !problem.isEmpty())
            return wrong(QStringLiteral("--contract: %1").arg(problem));
        question = {Simulation::Question::Kind::Contracts, *asked};
    }
    const auto deals = wholeNumber(parser.value(count), 1, qint64(Simulation::MaxDeals));
    if (!deals)
        return wrong(QStringLiteral("the number of deals must be a whole number from 1 to %1.").arg(Simulation::MaxDeals));
    bool seedOk = false;
    const quint64 seedValue = parser.value(seed).toULongLong(&seedOk);
    if (!seedOk)
        return wrong(QStringLiteral("the seed must be a whole number from 0."));
    const auto vul = Deck::vulnerabilityOfWord(parser.value(vulnerability));
    if (!vul)
        return wrong(QStringLiteral("--vul takes none, NS, EW or all (both)."));
    const std::optional<Simulation::Shard> shardGiven = shardOf(parser, shard);
    if (!shardGiven)
        return wrong(ShardUsage);
    const Simulation::Shard part = *shardGiven;
    const std::optional<int> seconds = solverTimeout(parser, timeout);
    if (!seconds)
        return wrong(TimeoutUsage);

    const QString scriptPath = parser.value(script);
    if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("simulate"), {scriptPath}, parser.value(keep)))
        return *refused;
    // Caught from here on, so that a stop at any moment still has its report.
    StopSignals stopSignals;
    const std::shared_ptr<const DealScript::Script> compiled = compiledScript(scriptPath);
    if (!compiled)
        return Failure;
    // The script was read a moment ago; its bytes name the job for merging.
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("%1: %2").arg(shownPath(scriptPath), scriptFile.errorString()));
        return Failure;
    }
    const Simulation::Job job =
        Simulation::Job::of(compiled, scriptFile.readAll(), seedValue, quint64(*deals), *vul, question, part);

    HandRecord kept = HandRecord::fresh();
    DoubleDummy::SolverConnection solver;
    Simulation::Run run(solver);
    QString error;
    SolverWait wait(*seconds, solver, &stopSignals);
    QObject::connect(&run, &Simulation::Run::finished, &wait.loop(), [&](const QString &why) {
        error = why;
        wait.loop().quit();
    });
    if (parser.isSet(keep)) {
        QObject::connect(&run, &Simulation::Run::dealSolved, &wait.loop(),
                         [&](const Deal &deal, const QList<std::pair<int, int>> &figures) {
                             const int number = int(part.first(job.key.deals) + quint64(kept.boards.size()) + 1);
                             kept.boards << Simulation::keptBoard(number, deal, job.key, figures);
                         });
    }
    // Progress for a person watching; nothing when the output is read by
    // another program.
    if (isatty(STDERR_FILENO)) {
        QObject::connect(&run, &Simulation::Run::progressed, &wait.loop(), [](quint64 solved, quint64 wanted) {
            std::fprintf(stderr, "\r%llu of %llu deals solved", static_cast<unsigned long long>(solved),
                         static_cast<unsigned long long>(wanted));
            std::fflush(stderr);
        });
    }
    run.start(job);
    const SolverWait::End end = wait.exec();
    if (isatty(STDERR_FILENO))
        std::fprintf(stderr, "\n");
    // Stopped where it stands, by a signal or by a solver given up on: the
    // report is of the deals solved so far.
    const int stoppedBy = end == SolverWait::End::Signal ? stopSignals.take() : 0;
    if (end != SolverWait::End::Quit)
        run.cancel();

    int status = Success;
    const quint64 wanted = part.end(job.key.deals) - part.first(job.key.deals);
    QString stopped;
    if (end != SolverWait::End::Quit) {
        stopped = stoppedText(stoppedBy, qint64(run.results().deals), qint64(wanted), QStringLiteral("deals"));
        status = stoppedBy ? signalStatus(stoppedBy) : Failure;
        printError(QStringLiteral("%1; %2 those.")
                       .arg(stopped, parser.isSet(keep)
                                         ? QStringLiteral("the report and %1 hold").arg(shownPath(parser.value(keep)))
                                         : QStringLiteral("the report holds")));
    } else if (!error.isEmpty()) {
        printError(error);
        status = Failure;
    }
    if (parser.isSet(keep)) {
        const QString saveError = PbnFile::saveFile(parser.value(keep), kept);
        if (!saveError.isEmpty()) {
            printError(saveError);
            status = Failure;
        }
    }
    const auto style = parser.isSet(symbols) ? SuitStyle::Colour : SuitStyle::Letters;
    QByteArray report;
    if (parser.isSet(json)) {
        QJsonObject object = Simulation::toJson(run.results());
        if (!stopped.isEmpty()) {
            object.insert(QStringLiteral("partial"), true);
            object.insert(QStringLiteral("stopped_by"), stoppedBy ? signalName(stoppedBy) : QStringLiteral("timeout"));
        }
        report = jsonText(object);
    } else {
        if (!stopped.isEmpty())
            report = QStringLiteral("Partial: %1; the figures are of those.\n\n").arg(stopped).toUtf8();
        report += Simulation::reportText(run.results(), style).toUtf8();
    }
    if (writeOutput({}, report) != Success)
        return Failure;
    return status;
}

// tetrahand merge-results A.json B.json ... [--symbols] [--text]
int mergeResultsCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Adds up the JSON reports of the parts of one simulation (simulate --shard K/N --json) into the report of "
        "the whole, as one JSON object; with --text, as the report for a person."));
    parser.addPositionalArgument(QStringLiteral("REPORTS"), QStringLiteral("The parts' reports."), QStringLiteral("A.json B.json ..."));
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("Writes the report for a person, not JSON."));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("With --text: suits as symbols."));
    parser.addOptions({text, symbols});
    if (const auto status = parse(parser, QStringLiteral("merge-results"), arguments))
        return *status;
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return usageError(parser, QStringLiteral("merge-results"), QStringLiteral("merge-results takes the reports to add up."));
    std::optional<Simulation::Results> whole;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("%1: %2").arg(shownPath(path), file.errorString()));
            return Failure;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        QString why = parseError.error == QJsonParseError::NoError ? QString() : parseError.errorString();
        std::optional<Simulation::Results> part;
        if (why.isEmpty())
            part = Simulation::fromJson(document.object(), &why);
        if (why.isEmpty() && whole)
            why = whole->merge(*part);
        else if (why.isEmpty())
            whole = part;
        if (!why.isEmpty()) {
            printError(QStringLiteral("%1: %2").arg(shownPath(path), why));
            return Failure;
        }
    }
    int status = Success;
    if (!whole->whole()) {
        printError(QStringLiteral("only some parts of the simulation are given; the report is of those."));
        status = Failure;
    } else if (whole->deals < whole->job.deals) {
        printError(QStringLiteral("the parts hold %1 of the %2 deals: some ran out of tries; the report is of those.")
                       .arg(QString::number(whole->deals), QString::number(whole->job.deals)));
        status = Failure;
    }
    const QByteArray report = parser.isSet(text)
        ? Simulation::reportText(*whole, parser.isSet(symbols) ? SuitStyle::Colour : SuitStyle::Letters).toUtf8()
        : jsonText(*whole);
    if (writeOutput({}, report) != Success)
        return Failure;
    return status;
}

}

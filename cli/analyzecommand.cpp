/*
 * Works out the double-dummy table and par for the boards of a hand record and writes them back as
 * PBN. analyzeCommand parses and checks the options, reads the record, cuts it to the requested
 * shard, and hands it to analyseRecord. analyseRecord picks the complete deals still lacking par
 * (or all of them with --again), sends them to the solver through a BatchAnalysis, and writes each
 * answer into its board's tags as it arrives, waiting under a timeout. tellFailures reports the
 * collected failures grouped by reason. The record is serialized and written even when some boards
 * fail or the solver falls silent, and the exit status reflects both.
 */
#include "commandsupport.h"

#include "analysistags.h"
#include "pbnfile.h"
#include "solverclient.h"

#include <QCommandLineParser>
#include <QHash>
#include <unistd.h>

namespace CommandLine {

namespace {

// The boards the solver could not do, each reason told once: a solver that
// cannot start fails every board the same way.
void tellFailures(const QList<std::pair<int, QString>> &failures)
{
    // reasons keeps each reason once, in the order first met, because QHash iterates in no set
    // order; boardsOf collects the board numbers for each reason. Failures (3, x), (5, x), (7, y)
    // print "2 boards were not analysed: x", then "board 7: y".
    QStringList reasons;
    QHash<QString, QList<int>> boardsOf;
    for (const auto &[number, reason] : failures) {
        if (!boardsOf.contains(reason))
            reasons << reason;
        boardsOf[reason] << number;
    }
    for (const QString &reason : std::as_const(reasons)) {
        const QList<int> &boards = boardsOf.value(reason);
        printError(boards.size() == 1 ? QStringLiteral("board %1: %2").arg(QString::number(boards.first()), reason)
                                      : QStringLiteral("%1 boards were not analysed: %2").arg(QString::number(boards.size()), reason));
    }
}

}

// True only when every chosen board got its analysis and the wait did not end silent; boards
// without all four hands are skipped, not counted as failed.
bool analyseRecord(HandRecord &record, bool again, DoubleDummy::SolverConnection &solver, int seconds)
{
    // boards holds, for each entry of deals, its index in record.boards, because the batch reports
    // answers by their place in deals.
    QList<int> boards;
    QList<Deal> deals;
    for (int i = 0; i < record.boards.size(); ++i) {
        const std::optional<Deal> deal = record.boards.at(i).deal();
        if (!deal || !deal->isComplete())
            continue;
        const std::optional<BoardAnalysis> kept = AnalysisTags::read(record.boards.at(i));
        // Without --again, a board is redone only when its tags give no analysis, or one without
        // par.
        if (again || !kept || !kept->hasPar()) {
            boards << i;
            deals << *deal;
        }
    }

    // Progress for a person watching, not for a log.
    const bool showProgress = isatty(STDERR_FILENO);
    QList<std::pair<int, QString>> failures;
    DoubleDummy::BatchAnalysis batch(solver);
    batch.setBatchSize(DoubleDummy::BatchAnalysis::LargestBatch);
    SolverWait wait(seconds, solver);
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::analysed, &wait.loop(),
                     [&](int index, const DoubleDummy::Analysis &analysis) {
                         // Each answer is written into its board as it arrives, so boards answered
                         // before a silent end keep their analysis.
                         RecordBoard &board = record.boards[boards.at(index)];
                         if (analysis.ok())
                             AnalysisTags::write(board, DoubleDummy::boardAnalysis(analysis, board.conditions()));
                         else
                             failures.append({board.number(), analysis.error});
                     });
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::progressed, &wait.loop(), [&](int done, int total) {
        // The leading carriage return redraws one line on the terminal, and the trailing spaces
        // cover what a longer earlier line left; a negative estimate leaves out the time left.
        if (!showProgress)
            return;
        const double left = batch.secondsLeft();
        printTo(stderr, QStringLiteral("\r%1 of %2 boards analysed%3   ")
                            .arg(QString::number(done), QString::number(total),
                                 left < 0 ? QString() : QStringLiteral(", about %1 s left").arg(qRound(left))));
    });
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::finished, &wait.loop(), &QEventLoop::quit);
    bool silent = false;
    // With no board to analyse, the batch is never started and nothing is waited for.
    if (!deals.isEmpty()) {
        batch.start(deals);
        silent = wait.exec() == SolverWait::End::Silent;
        if (showProgress)
            printTo(stderr, QStringLiteral("\n"));
        // After a silent end the batch is cancelled; the boards not yet answered keep what they
        // were read with.
        if (silent) {
            batch.cancel();
            printError(QStringLiteral("%1 of the %2 boards were analysed before that; the others are left without "
                                      "analysis.")
                           .arg(QString::number(batch.done()), QString::number(batch.total())));
        }
    }
    tellFailures(failures);
    return failures.isEmpty() && !silent;
}

// tetrahand analyze IN.pbn [-o OUT.pbn | --in-place] [--threads N] [--again] [--shard K/N] [--timeout SECONDS]
int analyzeCommand(const QStringList &arguments, const QString &name)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Works out the double-dummy table and par of every board of a hand record that has all four hands, and "
        "writes the file with them in the boards' OptimumResultTable, OptimumScore and ParContract tags. "
        "Everything else in the file is kept as it was. Boards that have a table and par already are left "
        "alone unless --again is given. With --in-place the file itself gets the analysis."));
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record to analyse."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Writes to this file instead of standard output."),
                                    QStringLiteral("OUT.pbn"));
    const QCommandLineOption threads(QStringLiteral("threads"),
                                     QStringLiteral("How many threads the solver uses (default: one per processor)."),
                                     QStringLiteral("N"));
    const QCommandLineOption again(QStringLiteral("again"),
                                   QStringLiteral("Analyses boards that have their analysis already, too."));
    const QCommandLineOption shard = shardOption(QStringLiteral(
        "Analyses and writes the K-th of N equal parts of the boards. The parts written one after another (only "
        "the first has what comes before the first board) are the whole file, byte for byte."));
    const QCommandLineOption inPlace(QStringLiteral("in-place"),
                                     QStringLiteral("Writes the analysis into IN itself, which is replaced only once "
                                                    "the new file is written whole; all but the analysis stays byte "
                                                    "for byte."));
    const QCommandLineOption timeout = solverTimeoutOption();
    parser.addOptions({output, inPlace, threads, again, shard, timeout});
    // A status from parse means it has already answered, and that status becomes the exit code.
    if (const auto status = parse(parser, name, arguments))
        return *status;
    auto wrong = [&parser, &name](const QString &what) { return usageError(parser, name, what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("%1 takes one file.").arg(name));
    DoubleDummy::SolverConnection solver;
    // Only with --threads is the program set, to the installed solver with that thread count;
    // otherwise the connection's own choice stands.
    if (parser.isSet(threads)) {
        const auto count = wholeNumber(parser.value(threads), 1, 1024);
        if (!count)
            return wrong(QStringLiteral("the threads must be a whole number from 1 to 1024."));
        solver.setProgram(DoubleDummy::installedSolverProgram(), {QStringLiteral("--threads"), QString::number(*count)});
    }

    const std::optional<Simulation::Shard> part = shardOf(parser, shard);
    if (!part)
        return wrong(ShardUsage);
    const std::optional<int> seconds = solverTimeout(parser, timeout);
    if (!seconds)
        return wrong(TimeoutUsage);

    const QString in = parser.positionalArguments().constFirst();
    if (parser.isSet(inPlace)) {
        if (parser.isSet(output))
            return wrong(QStringLiteral("--in-place writes into the file read; it does not go with -o."));
        if (parser.isSet(shard))
            return wrong(QStringLiteral("--in-place writes the whole file; it does not go with --shard."));
        if (isStandardInput(in))
            return wrong(QStringLiteral("--in-place needs a file to write into, not standard input."));
    }
    const QString path = parser.isSet(inPlace) ? in : parser.value(output);
    // The check against writing over the input is skipped for --in-place, which writes over it on
    // purpose.
    if (!parser.isSet(inPlace)) {
        if (const auto refused = refuseOutputOverInput(parser, name, {in}, path))
            return *refused;
    }
    std::optional<CommandRecord> read = readRecord(in);
    if (!read)
        return Failure;
    // The analysis is written as PBN: LIN in a file of that name would be
    // a LIN file lost.
    if (parser.isSet(inPlace) && read->format != RecordFile::Format::Pbn) {
        printError(QStringLiteral("%1: --in-place writes PBN, and this is a LIN file; write the analysis to a .pbn "
                                  "file with -o.")
                       .arg(shownPath(in)));
        return Failure;
    }

    HandRecord &record = read->record;
    const quint64 boards = quint64(record.boards.size());
    // Only the shard's slice of boards is kept, analysed and written.
    record.boards = record.boards.mid(qsizetype(part->first(boards)), qsizetype(part->end(boards) - part->first(boards)));
    // Parts after the first drop the header and byte order mark, so the parts written one after
    // another make up the whole file.
    if (part->index > 1) {
        record.header.clear();
        record.byteOrderMark = false;
    }
    const bool analysed = analyseRecord(record, parser.isSet(again), solver, *seconds);

    // The record is written even when some boards failed; the analysis result then turns the exit
    // status to Failure.
    if (writeOutput(path, PbnFile::serialize(record)) != Success)
        return Failure;
    return analysed ? read->status() : Failure;
}

}

#include "commandsupport.h"

#include "analysistags.h"
#include "pbnfile.h"
#include "recordfile.h"
#include "solverclient.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <unistd.h>

namespace CommandLine {

// tetrahand analyze IN.pbn [-o OUT.pbn] [--threads N] [--again]
int analyzeCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Works out the double-dummy table and par of every board of a PBN file that has all four hands, and "
        "writes the file with them in the boards' OptimumResultTable, OptimumScore and ParContract tags. "
        "Everything else in the file is kept as it was. Boards that have a table and par already are left "
        "alone unless --again is given."));
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record to analyse."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Writes to this file instead of standard output."),
                                    QStringLiteral("OUT.pbn"));
    const QCommandLineOption threads(QStringLiteral("threads"),
                                     QStringLiteral("How many threads the solver uses (default: one per processor)."),
                                     QStringLiteral("N"));
    const QCommandLineOption again(QStringLiteral("again"),
                                   QStringLiteral("Analyses boards that have their analysis already, too."));
    parser.addOptions({output, threads, again});
    if (const auto status = parse(parser, QStringLiteral("analyze"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("analyze"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("analyze takes one file."));
    if (parser.isSet(threads)) {
        const auto count = wholeNumber(parser.value(threads), 1, 1024);
        if (!count)
            return wrong(QStringLiteral("the threads must be a whole number from 1 to 1024."));
        DoubleDummy::setSolverProgram(DoubleDummy::installedSolverProgram(),
                                      {QStringLiteral("--threads"), QString::number(*count)});
    }

    const QString in = parser.positionalArguments().constFirst();
    RecordFile::ReadResult read = RecordFile::read(in);
    if (!read.ok()) {
        printError(read.error);
        return Failure;
    }
    for (const PbnFile::Problem &problem : std::as_const(read.problems))
        printError(QStringLiteral("%1:%2: %3").arg(QDir::toNativeSeparators(in)).arg(problem.line).arg(problem.text));

    HandRecord &record = read.record;
    QList<int> boards;
    QList<Deal> deals;
    for (int i = 0; i < record.boards.size(); ++i) {
        const std::optional<Deal> deal = record.boards.at(i).deal();
        if (!deal || !deal->isComplete())
            continue;
        const std::optional<BoardAnalysis> kept = AnalysisTags::read(record.boards.at(i));
        if (parser.isSet(again) || !kept || !kept->hasPar()) {
            boards << i;
            deals << *deal;
        }
    }

    // Progress for a person watching, not for a log.
    const bool showProgress = isatty(STDERR_FILENO);
    QStringList failures;
    DoubleDummy::BatchAnalysis batch;
    QEventLoop loop;
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::analysed, &loop,
                     [&](int index, const DoubleDummy::Analysis &analysis) {
                         RecordBoard &board = record.boards[boards.at(index)];
                         if (analysis.ok())
                             AnalysisTags::write(board, DoubleDummy::boardAnalysis(analysis, board.conditions()));
                         else
                             failures << QStringLiteral("board %1: %2").arg(board.number()).arg(analysis.error);
                     });
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::progressed, &loop, [&](int done, int total) {
        if (!showProgress)
            return;
        const double left = batch.secondsLeft();
        printTo(stderr, QStringLiteral("\r%1 of %2 boards analysed%3   ")
                            .arg(done)
                            .arg(total)
                            .arg(left < 0 ? QString() : QStringLiteral(", about %1 s left").arg(qRound(left))));
    });
    QObject::connect(&batch, &DoubleDummy::BatchAnalysis::finished, &loop, &QEventLoop::quit);
    if (!deals.isEmpty()) {
        batch.start(deals);
        loop.exec();
        if (showProgress)
            printTo(stderr, QStringLiteral("\n"));
    }
    for (const QString &failure : std::as_const(failures))
        printError(failure);

    const QString path = parser.value(output);
    if (!path.isEmpty()) {
        if (const QString error = PbnFile::saveFile(path, record); !error.isEmpty()) {
            printError(error);
            return Failure;
        }
    } else if (writeStandardOutput(PbnFile::serialize(record)) != Success) {
        return Failure;
    }
    return failures.isEmpty() ? Success : Failure;
}

}

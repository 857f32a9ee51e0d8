/*
 * Deals random boards as PBN, or hands a script's dealing to scriptDeal. Every option is checked
 * first, each wrong one ending as a usage error, before any output is opened. Without --script,
 * RandomBoards makes the boards one at a time and SafeFile::Writer writes them through begin,
 * write and commit. A part named by --shard skips the boards before it and writes only its own
 * range. Only the first part writes the file's header, so the parts written one after another are
 * the whole file.
 */
#include "commandsupport.h"

#include "pbndate.h"
#include "randomboards.h"
#include "safefile.h"

#include <QCommandLineParser>

namespace CommandLine {

// tetrahand deal [-n COUNT] [--seed N] [--first-board N] [--event TEXT] [--date DATE]
//                [-o OUT.pbn] [--script FILE [--actions]] [--shard K/N] [--timeout SECONDS]
int dealCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Deals random boards and writes them as PBN 2.1, numbered from "
                                                    "the first board, with dealer and vulnerability by the usual "
                                                    "cycle. With --script, deals boards that satisfy the script "
                                                    "(in the dealer language), with the script's dealer and "
                                                    "vulnerability when it sets them. Stopped by Ctrl+C or SIGTERM, "
                                                    "a dealing to a script writes the boards dealt so far, each "
                                                    "whole, and ends with 130 or 143."));
    const QCommandLineOption count({QStringLiteral("n"), QStringLiteral("count")},
                                   QStringLiteral("How many boards (default 1; with --script, the script's produce, "
                                                  "else 16)."),
                                   QStringLiteral("COUNT"));
    // --key was its first name; scripts that use it keep working.
    const QCommandLineOption seed({QStringLiteral("seed"), QStringLiteral("key")},
                                  QStringLiteral("Deals the same boards again for the same number."),
                                  QStringLiteral("N"));
    const QCommandLineOption first(QStringLiteral("first-board"), QStringLiteral("The first board's number (default 1)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption event(QStringLiteral("event"),
                                   QStringLiteral("The event, written in every board's Event tag."),
                                   QStringLiteral("TEXT"));
    const QCommandLineOption date(QStringLiteral("date"),
                                  QStringLiteral("The date, as YYYY-MM-DD or YYYY.MM.DD, written in every board's "
                                                 "Date tag."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Writes to this file instead of standard output."),
                                    QStringLiteral("OUT.pbn"));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("Deals only boards that satisfy this script, giving up after the "
                                                   "script's generate (default 10000000) deals."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption actions(QStringLiteral("actions"),
                                     QStringLiteral("With --script: writes what the script's action section prints, "
                                                    "in the dealer program's layouts, instead of PBN."));
    const QCommandLineOption threads(QStringLiteral("threads"),
                                     QStringLiteral("With --script: deals on this many threads (default: one a "
                                                    "core). The boards are the same whatever the number."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption shard = shardOption(QStringLiteral(
        "Writes the K-th of N equal parts of the boards, with their numbers in the whole; needs --seed. The parts "
        "written one after another (only the first has the file's header) are the whole file, byte for byte."));
    const QCommandLineOption timeout = solverTimeoutOption();
    parser.addOptions({count, seed, first, event, date, output, script, actions, threads, shard, timeout});
    if (const auto status = parse(parser, QStringLiteral("deal"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("deal"), what); };
    if (!parser.positionalArguments().isEmpty())
        return wrong(QStringLiteral("deal takes no file names; write to one with -o."));
    if (parser.isSet(actions) && !parser.isSet(script))
        return wrong(QStringLiteral("--actions needs a script: --script FILE."));
    // Without -n this checks "1". On the script path that default is never passed on (see
    // request.count), so there the script's produce or 16 applies.
    const auto boards = wholeNumber(parser.isSet(count) ? parser.value(count) : QStringLiteral("1"), 1, 10'000'000);
    if (!boards)
        return wrong(QStringLiteral("the count must be a whole number from 1 to 10000000."));
    // The option's own default "1" makes this check pass when --first-board is not given.
    const auto firstBoard = wholeNumber(parser.value(first), 1, 1'000'000'000);
    if (!firstBoard)
        return wrong(QStringLiteral("the first board must be a whole number from 1."));
    std::optional<quint64> seedValue;
    if (parser.isSet(seed)) {
        bool ok = false;
        // Any text that is not an unsigned 64-bit number leaves ok false.
        seedValue = parser.value(seed).toULongLong(&ok);
        if (!ok)
            return wrong(QStringLiteral("the seed must be a whole number from 0."));
    }
    QList<std::pair<QString, QString>> tags;
    if (parser.isSet(event))
        tags.append({QStringLiteral("Event"), parser.value(event)});
    if (parser.isSet(date)) {
        // PbnDate::fromTyped turns either typed form into the Date tag's text; nothing means it is
        // no date.
        const std::optional<QString> tagDate = PbnDate::fromTyped(parser.value(date));
        if (!tagDate) {
            return wrong(QStringLiteral("the date \"%1\" is no date as YYYY-MM-DD or YYYY.MM.DD.")
                             .arg(quoted(parser.value(date))));
        }
        tags.append({QStringLiteral("Date"), *tagDate});
    }
    // shardOf gives the whole job when --shard is absent, so part is set on every path past this
    // check.
    const std::optional<Simulation::Shard> part = shardOf(parser, shard);
    if (!part)
        return wrong(ShardUsage);
    // Without a seed each part would draw its own seed from the system and deal other boards, and
    // the parts would not join into one file.
    if (parser.isSet(shard) && !seedValue)
        return wrong(QStringLiteral("--shard needs --seed, so that every part deals the same boards."));
    if (parser.isSet(shard) && parser.isSet(actions))
        return wrong(QStringLiteral("--shard splits the boards; it does not go with --actions."));
    // 0 is kept as is; it means one thread a core.
    const auto threadCount = wholeNumber(parser.value(threads), 0, 1024);
    if (!threadCount)
        return wrong(QStringLiteral("the number of threads must be a whole number from 0 (one a core) to 1024."));
    // Checked even without --script, so a wrong --timeout is a usage error on every path.
    const std::optional<int> seconds = solverTimeout(parser, timeout);
    if (!seconds)
        return wrong(TimeoutUsage);
    if (parser.isSet(script)) {
        // Only the script is an input here; plain dealing reads no file, so it has nothing to
        // refuse.
        if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("deal"), {parser.value(script)},
                                                       parser.value(output)))
            return *refused;
        ScriptDealRequest request;
        request.threads = int(*threadCount);
        request.scriptPath = parser.value(script);
        // count stays empty unless -n was typed, leaving the choice to scriptDeal.
        if (parser.isSet(count))
            request.count = *boards;
        request.seed = seedValue;
        request.firstBoard = *firstBoard;
        request.output = parser.value(output);
        request.actions = parser.isSet(actions);
        request.tags = tags;
        request.shard = *part;
        request.solverSeconds = *seconds;
        return scriptDeal(request);
    }

    // Written board by board: a hundred thousand boards never sit in memory.
    const QString path = parser.value(output);
    // An empty path becomes SafeFile's name for standard output; messages still name it through
    // path.
    SafeFile::Writer out(path.isEmpty() ? QString::fromLatin1(SafeFile::StandardOutput) : path);
    if (const QString error = out.begin(); !error.isEmpty())
        return outputFailed(path, error);
    RandomBoards dealt(seedValue, *firstBoard, tags);
    // The half-open range of boards this part writes, counted in the whole job. For 10 boards and
    // --shard 2/2 it would run from 5 to 10, written as boards 6 to 10 when the first board is 1.
    const qint64 partFirst = qint64(part->first(quint64(*boards)));
    const qint64 partEnd = qint64(part->end(quint64(*boards)));
    // Dealing past the earlier parts' boards keeps the same seed giving the same boards and
    // numbers as in the whole file.
    dealt.skip(partFirst);
    // Only the part with index 1 carries the header.
    if (part->index == 1)
        out.write(HandRecord::fresh().header.toUtf8());
    // The loop stops at the first failed write; commit below reports that failure.
    for (qint64 i = partFirst; i < partEnd && out.failure().isEmpty(); ++i)
        out.write(dealt.next().utf8());
    // The output is complete only after commit succeeds; a failure is told as "OUT: why".
    if (const QString error = out.commit(); !error.isEmpty())
        return outputFailed(path, error);
    return Success;
}

}

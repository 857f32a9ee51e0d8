#include "commandline.h"

#include "analysistags.h"
#include "diagramimage.h"
#include "handrecord.h"
#include "handrecordprinter.h"
#include "openingleads.h"
#include "lin.h"
#include "pbnfile.h"
#include "randomdeal.h"
#include "recordfile.h"
#include "safefile.h"
#include "solverclient.h"
#include "tetrahand_version.h"
#include "textdiagram.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <memory>

namespace CommandLine {

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int Usage = 2;

struct Command {
    const char *name;
    const char *summary;
    std::function<int(const QStringList &arguments)> run;
    // Painting needs fonts, which come with the GUI application.
    bool paints = false;
};

void printError(const QString &text)
{
    std::fprintf(stderr, "tetrahand: %s\n", qPrintable(text));
}

void printTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Qt names the program by the path it was started with; the usage names the
// command as it is typed.
QString helpText(const QCommandLineParser &parser, const QString &command)
{
    QString text = parser.helpText();
    const qsizetype end = text.indexOf(u'\n');
    const qsizetype options = text.lastIndexOf(QStringLiteral(" [options]"), end);
    if (text.startsWith(QStringLiteral("Usage: ")) && options > 0)
        text.replace(7, options - 7, QStringLiteral("tetrahand ") + command);
    return text;
}

// A wrong command line: what is wrong, then the command's usage.
int usageError(const QCommandLineParser &parser, const QString &command, const QString &what)
{
    printError(what);
    printTo(stderr, helpText(parser, command));
    return Usage;
}

// Writes the bytes to standard output; the status of the command.
int writeStandardOutput(const QByteArray &bytes)
{
    QFile standardOutput;
    if (!standardOutput.open(stdout, QIODevice::WriteOnly) || standardOutput.write(bytes) != bytes.size()
        || !standardOutput.flush()) {
        printError(QStringLiteral("standard output: %1").arg(standardOutput.errorString()));
        return Failure;
    }
    return Success;
}

// Parses the words after the command's name; on a wrong command line the
// usage goes to standard error and the status is Usage. Nothing when the
// words are fine.
std::optional<int> parse(QCommandLineParser &parser, const QString &command, const QStringList &arguments)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    parser.addOption(help);
    QStringList words = arguments;
    words.prepend(command);
    if (!parser.parse(words)) {
        printError(parser.errorText());
        printTo(stderr, helpText(parser, command));
        return Usage;
    }
    if (parser.isSet(help)) {
        printTo(stdout, helpText(parser, command));
        return Success;
    }
    return std::nullopt;
}

std::optional<qint64> wholeNumber(const QString &text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < minimum || n > maximum)
        return std::nullopt;
    return n;
}

// tetrahand deal [-n COUNT] [--key N] [--first-board N] [-o OUT.pbn]
int dealCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Deals random boards and writes them as PBN 2.1, numbered from "
                                                    "the first board, with dealer and vulnerability by the usual "
                                                    "cycle."));
    const QCommandLineOption count({QStringLiteral("n"), QStringLiteral("count")},
                                   QStringLiteral("How many boards (default 1)."), QStringLiteral("COUNT"),
                                   QStringLiteral("1"));
    const QCommandLineOption key(QStringLiteral("key"),
                                 QStringLiteral("Deals the same boards again for the same number."),
                                 QStringLiteral("N"));
    const QCommandLineOption first(QStringLiteral("first-board"), QStringLiteral("The first board's number (default 1)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Writes to this file instead of standard output."),
                                    QStringLiteral("OUT.pbn"));
    parser.addOptions({count, key, first, output});
    if (const auto status = parse(parser, QStringLiteral("deal"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("deal"), what); };
    if (!parser.positionalArguments().isEmpty())
        return wrong(QStringLiteral("deal takes no file names; write to one with -o."));
    const auto boards = wholeNumber(parser.value(count), 1, 10'000'000);
    if (!boards)
        return wrong(QStringLiteral("the count must be a whole number from 1 to 10000000."));
    const auto firstBoard = wholeNumber(parser.value(first), 1, 1'000'000'000);
    if (!firstBoard)
        return wrong(QStringLiteral("the first board must be a whole number from 1."));
    std::optional<quint64> keyValue;
    if (parser.isSet(key)) {
        bool ok = false;
        keyValue = parser.value(key).toULongLong(&ok);
        if (!ok)
            return wrong(QStringLiteral("the key must be a whole number from 0."));
    }

    // Written board by board: a hundred thousand boards never sit in memory.
    QSaveFile file;
    QFile standardOutput;
    QIODevice *out = nullptr;
    const QString path = parser.value(output);
    if (!path.isEmpty()) {
        file.setFileName(path);
        if (!file.open(QIODevice::WriteOnly)) {
            printError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
            return Failure;
        }
        out = &file;
    } else {
        if (!standardOutput.open(stdout, QIODevice::WriteOnly)) {
            printError(QStringLiteral("standard output: %1").arg(standardOutput.errorString()));
            return Failure;
        }
        out = &standardOutput;
    }
    RandomDealer dealer(keyValue);
    const HandRecord record = HandRecord::fresh();
    QByteArray chunk = record.header.toUtf8();
    for (qint64 i = 0; i < *boards; ++i) {
        chunk += RecordBoard::fresh(int(*firstBoard + i), dealer.deal()).text().toUtf8();
        if (chunk.size() > 64 * 1024 || i + 1 == *boards) {
            errno = 0;
            if (out->write(chunk) != chunk.size()) {
                // Qt's file engine may report a failed write as "Unknown
                // error"; the system's reason is the one to give.
                const QString why = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : out->errorString();
                printError(QStringLiteral("%1: %2").arg(path.isEmpty() ? QStringLiteral("standard output")
                                                                       : QDir::toNativeSeparators(path),
                                                        why));
                if (!path.isEmpty())
                    file.cancelWriting();
                return Failure;
            }
            chunk.clear();
        }
    }
    if (!path.isEmpty()) {
        if (const QString error = SafeFile::commit(file); !error.isEmpty()) {
            printError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error));
            return Failure;
        }
    }
    if (path.isEmpty() && !standardOutput.flush()) {
        printError(QStringLiteral("standard output: %1").arg(standardOutput.errorString()));
        return Failure;
    }
    return Success;
}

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

// tetrahand convert IN -o OUT, each .pbn or .lin
int convertCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Converts a hand record between PBN and LIN, as the files' "
                                                    "extensions (.pbn, .lin) say. A PBN file written as PBN comes out "
                                                    "as the Hand Record window saves it."));
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The hand record to read, .pbn or .lin."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write, .pbn or .lin."), QStringLiteral("OUT"));
    parser.addOption(output);
    if (const auto status = parse(parser, QStringLiteral("convert"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("convert"), what); };
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return wrong(QStringLiteral("convert reads one file."));
    const QString in = files.first();
    const QString out = parser.value(output);
    if (out.isEmpty())
        return wrong(QStringLiteral("convert needs the file to write: -o OUT.pbn or -o OUT.lin."));
    auto isPbn = [](const QString &path) {
        return QFileInfo(path).suffix().compare(QLatin1String("pbn"), Qt::CaseInsensitive) == 0;
    };
    for (const QString &path : {in, out}) {
        if (!isPbn(path) && !RecordFile::hasLinExtension(path))
            return wrong(QStringLiteral("%1 is neither a .pbn nor a .lin file.").arg(QDir::toNativeSeparators(path)));
    }

    RecordFile::ReadResult read = RecordFile::read(in);
    if (!read.ok()) {
        printError(read.error);
        return Failure;
    }
    const HandRecord &record = read.record;
    const QList<PbnFile::Problem> &problems = read.problems;
    // Every board that could be read is written; the problems are told and
    // the status says the file was not whole.
    for (const PbnFile::Problem &problem : std::as_const(problems))
        printError(QStringLiteral("%1:%2: %3").arg(QDir::toNativeSeparators(in)).arg(problem.line).arg(problem.text));
    const QByteArray bytes = isPbn(out) ? PbnFile::serialize(record) : Lin::handRecordToLin(record).toUtf8();
    if (const QString error = SafeFile::write(out, bytes); !error.isEmpty()) {
        printError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(out), error));
        return Failure;
    }
    return problems.isEmpty() ? Success : Failure;
}

// tetrahand leads IN.pbn [--board N] [--contract 4SN] [--symbols]
int leadsCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the tricks the defence takes on each card the opening "
                                                    "leader can lead against a contract, best leads first."));
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    const QCommandLineOption boardOption(QStringLiteral("board"),
                                         QStringLiteral("The board's number (default: the file's first board)."),
                                         QStringLiteral("N"));
    const QCommandLineOption contractOption(QStringLiteral("contract"),
                                            QStringLiteral("Level, strain and declarer, as 4SN, 3NTS or 5DW "
                                                           "(default: the board's par contract, else 3NTS)."),
                                            QStringLiteral("CONTRACT"));
    const QCommandLineOption symbols(QStringLiteral("symbols"), QStringLiteral("Writes suits as symbols, not letters."));
    parser.addOptions({boardOption, contractOption, symbols});
    if (const auto status = parse(parser, QStringLiteral("leads"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("leads"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("leads takes one hand record."));
    std::optional<qint64> number;
    if (parser.isSet(boardOption)) {
        number = wholeNumber(parser.value(boardOption), 0, 1'000'000'000);
        if (!number)
            return wrong(QStringLiteral("the board must be a whole number from 0."));
    }
    std::optional<OpeningLeads::Contract> contract;
    if (parser.isSet(contractOption)) {
        contract = OpeningLeads::parseContract(parser.value(contractOption));
        if (!contract)
            return wrong(QStringLiteral("the contract must be a level, a strain and a declarer, as 4SN or 3NTS."));
    }

    const QString path = parser.positionalArguments().constFirst();
    const RecordFile::ReadResult read = RecordFile::read(path);
    if (!read.ok()) {
        printError(read.error);
        return Failure;
    }
    const RecordBoard *board = nullptr;
    for (const RecordBoard &candidate : read.record.boards) {
        if (!number || candidate.number() == *number) {
            board = &candidate;
            break;
        }
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    if (!board) {
        printError(number ? QStringLiteral("%1: there is no board %2.").arg(shownPath).arg(*number)
                          : QStringLiteral("%1: there are no boards.").arg(shownPath));
        return Failure;
    }
    const std::optional<Deal> deal = board->deal();
    if (!deal || !deal->isComplete()) {
        printError(QStringLiteral("%1: board %2: %3").arg(shownPath).arg(board->number()).arg(Pbn::incompleteDealError()));
        return Failure;
    }
    if (!contract) {
        const auto analysis = AnalysisTags::read(*board);
        contract = analysis && analysis->hasPar() ? OpeningLeads::defaultContract(*analysis) : OpeningLeads::Contract{};
    }

    // The solver answers through the event loop; nothing else runs here.
    DoubleDummy::SolverClient solver;
    DoubleDummy::Leads leads;
    QEventLoop loop;
    QObject::connect(&solver, &DoubleDummy::SolverClient::leadsAnswered, &loop,
                     [&leads, &loop](quint64, const DoubleDummy::Leads &answer) {
                         leads = answer;
                         loop.quit();
                     });
    solver.solveLeads(*deal, contract->declarer, contract->strain);
    loop.exec();
    if (!leads.ok()) {
        printError(leads.error);
        return Failure;
    }
    const auto style = parser.isSet(symbols) ? OpeningLeads::SuitStyle::Symbol : OpeningLeads::SuitStyle::Letter;
    return writeStandardOutput(OpeningLeads::leadsText(leads, contract->level, style).toUtf8());
}

// The hand record a command works on, its problems told on standard error
// as warnings: the boards that could be read are still worth printing, as
// the window shows them too. Nothing when the file cannot be read.
std::optional<HandRecord> readRecord(const QString &path)
{
    const RecordFile::ReadResult result = RecordFile::read(path);
    if (!result.ok()) {
        printError(result.error);
        return std::nullopt;
    }
    for (const PbnFile::Problem &problem : result.problems)
        printError(QStringLiteral("%1:%2: %3").arg(QDir::toNativeSeparators(path)).arg(problem.line).arg(problem.text));
    if (result.record.boards.isEmpty()) {
        printError(QStringLiteral("%1: there are no boards in the file.").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    return result.record;
}

// The board numbered as asked, or the file's first board.
std::optional<RecordBoard> chooseBoard(const HandRecord &record, const QString &path, std::optional<qint64> number)
{
    if (!number)
        return record.boards.first();
    for (const RecordBoard &board : record.boards) {
        if (board.number() == *number)
            return board;
    }
    printError(QStringLiteral("%1: there is no board %2 in the file.").arg(QDir::toNativeSeparators(path)).arg(*number));
    return std::nullopt;
}

// The board a command names with --board in its one hand record: the board,
// or the status the command ends with (a wrong number is a usage error).
struct ChosenBoard {
    std::optional<RecordBoard> board;
    int status = Success;
};
ChosenBoard chosenBoard(const QCommandLineParser &parser, const QCommandLineOption &option,
                        const std::function<int(const QString &)> &wrong)
{
    std::optional<qint64> number;
    if (parser.isSet(option)) {
        number = wholeNumber(parser.value(option), 1, 1'000'000'000);
        if (!number)
            return {std::nullopt, wrong(QStringLiteral("the board must be a whole number from 1."))};
    }
    const QString path = parser.positionalArguments().first();
    const std::optional<HandRecord> record = readRecord(path);
    if (!record)
        return {std::nullopt, Failure};
    std::optional<RecordBoard> board = chooseBoard(*record, path, number);
    return {board, board ? Success : Failure};
}

QCommandLineOption boardOption()
{
    return QCommandLineOption(QStringLiteral("board"), QStringLiteral("The board numbered N (default the first)."),
                              QStringLiteral("N"));
}

QCommandLineOption blackAndWhiteOption()
{
    return QCommandLineOption(QStringLiteral("black-and-white"),
                              QStringLiteral("Hearts and diamonds as outlined symbols, for a printer without colour."));
}

// tetrahand print IN.pbn -o OUT.pdf [--per-page N] [--paper a4|letter] [--boards RANGES]
int printCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints a hand record to a PDF: whole boards, a few on each "
                                                    "page, under the event and date (else the file's name) and the "
                                                    "page number."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The PDF file to write."), QStringLiteral("OUT.pdf"));
    const QCommandLineOption perPage(QStringLiteral("per-page"), QStringLiteral("Boards on a page: 1, 2, 4 or 6 "
                                                                                "(default 4)."),
                                     QStringLiteral("N"), QStringLiteral("4"));
    const QCommandLineOption paper(QStringLiteral("paper"), QStringLiteral("a4 or letter (default a4)."),
                                   QStringLiteral("SIZE"), QStringLiteral("a4"));
    const QCommandLineOption boards(QStringLiteral("boards"),
                                    QStringLiteral("Only the boards with these numbers, as 1-12 or 1-4,9."),
                                    QStringLiteral("RANGES"));
    parser.addOptions({output, perPage, paper, boards, blackAndWhiteOption()});
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    if (const auto status = parse(parser, QStringLiteral("print"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("print"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("print takes one hand record."));
    if (parser.value(output).isEmpty())
        return wrong(QStringLiteral("name the PDF file to write with -o."));
    const auto count = wholeNumber(parser.value(perPage), 1, 6);
    if (!count || !HandRecordPrinter::perPageChoices().contains(int(*count)))
        return wrong(QStringLiteral("the boards per page must be 1, 2, 4 or 6."));
    const QString paperName = parser.value(paper).toLower();
    if (paperName != QLatin1String("a4") && paperName != QLatin1String("letter"))
        return wrong(QStringLiteral("the paper must be a4 or letter."));
    const QString path = parser.positionalArguments().first();
    const auto record = readRecord(path);
    if (!record)
        return Failure;
    QList<RecordBoard> chosen = record->boards;
    if (parser.isSet(boards)) {
        const auto indexes = BoardFacts::selectBoards(*record, parser.value(boards));
        if (!indexes)
            return wrong(QStringLiteral("the boards must be numbers and ranges, as 1-12 or 1-4,9."));
        chosen.clear();
        for (int index : *indexes)
            chosen << record->boards.at(index);
        if (chosen.isEmpty()) {
            printError(QStringLiteral("%1: there are no boards %2 in the file.")
                           .arg(QDir::toNativeSeparators(path), parser.value(boards)));
            return Failure;
        }
    }
    DiagramOptions options;
    if (parser.isSet(QStringLiteral("black-and-white")))
        options.suits = SuitStyle::Outline;
    const HandRecordPrinter printer(chosen, BoardFacts::recordTitle(*record, QFileInfo(path).fileName()), int(*count),
                                    options);
    const QString target = parser.value(output);
    const QString error =
        printer.writePdf(target, paperName == QLatin1String("letter") ? QPageSize::Letter : QPageSize::A4);
    if (!error.isEmpty()) {
        printError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), error));
        return Failure;
    }
    return Success;
}

// tetrahand image IN.pbn [--board N] -o OUT.png|OUT.svg [--dpi D]
int imageCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws one board's diagram as a PNG or an SVG, by the name of "
                                                    "the file."));
    const QCommandLineOption board = boardOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The image to write, ending in .png or .svg."),
                                    QStringLiteral("OUT.png"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("A PNG's resolution in dots per inch, 36 to 1200 (default 192)."),
                                 QStringLiteral("D"), QStringLiteral("192"));
    parser.addOptions({board, output, dpi, blackAndWhiteOption()});
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    if (const auto status = parse(parser, QStringLiteral("image"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("image"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("image takes one hand record."));
    const QString target = parser.value(output);
    const QString suffix = QFileInfo(target).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return wrong(QStringLiteral("name the image to write with -o, ending in .png or .svg."));
    const auto resolution = wholeNumber(parser.value(dpi), 36, 1200);
    if (!resolution)
        return wrong(QStringLiteral("the resolution must be a whole number from 36 to 1200."));
    const ChosenBoard chosen = chosenBoard(parser, board, wrong);
    if (!chosen.board)
        return chosen.status;
    DiagramOptions options;
    if (parser.isSet(QStringLiteral("black-and-white")))
        options.suits = SuitStyle::Outline;
    const QString error = DiagramImage::save(target, *chosen.board, options, qreal(*resolution));
    if (!error.isEmpty()) {
        printError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), error));
        return Failure;
    }
    return Success;
}

// tetrahand show IN.pbn [--board N] [--ascii]
int showCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes one board as a text diagram for e-mail and forums."));
    const QCommandLineOption board = boardOption();
    const QCommandLineOption ascii(QStringLiteral("ascii"), QStringLiteral("Suit letters instead of symbols."));
    parser.addOptions({board, ascii});
    parser.addPositionalArgument(QStringLiteral("IN.pbn"), QStringLiteral("The hand record."));
    if (const auto status = parse(parser, QStringLiteral("show"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("show"), what); };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("show takes one hand record."));
    const ChosenBoard chosen = chosenBoard(parser, board, wrong);
    if (!chosen.board)
        return chosen.status;
    return writeStandardOutput(
        textDiagram(*chosen.board, parser.isSet(ascii) ? SuitStyle::Letters : SuitStyle::Colour).toUtf8());
}

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"deal", "Deals random boards and writes them as PBN.", dealCommand},
        {"analyze", "Adds double-dummy tables and par to the boards of a PBN file.", analyzeCommand},
        {"convert", "Converts a hand record between PBN and LIN.", convertCommand},
        {"leads", "Prints the tricks the defence takes on each opening lead.", leadsCommand},
        {"print", "Prints a hand record to a PDF.", printCommand, true},
        {"image", "Draws one board as a PNG or SVG image.", imageCommand, true},
        {"show", "Writes one board as a text diagram.", showCommand},
    };
    return list;
}

QString usage()
{
    QString text = QStringLiteral(
        "Usage: tetrahand [FILE.pbn|FILE.lin...]\n"
        "       tetrahand COMMAND [OPTIONS]\n"
        "\n"
        "Without a command, starts the program, with each file open as a hand record.\n"
        "\n"
        "Commands (tetrahand COMMAND --help tells more):\n");
    for (const Command &command : commands())
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(command.name), -8).arg(QString::fromLatin1(command.summary));
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  -h, --help     Shows this help and ends.\n"
        "  -v, --version  Shows the version and ends.\n");
    return text;
}

const Command *findCommand(const char *word)
{
    for (const Command &command : commands()) {
        if (qstrcmp(command.name, word) == 0)
            return &command;
    }
    return nullptr;
}

bool isTopOption(const char *word)
{
    for (const char *option : {"-h", "--help", "-v", "--version"}) {
        if (qstrcmp(word, option) == 0)
            return true;
    }
    return false;
}

}

bool isCommand(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const char *first = argv[1];
    if (findCommand(first) || isTopOption(first))
        return true;
    // Any other option, or a word that is neither a command nor a file,
    // is a wrong command line: told here, without a window.
    if (first[0] == '-')
        return true;
    return !QFile::exists(QString::fromLocal8Bit(first)) && !QString::fromLocal8Bit(first).contains(u'.');
}

int run(int argc, char **argv)
{
    // A command that paints draws on the offscreen platform: no display is
    // needed, and none the user has is touched.
    const Command *painting = argc > 1 ? findCommand(argv[1]) : nullptr;
    std::unique_ptr<QCoreApplication> application;
    if (painting && painting->paints) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tetrahand"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(AppVersion::ShortText));
    const QStringList words = QCoreApplication::arguments();
    const QString first = words.value(1);
    if (first == QLatin1String("-h") || first == QLatin1String("--help")) {
        printTo(stdout, usage());
        return Success;
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        printTo(stdout, QStringLiteral("tetrahand %1\n").arg(QString::fromLatin1(AppVersion::ShortText)));
        return Success;
    }
    if (const Command *command = findCommand(argv[1]))
        return command->run(words.mid(2));
    printError(first.startsWith(u'-') ? QStringLiteral("unknown option '%1'.").arg(first)
                                      : QStringLiteral("unknown command '%1'.").arg(first));
    printTo(stderr, usage());
    return Usage;
}

}

#include "commandsupport.h"

#include "analysistags.h"
#include "lin.h"
#include "openingleads.h"
#include "pbnfile.h"
#include "printable.h"
#include "recordfile.h"
#include "safefile.h"
#include "solverclient.h"
#include "stopsignals.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace CommandLine {

namespace {

// A problem's text as a reader words it, with its quotation of the file;
// anything longer is cut.
constexpr qsizetype ProblemChars = 200;

}

void printError(const QString &text)
{
    std::fprintf(stderr, "tetrahand: %s\n", printable(text).toLocal8Bit().constData());
}

bool printTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0)
        return true;
    // Standard error has nowhere to tell its own failure.
    if (stream == stdout)
        printError(QStringLiteral("standard output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return false;
}

QString shownPath(const QString &path)
{
    return printable(QDir::toNativeSeparators(path));
}

QString quoted(const QString &text)
{
    return printable(text, QuotedChars);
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

int usageError(const QCommandLineParser &parser, const QString &command, const QString &what)
{
    printError(what);
    printTo(stderr, helpText(parser, command));
    return Usage;
}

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
    if (parser.isSet(help))
        return printTo(stdout, helpText(parser, command)) ? Success : Failure;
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

QString outputName(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("standard output") : shownPath(path);
}

int outputFailed(const QString &path, const QString &why)
{
    printError(QStringLiteral("%1: %2").arg(outputName(path), why));
    return Failure;
}

int writeOutput(const QString &path, const QByteArray &bytes)
{
    const QString error = SafeFile::write(path.isEmpty() ? QString::fromLatin1(SafeFile::StandardOutput) : path, bytes);
    return error.isEmpty() ? Success : outputFailed(path, error);
}

bool isPbnPath(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("pbn"), Qt::CaseInsensitive) == 0;
}

int writeRecord(const QString &path, const HandRecord &record)
{
    QStringList leftOut;
    const QByteArray bytes = isPbnPath(path) ? PbnFile::serialize(record) : Lin::handRecordToLin(record, &leftOut).toUtf8();
    if (writeOutput(path, bytes) != Success)
        return Failure;
    // What LIN cannot carry is written without it, and said.
    for (const QString &what : std::as_const(leftOut))
        printError(QStringLiteral("%1: %2").arg(shownPath(path), what));
    return Success;
}

bool isStandardInput(const QString &path)
{
    return path == QLatin1String("-");
}

QString inputName(const QString &path)
{
    return isStandardInput(path) ? QStringLiteral("standard input") : shownPath(path);
}

std::optional<int> refuseOutputOverInput(const QCommandLineParser &parser, const QString &command,
                                         const QStringList &inputs, const QString &output)
{
    // Only a regular file is replaced; a terminal may well be standard
    // input and the output alike.
    if (output.isEmpty() || !QFileInfo(output).isFile())
        return std::nullopt;
    for (const QString &input : inputs) {
        const QString named = isStandardInput(input) ? QStringLiteral("/dev/stdin") : input;
        if (SafeFile::sameFile(named, output)) {
            return usageError(parser, command,
                              QStringLiteral("%1 is the file being read; write to another file.").arg(shownPath(output)));
        }
    }
    return std::nullopt;
}

namespace {

// The whole of standard input, read as a file is: at most as much as a file
// may hold.
RecordFile::ReadResult readStandardInput(const RecordFile::ReadOptions &options)
{
    QFile in;
    RecordFile::ReadResult refused;
    refused.failure = RecordFile::ReadResult::Failure::Unreadable;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        refused.error = QStringLiteral("standard input: %1").arg(in.errorString());
        return refused;
    }
    QByteArray bytes;
    for (;;) {
        const QByteArray piece = in.read(1024 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > PbnFile::MaxFileBytes) {
            refused.failure = RecordFile::ReadResult::Failure::TooLarge;
            refused.error = QStringLiteral("standard input: it holds more than the %1 MB a hand record may have.")
                                .arg(PbnFile::MaxFileBytes / (1024 * 1024));
            return refused;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        refused.error = QStringLiteral("standard input: %1").arg(in.errorString());
        return refused;
    }
    return RecordFile::parse(bytes, QString(), options);
}

}

std::optional<CommandRecord> readRecord(const QString &path, const std::function<bool(const RecordBoard &)> &keep)
{
    int boards = 0;
    RecordFile::ReadOptions options;
    options.keep = [&boards, &keep](const RecordBoard &board) {
        ++boards;
        return !keep || keep(board);
    };
    RecordFile::ReadResult result =
        isStandardInput(path) ? readStandardInput(options) : RecordFile::read(path, options);
    if (!result.ok()) {
        printError(result.error);
        return std::nullopt;
    }
    for (const PbnFile::Problem &problem : std::as_const(result.problems))
        printError(QStringLiteral("%1:%2: %3")
                       .arg(inputName(path), QString::number(problem.line), printable(problem.text, ProblemChars)));
    if (boards == 0) {
        printError(QStringLiteral("%1: there are no boards in the file.").arg(inputName(path)));
        return std::nullopt;
    }
    return CommandRecord{std::move(result.record), !result.problems.isEmpty(), result.format};
}

ChosenBoard chosenBoard(const QCommandLineParser &parser, const QCommandLineOption &option,
                        const std::function<int(const QString &)> &wrong)
{
    std::optional<qint64> number;
    if (parser.isSet(option)) {
        number = wholeNumber(parser.value(option), 1, 1'000'000'000);
        if (!number)
            return {std::nullopt, wrong(QStringLiteral("the board must be a whole number from 1."))};
    }
    // Only the board asked for is kept: the first of its number, else the
    // file's first.
    bool found = false;
    const QString path = parser.positionalArguments().constFirst();
    const std::optional<CommandRecord> read = readRecord(path, [&found, number](const RecordBoard &board) {
        if (found || (number && board.number() != *number))
            return false;
        found = true;
        return true;
    });
    if (!read)
        return {std::nullopt, Failure};
    if (read->record.boards.isEmpty()) {
        printError(QStringLiteral("%1: there is no board %2 in the file.").arg(inputName(path), QString::number(*number)));
        return {std::nullopt, Failure};
    }
    return {read->record.boards.constFirst(), read->status()};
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

QCommandLineOption hideOption()
{
    return QCommandLineOption(QStringLiteral("hide"),
                              QStringLiteral("Hands to show without their cards, as seat letters: EW, NSW."),
                              QStringLiteral("SEATS"));
}

std::optional<int> hiddenSeats(const QCommandLineParser &parser, const QCommandLineOption &option,
                               const std::function<int(const QString &)> &wrong, SeatSet *hidden)
{
    *hidden = 0;
    if (!parser.isSet(option))
        return std::nullopt;
    const std::optional<SeatSet> seats = BoardFacts::seatsOfLetters(parser.value(option));
    if (!seats || !*seats) {
        return wrong(QStringLiteral("the seats to hide \"%1\" are not seat letters, as EW or NSW.")
                         .arg(quoted(parser.value(option))));
    }
    *hidden = *seats;
    return std::nullopt;
}

QCommandLineOption contractOption(const QString &byDefault)
{
    return QCommandLineOption(QStringLiteral("contract"),
                              QStringLiteral("Level, strain, X or XX when doubled, and declarer, as 4SN, 3NS, 5DX by W "
                                             "(default: %1).")
                                  .arg(byDefault),
                              QStringLiteral("CONTRACT"));
}

std::optional<int> readContract(const QCommandLineParser &parser, const QCommandLineOption &option,
                                const std::function<int(const QString &)> &wrong, std::optional<Contract> *contract)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const Deck::ContractReading read = Deck::readContract(parser.value(option));
    if (!read.ok())
        return wrong(QStringLiteral("--contract: %1").arg(read.error));
    if (read.contract->passedOut())
        return wrong(QStringLiteral("--contract: a board passed out has no play: give a contract, as 4SN."));
    *contract = read.contract;
    return std::nullopt;
}

Contract parContract(const RecordBoard &board)
{
    const std::optional<BoardAnalysis> analysis = AnalysisTags::read(board);
    return analysis && analysis->hasPar() ? OpeningLeads::defaultContract(*analysis) : OpeningLeads::FallbackContract;
}

std::optional<Deal> completeDeal(const QCommandLineParser &parser, const RecordBoard &board)
{
    std::optional<Deal> deal = board.deal();
    if (deal && deal->isComplete())
        return deal;
    printError(QStringLiteral("%1: board %2: %3")
                   .arg(inputName(parser.positionalArguments().constFirst()), QString::number(board.number()),
                        Pbn::incompleteDealError()));
    return std::nullopt;
}

namespace {

// Long enough for the slowest position the solver meets on a busy machine.
constexpr int DefaultSolverSeconds = 300;

}

QCommandLineOption solverTimeoutOption()
{
    return QCommandLineOption(QStringLiteral("timeout"),
                              QStringLiteral("Gives up when the solver has not answered for this many seconds "
                                             "(default %1).")
                                  .arg(DefaultSolverSeconds),
                              QStringLiteral("SECONDS"));
}

std::optional<int> solverTimeout(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    if (!parser.isSet(option))
        return DefaultSolverSeconds;
    const std::optional<qint64> seconds = wholeNumber(parser.value(option), 1, 86400);
    return seconds ? std::optional<int>(int(*seconds)) : std::nullopt;
}

SolverWait::SolverWait(int seconds, DoubleDummy::SolverConnection &connection, const StopSignals *stopSignals)
    : m_seconds(seconds)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(std::chrono::seconds(seconds));
    QObject::connect(&connection, &DoubleDummy::SolverConnection::traffic, &m_loop, [this] {
        if (m_timer.isActive())
            m_timer.start();
    });
    QObject::connect(&m_timer, &QTimer::timeout, &m_loop, [this, &connection] {
        if (!connection.owesAnswers()) {
            m_timer.start();
            return;
        }
        m_end = End::Silent;
        m_loop.quit();
    });
    if (stopSignals && stopSignals->descriptor() >= 0) {
        m_stop = std::make_unique<QSocketNotifier>(stopSignals->descriptor(), QSocketNotifier::Read);
        QObject::connect(m_stop.get(), &QSocketNotifier::activated, &m_loop, [this] {
            // The signal stays to be read: the notifier would keep firing.
            m_stop->setEnabled(false);
            m_end = End::Signal;
            m_loop.quit();
        });
    }
}

SolverWait::~SolverWait() = default;

SolverWait::End SolverWait::exec()
{
    m_end = End::Quit;
    m_timer.start();
    m_loop.exec();
    m_timer.stop();
    if (m_end == End::Silent) {
        printError(QStringLiteral("the double-dummy solver gave no answer in %1; it was stopped "
                                  "(--timeout gives it longer).")
                       .arg(m_seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(m_seconds)));
    }
    return m_end;
}

QCommandLineOption shardOption(const QString &description)
{
    return QCommandLineOption(QStringLiteral("shard"), description, QStringLiteral("K/N"));
}

std::optional<Simulation::Shard> shardOf(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    if (!parser.isSet(option))
        return Simulation::Shard{};
    return Simulation::Shard::parse(parser.value(option));
}

}

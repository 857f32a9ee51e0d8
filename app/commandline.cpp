/*
 * Runs Tetrahand from the command line without windows. isCommand reads the first word to decide
 * whether the words form a command or the program should start. run makes a core application, or a
 * GUI one on the offscreen platform for the commands that paint, then answers -h and -v itself or
 * hands the remaining words to one of the four commands in the table. Each command parses its
 * options through parse, checks their values, reads the hand record through readRecord where it
 * needs one, and writes its output. The status is 0 on success, 1 when a file or the output fails,
 * and 2 for a wrong command line.
 */
#include "commandline.h"

#include "diagramimage.h"
#include "handrecord.h"
#include "handrecordprinter.h"
#include "pbnfile.h"
#include "randomdeal.h"
#include "safefile.h"
#include "tetrahand_version.h"
#include "textdiagram.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace CommandLine {

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int Usage = 2;

// One entry in the command table: its name as typed, the one-line summary shown in the usage, and
// the function given the words after the name.
struct Command {
    const char *name;
    const char *summary;
    std::function<int(const QStringList &arguments)> run;
    // Painting needs fonts, which come with the GUI application.
    bool paints = false;
};

void printError(const QString &text)
{
    // Every error line starts with the program's name, as is usual on standard error.
    std::fprintf(stderr, "tetrahand: %s\n", qPrintable(text));
}

void printTo(FILE *stream, const QString &text)
{
    // The text is converted to the local 8-bit encoding and written as is, without an added
    // newline.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Qt names the program by the path it was started with; the usage names the
// command as it is typed.
QString helpText(const QCommandLineParser &parser, const QString &command)
{
    // Example: a first line "Usage: PATH [options] IN.pbn" becomes "Usage: tetrahand print
    // [options] IN.pbn". Seven is the length of "Usage: ", and the search runs back from the end
    // of the first line only.
    QString text = parser.helpText();
    const qsizetype end = text.indexOf(u'\n');
    const qsizetype options = text.lastIndexOf(QStringLiteral(" [options]"), end);
    if (text.startsWith(QStringLiteral("Usage: ")) && options > 0)
        text.replace(7, options - 7, QStringLiteral("tetrahand ") + command);
    return text;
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
    // QCommandLineParser::parse takes the first word as the program's name and skips it, so the
    // command's name stands in that place.
    words.prepend(command);
    if (!parser.parse(words)) {
        printError(parser.errorText());
        printTo(stderr, helpText(parser, command));
        return Usage;
    }
    if (parser.isSet(help)) {
        // Help that was asked for goes to standard output with status 0. Help after an error goes
        // to standard error.
        printTo(stdout, helpText(parser, command));
        return Success;
    }
    return std::nullopt;
}

std::optional<qint64> wholeNumber(const QString &text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    // toLongLong fails on an empty string and on any text that is not a whole number. Both bounds
    // are inclusive, so "0" with a minimum of 1 gives nothing.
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
    auto wrong = [&parser](const QString &what) {
        printError(what);
        printTo(stderr, helpText(parser, QStringLiteral("deal")));
        return Usage;
    };
    if (!parser.positionalArguments().isEmpty())
        return wrong(QStringLiteral("deal takes no file names; write to one with -o."));
    const auto boards = wholeNumber(parser.value(count), 1, 10'000'000);
    if (!boards)
        return wrong(QStringLiteral("the count must be a whole number from 1 to 10000000."));
    const auto firstBoard = wholeNumber(parser.value(first), 1, 1'000'000'000);
    if (!firstBoard)
        return wrong(QStringLiteral("the first board must be a whole number from 1."));
    // Without --key, the dealer is given no value.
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
    // The header is written once, then the boards are added to a chunk. The chunk is written when
    // it passes 64 KiB or at the last board, so three short boards make a single write.
    RandomDealer dealer(keyValue);
    const HandRecord record = HandRecord::fresh();
    QByteArray chunk = record.header.toUtf8();
    for (qint64 i = 0; i < *boards; ++i) {
        // With both values at their maximums, the last number is 1,000,000,000 + 9,999,999 =
        // 1,009,999,999, which still fits in an int.
        chunk += RecordBoard::fresh(int(*firstBoard + i), dealer.deal()).text().toUtf8();
        if (chunk.size() > 64 * 1024 || i + 1 == *boards) {
            // errno is cleared first, so only a reason the write itself set is reported.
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
        // commit returns empty text on success and the reason otherwise.
        if (const QString error = SafeFile::commit(file); !error.isEmpty()) {
            printError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error));
            return Failure;
        }
    }
    // Standard output is flushed and checked, so a full disk or closed pipe still gives status 1.
    if (path.isEmpty() && !standardOutput.flush()) {
        printError(QStringLiteral("standard output: %1").arg(standardOutput.errorString()));
        return Failure;
    }
    return Success;
}

// The hand record a command works on, its problems told on standard error
// as warnings: the boards that could be read are still worth printing, as
// the window shows them too. Nothing when the file cannot be read.
std::optional<HandRecord> readRecord(const QString &path)
{
    const PbnFile::ReadResult result = PbnFile::readFile(path);
    if (!result.ok()) {
        printError(result.error);
        return std::nullopt;
    }
    // Each problem is reported as "path:line: text" and does not stop the command.
    for (const PbnFile::Problem &problem : result.problems)
        printError(QStringLiteral("%1:%2: %3").arg(QDir::toNativeSeparators(path)).arg(problem.line).arg(problem.text));
    // An empty record counts as unreadable, so chooseBoard and printCommand can rely on there
    // being at least one board.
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
    // When several boards share a number, the first of them is taken.
    for (const RecordBoard &board : record.boards) {
        if (board.number() == *number)
            return board;
    }
    printError(QStringLiteral("%1: there is no board %2 in the file.").arg(QDir::toNativeSeparators(path)).arg(*number));
    return std::nullopt;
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
    auto wrong = [&parser](const QString &what) {
        printError(what);
        printTo(stderr, helpText(parser, QStringLiteral("print")));
        return Usage;
    };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("print takes one hand record."));
    if (parser.value(output).isEmpty())
        return wrong(QStringLiteral("name the PDF file to write with -o."));
    // The range check catches text that is not a number, and the list check then rejects 3 and 5,
    // which lie inside the range.
    const auto count = wholeNumber(parser.value(perPage), 1, 6);
    if (!count || !HandRecordPrinter::perPageChoices().contains(int(*count)))
        return wrong(QStringLiteral("the boards per page must be 1, 2, 4 or 6."));
    // The name is lowered first, so "A4" and "Letter" are accepted too.
    const QString paperName = parser.value(paper).toLower();
    if (paperName != QLatin1String("a4") && paperName != QLatin1String("letter"))
        return wrong(QStringLiteral("the paper must be a4 or letter."));
    const QString path = parser.positionalArguments().first();
    const auto record = readRecord(path);
    if (!record)
        return Failure;
    QList<RecordBoard> chosen = record->boards;
    if (parser.isSet(boards)) {
        // selectBoards gives nothing for ranges it cannot read, which is a usage error. Ranges
        // that are well formed but match no board give an empty list, which is a failure with
        // status 1.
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
    // The page title comes from the record, with the file's name used when the record gives no
    // event or date.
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
    auto wrong = [&parser](const QString &what) {
        printError(what);
        printTo(stderr, helpText(parser, QStringLiteral("image")));
        return Usage;
    };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("image takes one hand record."));
    const QString target = parser.value(output);
    // The format follows the suffix of the output's name, compared in lower case, so "OUT.PNG"
    // works.
    const QString suffix = QFileInfo(target).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return wrong(QStringLiteral("name the image to write with -o, ending in .png or .svg."));
    const auto resolution = wholeNumber(parser.value(dpi), 36, 1200);
    if (!resolution)
        return wrong(QStringLiteral("the resolution must be a whole number from 36 to 1200."));
    std::optional<qint64> number;
    if (parser.isSet(board)) {
        number = wholeNumber(parser.value(board), 1, 1'000'000'000);
        if (!number)
            return wrong(QStringLiteral("the board must be a whole number from 1."));
    }
    const QString path = parser.positionalArguments().first();
    const auto record = readRecord(path);
    if (!record)
        return Failure;
    const auto chosen = chooseBoard(*record, path, number);
    if (!chosen)
        return Failure;
    DiagramOptions options;
    if (parser.isSet(QStringLiteral("black-and-white")))
        options.suits = SuitStyle::Outline;
    const QString error = DiagramImage::save(target, *chosen, options, qreal(*resolution));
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
    auto wrong = [&parser](const QString &what) {
        printError(what);
        printTo(stderr, helpText(parser, QStringLiteral("show")));
        return Usage;
    };
    if (parser.positionalArguments().size() != 1)
        return wrong(QStringLiteral("show takes one hand record."));
    std::optional<qint64> number;
    if (parser.isSet(board)) {
        number = wholeNumber(parser.value(board), 1, 1'000'000'000);
        if (!number)
            return wrong(QStringLiteral("the board must be a whole number from 1."));
    }
    const QString path = parser.positionalArguments().first();
    const auto record = readRecord(path);
    if (!record)
        return Failure;
    const auto chosen = chooseBoard(*record, path, number);
    if (!chosen)
        return Failure;
    QFile out;
    // --ascii writes suit letters, and the symbols are used otherwise.
    const QByteArray bytes =
        textDiagram(*chosen, parser.isSet(ascii) ? SuitStyle::Letters : SuitStyle::Colour).toUtf8();
    // Opening, writing every byte and flushing are tried in order. The first failure stops the
    // rest and gives one error message.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        printError(QStringLiteral("standard output: %1").arg(out.errorString()));
        return Failure;
    }
    return Success;
}

const QList<Command> &commands()
{
    // Table order is the order of the usage listing. Only print and image paint, so only they need
    // the GUI application.
    static const QList<Command> list = {
        {"deal", "Deals random boards and writes them as PBN.", dealCommand},
        {"print", "Prints a hand record to a PDF.", printCommand, true},
        {"image", "Draws one board as a PNG or SVG image.", imageCommand, true},
        {"show", "Writes one board as a text diagram.", showCommand},
    };
    return list;
}

QString usage()
{
    QString text = QStringLiteral(
        "Usage: tetrahand [FILE.pbn...]\n"
        "       tetrahand COMMAND [OPTIONS]\n"
        "\n"
        "Without a command, starts the program, with each FILE.pbn open as a hand record.\n"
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
        // Names are matched exactly, case included.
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
    // A plain word counts as a command line only when no such file exists and the word has no dot.
    // "prnt" ends as an unknown command, while a missing "game.pbn" starts the program, which then
    // reports the file.
    return !QFile::exists(QString::fromLocal8Bit(first)) && !QString::fromLocal8Bit(first).contains(u'.');
}

int run(int argc, char **argv)
{
    // A command that paints draws on the offscreen platform: no display is
    // needed, and none the user has is touched.
    const Command *painting = argc > 1 ? findCommand(argv[1]) : nullptr;
    std::unique_ptr<QCoreApplication> application;
    if (painting && painting->paints) {
        // The platform is set before the application is made, because the application reads it
        // when it is constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tetrahand"));
    // The version set here is what -v prints and what the parser's help can give.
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
    // The command gets the words after its own name. Its name is matched against the raw argument.
    if (const Command *command = findCommand(argv[1]))
        return command->run(words.mid(2));
    // A leading dash marks an unknown option, and anything else is an unknown command. Either way
    // the general usage follows, with status 2.
    printError(first.startsWith(u'-') ? QStringLiteral("unknown option '%1'.").arg(first)
                                      : QStringLiteral("unknown command '%1'.").arg(first));
    printTo(stderr, usage());
    return Usage;
}

}

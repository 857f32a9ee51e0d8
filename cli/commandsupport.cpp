#include "commandsupport.h"

#include "recordfile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>

namespace CommandLine {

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

int usageError(const QCommandLineParser &parser, const QString &command, const QString &what)
{
    printError(what);
    printTo(stderr, helpText(parser, command));
    return Usage;
}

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

}

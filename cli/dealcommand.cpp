#include "commandsupport.h"

#include "randomdeal.h"
#include "safefile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace CommandLine {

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

}

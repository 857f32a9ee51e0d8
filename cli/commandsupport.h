// What the commands share: their exit statuses, reading their command line,
// reading the hand record and telling its problems, choosing boards, and
// writing what they make.
#pragma once

#include "handrecord.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>

class QCommandLineParser;

namespace CommandLine {

constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int Usage = 2;

// "tetrahand: " and the text, on standard error.
void printError(const QString &text);
void printTo(FILE *stream, const QString &text);

// The command's usage, naming it as it is typed.
QString helpText(const QCommandLineParser &parser, const QString &command);
// A wrong command line: what is wrong, then the command's usage.
int usageError(const QCommandLineParser &parser, const QString &command, const QString &what);

// Parses the words after the command's name; on a wrong command line the
// usage goes to standard error and the status is Usage. Nothing when the
// words are fine.
std::optional<int> parse(QCommandLineParser &parser, const QString &command, const QStringList &arguments);

std::optional<qint64> wholeNumber(const QString &text, qint64 minimum, qint64 maximum);

// Writes the bytes to standard output; the status of the command.
int writeStandardOutput(const QByteArray &bytes);

// The hand record a command works on, its problems told on standard error
// as warnings. Nothing when the file cannot be read.
std::optional<HandRecord> readRecord(const QString &path);

// The board numbered as asked, or the file's first board.
std::optional<RecordBoard> chooseBoard(const HandRecord &record, const QString &path, std::optional<qint64> number);

// The board a command names with --board in its one hand record: the board,
// or the status the command ends with (a wrong number is a usage error).
struct ChosenBoard {
    std::optional<RecordBoard> board;
    int status = Success;
};
ChosenBoard chosenBoard(const QCommandLineParser &parser, const QCommandLineOption &option,
                        const std::function<int(const QString &)> &wrong);

QCommandLineOption boardOption();
QCommandLineOption blackAndWhiteOption();

// The commands, each given the words after its name; each returns its status.
int dealCommand(const QStringList &arguments);
int analyzeCommand(const QStringList &arguments);
int convertCommand(const QStringList &arguments);
int leadsCommand(const QStringList &arguments);
int printCommand(const QStringList &arguments);
int imageCommand(const QStringList &arguments);
int showCommand(const QStringList &arguments);

}

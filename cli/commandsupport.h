// What the commands share: their exit statuses, reading their command line,
// reading the hand record and telling its problems, choosing boards, and
// writing what they make.
//
// One rule for a hand record with problems, in every command: the boards
// that could be read are used, each problem is told on standard error as
// "tetrahand: FILE:LINE: what is wrong", and the command ends with Failure
// once its work is done. A file without boards is a Failure before any work.
#pragma once

#include "boardfacts.h"
#include "contract.h"
#include "dealscript.h"
#include "handrecord.h"
#include "recordfile.h"
#include "simulation.h"

#include <QCommandLineOption>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace DoubleDummy {
class SolverConnection;
}

class QCommandLineParser;
class QSocketNotifier;

namespace CommandLine {

class StopSignals;

constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int Usage = 2;

// "tetrahand: " and the text, on standard error, its control characters
// escaped: the text may hold file names and file text.
void printError(const QString &text);
// Writes the text to standard output or error; false when it could not be
// written whole (a full device, a closed pipe), told for standard output.
bool printTo(FILE *stream, const QString &text);

// A path as messages name it.
QString shownPath(const QString &path);
// Text from a file or the command line quoted in a message: escaped and
// at most a few dozen characters.
QString quoted(const QString &text);

// The command's usage, naming it as it is typed.
QString helpText(const QCommandLineParser &parser, const QString &command);
// A wrong command line: what is wrong, then the command's usage.
int usageError(const QCommandLineParser &parser, const QString &command, const QString &what);

// Parses the words after the command's name; on a wrong command line the
// usage goes to standard error and the status is Usage. Nothing when the
// words are fine.
std::optional<int> parse(QCommandLineParser &parser, const QString &command, const QStringList &arguments);

std::optional<qint64> wholeNumber(const QString &text, qint64 minimum, qint64 maximum);

// The output as messages name it: its path, or "standard output" for none.
QString outputName(const QString &path);
// Tells that the output could not be written, as "OUT: why"; Failure.
int outputFailed(const QString &path, const QString &why);
// Writes the bytes to the file, or to standard output when path is empty;
// a failure is told as above. The status.
int writeOutput(const QString &path, const QByteArray &bytes);
// Whether the path ends in .pbn, in either case.
bool isPbnPath(const QString &path);
// Writes the hand record to the file, PBN for a .pbn and LIN otherwise;
// what LIN cannot carry is left out and told. The status.
int writeRecord(const QString &path, const HandRecord &record);
// No command writes over a file it reads (its hand record, its script),
// under any of its names: a link, "./x" for "x", standard input that is the
// file. A usage error when the output is one of the inputs; nothing when it
// is none of them.
std::optional<int> refuseOutputOverInput(const QCommandLineParser &parser, const QString &command,
                                         const QStringList &inputs, const QString &output);

// "-" names standard input wherever a command reads a hand record.
bool isStandardInput(const QString &path);
// A file a command reads as messages name it: its path, or "standard input".
QString inputName(const QString &path);

// A hand record as a command reads it: the boards it keeps and whether the
// file had problems, told already.
struct CommandRecord {
    HandRecord record;
    bool damaged = false;
    RecordFile::Format format = RecordFile::Format::Pbn;   // of the file as read
    // The command's status once its work has succeeded.
    int status() const { return damaged ? Failure : Success; }
};
// Reads the file ("-" standard input), keeping only the boards keep accepts
// (all when empty), so that a command that needs a few boards never holds
// the others. Nothing, told on standard error, when the file cannot be read
// or has no boards.
std::optional<CommandRecord> readRecord(const QString &path,
                                        const std::function<bool(const RecordBoard &)> &keep = {});

// The board a command names with --board in its one hand record, else the
// file's first board: the board and the status the command ends with (a wrong
// number is a usage error, a board not there a Failure).
struct ChosenBoard {
    std::optional<RecordBoard> board;
    int status = Success;
};
ChosenBoard chosenBoard(const QCommandLineParser &parser, const QCommandLineOption &option,
                        const std::function<int(const QString &)> &wrong);

QCommandLineOption boardOption();
// --contract, as 4SN or 3NTS; byDefault says what is taken without it.
QCommandLineOption contractOption(const QString &byDefault);
// The contract --contract names into *contract, nothing when it is not
// given; a usage error, told, when it names none.
std::optional<int> readContract(const QCommandLineParser &parser, const QCommandLineOption &option,
                                const std::function<int(const QString &)> &wrong, std::optional<Contract> *contract);
// The contract the board's analysis tags give as par, else 3NT by South.
Contract parContract(const RecordBoard &board);
// The board's deal when it has all four hands; else nothing, told as
// "FILE: board N: ...".
std::optional<Deal> completeDeal(const QCommandLineParser &parser, const RecordBoard &board);
QCommandLineOption blackAndWhiteOption();
// --hide SEATS: hands shown by their seat's name alone, on every board.
QCommandLineOption hideOption();
// The seats --hide names into *hidden (none without it); a status, through
// wrong, when it names anything else.
std::optional<int> hiddenSeats(const QCommandLineParser &parser, const QCommandLineOption &option,
                               const std::function<int(const QString &)> &wrong, SeatSet *hidden);

// --timeout: how long a command waits for an answer of the solver before it
// gives up; a solver that hangs would otherwise hold the command for ever.
QCommandLineOption solverTimeoutOption();
// The seconds --timeout gives, else the default; nothing for anything but
// a whole number of seconds, which TimeoutUsage tells.
std::optional<int> solverTimeout(const QCommandLineParser &parser, const QCommandLineOption &option);
inline const QString TimeoutUsage = QStringLiteral("the timeout must be a whole number of seconds from 1 to 86400.");

// The solver's answers waited for in an event loop, giving up once the
// solver has owed an answer and said nothing for the given seconds; time
// it owes nothing (while a script deals) does not count. With stop
// signals, one that comes ends the wait too.
class SolverWait {
public:
    SolverWait(int seconds, DoubleDummy::SolverConnection &connection, const StopSignals *stopSignals = nullptr);
    ~SolverWait();
    // The loop the answers quit; a context for their connections.
    QEventLoop &loop() { return m_loop; }
    enum class End {
        Quit,      // by whoever waited
        Silent,    // the solver said nothing for the whole time, told on standard error
        Signal,    // a stop signal came, left for StopSignals::take()
    };
    End exec();

private:
    QEventLoop m_loop;
    QTimer m_timer;
    std::unique_ptr<QSocketNotifier> m_stop;
    int m_seconds;
    End m_end = End::Quit;
};

// The commands, each given the words after its name; each returns its status.
int dealCommand(const QStringList &arguments);
int filterCommand(const QStringList &arguments);

// deal --script: boards that satisfy a script, as a hand record, or the
// script's actions' output. Stopped by SIGINT or SIGTERM, or by a solver
// given up on, it writes the boards dealt so far and says so.
struct ScriptDealRequest {
    QString scriptPath;
    std::optional<qint64> count;   // else the script's produce
    std::optional<quint64> seed;   // else one from the system
    qint64 firstBoard = 1;
    QString output;                // empty for standard output
    bool actions = false;
    int threads = 0;               // one a core
    QList<std::pair<QString, QString>> tags;   // set on every board
    Simulation::Shard shard;       // the part of the boards written
    int solverSeconds = 0;         // --timeout, for a script's tricks()
};
int scriptDeal(const ScriptDealRequest &request);
// --shard K/N, for commands whose work splits into N equal parts.
QCommandLineOption shardOption(const QString &description);
// The part --shard names, the whole job without it; nothing for anything
// but K/N, which ShardUsage tells.
std::optional<Simulation::Shard> shardOf(const QCommandLineParser &parser, const QCommandLineOption &option);
inline const QString ShardUsage = QStringLiteral("--shard takes K/N, K from 1 to N.");
// The script of the file, compiled; nothing, with its problem told, when it
// cannot be read or compiled.
std::shared_ptr<const DealScript::Script> compiledScript(const QString &path);
int simulateCommand(const QStringList &arguments);
int mergeResultsCommand(const QStringList &arguments);
// Works out the table and par of the record's boards with four hands that
// have none (every such board when again), keeping them in the boards'
// tags; progress and failures are told on standard error. False when some
// board could not be analysed. The solver answers through the connection,
// and is given up after the seconds of --timeout without an answer.
bool analyseRecord(HandRecord &record, bool again, DoubleDummy::SolverConnection &solver, int seconds);
// name: as the command was typed, analyze or analyse.
int analyzeCommand(const QStringList &arguments, const QString &name);
int convertCommand(const QStringList &arguments);
int auctionCommand(const QStringList &arguments);
int rotateCommand(const QStringList &arguments);
int leadsCommand(const QStringList &arguments);
int playCommand(const QStringList &arguments);
int printCommand(const QStringList &arguments);
int imageCommand(const QStringList &arguments);
int showCommand(const QStringList &arguments);

}

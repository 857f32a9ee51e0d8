/*
 * Runs the built program as a separate process on prepared files and checks its exit status, its
 * standard error text, its standard output and what it leaves on disk. initTestCase writes the
 * shared input files into m_dir once, and computes m_damagedLine for the data functions to read.
 * Each test then copies or names those files. It replaces the IN, OUT, SCRIPT, NAME or FILE
 * placeholders in a word list, through arguments() or replaceInStrings, and calls runProgram,
 * sometimes with a ProgramRun that sets standard input, standard output, the working folder or the
 * program's path. The cases cover refusing to write over the input, reading standard input, FIFOs,
 * devices, full disks, terminal escaping and a missing solver.
 */
#include "lin.h"
#include "recordfile.h"
#include "outputboards.h"
#include "programrun.h"
#include "testfiles.h"
#include "testmain.h"
#include "tinydisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using TestSupport::contents;
using TestSupport::runProgram;
using TestSupport::writeFile;

// What every command reads and writes, and what it tells a terminal: the
// real program run as a process on the files of each case.
class TestCommandFiles : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before any test, so the data functions can already use the fixture files it
    // writes and the m_damagedLine it sets.
    void initTestCase();
    void readingTheRecord_data();
    void readingTheRecord();
    void neverOverItsInput_data();
    void neverOverItsInput();
    void neverOverTheScript_data();
    void neverOverTheScript();
    void fromStandardInput_data();
    void fromStandardInput();
    void percentInNames_data();
    void percentInNames();
    void analyzeInPlace_data();
    void analyzeInPlace();
    void analyzeInPlaceRefused_data();
    void analyzeInPlaceRefused();
    void intoAFifo_data();
    void intoAFifo();
    void intoADevice_data();
    void intoADevice();
    void toStandardOutput();
    void convertTellsWhatLinLeavesOut();
    void largeWritesToAFullDisk_data();
    void largeWritesToAFullDisk();
    void fileTextIsShownEscapedAndShort_data();
    void fileTextIsShownEscapedAndShort();
    void standardOutputFull_data();
    void standardOutputFull();
    void solverMissingIsToldOnce_data();
    void solverMissingIsToldOnce();

private:
    // Resolves a fixture name inside the shared temporary folder, which lives as long as the test
    // object.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // IN names the case's input, OUT... a file in the test's folder.
    QStringList arguments(QStringList words, const QString &in, const QString &outFolder) const;

    // Holds the fixtures from initTestCase. Most tests write their output into a QTemporaryDir of
    // their own, so a folder listing sees only that run's files.
    QTemporaryDir m_dir;
    // Line number, counted from 1, of the broken Deal line in damaged.pbn. It stays 0 until
    // initTestCase sets it.
    int m_damagedLine = 0;
};

namespace {

// The one deal every valid board in the fixtures carries, so a re-read board's deal can be
// compared against it.
const char OneDeal[] = "N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432";

// The commands that read a hand record, each as a user would type it.
QList<QStringList> readingCommands()
{
    // Analyze appears twice, once writing to standard output and once with -o, so both output
    // paths are read back. --threads 1 keeps each run to a single worker.
    return {{"analyze", "IN", "--threads", "1"}, {"analyze", "IN", "-o", "OUT.pbn", "--threads", "1"},
            {"convert", "IN", "-o", "OUT.pbn"}, {"show", "IN"}, {"leads", "IN"}, {"image", "IN", "-o", "OUT.svg"},
            {"print", "IN", "-o", "OUT.pdf"}, {"auction", "IN", "1NT", "P", "-o", "OUT.pbn"},
            {"rotate", "IN", "--south", "W", "-o", "OUT.pbn"}};
}

// Whether anything is left with a control character a terminal would act on.
bool hasControlCharacters(const QString &text)
{
    // Tab and carriage return count as control characters here, because only newline is exempt
    // below 0x20. DEL (0x7f) is checked as well.
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\n') || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// What print says of the boards it printed without a table and par.
QString unanalysed(const QStringList &words, int boards)
{
    // Only print reports boards without analysis. For every other command the expected standard
    // error is the empty string, which readingTheRecord takes to mean nothing at all. For example,
    // 32 boards give "32 of 32 boards have …", and 1 board gives "1 of 1 boards has …".
    if (words.first() != QLatin1String("print"))
        return QString();
    return QStringLiteral("tetrahand: %1 of %1 boards %2 no double-dummy table and par; --analyze works them out "
                          "before printing.\n")
        .arg(boards)
        .arg(boards == 1 ? QStringLiteral("has") : QStringLiteral("have"));
}

// Uses lstat, so a symbolic link is reported as a link and not as its target. It is false when the
// path cannot be examined. Masking with S_IFMT keeps only the file-type bits of st_mode.
bool isKind(const QString &path, mode_t kind)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

}

// words is taken by value and returned changed. A word that is exactly IN becomes the fixture's
// path in m_dir. A word that starts with OUT keeps its suffix and is placed in outFolder, so
// "OUT.pbn" becomes outFolder/OUT.pbn.
QStringList TestCommandFiles::arguments(QStringList words, const QString &in, const QString &outFolder) const
{
    for (QString &word : words) {
        if (word == QLatin1String("IN"))
            word = file(in);
        else if (word.startsWith(QLatin1String("OUT")))
            word = QDir(outFolder).filePath(word);
    }
    return words;
}

void TestCommandFiles::initTestCase()
{
    // A QTemporaryDir that could not be created would leave every fixture path pointing nowhere.
    QVERIFY(m_dir.isValid());
    const Pbn::ParseResult deal = Pbn::parseDeal(QString::fromLatin1(OneDeal));
    QVERIFY(deal.ok());
    // Thirty-two boards numbered 1 to 32, all with the same deal. readingTheRecord counts them
    // back after conversion.
    HandRecord record = HandRecord::fresh();
    for (int number = 1; number <= 32; ++number)
        record.append(RecordBoard::fresh(number, deal.deal));
    // Written as LIN text, so the commands must recognise the format when they read it.
    QVERIFY(writeFile(file("lin32.lin"), Lin::handRecordToLin(record).toUtf8()));
    QVERIFY(writeFile(file("empty.pbn"), {}));
    // Has a header and a brace comment but no Board tag, so it must be refused like the zero-byte
    // file above.
    QVERIFY(writeFile(file("commentary.pbn"), "% PBN 2.1\n{ the boards come later }\n"));

    // Board 2 holds a line that is no tag; boards 1 and 3 are whole.
    QByteArray damaged = "% PBN 2.1\n\n[Board \"1\"]\n[Deal \"" + QByteArray(OneDeal) + "\"]\n\n[Board \"2\"]\n";
    // Counts the newlines written so far and adds one. The six newlines before board 2's body make
    // the broken Deal line number 7.
    m_damagedLine = int(damaged.count('\n')) + 1;
    // The Deal value has no quotes, which makes this line something other than a tag while boards
    // 1 and 3 stay whole.
    damaged += "[Deal N:broken]\n\n[Board \"3\"]\n[Deal \"" + QByteArray(OneDeal) + "\"]\n";
    QVERIFY(writeFile(file("damaged.pbn"), damaged));
    // A single board with no "% PBN" header line. Several tests use it as the smallest valid
    // input.
    QVERIFY(writeFile(file("one.pbn"), "[Board \"1\"]\n[Deal \"" + QByteArray(OneDeal) + "\"]\n"));

    // More than the tiny disk holds: boards without deals, which analyze
    // leaves alone, each with a long comment.
    QByteArray big = "% PBN 2.1\n\n";
    // Each board takes roughly 220 bytes, a tag plus a 200-character comment, so the 600 boards
    // come to about 130 KB.
    for (int number = 1; number <= 600; ++number)
        big += "[Board \"" + QByteArray::number(number) + "\"]\n{ " + QByteArray(200, 'c') + " }\n\n";
    QVERIFY(writeFile(file("big.pbn"), big));
}

void TestCommandFiles::readingTheRecord_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("in");
    QTest::addColumn<int>("status");
    // An empty value means standard error must be exactly empty. Otherwise it is a prefix, with IN
    // replaced by the input's path.
    QTest::addColumn<QString>("err");   // standard error starts with; IN stands for the file
    QTest::addColumn<bool>("written");

    // Every command takes a LIN file by its content, refuses a file without
    // boards, and tells a damaged file's problems and uses the boards it could
    // read, with the same status.
    for (const QStringList &words : readingCommands()) {
        const QString name = words.join(u' ');
        QTest::addRow("%s: 32 boards of LIN", qPrintable(name))
            << words << "lin32.lin" << 0 << unanalysed(words, 32) << true;
        QTest::addRow("%s: an empty file", qPrintable(name))
            << words << "empty.pbn" << 1 << "tetrahand: IN: there are no boards in the file.\n" << false;
        QTest::addRow("%s: commentary alone", qPrintable(name))
            << words << "commentary.pbn" << 1 << "tetrahand: IN: there are no boards in the file.\n" << false;
        QTest::addRow("%s: a damaged board", qPrintable(name))
            << words << "damaged.pbn" << 1 << QStringLiteral("tetrahand: IN:%1: ").arg(m_damagedLine) << true;
    }
}

void TestCommandFiles::readingTheRecord()
{
    QFETCH(QStringList, words);
    QFETCH(QString, in);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(bool, written);
    // A fresh folder for each row, so the entryList below sees only this run's output.
    QTemporaryDir out;
    const TestSupport::ProgramResult result = runProgram(arguments(words, in, out.path()));
    QCOMPARE(result.status, status);
    if (err.isEmpty())
        QCOMPARE(result.err, QString());
    else
        QVERIFY2(result.err.startsWith(err.replace(QStringLiteral("IN"), file(in))), qPrintable(result.err));
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    // Output counts as written if a file appeared in the folder or anything reached standard
    // output. Rows without -o, such as show and leads, write only to standard output.
    QCOMPARE(!files.isEmpty() || !result.out.isEmpty(), written);
    if (!written)
        return;
    // Only analyze and convert produce PBN that can be read back and counted here.
    if (words.first() == QLatin1String("analyze") || words.first() == QLatin1String("convert")) {
        // With -o the single file in the folder is read. Otherwise the PBN came on standard
        // output.
        const QByteArray pbn = files.isEmpty() ? result.out : contents(out.filePath(files.first()));
        // The damaged line is kept as it was, like everything not understood.
        const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, pbn);
        QVERIFY(read.ok());
        // The broken line is copied into the output, so reading it again gives exactly one problem
        // for the damaged input and none otherwise.
        QCOMPARE(read.problems.size(), in == QLatin1String("damaged.pbn") ? 1 : 0);
        // Rows for the empty inputs returned above, so only two inputs reach here: 32 boards from
        // the LIN file, or boards 1 to 3 from damaged.pbn.
        QCOMPARE(read.record.boards.size(), in == QLatin1String("lin32.lin") ? 32 : 3);
        // In damaged.pbn the last board, number 3, is whole, so its deal must match OneDeal just
        // as every LIN board does.
        QCOMPARE(read.record.boards.last().deal(), Pbn::parseDeal(QString::fromLatin1(OneDeal)).deal);
        if (words.first() == QLatin1String("analyze"))
            QVERIFY(read.record.boards.first().hasTag(QStringLiteral("OptimumResultTable")));
    }
}

void TestCommandFiles::neverOverItsInput_data()
{
    QTest::addColumn<QStringList>("words");
    // "same" passes the input path itself as the output. The link rows make a second name that
    // leads to the same file.
    QTest::addColumn<QString>("link");   // how OUT is the input: "same", "symbolic" or "hard"
    QTest::newRow("analyze, the same name") << QStringList{"analyze", "IN", "-o", "OUT.pbn"} << "same";
    QTest::newRow("convert, the same name") << QStringList{"convert", "IN", "-o", "OUT.pbn"} << "same";
    QTest::newRow("convert, through a symbolic link") << QStringList{"convert", "IN", "-o", "OUT.pbn"} << "symbolic";
    QTest::newRow("print, through a symbolic link") << QStringList{"print", "IN", "-o", "OUT.pdf"} << "symbolic";
    QTest::newRow("image, a hard link") << QStringList{"image", "IN", "-o", "OUT.svg"} << "hard";
    QTest::newRow("analyze, a hard link") << QStringList{"analyze", "IN", "-o", "OUT.pbn"} << "hard";
    QTest::newRow("auction, the same name") << QStringList{"auction", "IN", "P", "-o", "OUT.pbn"} << "same";
    QTest::newRow("auction, through a symbolic link")
        << QStringList{"auction", "IN", "P", "-o", "OUT.pbn"} << "symbolic";
    QTest::newRow("rotate, a hard link") << QStringList{"rotate", "IN", "--south", "N", "-o", "OUT.pbn"} << "hard";
}

void TestCommandFiles::neverOverItsInput()
{
    QFETCH(QStringList, words);
    QFETCH(QString, link);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("record.pbn"));
    // The copy is damaged.pbn, which elsewhere exits with status 1. These rows expect status 2 and
    // the refusal message instead.
    QVERIFY(QFile::copy(file("damaged.pbn"), in));
    const QByteArray before = contents(in);
    // Starts from the output word, for example dir/OUT.pbn. The "same" row replaces it with the
    // input path.
    QString out = dir.filePath(words.last());
    if (link == QLatin1String("same"))
        out = in;
    else if (link == QLatin1String("symbolic"))
        QVERIFY(QFile::link(in, out));
    else
        QVERIFY(::link(QFile::encodeName(in).constData(), QFile::encodeName(out).constData()) == 0);
    // Replaces the substring IN in every word. No other word in these rows contains it in
    // capitals.
    words.replaceInStrings(QStringLiteral("IN"), in);
    // Each row ends with the -o value, so the last word is the output name.
    words.last() = out;
    const TestSupport::ProgramResult result = runProgram(words);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.startsWith(QStringLiteral("tetrahand: %1 is the file being read; write to another file.\n")
                                       .arg(out)),
             qPrintable(result.err));
    // The input must keep its exact bytes and still exist as a file after the refusal.
    QCOMPARE(contents(in), before);
    QVERIFY(QFileInfo(in).isFile());
}

void TestCommandFiles::neverOverTheScript_data()
{
    QTest::addColumn<QStringList>("words");   // SCRIPT the script, IN a hand record, OUT the output
    QTest::addColumn<QString>("link");        // how OUT is the script: "same", "dotted", "symbolic" or "hard"
    // Each list uses SCRIPT for the script and OUT for the output. In simulate the output is the
    // --keep value instead of -o.
    const QStringList deal{"deal", "--script", "SCRIPT", "-n", "2", "-o", "OUT"};
    const QStringList actions{"deal", "--script", "SCRIPT", "--actions", "-o", "OUT"};
    const QStringList filter{"filter", "--script", "SCRIPT", "IN", "-o", "OUT"};
    const QStringList simulate{"simulate", "--script", "SCRIPT", "--contract", "4SN", "-n", "2", "--keep", "OUT"};
    QTest::newRow("deal, the same name") << deal << "same";
    QTest::newRow("deal, ./ before the name") << deal << "dotted";
    QTest::newRow("deal --actions, a hard link") << actions << "hard";
    QTest::newRow("filter, the same name") << filter << "same";
    QTest::newRow("filter, through a symbolic link") << filter << "symbolic";
    QTest::newRow("simulate --keep, the same name") << simulate << "same";
    QTest::newRow("simulate --keep, ./ before the name") << simulate << "dotted";
    QTest::newRow("simulate --keep, a hard link") << simulate << "hard";
}

// A script is read as much as a hand record is: no output replaces it,
// under whatever name.
void TestCommandFiles::neverOverTheScript()
{
    QFETCH(QStringList, words);
    QFETCH(QString, link);
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("hands.dl"));
    QVERIFY(writeFile(script, "condition hcp(north) >= 10\n"));
    QString out = dir.filePath(QStringLiteral("out.pbn"));
    if (link == QLatin1String("same"))
        out = script;
    else if (link == QLatin1String("dotted"))
        out = dir.path() + QStringLiteral("/./hands.dl");
    else if (link == QLatin1String("symbolic"))
        QVERIFY(QFile::link(script, out));
    else
        QVERIFY(::link(QFile::encodeName(script).constData(), QFile::encodeName(out).constData()) == 0);
    // Replacing SCRIPT first cannot be disturbed by IN, because the word SCRIPT does not contain
    // that substring. Rows without IN are left as they were.
    words.replaceInStrings(QStringLiteral("SCRIPT"), script);
    words.replaceInStrings(QStringLiteral("IN"), file("one.pbn"));
    words.replaceInStrings(QStringLiteral("OUT"), out);
    const TestSupport::ProgramResult result = runProgram(words);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.startsWith(QStringLiteral("tetrahand: %1 is the file being read; write to another file.\n")
                                       .arg(out)),
             qPrintable(result.err));
    // The script keeps its exact text after the refused run.
    QCOMPARE(contents(script), QByteArray("condition hcp(north) >= 10\n"));
}

void TestCommandFiles::fromStandardInput_data()
{
    QTest::addColumn<QStringList>("words");   // SCRIPT a script every deal satisfies; OUT a file in the test's folder
    QTest::addColumn<QString>("in");          // standard input comes from this file of the case
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");         // standard error starts with
    QTest::newRow("filter") << QStringList{"filter", "--script", "SCRIPT", "-"} << "damaged.pbn" << 1
                            << QStringLiteral("tetrahand: standard input:%1: ").arg(m_damagedLine);
    QTest::newRow("convert, LIN told by the content") << QStringList{"convert", "-", "-o", "OUT.pbn"} << "lin32.lin" << 0
                                                      << QString();
    QTest::newRow("show") << QStringList{"show", "-"} << "one.pbn" << 0 << QString();
    QTest::newRow("nothing in it") << QStringList{"filter", "--script", "SCRIPT", "-"} << "empty.pbn" << 1
                                   << "tetrahand: standard input: there are no boards in the file.\n";
    // Standard input is the file itself.
    QTest::newRow("filter over the file it reads") << QStringList{"filter", "--script", "SCRIPT", "-", "-o", "IN"}
                                                   << "one.pbn" << 2 << "tetrahand: IN is the file being read";
}

// "-" reads the hand record from standard input, for filter as for every
// command that reads one.
void TestCommandFiles::fromStandardInput()
{
    QFETCH(QStringList, words);
    QFETCH(QString, in);
    QFETCH(int, status);
    QFETCH(QString, err);
    QTemporaryDir out;
    // A script whose condition every deal meets, so filter keeps every board it could read.
    const QString script = out.filePath(QStringLiteral("any.dl"));
    QVERIFY(writeFile(script, "condition hcp(north) >= 0\n"));
    const QString input = out.filePath(in);
    // Copies the case's file into the test's folder, so the "over the file" row can point -o at
    // the same file that is fed as standard input.
    QVERIFY(QFile::copy(file(in), input));
    words.replaceInStrings(QStringLiteral("SCRIPT"), script);
    // After this no word is exactly IN, so arguments() below only moves the OUT.pbn word into the
    // folder.
    words.replaceInStrings(QStringLiteral("IN"), input);
    TestSupport::ProgramRun how;
    // The program's standard input is fed from the copy. That copy is also the -o target in the
    // status 2 row.
    how.inputFile = input;
    const TestSupport::ProgramResult result = runProgram(arguments(words, in, out.path()), how);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.startsWith(err.replace(QStringLiteral("IN"), input)), qPrintable(result.err));
    // A refusal must leave the file that was being read byte for byte as it started.
    if (status == 2) {
        QCOMPARE(contents(input), contents(file(in)));
        return;
    }
    // The empty input was checked through its message and status, and nothing was written to read
    // back.
    if (in == QLatin1String("empty.pbn"))
        return;
    // convert writes to OUT.pbn in the folder. Filter without -o writes its PBN to standard
    // output.
    const QByteArray written =
        words.contains(QStringLiteral("-o")) ? contents(out.filePath(QStringLiteral("OUT.pbn"))) : result.out;
    if (words.first() == QLatin1String("show")) {
        QVERIFY2(result.outText().contains(QStringLiteral("Board 1")), result.out.constData());
        return;
    }
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, written);
    QVERIFY(read.ok());
    // LIN input gives 32 boards. damaged.pbn has two whole boards, 1 and 3, and filter keeps both.
    QCOMPARE(read.record.boards.size(), in == QLatin1String("lin32.lin") ? 32 : 2);
}

void TestCommandFiles::percentInNames_data()
{
    QTest::addColumn<QStringList>("words");    // NAME the file of the case, in a folder whose name has a % too
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");     // NAME the file's path
    QTest::addColumn<bool>("onOutput");        // else on standard error
    QTest::newRow("a script's problem") << QStringList{"deal", "--script", "NAME"} << QByteArray("condition frobnicate(north)\n")
                                        << "tetrahand: NAME:1:" << false;
    // The deal limit is 10, and no hand can hold more than 37 high-card points, so the script
    // gives up.
    QTest::newRow("a script that gives up")
        << QStringList{"deal", "--script", "NAME", "-n", "2"} << QByteArray("generate 10\ncondition hcp(north) > 37\n")
        << "tetrahand: NAME: gave up after 10 deals" << false;
    QTest::newRow("a damaged record") << QStringList{"show", "NAME"}
                                      << QByteArray("[Board \"1\"]\n[Deal N:broken]\n")
                                      << "tetrahand: NAME:2: " << false;
    QTest::newRow("a board without four hands") << QStringList{"leads", "NAME"} << QByteArray("[Board \"4\"]\n")
                                                << "tetrahand: NAME: board 4: " << false;
    QTest::newRow("the script's name in its PBN")
        << QStringList{"deal", "--script", "NAME", "--actions", "-n", "1", "--seed", "5"}
        << QByteArray("action printpbn\n") << "with file a%2b%1.dl, seed 5" << true;
}

// A file name with % in it is told as it is, whatever follows it in the
// message.
void TestCommandFiles::percentInNames()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(bool, onOutput);
    QTemporaryDir dir;
    // %1 and %2 are the markers QString::arg replaces. If a name were passed through as format
    // text, its path would come out changed and the expected text would not match.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("100%2")));
    const QString name = dir.filePath(QStringLiteral("100%2/a%2b%1.dl"));
    QVERIFY(writeFile(name, content));
    words.replaceInStrings(QStringLiteral("NAME"), name);
    const TestSupport::ProgramResult result = runProgram(words);
    expected.replace(QStringLiteral("NAME"), name);
    // Most rows report on standard error. The last row's text is inside the PBN on standard
    // output.
    const QString told = onOutput ? result.outText() : result.err;
    QVERIFY2(told.contains(expected), qPrintable(told));
}

void TestCommandFiles::analyzeInPlace_data()
{
    QTest::addColumn<QString>("how");   // "plain", "analysed already", "symbolic link" or "damaged"
    QTest::newRow("a file") << "plain";
    QTest::newRow("a file analysed already") << "analysed already";
    QTest::newRow("through a symbolic link") << "symbolic link";
    QTest::newRow("a damaged file") << "damaged";
}

// The file itself gets the analysis: the same bytes as analyze -o writes,
// put in place whole, the file's permissions and a link to it kept.
void TestCommandFiles::analyzeInPlace()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("session.pbn"));
    // Apart from the damaged case, the record has a byte-order mark, CRLF line ends, a comment
    // line, a brace comment and an unknown tag. In-place output must keep all of these exactly as
    // analyze -o does.
    const QByteArray original = how == QLatin1String("damaged")
        ? contents(file("damaged.pbn"))
        : "\xEF\xBB\xBF% PBN 2.1\r\n% a note\r\n\r\n[Board \"1\"]\r\n[Deal \"" + QByteArray(OneDeal)
            + "\"]\r\n{ kept as it is }\r\n\r\n[Board \"2\"]\r\n[Unknown \"x\"]\r\n[Deal \"" + QByteArray(OneDeal) + "\"]\r\n";
    QVERIFY(writeFile(record, original));
    // Sets the mode to 0640 (owner read and write, group read), which must still hold after the
    // file is replaced.
    QVERIFY(QFile::setPermissions(record, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // Writes a reference analysis to a separate file. Its bytes and status are what the in-place
    // run must match.
    const TestSupport::ProgramResult reference =
        runProgram({"analyze", record, "-o", dir.filePath(QStringLiteral("reference.pbn")), "--threads", "1"});
    const QByteArray analysed = contents(dir.filePath(QStringLiteral("reference.pbn")));
    QVERIFY(analysed.contains("OptimumResultTable"));
    // Makes the input already analysed, so running in place again must give the same bytes.
    if (how == QLatin1String("analysed already"))
        QVERIFY(writeFile(record, analysed));
    QString named = record;
    if (how == QLatin1String("symbolic link")) {
        named = dir.filePath(QStringLiteral("link.pbn"));
        QVERIFY(QFile::link(record, named));
    }
    const TestSupport::ProgramResult result = runProgram({"analyze", named, "--in-place", "--threads", "1"});
    // The damaged case may exit with a status other than 0. The in-place run only has to agree
    // with the reference run.
    QCOMPARE(result.status, reference.status);
    QCOMPARE(result.out, QByteArray());
    // The real file, reached through the link in that case, holds exactly the reference bytes.
    QCOMPARE(contents(record), analysed);
    struct stat status;
    QVERIFY(::stat(QFile::encodeName(record).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 0777, mode_t(0640));
    // The link must stay a link, with its target updated, rather than being replaced by a regular
    // file.
    QCOMPARE(QFileInfo(named).isSymLink(), how == QLatin1String("symbolic link"));
    // Only session.pbn and reference.pbn remain, plus link.pbn in the link case, so no temporary
    // file may be left. Hidden files are listed too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), how == QLatin1String("symbolic link") ? 3 : 2);
}

void TestCommandFiles::analyzeInPlaceRefused_data()
{
    QTest::addColumn<QStringList>("words");   // IN a copy of the case's file
    QTest::addColumn<QString>("in");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");   // standard error starts with; FILE stands for the file
    QTest::newRow("with -o") << QStringList{"analyze", "IN", "--in-place", "-o", "other.pbn"} << "one.pbn" << 2
                             << "tetrahand: --in-place writes into the file read; it does not go with -o.\n";
    QTest::newRow("with --shard") << QStringList{"analyze", "IN", "--in-place", "--shard", "1/2"} << "one.pbn" << 2
                                  << "tetrahand: --in-place writes the whole file; it does not go with --shard.\n";
    QTest::newRow("standard input") << QStringList{"analyze", "-", "--in-place"} << "one.pbn" << 2
                                    << "tetrahand: --in-place needs a file to write into, not standard input.\n";
    QTest::newRow("a LIN file") << QStringList{"analyze", "IN", "--in-place"} << "lin32.lin" << 1
                                << "tetrahand: FILE: --in-place writes PBN, and this is a LIN file;";
}

void TestCommandFiles::analyzeInPlaceRefused()
{
    QFETCH(QStringList, words);
    QFETCH(QString, in);
    QFETCH(int, status);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString copy = dir.filePath(in);
    QVERIFY(QFile::copy(file(in), copy));
    words.replaceInStrings(QStringLiteral("IN"), copy);
    TestSupport::ProgramRun how;
    // A relative "other.pbn" would land in this folder, where the count of 1 below would catch it.
    how.workingDirectory = dir.path();
    // Gives the standard input row a real file to read, so its refusal can be compared with the
    // others.
    how.inputFile = copy;
    const TestSupport::ProgramResult result = runProgram(words, how);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.startsWith(err.replace(QStringLiteral("FILE"), copy)), qPrintable(result.err));
    QCOMPARE(contents(copy), contents(file(in)));
    // The copy is the only file left, so a refused run creates nothing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestCommandFiles::intoAFifo_data()
{
    QTest::addColumn<QStringList>("words");   // OUT is the FIFO
    QTest::addColumn<QByteArray>("start");    // what the reader gets first
    QTest::newRow("deal") << QStringList{"deal", "-n", "3", "-o", "OUT"} << QByteArray("% PBN 2.1");
    // A LIN output starts with its own marker, so this row checks the text the reader gets first.
    QTest::newRow("convert") << QStringList{"convert", "IN", "-o", "OUT.lin"} << QByteArray("md|3");
    QTest::newRow("analyze") << QStringList{"analyze", "IN", "-o", "OUT"} << QByteArray("[Board \"1\"]");
    QTest::newRow("print") << QStringList{"print", "IN", "-o", "OUT.pdf"} << QByteArray("%PDF");
    QTest::newRow("image") << QStringList{"image", "IN", "-o", "OUT.svg"} << QByteArray("<?xml");
}

// A FIFO's reader gets the output, and the FIFO stays a FIFO.
void TestCommandFiles::intoAFifo()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(words.last());
    // A fresh FIFO stands where the output path points, created with owner-only permissions.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // The test's reader, and a writer of its own that keeps the FIFO open
    // until the program has ended: the reader sees the end of the bytes
    // then, whether the program wrote into the FIFO or never opened it.
    const int readEnd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(readEnd >= 0);
    // Because a reader is already open, this blocking open for writing returns at once.
    const int keeper = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
    QVERIFY(keeper >= 0);
    // Clears O_NONBLOCK, so reads wait for data instead of failing while the FIFO is empty.
    QVERIFY(::fcntl(readEnd, F_SETFL, 0) == 0);
    QByteArray received;
    // Reads while the program runs, so a FIFO buffer that fills up does not block the program's
    // writes.
    std::thread reader([&received, readEnd] {
        char buffer[65536];
        ssize_t n;
        // read returns 0 only once every writer has closed, which means both the program and
        // keeper.
        while ((n = ::read(readEnd, buffer, sizeof buffer)) > 0)
            received.append(buffer, n);
    });
    const TestSupport::ProgramResult result = runProgram(arguments(words, QStringLiteral("one.pbn"), dir.path()));
    ::close(keeper);
    // The thread has finished before received is examined, so the two never touch it at once.
    reader.join();
    ::close(readEnd);
    QCOMPARE(result.err, unanalysed(words, 1));
    QCOMPARE(result.status, 0);
    // The marker may come first or at the start of a later line, for example after a header line.
    QVERIFY2(received.startsWith(start) || received.contains("\n" + start), received.left(200).constData());
    // The path must still be a FIFO, and not a regular file that replaced it.
    QVERIFY(isKind(fifo, S_IFIFO));
}

void TestCommandFiles::intoADevice_data()
{
    QTest::addColumn<QStringList>("words");   // OUT is the device
    // The memory devices use major number 1. Writing to minor 3 succeeds, and writing to minor 7
    // fails with ENOSPC.
    QTest::addColumn<int>("minor");           // of the memory devices: 3 null, 7 full
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // Deal writes 500 boards, so a device that accepts nothing fails during writing rather than
    // after it.
    const QList<QStringList> commands = {{"deal", "-n", "500", "-o", "OUT"},
                                         {"convert", "IN", "-o", "OUT.pbn"},
                                         {"analyze", "IN", "-o", "OUT"},
                                         {"print", "IN", "-o", "OUT.pdf"},
                                         {"image", "IN", "-o", "OUT.png"}};
    for (const QStringList &words : commands) {
        QTest::addRow("%s into null", qPrintable(words.first())) << words << 3 << 0 << unanalysed(words, 1);
        QTest::addRow("%s into full", qPrintable(words.first()))
            << words << 7 << 1 << "tetrahand: OUT: No space left on device\n";
    }
}

// A device named as the output is written into, never replaced. The devices
// are made in the test's folder, so that a fault costs nothing outside it.
void TestCommandFiles::intoADevice()
{
    QFETCH(QStringList, words);
    QFETCH(int, minor);
    QFETCH(int, status);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString device = dir.filePath(words.last());
    // mknod usually needs privilege. When it fails the case is skipped, with the system's reason.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, unsigned(minor))) != 0)
        QSKIP(qPrintable(QStringLiteral("no device can be made here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
    // A folder mounted without device access lets the node exist but refuses to open it. The probe
    // checks for that before the program runs.
    const int probe = ::open(QFile::encodeName(device).constData(), O_WRONLY);
    if (probe < 0)
        QSKIP("the test's folder is on a file system that opens no devices");
    ::close(probe);
    const TestSupport::ProgramResult result = runProgram(arguments(words, QStringLiteral("one.pbn"), dir.path()));
    // Standard error must match exactly. The null device gives only print's report about analysis,
    // and the full device gives one "No space left on device" line naming the device.
    QCOMPARE(result.err, err.replace(QStringLiteral("OUT"), device));
    QCOMPARE(result.status, status);
    QVERIFY(isKind(device, S_IFCHR));
    // QDir::System lists device nodes. Only the device may remain, so no temporary file or
    // replacement is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{words.last()});
}

// -o /dev/stdout is the standard output, whatever that is: a pipe, or a
// file a shell opened with ">".
void TestCommandFiles::toStandardOutput()
{
    // With a fixed seed, runs with and without -o /dev/stdout must give byte-identical deals.
    const QByteArray dealt = runProgram({"deal", "-n", "2", "--seed", "5"}).out;
    QVERIFY(dealt.startsWith("% PBN 2.1"));
    TestSupport::ProgramResult result = runProgram({"deal", "-n", "2", "--seed", "5", "-o", "/dev/stdout"});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, dealt);

    result = runProgram({"print", file("one.pbn"), "-o", "/dev/stdout"});
    QCOMPARE(result.err, unanalysed({"print"}, 1));
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.startsWith("%PDF"));

    QTemporaryDir dir;
    TestSupport::ProgramRun how;
    // Standard output is redirected to a file, the way a shell's ">" would do it, so /dev/stdout
    // names that file.
    how.outputFile = dir.filePath(QStringLiteral("redirected.pbn"));
    result = runProgram({"deal", "-n", "2", "--seed", "5", "-o", "/dev/stdout"}, how);
    QCOMPARE(result.status, 0);
    QCOMPARE(contents(how.outputFile), dealt);
}

void TestCommandFiles::convertTellsWhatLinLeavesOut()
{
    // A board without a deal has no LIN line; the conversion says so and
    // still writes the boards that have one.
    QVERIFY(writeFile(file("nodeal.pbn"), "[Board \"1\"]\n[Deal \"" + QByteArray(OneDeal)
                                              + "\"]\n\n[Board \"2\"]\n[Dealer \"E\"]\n"));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("nodeal.lin"));
    const TestSupport::ProgramResult result = runProgram({"convert", file("nodeal.pbn"), "-o", out});
    QCOMPARE(result.status, 0);
    // The message names the LIN output file and the board that was left out.
    QVERIFY2(result.err.contains(QLatin1String("nodeal.lin")) && result.err.contains(QLatin1String("Board 2")),
             qPrintable(result.err));
    // Exactly one newline, which is the LIN line for board 1 alone.
    QCOMPARE(contents(out).count('\n'), 1);
}

void TestCommandFiles::largeWritesToAFullDisk_data()
{
    QTest::addColumn<QStringList>("words");   // OUT... is on the tiny disk
    QTest::newRow("convert") << QStringList{"convert", "IN", "-o", "OUT.pbn"};
    QTest::newRow("analyze") << QStringList{"analyze", "IN", "-o", "OUT.pbn"};
    QTest::newRow("print") << QStringList{"print", "IN", "-o", "OUT.pdf", "--per-page", "1"};
    QTest::newRow("image") << QStringList{"image", "IN", "-o", "OUT.png", "--dpi", "1200"};
}

// The disk fills in the middle of a large write: the system's reason is
// told, and no file is left.
void TestCommandFiles::largeWritesToAFullDisk()
{
    QFETCH(QStringList, words);
    TestSupport::TinyDisk disk;
    TETRAHAND_REQUIRE_TINY_DISK(disk);
    // Image writes one board at 1200 dpi to make a large PNG. The other commands get the 600 board
    // file.
    const QString in = words.first() == QLatin1String("image") ? QStringLiteral("one.pbn") : QStringLiteral("big.pbn");
    words = arguments(words, in, disk.path());
    const TestSupport::ProgramResult result = runProgram(words);
    // After arguments(), index 3 is the output path following -o, for example disk/OUT.pbn.
    QCOMPARE(result.err, QStringLiteral("tetrahand: %1: No space left on device\n").arg(words.at(3)));
    QCOMPARE(result.status, 1);
    // The disk must be empty, with no partial output and no hidden temporary file.
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestCommandFiles::fileTextIsShownEscapedAndShort_data()
{
    QTest::addColumn<QStringList>("words");     // IN is the file below
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");        // standard output or error contains

    QByteArray retitled = OutputBoards::SevenText;
    // Puts an escape sequence that sets the terminal title and one that clears the screen into a
    // tag's value.
    retitled.replace("NS 4S", "\x1b]0;owned\x07\x1b[2J");
    QTest::newRow("a tag that retitles the terminal") << QStringList{"show", "IN"} << retitled << 0
                                                       << "\\x1b]0;owned\\x07\\x1b[2J";
    QTest::newRow("a bad line with escapes") << QStringList{"show", "IN"}
                                            << QByteArray("[Board \"1\"]\n[\x1b[2J\x1b]0;x\x07 junk]\n") << 1
                                            << "\\x1b[2J";
    // An unclosed tag line of 2 MB. The message may quote the x's, but each line must stay under
    // 400 characters.
    QTest::newRow("a bad line of 2 MB") << QStringList{"convert", "IN", "-o", "OUT.pbn"}
                                       << "[Board \"1\"]\n[" + QByteArray(2 * 1024 * 1024, 'x') + "\n" << 1 << "xxxx";
    // The command name itself is full of escapes, and the refusal must show it escaped, with
    // status 2.
    QTest::newRow("a command of escapes") << QStringList{"\x1b[2Jclear"} << QByteArray() << 2 << "\\x1b[2Jclear";
    QTest::newRow("boards of escapes") << QStringList{"print", "IN", "-o", "OUT.pdf", "--boards", "40-50\x1b[2J"}
                                      << QByteArray(OutputBoards::SevenText) << 2 << "\\x1b[2J";
}

// A terminal is told file text with its control characters escaped, and at
// most a line of it.
void TestCommandFiles::fileTextIsShownEscapedAndShort()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pbn"));
    QVERIFY(writeFile(in, text));
    words.replaceInStrings(QStringLiteral("IN"), in);
    // A substring replace, so "OUT.pdf" becomes dir/out.pdf.
    words.replaceInStrings(QStringLiteral("OUT"), dir.filePath(QStringLiteral("out")));
    const TestSupport::ProgramResult result = runProgram(words);
    QCOMPARE(result.status, status);
    // Failure messages are shown percent-encoded, so the test's own output sends no control
    // characters either.
    QVERIFY2(!hasControlCharacters(result.err), qPrintable(result.err.toUtf8().toPercentEncoding()));
    QVERIFY2(!hasControlCharacters(result.outText()), result.out.toPercentEncoding().constData());
    QVERIFY2(result.outText().contains(shown) || result.err.contains(shown), qPrintable(result.err));
    // Splitting on newline checks each line of the message, however many there are.
    for (const QString &line : result.err.split(u'\n'))
        QVERIFY2(line.size() < 400, qPrintable(line.left(400)));
}

void TestCommandFiles::standardOutputFull_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::newRow("help") << QStringList{"--help"};
    QTest::newRow("version") << QStringList{"--version"};
    QTest::newRow("a command's help") << QStringList{"deal", "--help"};
    QTest::newRow("deal") << QStringList{"deal", "-n", "3"};
    QTest::newRow("show") << QStringList{"show", "IN"};
    QTest::newRow("analyze") << QStringList{"analyze", "IN"};
}

// Whatever is written to a full standard output fails, and says so.
void TestCommandFiles::standardOutputFull()
{
    QFETCH(QStringList, words);
    // The case is skipped on systems without /dev/full.
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        QSKIP("there is no /dev/full here");
    words.replaceInStrings(QStringLiteral("IN"), file("one.pbn"));
    TestSupport::ProgramRun how;
    // Standard output goes to /dev/full, so every write to it fails with ENOSPC.
    how.outputFile = QStringLiteral("/dev/full");
    const TestSupport::ProgramResult result = runProgram(words, how);
    // Exactly one line, even for --help and --version, and the status is 1 rather than 0.
    QCOMPARE(result.err, QStringLiteral("tetrahand: standard output: No space left on device\n"));
    QCOMPARE(result.status, 1);
}

void TestCommandFiles::solverMissingIsToldOnce_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("besideButNotExecutable");
    QTest::newRow("analyze, no solver") << QStringList{"analyze", "IN"} << false;
    QTest::newRow("analyze, a solver that is no program") << QStringList{"analyze", "IN"} << true;
    QTest::newRow("leads, no solver") << QStringList{"leads", "IN"} << false;
}

// A copy of the program where no solver is: the trouble is told once, with
// the path where the solver was looked for.
void TestCommandFiles::solverMissingIsToldOnce()
{
    QFETCH(QStringList, words);
    QFETCH(bool, besideButNotExecutable);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    TestSupport::ProgramRun how;
    // A copy in its own bin folder, so the solver is looked for relative to this copy, where none
    // is installed.
    how.program = dir.filePath(QStringLiteral("bin/tetrahand"));
    QVERIFY(QFile::copy(TestSupport::testedProgram(), how.program));
    // With nothing beside the program, the message names this path under lib. With a
    // non-executable file in bin, it names that file instead.
    QString lookedFor = dir.filePath(QStringLiteral("lib/tetrahand/tetrahand-solver"));
    if (besideButNotExecutable) {
        lookedFor = dir.filePath(QStringLiteral("bin/tetrahand-solver"));
        QVERIFY(writeFile(lookedFor, "not a program\n"));
    }
    // The LIN input has 32 boards, yet the trouble must be reported only once.
    words.replaceInStrings(QStringLiteral("IN"), file("lin32.lin"));
    const TestSupport::ProgramResult result = runProgram(words, how);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err.count(QStringLiteral("could not be started")), 1);
    // Standard error is a single line: the one message and nothing else.
    QCOMPARE(result.err.count(u'\n'), 1);
    QVERIFY2(result.err.contains(lookedFor), qPrintable(result.err));
}

TETRAHAND_TEST_MAIN(TestCommandFiles)
#include "tst_commandfiles.moc"

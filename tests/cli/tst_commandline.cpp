/*
 * Checks the program's command line by running it as a separate process through
 * TestSupport::runProgram and comparing its exit status, standard output and standard error with
 * what each case expects. The run helper wraps every call, and runOnMonday adds a step for
 * commands that rewrite a hand record: it writes the Monday record to a temporary folder, runs the
 * command on it and reads back what was written. Whatever the program prints or saves is parsed
 * again with RecordFile, PbnFile, Lin and AnalysisTags, so its output is held to the same reading
 * and writing code the library uses. The table rows expect status 0 on success, 2 for arguments
 * the program refuses, and 1 for failures while reading, checking or writing files and boards.
 */
#include "analysistags.h"
#include "boardauction.h"
#include "lin.h"
#include "pbnfile.h"
#include "programrun.h"
#include "recordfile.h"
#include "testfiles.h"
#include "testmain.h"
#include "tinydisk.h"


// The command line as a user meets it: the real program run as a process,
// with no display to start a window system on.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot fills a table, and QtTest runs the slot of the same name once for each row,
    // fetching that row's columns with QFETCH.
    void statusAndMessages_data();
    void statusAndMessages();
    void dealtBoardsFollowTheCycle();
    void sameSeedSameBoards();
    void dealWritesAFile();
    void dealWritesEventAndDate();
    void analyzeAddsTablesAndKeepsTheRest();
    void manualDocumentsEveryCommand();
    void dealToAFullDisk();
    void convertBetweenPbnAndLin();
    void auctionOfABoard_data();
    void auctionOfABoard();
    void rotateTurnsEveryBoard_data();
    void rotateTurnsEveryBoard();
    void leadsOfABoard_data();
    void leadsOfABoard();
    void leadsErrors_data();
    void leadsErrors();

private:
    // Status, standard output as text and standard error of one run; status starts at -1, which no
    // expected status in the tables equals, so an unfilled result cannot pass.
    struct Result {
        int status = -1;
        QString out;
        QString err;
    };
    // Starts the program once with these arguments and waits for its status and both output
    // streams.
    static Result run(const QStringList &arguments);
    // Runs a command that writes a hand record on Monday's, as
    // "COMMAND IN WORDS -o OUT", and checks its status, its standard error
    // (which starts with err, IN standing for the input; nothing when err
    // is empty) and that OUT is written only on success; *written is OUT
    // read back, without a problem.
    static void runOnMonday(const QString &command, const QStringList &words, int status, const QString &err,
                            RecordFile::ReadResult *written);
};

TestCommandLine::Result TestCommandLine::run(const QStringList &arguments)
{
    const TestSupport::ProgramResult result = TestSupport::runProgram(arguments);
    // Standard output goes through outText() so tests can compare it as a QString, while err is
    // taken as it stands.
    return {result.status, result.outText(), result.err};
}

void TestCommandLine::statusAndMessages_data()
{
    // An empty out or err in a row matches any text, since every string contains the empty string;
    // statusAndMessages adds a stricter check on success.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");   // standard output contains
    QTest::addColumn<QString>("err");   // standard error contains
    QTest::newRow("version") << QStringList{"--version"} << 0 << "tetrahand 1." << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: tetrahand" << "";
    QTest::newRow("deal help") << QStringList{"deal", "--help"} << 0 << "Usage: tetrahand deal [options]" << "";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "" << "tetrahand: unknown command 'frobnicate'.";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "" << "Usage: tetrahand";
    QTest::newRow("deal: unknown option") << QStringList{"deal", "--frobnicate"} << 2 << "" << "Unknown option";
    QTest::newRow("deal: no count") << QStringList{"deal", "-n", "0"} << 2 << "" << "the count must be";
    QTest::newRow("deal: count not a number") << QStringList{"deal", "-n", "x"} << 2 << "" << "the count must be";
    // --key is checked with the seed's message because the help lists it with --seed as one option
    // ("--seed, --key <N>").
    QTest::newRow("deal: key not a number") << QStringList{"deal", "--key", "-1"} << 2 << "" << "the seed must be";
    QTest::newRow("deal: seed not a number") << QStringList{"deal", "--seed", "x"} << 2 << "" << "the seed must be";
    QTest::newRow("deal help: the seed") << QStringList{"deal", "--help"} << 0 << "--seed, --key <N>" << "";
    QTest::newRow("analyse help") << QStringList{"analyse", "--help"} << 0 << "Usage: tetrahand analyse [options]"
                                  << "";
    QTest::newRow("analyse: no file") << QStringList{"analyse"} << 2 << "" << "analyse takes one file";
    QTest::newRow("deal: first board") << QStringList{"deal", "--first-board", "0"} << 2 << "" << "the first board";
    QTest::newRow("deal: a file name") << QStringList{"deal", "x.pbn"} << 2 << "" << "deal takes no file names";
    // The date has the right form but the 30th of February does not exist, so the whole message is
    // compared, quoting the value as given.
    QTest::newRow("deal: no such day") << QStringList{"deal", "--date", "2026-02-30"} << 2 << ""
                                       << "the date \"2026-02-30\" is no date as YYYY-MM-DD or YYYY.MM.DD.";
    // Day-first order is refused even though its separators match the YYYY.MM.DD form.
    QTest::newRow("deal: day first") << QStringList{"deal", "--date", "17.12.2026"} << 2 << "" << "is no date";
    QTest::newRow("deal help: event and date") << QStringList{"deal", "--help"} << 0 << "--date <DATE>" << "";
    QTest::newRow("analyze: no file") << QStringList{"analyze"} << 2 << "" << "analyze takes one file";
    QTest::newRow("analyze: threads") << QStringList{"analyze", "x.pbn", "--threads", "0"} << 2 << ""
                                      << "the threads must be";
    // The arguments are valid, so the missing file is a failure at run time with status 1; only
    // the program's prefix on the message is checked.
    QTest::newRow("analyze: no such file") << QStringList{"analyze", "/nonexistent-folder/x.pbn"} << 1 << ""
                                           << "tetrahand: ";
    QTest::newRow("convert help") << QStringList{"convert", "--help"} << 0 << "Usage: tetrahand convert [options] IN"
                                  << "";
    QTest::newRow("convert: no output") << QStringList{"convert", "x.pbn"} << 2 << "" << "convert needs the file to write";
    QTest::newRow("convert: two inputs") << QStringList{"convert", "x.pbn", "y.pbn", "-o", "z.lin"} << 2 << ""
                                         << "convert reads one file.";
    QTest::newRow("convert: unknown extension") << QStringList{"convert", "x.txt", "-o", "z.lin"} << 2 << ""
                                                << "x.txt is neither a .pbn nor a .lin file.";
    QTest::newRow("convert: no such file") << QStringList{"convert", "/nonexistent-folder/x.lin", "-o", "z.pbn"} << 1
                                           << "" << "tetrahand: The file \"/nonexistent-folder/x.lin\" does not exist.";
    // A bare file name asks for the window, and with no display that fails with status 1 instead
    // of being a usage error.
    QTest::newRow("the window without a display") << QStringList{"monday.pbn"} << 1 << ""
                                                  << "tetrahand: no display was found";
    QTest::newRow("deal: no such folder") << QStringList{"deal", "-o", "/nonexistent-folder/x.pbn"} << 1 << ""
                                          << "tetrahand: /nonexistent-folder/x.pbn: ";
}

void TestCommandLine::statusAndMessages()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Result result = run(arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.out.contains(out), qPrintable(result.out));
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // On success standard error must be empty, not just contain the empty piece the row gives.
    if (status == 0)
        QCOMPARE(result.err, QString());
}

void TestCommandLine::dealtBoardsFollowTheCycle()
{
    // Without -o the boards go to standard output, which is parsed below as PBN.
    const Result result = run({"deal", "-n", "20", "--first-board", "5"});
    QCOMPARE(result.status, 0);
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, result.out.toUtf8());
    QVERIFY(read.problems.isEmpty());
    QVERIFY(read.record.header.startsWith(QStringLiteral("% PBN 2.1")));
    QCOMPARE(read.record.boards.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const RecordBoard &board = read.record.boards[i];
        // Boards run 5 to 24, and each one's Dealer and Vulnerable tags must equal what Deck
        // derives from that board number, so the test never hard-codes the cycle.
        QCOMPARE(board.number(), 5 + i);
        QCOMPARE(board.value(QStringLiteral("Dealer")), Deck::seatLetter(Deck::dealerOfBoard(5 + i)));
        QCOMPARE(board.value(QStringLiteral("Vulnerable")),
                 Deck::vulnerabilityWord(Deck::vulnerabilityOfBoard(5 + i)));
        // deal() is checked before it is dereferenced, and every board must have all its cards
        // placed.
        QVERIFY(board.deal() && board.deal()->isComplete());
    }
}

// The director's event and date go into every board, and only there.
void TestCommandLine::dealWritesEventAndDate()
{
    // The same seed without --event or --date gives the baseline that the tagged run must match
    // everywhere else.
    const Result plain = run({"deal", "-n", "3", "--seed", "42"});
    const Result result = run({"deal", "-n", "3", "--seed", "42", "--event", "Club \"Pairs\"", "--date", "2026-12-7"});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, result.out.toUtf8());
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(read.record.boards.size(), 3);
    for (const RecordBoard &board : read.record.boards) {
        QCOMPARE(board.value(QStringLiteral("Event")), QStringLiteral("Club \"Pairs\""));
        // "2026-12-7" is written with dots and a two-digit day, as "2026.12.07".
        QCOMPARE(board.value(QStringLiteral("Date")), QStringLiteral("2026.12.07"));
        QCOMPARE(board.value(QStringLiteral("Site")), QStringLiteral("?"));
    }
    QString expected = plain.out;
    // The quotes inside the event are escaped as \" in the tag, so the expected text is built with
    // the same escapes.
    expected.replace(QStringLiteral("[Event \"?\"]"), QStringLiteral("[Event \"Club \\\"Pairs\\\"\"]"));
    expected.replace(QStringLiteral("[Date \"????.??.??\"]"), QStringLiteral("[Date \"2026.12.07\"]"));
    // Comparing the whole output shows that the event and date changed nothing but those two tags
    // on each board, and that the seed still dealt the same cards.
    QCOMPARE(result.out, expected);
}

void TestCommandLine::sameSeedSameBoards()
{
    const Result first = run({"deal", "-n", "3", "--seed", "42"});
    const Result again = run({"deal", "-n", "3", "--seed", "42"});
    // --key and --seed must deal identical boards, and seed 43 must deal different ones, so the
    // seed really drives the shuffle.
    const Result byKey = run({"deal", "-n", "3", "--key", "42"});
    const Result other = run({"deal", "-n", "3", "--seed", "43"});
    QCOMPARE(first.status, 0);
    QCOMPARE(again.out, first.out);
    QCOMPARE(byKey.out, first.out);
    QVERIFY(other.out != first.out);
}

void TestCommandLine::dealWritesAFile()
{
    // The temporary folder and the file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pbn"));
    const Result result = run({"deal", "-n", "2", "-o", path});
    QCOMPARE(result.status, 0);
    // With -o the boards go to the file, and standard output stays empty.
    QCOMPARE(result.out, QString());
    const RecordFile::ReadResult read = RecordFile::read(path);
    QVERIFY(read.ok());
    QCOMPARE(read.record.boards.size(), 2);
}

// The analysis goes into the boards' tags; taken out again, they leave the
// file as it was, byte for byte.
void TestCommandLine::analyzeAddsTablesAndKeepsTheRest()
{
    // CRLF line ends, two comment lines, an auction split over lines and a commentary must all
    // survive; in board 7 each seat holds one whole suit (North spades, East hearts, South
    // diamonds, West clubs), and board 8 gives only North's hand.
    const QByteArray input =
        "% PBN 2.1\r\n% from a scoring program\r\n\r\n"
        "[Board \"7\"]\r\n[Dealer \"S\"]\r\n[Vulnerable \"All\"]\r\n"
        "[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\r\n"
        "[Auction \"S\"]\r\n7D Pass Pass 7S\r\nPass Pass Pass\r\n{ the grand slams }\r\n\r\n"
        "[Board \"8\"]\r\n[Deal \"N:AKQJ.AKQ.AKQ.AKQ - - -\"]\r\n\r\n";
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pbn"));
    const QString out = dir.filePath(QStringLiteral("out.pbn"));
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
    file.close();
    const Result result = run({"analyze", in, "-o", out, "--threads", "1"});
    // Standard error is compared before the status so that a failed run shows its message in the
    // test log.
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    RecordFile::ReadResult read = RecordFile::read(out);
    QVERIFY(read.ok() && read.problems.isEmpty());
    const std::optional<BoardAnalysis> analysis = AnalysisTags::read(read.record.boards.at(0));
    QVERIFY(analysis);
    // Each side makes a grand slam in its own suits; North-South's spades
    // outrank, vulnerable.
    QCOMPARE(analysis->tricks[0][Deck::North], 13);
    QCOMPARE(analysis->tricks[1][Deck::East], 13);
    // Seven spades vulnerable scores 7×30 = 210 for tricks, 500 for the game and 1500 for the
    // grand slam: 2210.
    QCOMPARE(analysis->optimumScore, QStringLiteral("NS 2210"));
    QCOMPARE(analysis->parContract, QStringLiteral("NS 7S"));
    // Board 8, with three hands missing, must carry no analysis tags.
    QVERIFY(!AnalysisTags::read(read.record.boards.at(1)));
    AnalysisTags::remove(read.record.boards[0]);
    // Removing the tags again must give the input back byte for byte, CRLF and comments included.
    QCOMPARE(PbnFile::serialize(read.record), input);

    // Asked again without --again, an analysed file stays as it is.
    const Result again = run({"analyze", out});
    QCOMPARE(again.status, 0);
    QFile analysed(out);
    QVERIFY(analysed.open(QIODevice::ReadOnly));
    QCOMPARE(again.out.toUtf8(), analysed.readAll());
}

// The manual page has a section for each command the usage lists.
void TestCommandLine::manualDocumentsEveryCommand()
{
    // TETRAHAND_MANUAL is the manual page's path, given when the test is built.
    QFile manual(QStringLiteral(TETRAHAND_MANUAL));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());
    const QString usage = run({"--help"}).out;
    const qsizetype start = usage.indexOf(QStringLiteral("Commands"));
    const qsizetype end = usage.indexOf(QStringLiteral("Options:"));
    // "Commands" must come after the start of the usage text, and "Options:" must come after it,
    // or the slice below would be wrong.
    QVERIFY(start > 0 && end > start);
    QStringList listed;
    // The slice's first line holds the "Commands" heading and is dropped; the first word of each
    // remaining trimmed line is taken as a command name, and blank lines give none.
    for (const QString &line : usage.mid(start, end - start).split(u'\n').mid(1)) {
        const QString name = line.trimmed().section(u' ', 0, 0);
        if (!name.isEmpty())
            listed << name;
    }
    QVERIFY(!listed.isEmpty());
    for (const QString &name : listed)
        QVERIFY2(page.contains(QStringLiteral("\n.B ") + name + u'\n'), qPrintable(name));
}

// The program runs in the test's mount namespace, so it sees the tiny disk.
void TestCommandLine::dealToAFullDisk()
{
    TestSupport::TinyDisk disk;
    TETRAHAND_REQUIRE_TINY_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("out.pbn"));
    // A thousand boards are meant to outgrow the tiny disk, so the write fails part way through.
    const Result result = run({"deal", "-n", "1000", "-o", path});
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err, QStringLiteral("tetrahand: %1: No space left on device\n").arg(path));
    // Besides status 1 and the system's message, no partial file may be left behind.
    QVERIFY(!QFile::exists(path));
}

namespace {

// A hand record as another program wrote it: LF line ends, a directive,
// commentary, an unknown tag and an auction, which the PBN writer keeps.
const QByteArray Monday =
    "% PBN 2.1\n"
    "%Creator: a scoring program\n"
    "\n"
    "{ Monday pairs }\n"
    "[Event \"Monday Pairs\"]\n"
    "[Board \"1\"]\n"
    "[Dealer \"N\"]\n"
    "[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n"
    "[OwnTag \"x\"]\n"
    "[Auction \"N\"]\n"
    "7NT Pass Pass Pass\n"
    "\n"
    "[Board \"2\"]\n"
    "[Deal \"E:T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432 AKQJ.AKQ.AKQ.AKQ\"]\n";

using TestSupport::contents;
using TestSupport::writeFile;

}


namespace {

// Board 3 holds a deal whose leads are plain: North has every spade, East
// every heart, South every diamond, West every club; whoever holds the
// trumps ruffs every lead, and in notrump the leader runs a whole suit.
// Board 4 says in its tags that par is 7S by North-South; board 5 lacks hands.
QString leadsFile(const QTemporaryDir &dir)
{
    const Pbn::ParseResult oneSuitEach =
        Pbn::parseDeal(QStringLiteral("N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432"));
    // Board 1's deal mixes the suits in every hand, so boards 3 to 5 are not the first in the
    // file.
    const Pbn::ParseResult other =
        Pbn::parseDeal(QStringLiteral("N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"));
    if (!oneSuitEach.ok() || !other.ok())
        return {};
    HandRecord record = HandRecord::fresh();
    record.append(RecordBoard::fresh(1, other.deal));
    record.append(RecordBoard::fresh(3, oneSuitEach.deal));
    RecordBoard tagged = RecordBoard::fresh(4, oneSuitEach.deal);
    BoardAnalysis analysis;
    // Only North's spade tricks and the par are set; the leads test on board 4 relies on the par
    // contract and optimum score read back from these tags.
    analysis.tricks[0][Deck::North] = 13;
    analysis.optimumScore = QStringLiteral("NS 2210");
    analysis.parContract = QStringLiteral("NS 7S");
    AnalysisTags::write(tagged, analysis);
    record.append(tagged);
    // Only North's hand is known, as PBN allows.
    const Pbn::ParseResult partial = Pbn::parseDealValue(QStringLiteral("N:AKQJT98765432... - - -"), true);
    if (!partial.ok())
        return {};
    record.append(RecordBoard::fresh(5, partial.deal));
    const QString path = dir.filePath(QStringLiteral("leads.pbn"));
    // saveFile returns empty text when the save worked, and anything else turns into an empty
    // path.
    return PbnFile::saveFile(path, record).isEmpty() ? path : QString();
}

QString cardLines(QChar suit, const QString &tricksAndResult)
{
    QString lines;
    // Thirteen lines, one per rank from ace to two; the rank is left-aligned in a field of three
    // (a width of -3), so "A" becomes "A  " and "10" becomes "10 ", and "C10 " + " 13  9 down"
    // makes one expected line.
    for (const char *rank : {"A", "K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2"})
        lines += QStringLiteral("%1%2").arg(suit).arg(QString::fromLatin1(rank), -3) + tricksAndResult + u'\n';
    return lines;
}

}

void TestCommandLine::convertBetweenPbnAndLin()
{
    QTemporaryDir dir;
    const QString pbn = dir.filePath(QStringLiteral("monday.pbn"));
    QVERIFY(writeFile(pbn, Monday));

    // PBN to PBN: what the Hand Record window would save, the same bytes.
    const QString copy = dir.filePath(QStringLiteral("copy.PBN"));
    Result result = run({"convert", pbn, "-o", copy});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    // A PBN-to-PBN conversion must give back the same bytes, LF line ends, directive, unknown tag
    // and commentary included.
    QCOMPARE(contents(copy), Monday);

    const QString lin = dir.filePath(QStringLiteral("monday.lin"));
    result = run({"convert", pbn, "-o", lin});
    QCOMPARE(result.status, 0);
    // The LIN file must equal what Lin::handRecordToLin makes from the same record, so the program
    // adds and drops nothing.
    QCOMPARE(contents(lin), Lin::handRecordToLin(RecordFile::parseAs(RecordFile::Format::Pbn, Monday).record).toUtf8());
    // The deal line starts with South's hand of board 1 (765.8765.8765.76), written by suit
    // letters.
    QVERIFY(contents(lin).startsWith("md|3S765H8765D8765C76,"));

    const QString back = dir.filePath(QStringLiteral("back.pbn"));
    result = run({"convert", lin, "-o", back});
    QCOMPARE(result.status, 0);
    const RecordFile::ReadResult read = RecordFile::read(back);
    QVERIFY(read.ok() && read.problems.isEmpty());
    const RecordFile::ReadResult original = RecordFile::parseAs(RecordFile::Format::Pbn, Monday);
    QCOMPARE(read.record.boards.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Only the number, deal and conditions are compared, since the tags that LIN cannot carry
        // do not come back.
        QCOMPARE(read.record.boards[i].number(), original.record.boards[i].number());
        QCOMPARE(read.record.boards[i].deal(), original.record.boards[i].deal());
        QCOMPARE(read.record.boards[i].conditions(), original.record.boards[i].conditions());
    }
    // Board 1's auction, 7NT then three passes, comes back as a Contract tag.
    QCOMPARE(read.record.boards[0].value(QStringLiteral("Contract")), QStringLiteral("7NT"));

    // A broken board is told with its line; the others are written all the
    // same, and the status says the file was not whole.
    QVERIFY(writeFile(lin, "md|3S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,|\nmd|3SAKQ,,,|\n"));
    result = run({"convert", lin, "-o", back});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.startsWith(QStringLiteral("tetrahand: %1:2: ").arg(lin)), qPrintable(result.err));
    QCOMPARE(RecordFile::read(back).record.boards.size(), 2);

    // The output's folder does not exist, so the write fails with status 1 and the message names
    // the path.
    result = run({"convert", pbn, "-o", dir.filePath(QStringLiteral("no-such-folder/x.lin"))});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.startsWith(QStringLiteral("tetrahand: %1: ").arg(dir.filePath(QStringLiteral("no-such-folder/x.lin")))),
             qPrintable(result.err));
}

void TestCommandLine::leadsOfABoard_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::newRow("3NT by South") << QStringList{"--board", "3", "--contract", "3NTS"}
                                  << "West leads against 3NT by South.\n" + cardLines(u'C', " 13  9 down");
    QTest::newRow("4D by South, lower case") << QStringList{"--board", "3", "--contract", "4ds"}
                                             << "West leads against 4D by South.\n" + cardLines(u'C', "  0  makes");
    QTest::newRow("7NT by North") << QStringList{"--contract", "7NTN", "--board", "3"}
                                  << "East leads against 7NT by North.\n" + cardLines(u'H', " 13  13 down");
    QTest::newRow("symbols") << QStringList{"--board", "3", "--contract", "2SW", "--symbols"}
                             << QStringLiteral("North leads against 2\u2660 by West.\n")
                                    + cardLines(QChar(0x2660), " 13  8 down");
    QTest::newRow("par from the tags") << QStringList{"--board", "4"}
                                       << "East leads against 7S by North.\n" + cardLines(u'H', "  0  makes");
    QTest::newRow("3NT by South without tags") << QStringList{"--board", "3"}
                                               << "West leads against 3NT by South.\n" + cardLines(u'C', " 13  9 down");
}

// The real program and its solver, on a deal worked out by hand.
void TestCommandLine::leadsOfABoard()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QTemporaryDir dir;
    const QString path = leadsFile(dir);
    QVERIFY(!path.isEmpty());
    const Result result = run(QStringList{"leads", path} + arguments);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    // Standard output is compared whole: the heading line and thirteen card lines.
    QCOMPARE(result.out, out);
}

void TestCommandLine::leadsErrors_data()
{
    QTest::addColumn<QStringList>("arguments");   // FILE is the test's hand record
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("no file") << QStringList{"leads"} << 2 << "leads takes one hand record";
    QTest::newRow("two files") << QStringList{"leads", "FILE", "FILE"} << 2 << "leads takes one hand record";
    QTest::newRow("bad contract") << QStringList{"leads", "FILE", "--contract", "4ZS"} << 2
                                  << "--contract: \"4ZS\" is not a contract";
    QTest::newRow("bad board") << QStringList{"leads", "FILE", "--board", "x"} << 2 << "the board must be";
    QTest::newRow("board 0") << QStringList{"leads", "FILE", "--board", "0"} << 2
                             << "the board must be a whole number from 1.";
    QTest::newRow("no such board") << QStringList{"leads", "FILE", "--board", "9"} << 1
                                   << "there is no board 9 in the file.";
    QTest::newRow("a hand missing") << QStringList{"leads", "FILE", "--board", "5"} << 1 << "board 5: ";
    QTest::newRow("no such file") << QStringList{"leads", "/nonexistent-folder/x.pbn"} << 1
                                  << "tetrahand: The file \"/nonexistent-folder/x.pbn\" does not exist.";
}

void TestCommandLine::leadsErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString path = leadsFile(dir);
    QVERIFY(!path.isEmpty());
    // Every "FILE" word becomes the path of the hand record written for this row.
    arguments.replaceInStrings(QStringLiteral("FILE"), path);
    const Result result = run(arguments);
    QCOMPARE(result.status, status);
    // Every error row expects nothing on standard output, so no part of an answer is printed
    // before the failure.
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
}


void TestCommandLine::runOnMonday(const QString &command, const QStringList &words, int status, const QString &err,
                                  RecordFile::ReadResult *written)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("monday.pbn"));
    const QString out = dir.filePath(QStringLiteral("written.pbn"));
    QVERIFY(writeFile(in, Monday));
    // The arguments go in the order the declaration gives: the command, the input file, its words,
    // then -o and the output.
    const Result result = run(QStringList{command, in} + words + QStringList{"-o", out});
    if (err.isEmpty())
        QCOMPARE(result.err, QString());
    else
        QVERIFY2(result.err.startsWith(QString(err).replace(QStringLiteral("IN"), in)), qPrintable(result.err));
    QCOMPARE(result.status, status);
    // The output file must exist after a success and be absent after any failure.
    QCOMPARE(QFile::exists(out), status == 0);
    // A failed QCOMPARE or QVERIFY above returns only from this helper, so callers test
    // QTest::currentTestFailed() before using *written.
    if (status != 0)
        return;
    *written = RecordFile::read(out);
    QVERIFY2(written->problems.isEmpty(), qPrintable(PbnFile::problemList(written->problems)));
}

void TestCommandLine::auctionOfABoard_data()
{
    QTest::addColumn<QStringList>("words");      // after IN
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");            // standard error starts with
    QTest::addColumn<int>("board");              // the board written
    QTest::addColumn<QStringList>("section");
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QString>("declarer");
    QTest::addColumn<QString>("explained");      // the calls explained, "2H:transfer"

    // The alerted 2H gets a note reference, =1=, in the Auction section, and the section is split
    // over two lines.
    const QStringList transfer{"1NT Pass 2H! =1= Pass", "2S AP"};
    QTest::newRow("a transfer, alerted and explained")
        << QStringList{"--board", "2", "1NT P 2H! P 2S AP", "--note", "2H:transfer"} << 0 << "" << 2 << transfer
        << "2S" << "E" << "2H:transfer";
    // Lower-case short forms such as "1n", "p" and "ap", given as separate words, are written as
    // the standard calls.
    QTest::newRow("calls in several words, as players type them")
        << QStringList{"--board", "2", "1n", "p", "2h!", "p", "2s", "ap"} << 0 << "" << 2
        << QStringList{"1NT Pass 2H! Pass", "2S AP"} << "2S" << "E" << "";
    QTest::newRow("an explanation without an alert, on the second pass")
        << QStringList{"--board", "2", "Pass Pass 1S", "--note", "Pass:weak hand"}
        << 0 << "" << 2 << QStringList{"Pass =1= Pass 1S *"} << "" << "" << "Pass:weak hand";
    QTest::newRow("the first board's auction replaced")
        << QStringList{"1S X XX AP"} << 0 << "" << 1 << QStringList{"1S X XX AP"} << "1SXX" << "N" << "";
    QTest::newRow("not higher") << QStringList{"--board", "2", "1H P 2H P 2C"} << 1
                                << "tetrahand: Call 5 of the auction is refused: 2♣ is not higher than 2♥.\n" << 0
                                << QStringList() << "" << "" << "";
    QTest::newRow("partner's bid doubled")
        << QStringList{"--board", "2", "1S P X"} << 1
        << "tetrahand: Call 3 of the auction is refused: West cannot double: the last bid is his partner's.\n" << 0
        << QStringList() << "" << "" << "";
    QTest::newRow("no call") << QStringList{"--board", "2", "1S P 8S"} << 1
                             << "tetrahand: \"8S\" in the auction is not a call.\n" << 0 << QStringList() << "" << ""
                             << "";
    QTest::newRow("a note for no call of the auction")
        << QStringList{"--board", "2", "1S P", "--note", "2S:raise"} << 2
        << "tetrahand: --note '2S:raise': the auction has no 2S left to explain.\n" << 0 << QStringList() << "" << ""
        << "";
    QTest::newRow("no such board") << QStringList{"--board", "9", "1S"} << 1
                                   << "tetrahand: IN: there is no board 9 in the file.\n" << 0 << QStringList() << ""
                                   << "" << "";
}

// The auction command writes the board's auction with its contract and
// declarer and leaves every other board as it was; an illegal call writes
// nothing.
void TestCommandLine::auctionOfABoard()
{
    QFETCH(QStringList, words);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(int, board);
    QFETCH(QStringList, section);
    QFETCH(QString, contract);
    QFETCH(QString, declarer);
    QFETCH(QString, explained);
    RecordFile::ReadResult read;
    runOnMonday(QStringLiteral("auction"), words, status, err, &read);
    // Stops here after a failure inside runOnMonday, or for rows that expect an error and so write
    // no file.
    if (QTest::currentTestFailed() || status != 0)
        return;
    const RecordFile::ReadResult before = RecordFile::parseAs(RecordFile::Format::Pbn, Monday);
    QCOMPARE(read.record.boards.size(), 2);
    // Board numbers 1 and 2 sit at indexes 0 and 1 of the written record.
    const RecordBoard &written = read.record.boards[board - 1];
    QCOMPARE(written.sectionLines(QStringLiteral("Auction")), section);
    QCOMPARE(written.value(QStringLiteral("Contract")), contract);
    QCOMPARE(written.value(QStringLiteral("Declarer")), declarer);
    QStringList explanations;
    const BoardAuction::Reading reading = BoardAuction::read(written);
    // Each explained call is rebuilt as "call:text", joined by spaces, to compare with the row's
    // explained column.
    for (const MadeCall &made : reading.auction.calls()) {
        if (!made.explanation.isEmpty())
            explanations << Deck::callText(made.call) + u':' + made.explanation;
    }
    QCOMPARE(explanations.join(u' '), explained);
    // The other board, byte for byte.
    QCOMPARE(read.record.boards[2 - board].utf8(), before.record.boards[2 - board].utf8());
}


void TestCommandLine::rotateTurnsEveryBoard_data()
{
    QTest::addColumn<QStringList>("words");   // after IN
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");         // standard error starts with
    QTest::addColumn<QStringList>("dealers"); // of the boards written

    // Putting West in South's chair moves board 1's dealer from N to W and board 2's from E to N.
    QTest::newRow("West to South") << QStringList{"--south", "west"} << 0 << "" << QStringList{"W", "N"};
    QTest::newRow("South stays") << QStringList{"--south", "S"} << 0 << "" << QStringList{"N", "E"};
    // Board 1's 7NT is North's; board 2 has no contract.
    QTest::newRow("each declarer South")
        << QStringList{"--declarer-south"} << 0 << "tetrahand: IN: board 2 has no contract with a declarer; it is not turned.\n"
        << QStringList{"S", "E"};
    QTest::newRow("no seat") << QStringList{"--south", "X"} << 2 << "tetrahand: 'X' is no seat" << QStringList();
    // The two ways of turning rule each other out, and giving neither is refused the same way.
    QTest::newRow("both ways") << QStringList{"--south", "N", "--declarer-south"} << 2
                               << "tetrahand: rotate takes either --south SEAT or --declarer-south." << QStringList();
    QTest::newRow("neither") << QStringList() << 2 << "tetrahand: rotate takes either" << QStringList();
}

void TestCommandLine::rotateTurnsEveryBoard()
{
    QFETCH(QStringList, words);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QStringList, dealers);
    RecordFile::ReadResult read;
    runOnMonday(QStringLiteral("rotate"), words, status, err, &read);
    if (QTest::currentTestFailed() || status != 0)
        return;
    QStringList written;
    for (const RecordBoard &board : read.record.boards)
        written << Deck::seatLetter(board.dealer());
    QCOMPARE(written, dealers);
    // The same cards, each with the seat it was turned to.
    const RecordFile::ReadResult before = RecordFile::parseAs(RecordFile::Format::Pbn, Monday);
    for (qsizetype i = 0; i < before.record.boards.size(); ++i) {
        // The number of places the dealer moved, from the board as it was to the board as written,
        // is the turn applied to every seat of that board.
        const int turns = Deck::seatsAfter(before.record.boards[i].dealer(), read.record.boards[i].dealer());
        const Deal was = *before.record.boards[i].deal();
        const Deal is = *read.record.boards[i].deal();
        // Cards are numbered 1 to 52, and seatOfCard gives each card's holder.
        for (int card = 1; card <= 52; ++card)
            QCOMPARE(is.seatOfCard[card], Deck::Clockwise[size_t((Deck::clockwiseIndex(was.seatOfCard[card]) + turns) % 4)]);
    }
}

TETRAHAND_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"

// deal --script and filter, run as the real program.
#include "dealscript.h"
#include "programrun.h"
#include "recordfile.h"
#include "scriptevaluator.h"
#include "scripttesting.h"
#include "testfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using TestSupport::contents;
using TestSupport::runProgram;
using TestSupport::writeFile;

namespace {

// The boards' deals of a hand record.
QList<Deal> dealsOf(const QByteArray &bytes)
{
    // Reads the bytes as a hand record and returns one deal per board. A board without a deal
    // gives an empty Deal, so the list is always as long as the record's board list. Parse
    // problems are not looked at here.
    QList<Deal> deals;
    const RecordFile::ReadResult read = RecordFile::parse(bytes);
    for (const RecordBoard &board : read.record.boards)
        deals << board.deal().value_or(Deal());
    return deals;
}

// Compiles the script text on every call and asks an evaluator whether the deal's holdings pass
// it. The tests use it as an independent judge of what the program wrote, so the text may be a
// bare condition or a whole script with a condition line.
bool satisfies(const QString &script, const Deal &deal)
{
    const DealScript::Compiled compiled = DealScript::compile(script);
    DealScript::Evaluator evaluator(compiled.script);
    evaluator.setDeal(DealScript::holdingsOf(deal));
    return evaluator.accepts();
}

// The classic program's output without what differs between runs and
// programs: the time, the seed, the program's name in the Event tag.
QString comparable(QString text)
{
    // Removes whole lines that begin with either phrase, newline included, so the remaining lines
    // keep their order and spacing.
    text.remove(QRegularExpression(QStringLiteral("(Initial random seed|Time needed)[^\n]*\n")));
    // Any Event tag value collapses to the same short tag, so two programs that name themselves
    // differently still compare equal.
    text.replace(QRegularExpression(QStringLiteral("\\[Event \"[^\"]*\"\\]")), QStringLiteral("[Event]"));
    return text;
}

}

// Each slot runs the built program as a separate process and checks its exit status, standard
// error and written files. All slots share one temporary directory, and files with the same name
// are overwritten from slot to slot.
class TestScriptCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dealsToTheScript();
    void sameSeedSameBoards();
    void givesUpWithWhatItFound();
    void brokenScriptWritesNothing_data();
    void brokenScriptWritesNothing();
    void filterKeepsSatisfyingBoards_data();
    void filterKeepsSatisfyingBoards();
    void filterKeepsNothing();
    void actionsAsTheClassicProgram_data();
    void actionsAsTheClassicProgram();
    void threadsWriteTheSameBytes_data();
    void threadsWriteTheSameBytes();
    void withoutActionsPrintsSomeDeals();
    void hostileScripts_data();
    void hostileScripts();
    void stoppedWritesWhatIsDealt_data();
    void stoppedWritesWhatIsDealt();

private:
    // Path of a file in the shared temporary directory; the file need not exist yet.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes the text as UTF-8 under that name, replacing any earlier file of the same name, and
    // returns its path for a --script argument.
    QString script(const QString &name, const QString &text) const
    {
        writeFile(file(name), text.toUtf8());
        return file(name);
    }

    // Created with the object and deleted with it after the last slot, so files written by one
    // slot are still there for later ones.
    QTemporaryDir m_dir;
};

// Runs before every other slot; without a usable directory none of the file paths would work.
void TestScriptCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestScriptCommands::dealsToTheScript()
{
    // The same condition text is written into the script and later passed alone to satisfies, so
    // each written board is checked against exactly what the program was given.
    const QString condition = QStringLiteral("shape(south, any 4333 + any 4432 + any 5332) && hcp(south) >= 15 && "
                                             "hcp(south) <= 17");
    // Dealer, vulnerability and produce come on lines before the condition, and each shows up in
    // the assertions below.
    const QString path = script(QStringLiteral("nt.dl"), QStringLiteral("dealer west\nvulnerable EW\nproduce 5\n") + condition);
    const auto run = runProgram({QStringLiteral("deal"), QStringLiteral("--script"), path, QStringLiteral("--seed"),
                                 QStringLiteral("4"), QStringLiteral("--first-board"), QStringLiteral("7"),
                                 QStringLiteral("-o"), file(QStringLiteral("nt.pbn"))});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    const RecordFile::ReadResult read = RecordFile::read(file(QStringLiteral("nt.pbn")));
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(read.record.boards.size(), 5);   // the script's produce
    for (int i = 0; i < 5; ++i) {
        const RecordBoard &board = read.record.boards.at(i);
        // --first-board 7 numbers the boards from 7, so i = 0 gives board 7 and i = 4 gives board
        // 11.
        QCOMPARE(board.number(), 7 + i);
        QCOMPARE(board.dealer(), Deck::West);
        QCOMPARE(board.vulnerability(), Deck::Vulnerability::EW);
        QVERIFY(board.deal()->isComplete());
        QVERIFY(satisfies(condition, *board.deal()));
    }
    // Without dealer and vulnerability the boards follow the cycle; -n
    // overrides produce.
    const QString plain = script(QStringLiteral("plain.dl"), QStringLiteral("produce 5\nhcp(north) > 10"));
    // -n 2 takes precedence over the script's produce 5, and with no -o the record goes to
    // standard output.
    const auto cycle = runProgram({QStringLiteral("deal"), QStringLiteral("--script"), plain, QStringLiteral("-n"),
                                   QStringLiteral("2"), QStringLiteral("--key"), QStringLiteral("1")});
    QCOMPARE(cycle.status, 0);
    const RecordFile::ReadResult cycled = RecordFile::parse(cycle.out);
    QCOMPARE(cycled.record.boards.size(), 2);
    // The second board of the cycle follows standard duplicate board 2: East deals and North-South
    // are vulnerable.
    QCOMPARE(cycled.record.boards.at(1).dealer(), Deck::East);
    QCOMPARE(cycled.record.boards.at(1).vulnerability(), Deck::Vulnerability::NS);
}

// The same seed must give byte-identical output. A different seed must give a different list of
// deals, which is compared as deals rather than bytes.
void TestScriptCommands::sameSeedSameBoards()
{
    const QString path = script(QStringLiteral("seed.dl"), QStringLiteral("hearts(north) >= 5"));
    auto deal = [&path](const QString &seed) {
        return runProgram({QStringLiteral("deal"), QStringLiteral("--script"), path, QStringLiteral("-n"),
                           QStringLiteral("20"), QStringLiteral("--seed"), seed})
            .out;
    };
    const QByteArray first = deal(QStringLiteral("77"));
    QCOMPARE(dealsOf(first).size(), 20);
    QCOMPARE(deal(QStringLiteral("77")), first);
    QVERIFY(dealsOf(deal(QStringLiteral("78"))) != dealsOf(first));
}

void TestScriptCommands::givesUpWithWhatItFound()
{
    // About one deal in twenty has an eight-card fit in spades and 26
    // points: 500 tries find some, not 100.
    const QString path = script(QStringLiteral("rare.dl"),
                                QStringLiteral("generate 500\nspades(north) + spades(south) >= 8 && "
                                               "hcp(north) + hcp(south) >= 26"));
    // The partial result is still written to this file even though the run fails.
    const QString out = file(QStringLiteral("rare.pbn"));
    const auto run = runProgram({QStringLiteral("deal"), QStringLiteral("--script"), path, QStringLiteral("-n"),
                                 QStringLiteral("100"), QStringLiteral("--seed"), QStringLiteral("3"),
                                 QStringLiteral("-o"), out});
    // Status 1 marks that the generate limit was reached before the 100 boards asked for by -n.
    QCOMPARE(run.status, 1);
    const QList<Deal> found = dealsOf(contents(out));
    // There must be at least one board, or the message would not be tested with a real count, and
    // fewer than 100, or the limit would not have been hit.
    QVERIFY(!found.isEmpty() && found.size() < 100);
    // The message gives the script path, the limit and the number of boards found, and that number
    // must equal the boards actually in the file.
    QCOMPARE(run.err, QStringLiteral("tetrahand: %1: gave up after 500 deals, the script's limit (generate), with %2 "
                                     "of the 100 boards found; they are written.\n")
                          .arg(path)
                          .arg(found.size()));
}

void TestScriptCommands::brokenScriptWritesNothing_data()
{
    // Each row runs once for deal and once for filter. The problem text is what follows "path:" in
    // the error message, as line:column: message.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    for (const char *command : {"deal", "filter"}) {
        QTest::addRow("%s: unknown function", command)
            << command << QByteArray("produce 3\ncondition hcpp(north) > 3\n") << "2:11: unknown function 'hcpp'. Did you mean 'hcp'?";
        QTest::addRow("%s: not text", command)
            << command << QByteArray("\x7f" "ELF\x02\x01\x01\0\0", 9) << "1:1: the file is not text; a script is a text file.";
    }
}

// Checks that a script which fails to compile makes the command fail without creating the output
// file and without printing anything to standard output.
void TestScriptCommands::brokenScriptWritesNothing()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const QString path = file(QStringLiteral("broken.dl"));
    QVERIFY(writeFile(path, bytes));
    const QString in = file(QStringLiteral("in.pbn"));
    // A small valid input file made by a plain deal run; only the filter row passes it on.
    QVERIFY(writeFile(in, runProgram({QStringLiteral("deal"), QStringLiteral("-n"), QStringLiteral("2")}).out));
    const QString out = file(QStringLiteral("out.pbn"));
    // Removes any output left by an earlier row, so the existence check below reflects this run
    // alone.
    QFile::remove(out);
    QStringList arguments = {command, QStringLiteral("--script"), path, QStringLiteral("-o"), out};
    if (command == QLatin1String("filter"))
        arguments << in;
    const auto run = runProgram(arguments);
    QCOMPARE(run.status, 1);
    // The whole of standard error is a single line: the program prefix, the script path, then
    // line:column and the message.
    QCOMPARE(run.err, QStringLiteral("tetrahand: %1:%2\n").arg(path, problem));
    QVERIFY(!QFile::exists(out));
    QVERIFY(run.out.isEmpty());
}

// Runs the filter check on the same boards read from PBN and from LIN.
void TestScriptCommands::filterKeepsSatisfyingBoards_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("PBN") << "pbn";
    QTest::newRow("LIN") << "lin";
}

// Deals 40 boards with a fixed seed, keeps the ones that satisfy the condition, and compares the
// kept boards byte for byte with the input boards that satisfies accepts.
void TestScriptCommands::filterKeepsSatisfyingBoards()
{
    QFETCH(QString, format);
    const QString condition = QStringLiteral("hcp(north) + hcp(south) >= 21 || spades(east) >= 5");
    const QString pbn = file(QStringLiteral("all.pbn"));
    QVERIFY(runProgram({QStringLiteral("deal"), QStringLiteral("-n"), QStringLiteral("40"), QStringLiteral("--seed"),
                        QStringLiteral("12"), QStringLiteral("-o"), pbn})
                .status == 0);
    // Commentary and tags the program does not know stay with their board.
    QByteArray bytes = contents(pbn);
    // Puts a comment before board 3 and an extra tag after its Board tag. Because the kept boards
    // are compared byte for byte, these must travel with the board if it is kept.
    bytes.replace("[Board \"3\"]", "{A note on board 3}\n[Board \"3\"]\n[Annotator \"Someone\"]");
    QVERIFY(writeFile(pbn, bytes));
    QString in = pbn;
    if (format == QLatin1String("lin")) {
        in = file(QStringLiteral("all.lin"));
        // The LIN input is produced by the program's own convert command from the edited PBN.
        QVERIFY(runProgram({QStringLiteral("convert"), pbn, QStringLiteral("-o"), in}).status == 0);
    }
    const RecordFile::ReadResult all = RecordFile::read(in);
    // The script's generate 5, produce 1 and printall lines are present on purpose; the check
    // below shows that filter does not let them cap or reshape its output.
    const QString path = script(QStringLiteral("keep.dl"), QStringLiteral("generate 5\nproduce 1\naction printall\n") + condition);
    const auto run = runProgram({QStringLiteral("filter"), QStringLiteral("--script"), path, in});
    QCOMPARE(run.status, 0);
    const RecordFile::ReadResult kept = RecordFile::parse(run.out);
    QList<QByteArray> expected;
    for (const RecordBoard &board : all.record.boards) {
        if (satisfies(condition, *board.deal()))
            expected << board.utf8();
    }
    // More than 5 kept boards rules out a cap from generate or produce. Fewer than 35 of the 40
    // shows that the condition really rejects some boards.
    QVERIFY(expected.size() > 5 && expected.size() < 35);
    QCOMPARE(kept.record.boards.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(kept.record.boards.at(i).utf8(), expected.at(i));

    // Predeal is a demand on the boards' hands.
    const Deal first = *all.record.boards.constFirst().deal();
    QString holding;
    for (int rank = 1; rank <= Deck::RankCount; ++rank) {
        if (first.seatOfCard[Deck::cardNumber(0, rank)] == Deck::West)
            holding += QStringLiteral("AKQJT98765432").at(rank - 1);
    }
    // A predeal line used as a filter keeps the boards where West holds every listed card. The
    // first board must therefore be kept and must come out unchanged.
    const QString predeal = script(QStringLiteral("predeal.dl"), QStringLiteral("predeal west S%1\n").arg(holding));
    const RecordFile::ReadResult withCards = RecordFile::parse(runProgram({QStringLiteral("filter"), QStringLiteral("--script"), predeal, in}).out);
    QVERIFY(!withCards.record.boards.isEmpty());
    QCOMPARE(withCards.record.boards.constFirst().utf8(), all.record.boards.constFirst().utf8());
    // Only checks that the listed cards are with West on each kept board; West may hold other
    // spades as well.
    for (const RecordBoard &board : withCards.record.boards) {
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (first.seatOfCard[Deck::cardNumber(0, rank)] == Deck::West)
                QCOMPARE(board.deal()->seatOfCard[Deck::cardNumber(0, rank)], Deck::West);
        }
    }
}

// No hand can hold more than 37 high-card points, so no board passes. The run must still succeed,
// write nothing to standard error, and create an output file with zero boards, unlike a broken
// script.
void TestScriptCommands::filterKeepsNothing()
{
    const QString in = file(QStringLiteral("few.pbn"));
    QVERIFY(writeFile(in, runProgram({QStringLiteral("deal"), QStringLiteral("-n"), QStringLiteral("3")}).out));
    const QString path = script(QStringLiteral("never.dl"), QStringLiteral("hcp(north) > 37"));
    const QString out = file(QStringLiteral("none.pbn"));
    const auto run = runProgram({QStringLiteral("filter"), QStringLiteral("--script"), path, in, QStringLiteral("-o"), out});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    QVERIFY(QFile::exists(out));
    QCOMPARE(RecordFile::read(out).record.boards.size(), 0);
}

void TestScriptCommands::actionsAsTheClassicProgram_data()
{
    // Each row's text is placed after "action" in a fixed script.
    QTest::addColumn<QString>("actions");
    QTest::newRow("printall") << "printall";
    QTest::newRow("printew") << "printew";
    QTest::newRow("print") << "print(north, west)";
    QTest::newRow("printpbn") << "printpbn";
    QTest::newRow("printcompact") << "printcompact, printcompact(hcp(north))";
    QTest::newRow("printoneline") << "printoneline, printoneline(hcp(south))";
    QTest::newRow("printes") << "printes(\"points \", hcp(north), \"\n\")";
    QTest::newRow("average") << "average \"points\" hcp(north), average losers(west)";
    QTest::newRow("frequency") << "frequency \"points\" (hcp(north), 10, 14), frequency (spades(east), 4, 4)";
    QTest::newRow("two-dimensional frequency") << "frequency \"two\" (hcp(north), 11, 13, hcp(south), -1, 2)";
}

void TestScriptCommands::actionsAsTheClassicProgram()
{
    QFETCH(QString, actions);
    // Skips the comparison when the other dealing program cannot be found.
    if (ScriptTesting::classicProgram().isEmpty())
        QSKIP("the classic dealer program is not installed (scripts/setup --all installs it)");
    // Every deal the same, so that both programs print the same deals:
    // with a void, and more than nine of them for the numbers' width.
    const QString text = QStringLiteral("produce 11\ndealer east\nvulnerable NS\n"
                                        "predeal north SKQ832, HKJ, D52, CAT84 east SJ94, H65, DKT9743, C76 "
                                        "south S765, H8742, DAJ6, CKJ9 west SAT, HAQT93, DQ8, CQ532\n"
                                        "action %1\n")
                             .arg(actions);
    const QString path = script(QStringLiteral("actions.dl"), text);
    // --actions makes the program run the script's actions instead of writing a PBN record.
    const auto ours = runProgram({QStringLiteral("deal"), QStringLiteral("--script"), path, QStringLiteral("--actions"),
                                  QStringLiteral("--seed"), QStringLiteral("1")});
    QCOMPARE(ours.status, 0);
    // The other program gets the same script text and no extra arguments. Both outputs pass
    // through comparable, so the seed and time lines and the Event name do not count.
    QCOMPARE(comparable(ours.outText()), comparable(QString::fromUtf8(ScriptTesting::runClassic(text, {}))));
}

void TestScriptCommands::threadsWriteTheSameBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("options");
    // Most deals accepted, over several blocks of tries, so that the
    // threads format many boards each and hand them over out of turn; the
    // boards' numbers and the printed values come from the deals' places.
    const QString most = QStringLiteral("generate 20000\nproduce 2500\ncondition hcp(north) >= 8\n");
    // Mixes printing of whole deals with statistics and a single-hand print in one action list.
    QTest::newRow("printall, statistics and pages")
        << most + QStringLiteral("action printall, average hcp(south), frequency (hcp(east), 5, 15), print(west)")
        << QStringList{QStringLiteral("--actions")};
    QTest::newRow("printpbn")
        << most + QStringLiteral("dealer west\naction printpbn") << QStringList{QStringLiteral("--actions")};
    QTest::newRow("values printed")
        << most + QStringLiteral("action printcompact(hcp(north)), printoneline(losers(south)), printes(\"c \", clubs(east), \"\\n\")")
        << QStringList{QStringLiteral("--actions")};
    // -n 1500 ends the run before produce 2500, so stopping early must also give the same bytes
    // with any number of threads.
    QTest::newRow("stops at a count") << most + QStringLiteral("action printall")
                                      << QStringList{QStringLiteral("--actions"), QStringLiteral("-n"), QStringLiteral("1500")};
    // Without --actions the output is a PBN record whose board numbers must not depend on which
    // thread found each deal.
    QTest::newRow("PBN boards") << most << QStringList{QStringLiteral("--first-board"), QStringLiteral("7")};
    QTest::newRow("PBN boards, a part")
        << most << QStringList{QStringLiteral("--shard"), QStringLiteral("2/3")};
    // Fewer than the 100000 boards asked for can be found in 5000 tries, so the run ends at the
    // generate limit partway through a block. The status must still be 0, since the loop below
    // requires it for every row.
    QTest::newRow("gives up in a block's middle")
        << QStringLiteral("generate 5000\nproduce 100000\ncondition hcp(north) >= 12\naction printoneline")
        << QStringList{QStringLiteral("--actions")};
}

// Runs the same script with seed 31 on 1, 2 and 3 threads. Each run's status and normalised output
// must equal the single-threaded run.
void TestScriptCommands::threadsWriteTheSameBytes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, options);
    const QString path = script(QStringLiteral("threads.dl"), text);
    auto dealt = [&](int threads) {
        const auto run = runProgram(QStringList{QStringLiteral("deal"), QStringLiteral("--script"), path,
                                                QStringLiteral("--seed"), QStringLiteral("31"),
                                                QStringLiteral("--threads"), QString::number(threads)}
                                    + options);
        return std::make_pair(run.status, comparable(run.outText()));
    };
    const auto one = dealt(1);
    QCOMPARE(one.first, 0);
    // Asks for more than 10,000 characters so that the comparison covers many boards rather than a
    // near-empty output.
    QVERIFY(one.second.size() > 10'000);
    for (int threads : {2, 3})
        QCOMPARE(dealt(threads), one);
}

void TestScriptCommands::withoutActionsPrintsSomeDeals()
{
    // Under --actions a script without actions prints deals as printall
    // does: forty of them, not every deal it may try.
    const QString text = QStringLiteral("predeal north SKQ832, HKJ, D52, CAT84 east SJ94, H65, DKT9743, C76 "
                                        "south S765, H8742, DAJ6, CKJ9\n");
    // Three hands are fixed and West gets the remaining cards. The script has no condition and no
    // action lines.
    const QString path = script(QStringLiteral("noactions.dl"), text);
    const auto ours = runProgram({QStringLiteral("deal"), QStringLiteral("--script"), path, QStringLiteral("--actions"),
                                  QStringLiteral("--seed"), QStringLiteral("1")});
    QCOMPARE(ours.status, 0);
    // "  40." is the numbering of the fortieth printed deal. The summary line confirms that
    // exactly forty were produced.
    QVERIFY(ours.outText().contains(QStringLiteral("  40.\n")));
    QVERIFY(ours.outText().contains(QStringLiteral("Produced 40 hands\n")));
    // Unlike actionsAsTheClassicProgram, the output is checked against the other program only when
    // it is installed; the checks above run in every case.
    if (!ScriptTesting::classicProgram().isEmpty())
        QCOMPARE(comparable(ours.outText()), comparable(QString::fromUtf8(ScriptTesting::runClassic(text, {}))));
}

void TestScriptCommands::hostileScripts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    // Rows with an empty problem must succeed; the others must fail with exactly that message.
    QTest::addColumn<QString>("problem");   // empty when the script is dealt to
    auto repeated = [](const char *text, int times) { return QString::fromLatin1(text).repeated(times); };
    // 900 levels of parentheses stay under the 1000 limit named in the tooMany row, so the script
    // must compile and deal.
    const QString parentheses = "condition " + repeated("(", 900) + "hcp(north) > 3" + repeated(")", 900) + "\n";
    // The 1,100 opening parentheses start at column 11, after "condition ", and the error is
    // reported at column 1012, inside that run.
    const QString tooMany = "condition " + repeated("(", 1100) + "1" + repeated(")", 1100) + "\n";
    // 80,000 terms joined by && form one long expression. It must be accepted, unlike the 105,000
    // prefixes below.
    const QString ands = "condition hcp(north) > 3" + repeated(" && 1", 80'000) + "\n";
    const QString choices = "condition " + repeated("hcp(north) > 30 ? 0 : ", 6000) + "1\n";
    QString definitions = QStringLiteral("a0 = 1\n");
    for (int i = 1; i < 29'000; ++i)
        definitions += QStringLiteral("a%1 = a%2\n").arg(QString::number(i), QString::number(i - 1));
    definitions += QStringLiteral("condition a28999\n");
    // The prefixes begin at column 11, and the error is reported there, at the start of the
    // expression.
    const QString prefixes = "condition " + repeated("!", 105'000) + "0\n";
    const QString frequencies = QStringLiteral("condition 1\naction frequency (hcp(north), 0, 9999, hcp(south), 0, 9999)\n");
    for (const char *command : {"deal", "filter"}) {
        QTest::addRow("%s: 900 parentheses", command) << command << parentheses << QString();
        QTest::addRow("%s: 80,000 && terms", command) << command << ands << QString();
        QTest::addRow("%s: 6,000 ?: in a row", command) << command << choices << QString();
    }
    // simulate appears only in rows that must fail, so only its compile errors are checked.
    for (const char *command : {"deal", "filter", "simulate"}) {
        QTest::addRow("%s: 1,100 parentheses", command)
            << command << tooMany << "1:1012: parentheses, calls and ?: nest more than 1000 deep here.";
        QTest::addRow("%s: 29,000 definitions in a chain", command)
            << command << definitions
            << "5001:1: this expression, with the variables it uses, nests more than 5000 operations inside one "
               "another.";
        QTest::addRow("%s: 105,000 prefixes", command)
            << command << prefixes << "1:11: this expression nests more than 5000 operations inside one another.";
        QTest::addRow("%s: a frequency table of 100 million cells", command)
            << command << frequencies
            << "2:18: this frequency table would have 100040004 cells; a table has at most 1000000.";
    }
}

void TestScriptCommands::hostileScripts()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const QString path = script(QStringLiteral("hostile.dl"), text);
    const QString in = file(QStringLiteral("hostile.pbn"));
    // The input is made once and reused by every later row, since the existence check skips the
    // deal after the first time.
    if (!QFile::exists(in))
        QVERIFY(writeFile(in, runProgram({QStringLiteral("deal"), QStringLiteral("-n"), QStringLiteral("20"),
                                          QStringLiteral("--seed"), QStringLiteral("2")}).out));
    QStringList arguments = {command, QStringLiteral("--script"), path};
    // deal asks for 3 boards with seed 1, filter reads the shared input, and the remaining command
    // gets its own required arguments.
    if (command == QLatin1String("deal"))
        arguments << QStringLiteral("-n") << QStringLiteral("3") << QStringLiteral("--seed") << QStringLiteral("1");
    else if (command == QLatin1String("filter"))
        arguments << in;
    else
        arguments << QStringLiteral("--contract") << QStringLiteral("3NN") << QStringLiteral("-n") << QStringLiteral("1");
    const auto run = runProgram(arguments);
    if (!problem.isEmpty()) {
        // A rejected script must fail before any output, with the same single-line error format as
        // in brokenScriptWritesNothing.
        QCOMPARE(run.err, QStringLiteral("tetrahand: %1:%2\n").arg(path, problem));
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        return;
    }
    // Shows the program's standard error if the run fails.
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QList<Deal> deals = dealsOf(run.out);
    QVERIFY(!deals.isEmpty());
    // satisfies compiles the whole script text, condition line included, as the check for every
    // board written.
    for (const Deal &deal : deals)
        QVERIFY(satisfies(text, deal));
}

void TestScriptCommands::stoppedWritesWhatIsDealt_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("toFile");   // -o, else standard output
    // In this case the script's condition calls a solver, and the extra program keeps it waiting,
    // so the deal loop is stopped while it waits for an answer.
    QTest::addColumn<bool>("asking");   // a script that waits on a solver that never answers
    // The two signal rows also differ in where the boards go, so both -o and standard output are
    // checked.
    QTest::newRow("Ctrl+C, to a file") << int(SIGINT) << true << false;
    QTest::newRow("a polite kill, to standard output") << int(SIGTERM) << false << false;
    QTest::newRow("Ctrl+C while the solver is asked") << int(SIGINT) << true << true;
}

// Dealing to a script stopped by a signal writes the boards dealt so far,
// each whole and in a file PBN reads, says how many, and ends as a program
// the signal stopped. The script accepts a deal in some tens of thousands,
// so that a thousand take minutes.
void TestScriptCommands::stoppedWritesWhatIsDealt()
{
    QFETCH(int, signal);
    QFETCH(bool, toFile);
    QFETCH(bool, asking);
    // A directory of its own for each row, so a wrapper program made for the solver case does not
    // affect other rows.
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("slow.dl"));
    const QString condition =
        asking ? QStringLiteral("tricks(north, notrumps) >= 7") : QStringLiteral("hcp(north) >= 29");
    // The solver command is the quoted path from a build-time macro followed by the word mute. The
    // helper returns a program that uses it and an empty string when it cannot build one, which
    // the next check catches.
    const QString program = asking ? TestSupport::programWithSolver(dir.path(), "'" TETRAHAND_FAKE_SOLVER "' mute")
                                   : TestSupport::testedProgram();
    QVERIFY(!program.isEmpty());
    // A generate limit of a billion means the limit never ends the run; only the signal does.
    QVERIFY(writeFile(script, "generate 1000000000\ncondition " + condition.toLatin1() + '\n'));
    const QString out = dir.filePath(QStringLiteral("slow.pbn"));
    QStringList arguments{"deal", "--script", script, "-n", "1000", "--seed", "3"};
    if (toFile)
        arguments << QStringLiteral("-o") << out;
    const char *name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    // The message must match in full, and the captured count is the number of boards the file must
    // hold. For standard output the message names standard output rather than a path.
    const QRegularExpression told(QStringLiteral("^tetrahand: stopped by %1 after (\\d+) of the 1000 boards; %2 holds those\\.\n$")
                                      .arg(QString::fromLatin1(name),
                                           toFile ? QRegularExpression::escape(out) : QStringLiteral("standard output")));
    // Longer each time, until some boards were dealt before the signal.
    for (const int waitMs : {2000, 8000, 20000}) {
        QFile::remove(out);
        TestSupport::ProgramRun how;
        how.program = program;
        // When boards go to standard output, the run helper saves that output into the same file,
        // so the checks below read it the same way in both cases.
        if (!toFile)
            how.outputFile = out;
        const TestSupport::ProgramResult result = TestSupport::stopProgram(arguments, signal, waitMs, how);
        // A process stopped by a signal reports 128 plus the signal's number, for example 130
        // where SIGINT is 2.
        QCOMPARE(result.status, 128 + signal);
        const QString &err = result.err;
        const QRegularExpressionMatch match = told.match(err);
        QVERIFY2(match.hasMatch(), qPrintable(err));
        const qsizetype boards = match.captured(1).toLongLong();
        // The file must parse with no problems even when the program was stopped, so every board
        // in it is complete.
        const RecordFile::ReadResult read = RecordFile::read(out);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QVERIFY(read.problems.isEmpty());
        QCOMPARE(read.record.boards.size(), boards);
        for (qsizetype i = 0; i < boards; ++i) {
            const RecordBoard &board = read.record.boards.at(i);
            // No --first-board is given, so the boards are numbered from 1 in the order they were
            // dealt.
            QCOMPARE(board.number(), int(i + 1));
            const std::optional<Deal> deal = board.deal();
            QVERIFY(deal && deal->isComplete());
            // The condition line is added here because satisfies compiles it as script text.
            QVERIFY(satisfies(QStringLiteral("condition ") + condition, *deal));
        }
        // The stand-in solver never lets a board be dealt.
        if (boards > 0 || asking)
            return;
    }
    // Reached only when even the 20 second wait found no board.
    QFAIL("no board was dealt before the signal");
}

// Builds a main function that runs every private slot under a non-GUI application object.
QTEST_GUILESS_MAIN(TestScriptCommands)
#include "tst_scriptcommands.moc"

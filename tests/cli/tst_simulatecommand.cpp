// The simulate and merge-results commands, run as the real program with its
// solver: what they refuse, the tricks of the deals they keep against the
// solver library called directly, the figures against those deals, and
// parts of a simulation that add up to the whole, byte for byte, as do the
// parts of dealing and of analysis.
#include "pbnfile.h"
#include "programrun.h"
#include "recordfile.h"
#include "solverlibrary.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using TestSupport::writeFile;

namespace {

// A strong notrump opposite a five-card spade suit.
const QByteArray Script = "opener = hcp(north) >= 15 && hcp(north) <= 17 && shape(north, any 4333 + any 4432)\n"
                          "responder = hcp(south) >= 8 && spades(south) == 5\n"
                          "condition opener && responder\n";

TestSupport::ProgramResult run(const QStringList &arguments)
{
    return TestSupport::runProgram(arguments);
}

}

class TestSimulateCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refused_data();
    void refused();
    void keptDealsAgreeWithTheLibrary();
    void leadsAgreeWithTheLibrary();
    void aScriptThatAsksForTricks();
    void partsAddUpToTheWhole();
    void mergeRefusesOtherJobs();
    void mergeChecksEveryField_data();
    void mergeChecksEveryField();
    void stoppedKeepsWhatIsSolved_data();
    void stoppedKeepsWhatIsSolved();
    void boardsSplitIntoParts_data();
    void boardsSplitIntoParts();

private:
    QTemporaryDir m_dir;
    QString m_script;
    QString m_record;
};

void TestSimulateCommand::initTestCase()
{
    m_script = m_dir.filePath(QStringLiteral("notrump.dl"));
    QVERIFY(writeFile(m_script, Script));
    // A record with a byte-order mark and a comment before its first
    // board, which only the first part writes.
    const auto dealt = run({"deal", "-n", "7", "--seed", "2"});
    QCOMPARE(dealt.status, 0);
    m_record = m_dir.filePath(QStringLiteral("record.pbn"));
    QVERIFY(writeFile(m_record, "\xEF\xBB\xBF% a comment\r\n" + dealt.out));
}

void TestSimulateCommand::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no question") << QStringList{} << "simulate asks one question: --contract or --lead.";
    QTest::newRow("two questions") << QStringList{"--contract", "4SN", "--lead", "3NN"}
                                   << "simulate asks one question: --contract or --lead.";
    QTest::newRow("a contract without declarer") << QStringList{"--contract", "4S"}
                                                 << "--contract: \"4S\" is not a contract: a contract is a level 1 to 7";
    QTest::newRow("two contracts to lead against") << QStringList{"--lead", "3NN,4SN"} << "--lead takes one contract";
    QTest::newRow("no deals") << QStringList{"--contract", "4SN", "-n", "0"} << "the number of deals must be";
    QTest::newRow("a shard past the last") << QStringList{"--contract", "4SN", "--shard", "5/4"} << "--shard takes K/N";
    QTest::newRow("a vulnerability") << QStringList{"--contract", "4SN", "--vul", "neither"}
                                     << "--vul takes none, NS, EW or all (both).";
    QTest::newRow("passed out") << QStringList{"--contract", "Pass"} << "A board passed out has no play to simulate";
    QTest::newRow("thirteen contracts")
        << QStringList{"--contract", "1CN,2CN,3CN,4CN,5CN,6CN,7CN,1DN,2DN,3DN,4DN,5DN,6DN"}
        << "--contract: at most 12 contracts are compared at once; 13 are given.";
    QTest::newRow("a contract twice") << QStringList{"--contract", "4SN,3NN,4sn"} << "--contract: 4SN is given twice.";
    QTest::newRow("too many deals") << QStringList{"--contract", "4SN", "-n", "100000001"}
                                    << "the number of deals must be a whole number from 1 to 100000000.";
}

void TestSimulateCommand::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const auto result = run(QStringList{"simulate", "--script", m_script} + arguments);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

// The deals kept, each with declarer's tricks in both contracts, agree with
// the library; and the report's histograms are those deals counted.
void TestSimulateCommand::keptDealsAgreeWithTheLibrary()
{
    const QString kept = m_dir.filePath(QStringLiteral("kept.pbn"));
    // 4S and 6S by North are one declarer in one strain, solved once.
    const auto result = run({"simulate", "--script", m_script, "--contract", "4SN,3NN,6SN", "-n", "30", "--seed", "9",
                             "--json", "--keep", kept});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QJsonObject report = QJsonDocument::fromJson(result.out).object();
    QCOMPARE(report.value(QStringLiteral("deals")).toInt(), 30);
    const RecordFile::ReadResult read = RecordFile::read(kept);
    QVERIFY(read.ok());
    QCOMPARE(read.record.boards.size(), 30);
    std::array<std::array<int, 14>, 2> histograms{};
    for (const RecordBoard &board : read.record.boards) {
        const Deal deal = *board.deal();
        const DoubleDummy::Table table = DoubleDummy::solveTablesWithLibrary({deal}).first().table;
        const QString expected = QStringLiteral("4SN %1, 3NTN %2, 6SN %1").arg(table.at(0, Deck::North)).arg(table.at(Deck::NoTrump, Deck::North));
        QCOMPARE(board.value(QStringLiteral("SimulationDeclarerTricks")), expected);
        ++histograms[0][table.at(0, Deck::North)];
        ++histograms[1][table.at(Deck::NoTrump, Deck::North)];
    }
    const QJsonArray contracts = report.value(QStringLiteral("contracts")).toArray();
    QCOMPARE(contracts.size(), 3);
    for (int c = 0; c < 3; ++c) {
        const QJsonArray histogram = contracts[c].toObject().value(QStringLiteral("histogram")).toArray();
        for (int tricks = 0; tricks < 14; ++tricks)
            QCOMPARE(histogram[tricks].toInt(), histograms[c % 2][tricks]);
    }
    QCOMPARE(report.value(QStringLiteral("comparisons")).toArray().size(), 3);
}

void TestSimulateCommand::leadsAgreeWithTheLibrary()
{
    // West's spades are one lead; the nine and the four are not, since the
    // cards between them move about.
    const QString script = m_dir.filePath(QStringLiteral("lead.dl"));
    QVERIFY(writeFile(script, "predeal west SKQJ94, HT32, D84, C653\n"
                              "condition hcp(south) >= 15 && hcp(south) <= 17 && hcp(north) >= 10\n"));
    const QString kept = m_dir.filePath(QStringLiteral("leads.pbn"));
    const auto result = run({"simulate", "--script", script, "--lead", "3NS", "-n", "12", "--json", "--keep", kept});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QJsonObject lead = QJsonDocument::fromJson(result.out).object().value(QStringLiteral("lead")).toObject();
    QStringList groups;
    for (const QJsonValue &group : lead.value(QStringLiteral("groups")).toArray())
        groups << group.toObject().value(QStringLiteral("cards")).toString();
    QCOMPARE(groups.join(u' '), QStringLiteral("SKQJ S9 S4 H10 H32 D8 D4 C65 C3"));

    QMap<QString, int> defenceTricks;
    const RecordFile::ReadResult read = RecordFile::read(kept);
    QVERIFY(read.ok());
    QCOMPARE(read.record.boards.size(), 12);
    for (const RecordBoard &board : read.record.boards) {
        const DoubleDummy::Leads leads = DoubleDummy::solveLeadsWithLibrary(*board.deal(), Deck::South, Deck::NoTrump);
        QVERIFY(leads.ok());
        QStringList expected;
        for (const DoubleDummy::Lead &one : leads.leads) {
            expected << QStringLiteral("%1 %2").arg(Deck::cardText(one.card)).arg(one.tricks);
            defenceTricks[Deck::cardText(one.card)] += one.tricks;
        }
        QCOMPARE(board.value(QStringLiteral("SimulationDefenceTricks")), expected.join(QStringLiteral(", ")));
    }
    for (const QJsonValue &value : lead.value(QStringLiteral("cards")).toArray()) {
        const QJsonObject card = value.toObject();
        QCOMPARE(card.value(QStringLiteral("defence_tricks")).toInt(), defenceTricks.value(card.value(QStringLiteral("card")).toString()));
    }
}

void TestSimulateCommand::aScriptThatAsksForTricks()
{
    // The dealer asks the solver for each deal's tricks while the
    // simulation solves those it accepted.
    const QString script = m_dir.filePath(QStringLiteral("tricks.dl"));
    QVERIFY(writeFile(script, "predeal north SAKQ2, HK32, DA54, C432\n"
                              "condition hcp(south) >= 8 && tricks(north, notrumps) >= 9\n"));
    const auto result = run({"simulate", "--script", script, "--contract", "3NN", "-n", "6", "--json"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QJsonObject contract = QJsonDocument::fromJson(result.out).object().value(QStringLiteral("contracts")).toArray().first().toObject();
    QCOMPARE(contract.value(QStringLiteral("make")).toDouble(), 1.0);
}

void TestSimulateCommand::partsAddUpToTheWhole()
{
    const QStringList job{"simulate", "--script", m_script, "--contract", "4SN,3NN", "-n", "25", "--seed", "4", "--json"};
    const auto whole = run(job);
    QVERIFY2(whole.status == 0, qPrintable(whole.err));
    QStringList parts;
    for (const char *shard : {"2/3", "1/3", "3/3"}) {
        const auto part = run(job + QStringList{"--shard", QString::fromLatin1(shard)});
        QVERIFY2(part.status == 0, qPrintable(part.err));
        parts << m_dir.filePath(QStringLiteral("part%1.json").arg(QString::fromLatin1(shard).left(1)));
        QVERIFY(writeFile(parts.last(), part.out));
    }
    const auto merged = run(QStringList{"merge-results"} + parts);
    QVERIFY2(merged.status == 0, qPrintable(merged.err));
    QCOMPARE(merged.out, whole.out);
    // Some parts only: the report of those, and a warning.
    const auto some = run({"merge-results", parts[0], parts[1]});
    QCOMPARE(some.status, 1);
    QVERIFY(some.err.contains(QStringLiteral("only some parts")));
}

void TestSimulateCommand::mergeRefusesOtherJobs()
{
    const QStringList base{"simulate", "--script", m_script, "--contract", "4SN", "-n", "6", "--json", "--shard"};
    const auto first = run(base + QStringList{"1/2", "--seed", "1"});
    const auto other = run(base + QStringList{"2/2", "--seed", "2"});
    const QString a = m_dir.filePath(QStringLiteral("a.json"));
    const QString b = m_dir.filePath(QStringLiteral("b.json"));
    QVERIFY(writeFile(a, first.out) && writeFile(b, other.out));
    const auto merged = run({"merge-results", a, b});
    QCOMPARE(merged.status, 1);
    QVERIFY2(merged.err.contains(QStringLiteral("different simulations")), qPrintable(merged.err));
    const auto twice = run({"merge-results", a, a});
    QCOMPARE(twice.status, 1);
    QVERIFY2(twice.err.contains(QStringLiteral("part 1/2 is given twice")), qPrintable(twice.err));
}

namespace {

// The value at a path of object keys and array indexes ("contracts/0/histogram/3") set.
QJsonValue withValueAt(const QJsonValue &node, QStringList path, const QJsonValue &value)
{
    if (path.isEmpty())
        return value;
    const QString key = path.takeFirst();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        array[key.toInt()] = withValueAt(array.at(key.toInt()), path, value);
        return array;
    }
    QJsonObject object = node.toObject();
    object[key] = withValueAt(object.value(key), path, value);
    return object;
}

}

void TestSimulateCommand::mergeChecksEveryField_data()
{
    QTest::addColumn<QString>("question");   // "contracts" or "lead"
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("value");   // JSON
    QTest::addColumn<QString>("message");    // after "tetrahand: FILE: "
    // Part 1/2 of six deals: three of them.
    QTest::newRow("one part named four times")
        << "contracts" << "shards" << QByteArray(R"(["2/4","2/4","2/4","2/4"])") << "its \"shards\" name part 2/4 twice.";
    QTest::newRow("parts of two splits")
        << "contracts" << "shards" << QByteArray(R"(["1/2","2/3"])") << "its \"shards\" are parts of different splits";
    QTest::newRow("a negative count") << "contracts" << "contracts/0/histogram/9" << QByteArray("-1")
                                      << "\"contracts[0].histogram[9]\" is -1; it must be a whole number from 0 to 3.";
    QTest::newRow("a fractional count") << "contracts" << "contracts/1/histogram/9" << QByteArray("1.5")
                                        << "\"contracts[1].histogram[9]\" is 1.5; it must be a whole number from 0 to 3.";
    QTest::newRow("1e300 deals in the job") << "contracts" << "job/deals" << QByteArray("1e300")
                                            << "\"job.deals\" is 1e+300; it must be a whole number from 1 to 100000000.";
    QTest::newRow("more deals than the part has")
        << "contracts" << "deals" << QByteArray("4") << "\"deals\" is 4; it must be a whole number from 0 to 3.";
    QTest::newRow("deals as text") << "contracts" << "deals" << QByteArray("\"3\"")
                                   << "\"deals\" is \"3\"; it must be a whole number from 0 to 3.";
    QTest::newRow("a histogram of other deals")
        << "contracts" << "contracts/0/histogram" << QByteArray("[0,0,0,0,0,0,0,0,0,0,0,0,0,0]")
        << "\"contracts[0].histogram\" counts 0 deals, not the report's 3.";
    QTest::newRow("another contract") << "contracts" << "contracts/0/contract" << QByteArray("\"7NN\"")
                                      << "\"contracts[0].contract\" is \"7NN\", not 4SN as the job says.";
    QTest::newRow("IMPs beyond the scale") << "contracts" << "comparisons/0/sums/imps" << QByteArray("[3,100,10000]")
                                           << "\"comparisons[0].sums.imps[1]\" is 100; it must be a whole number from -72 to 72.";
    QTest::newRow("matchpoints on fewer boards")
        << "contracts" << "comparisons/0/sums/half_matchpoints" << QByteArray("[2,2,2]")
        << "\"comparisons[0].sums.half_matchpoints[0]\" is 2; it must be a whole number from 3 to 3.";
    QTest::newRow("a contract given twice in the job") << "contracts" << "job/contracts" << QByteArray(R"(["4SN","4SN"])")
                                                       << "\"job.contracts\": 4SN is given twice.";
    QTest::newRow("a stopped run") << "contracts" << "partial" << QByteArray("true")
                                   << "it is the report of a simulation stopped before its end";
    QTest::newRow("a lead beating more often than led")
        << "lead" << "lead/cards/0/beats" << QByteArray("1e9") << "\"lead.cards[0].beats\" is 1000000000; it must be";
    QTest::newRow("a card led twice") << "lead" << "lead/cards/1/card" << QByteArray("\"SK\"")
                                      << "\"lead.cards[1].card\" is SK, given before.";
}

// A report is text anyone can edit: merge-results refuses one whose fields
// no part could hold, naming the file and the field.
void TestSimulateCommand::mergeChecksEveryField()
{
    QFETCH(QString, question);
    QFETCH(QString, path);
    QFETCH(QByteArray, value);
    QFETCH(QString, message);
    // Each question's part is made once, and taken as the part it is.
    const QString fine = m_dir.filePath(QStringLiteral("%1.json").arg(question));
    if (!QFile::exists(fine)) {
        const QString script = m_dir.filePath(QStringLiteral("fields.dl"));
        QVERIFY(writeFile(script, "predeal west SKQJ94, HT32, D84, C653\ncondition hcp(south) >= 12\n"));
        const QStringList asked =
            question == QLatin1String("lead") ? QStringList{"--lead", "3NS"} : QStringList{"--contract", "4SN,3NN"};
        const auto part = run(QStringList{"simulate", "--script", script, "-n", "6", "--json", "--shard", "1/2"} + asked);
        QVERIFY2(part.status == 0, qPrintable(part.err));
        QVERIFY(writeFile(fine, part.out));
        const auto taken = run({"merge-results", fine});
        QVERIFY2(taken.err.startsWith(QStringLiteral("tetrahand: only some parts")), qPrintable(taken.err));
    }
    QFile read(fine);
    QVERIFY(read.open(QIODevice::ReadOnly));
    const QJsonValue original = QJsonDocument::fromJson(read.readAll()).object();
    QJsonParseError error;
    const QJsonValue edit = QJsonDocument::fromJson("[" + value + "]", &error).array().first();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject edited = withValueAt(original, path.split(u'/'), edit).toObject();
    const QString file = m_dir.filePath(QStringLiteral("edited%1.json"));
    QVERIFY(writeFile(file, QJsonDocument(edited).toJson()));
    const auto merged = run({"merge-results", file});
    QCOMPARE(merged.status, 1);
    const QString expected = QStringLiteral("tetrahand: ") + file + QStringLiteral(": ") + message;
    QVERIFY2(merged.err.startsWith(expected), qPrintable(merged.err));
    QCOMPARE(merged.out, QByteArray());
}

void TestSimulateCommand::stoppedKeepsWhatIsSolved_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("json");
    QTest::newRow("Ctrl+C, JSON") << int(SIGINT) << true;
    QTest::newRow("Ctrl+C, text") << int(SIGINT) << false;
    QTest::newRow("a polite kill") << int(SIGTERM) << true;
}

// A simulation stopped by a signal writes its report and its deals as far
// as it got, says the report is partial, and ends as a program the signal
// stopped. The solver is a stand-in that answers at once, so that deals are
// solved within moments.
void TestSimulateCommand::stoppedKeepsWhatIsSolved()
{
    QFETCH(int, signal);
    QFETCH(bool, json);
    QTemporaryDir dir;
    const QString program = TestSupport::programWithSolver(dir.path(), "'" TETRAHAND_FAKE_SOLVER "' quick");
    QVERIFY(!program.isEmpty());
    const QString kept = m_dir.filePath(QStringLiteral("stopped.pbn"));
    const qint64 wanted = 10'000'000;
    QStringList arguments{"simulate", "--script", m_script, "--contract", "4SN", "-n", QString::number(wanted),
                          "--keep", kept};
    if (json)
        arguments << QStringLiteral("--json");
    const char *name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    // Longer each time, until some deals were solved before the signal.
    for (const int waitMs : {2000, 8000, 20000}) {
        QFile::remove(kept);
        QProcess process;
        process.start(program, arguments);
        QVERIFY(process.waitForStarted());
        QTest::qWait(waitMs);
        QCOMPARE(process.state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + signal);
        const QByteArray out = process.readAllStandardOutput();
        qint64 deals = -1;
        if (json) {
            const QJsonObject report = QJsonDocument::fromJson(out).object();
            QCOMPARE(report.value(QStringLiteral("partial")).toBool(), true);
            QCOMPARE(report.value(QStringLiteral("stopped_by")).toString(), QString::fromLatin1(name));
            deals = qint64(report.value(QStringLiteral("deals")).toDouble());
        } else {
            const QString text = QString::fromUtf8(out);
            const QString start = QStringLiteral("Partial: stopped by %1 after ").arg(QString::fromLatin1(name));
            QVERIFY2(text.startsWith(start), qPrintable(text));
            deals = text.mid(start.size()).section(u' ', 0, 0).toLongLong();
        }
        QVERIFY(deals >= 0 && deals < wanted);
        QVERIFY2(err.startsWith(QStringLiteral("tetrahand: stopped by %1 after %2 of the %3 deals; the report and %4 hold those.\n")
                                    .arg(QString::fromLatin1(name), QString::number(deals), QString::number(wanted), kept)),
                 qPrintable(err));
        const RecordFile::ReadResult read = RecordFile::read(kept);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(qint64(read.record.boards.size()), deals);
        if (deals > 0)
            return;
    }
    QFAIL("no deal was solved before the signal");
}

void TestSimulateCommand::boardsSplitIntoParts_data()
{
    QTest::addColumn<QStringList>("job");
    QTest::addColumn<int>("parts");
    QTest::newRow("random boards") << QStringList{"deal", "-n", "10", "--seed", "5"} << 3;
    QTest::newRow("boards to a script") << QStringList{"deal", "--script", "@script", "-n", "10", "--seed", "5"} << 4;
    QTest::newRow("more parts than boards") << QStringList{"deal", "-n", "2", "--seed", "5"} << 3;
    QTest::newRow("analysis") << QStringList{"analyze", "@record"} << 3;
}

void TestSimulateCommand::boardsSplitIntoParts()
{
    QFETCH(QStringList, job);
    QFETCH(int, parts);
    job.replaceInStrings(QStringLiteral("@script"), m_script);
    job.replaceInStrings(QStringLiteral("@record"), m_record);
    const auto whole = run(job);
    QVERIFY2(whole.status == 0, qPrintable(whole.err));
    QByteArray written;
    for (int part = 1; part <= parts; ++part) {
        const auto one = run(job + QStringList{"--shard", QStringLiteral("%1/%2").arg(part).arg(parts)});
        QVERIFY2(one.status == 0, qPrintable(one.err));
        written += one.out;
    }
    QCOMPARE(written, whole.out);
    if (job.first() == QLatin1String("deal")) {
        const auto unseeded = run({"deal", "-n", "4", "--shard", "1/2"});
        QCOMPARE(unseeded.status, 2);
        QVERIFY(unseeded.err.contains(QStringLiteral("--shard needs --seed")));
    }
}

QTEST_GUILESS_MAIN(TestSimulateCommand)
#include "tst_simulatecommand.moc"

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
    void boardsSplitIntoParts_data();
    void boardsSplitIntoParts();

private:
    QTemporaryDir m_dir;
    QString m_script;
    QString m_record;
};

void TestSimulateCommand::initTestCase()
{
    // Every later slot reads this script, either by its path or through the "@script" placeholder,
    // so the whole test case stops here if it cannot be written.
    m_script = m_dir.filePath(QStringLiteral("notrump.dl"));
    QVERIFY(writeFile(m_script, Script));
    // A record with a byte-order mark and a comment before its first
    // board, which only the first part writes.
    const auto dealt = run({"deal", "-n", "7", "--seed", "2"});
    QCOMPARE(dealt.status, 0);
    m_record = m_dir.filePath(QStringLiteral("record.pbn"));
    // The dealt boards follow the comment unchanged, so the record ends exactly as the deal
    // command wrote it.
    QVERIFY(writeFile(m_record, "\xEF\xBB\xBF% a comment\r\n" + dealt.out));
}

void TestSimulateCommand::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // refused checks only that stderr contains the message, so rows such as "no deals" pin just
    // the start of the text.
    QTest::newRow("no question") << QStringList{} << "simulate asks one question: --contract or --lead.";
    QTest::newRow("two questions") << QStringList{"--contract", "4SN", "--lead", "3NN"}
                                   << "simulate asks one question: --contract or --lead.";
    // A contract is written as level, strain and declarer, so "4SN" is four spades by North; "4S"
    // names no declarer.
    QTest::newRow("a contract without declarer") << QStringList{"--contract", "4S"}
                                                 << "--contract: \"4S\" is not a contract: a contract is a level 1 to 7";
    QTest::newRow("two contracts to lead against") << QStringList{"--lead", "3NN,4SN"} << "--lead takes one contract";
    // With "too many deals" this row bounds the count on both sides: 0 and 100000001 are refused,
    // and 1 to 100000000 are allowed.
    QTest::newRow("no deals") << QStringList{"--contract", "4SN", "-n", "0"} << "the number of deals must be";
    QTest::newRow("a shard past the last") << QStringList{"--contract", "4SN", "--shard", "5/4"} << "--shard takes K/N";
    QTest::newRow("a vulnerability") << QStringList{"--contract", "4SN", "--vul", "neither"}
                                     << "--vul takes none, NS, EW or all (both).";
    // "Pass" is read as a contract but has no play, so it is refused for its own reason rather
    // than for its form.
    QTest::newRow("passed out") << QStringList{"--contract", "Pass"} << "A board passed out has no play to simulate";
    // One contract over the limit of 12, so the message gives both the limit and the count.
    QTest::newRow("thirteen contracts")
        << QStringList{"--contract", "1CN,2CN,3CN,4CN,5CN,6CN,7CN,1DN,2DN,3DN,4DN,5DN,6DN"}
        << "--contract: at most 12 contracts are compared at once; 13 are given.";
    // "4sn" is taken to be the same contract as "4SN", and the message names it in upper case.
    QTest::newRow("a contract twice") << QStringList{"--contract", "4SN,3NN,4sn"} << "--contract: 4SN is given twice.";
    QTest::newRow("too many deals") << QStringList{"--contract", "4SN", "-n", "100000001"}
                                    << "the number of deals must be a whole number from 1 to 100000000.";
}

// Every row runs simulate on the shared script, so the row's arguments are the only cause of the
// refusal; refused arguments end with status 2.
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
    // If the output is not a JSON object, the report is empty and "deals" reads 0, so the next
    // check fails.
    const QJsonObject report = QJsonDocument::fromJson(result.out).object();
    QCOMPARE(report.value(QStringLiteral("deals")).toInt(), 30);
    const RecordFile::ReadResult read = RecordFile::read(kept);
    QVERIFY(read.ok());
    QCOMPARE(read.record.boards.size(), 30);
    // There are two histograms indexed by tricks from 0 to 13: row 0 for North's spades, which 4SN
    // and 6SN share, and row 1 for North's notrump.
    std::array<std::array<int, 14>, 2> histograms{};
    for (const RecordBoard &board : read.record.boards) {
        const Deal deal = *board.deal();
        const DoubleDummy::Table table = DoubleDummy::solveTablesWithLibrary({deal}).first().table;
        // The tag writes notrump as NT. For 10 tricks in spades and 8 in notrump it expects "4SN
        // 10, 3NTN 8, 6SN 10".
        const QString expected = QStringLiteral("4SN %1, 3NTN %2, 6SN %1").arg(table.at(0, Deck::North)).arg(table.at(Deck::NoTrump, Deck::North));
        QCOMPARE(board.value(QStringLiteral("SimulationDeclarerTricks")), expected);
        ++histograms[0][table.at(0, Deck::North)];
        ++histograms[1][table.at(Deck::NoTrump, Deck::North)];
    }
    const QJsonArray contracts = report.value(QStringLiteral("contracts")).toArray();
    QCOMPARE(contracts.size(), 3);
    // The report's contracts follow the order given (4SN, 3NN, 6SN), so c % 2 maps c = 0 and c = 2
    // to the spade counts and c = 1 to notrump.
    for (int c = 0; c < 3; ++c) {
        const QJsonArray histogram = contracts[c].toObject().value(QStringLiteral("histogram")).toArray();
        for (int tricks = 0; tricks < 14; ++tricks)
            QCOMPARE(histogram[tricks].toInt(), histograms[c % 2][tricks]);
    }
    // Three contracts give three comparisons, which is the number of pairs among them.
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
    // 3NS is notrump by South, so West's predealt hand is the one on lead; each kept deal carries
    // its lead results in a tag.
    const auto result = run({"simulate", "--script", script, "--lead", "3NS", "-n", "12", "--json", "--keep", kept});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QJsonObject lead = QJsonDocument::fromJson(result.out).object().value(QStringLiteral("lead")).toObject();
    QStringList groups;
    for (const QJsonValue &group : lead.value(QStringLiteral("groups")).toArray())
        groups << group.toObject().value(QStringLiteral("cards")).toString();
    // Touching cards merge: SKQJ, H32 and C65. S9 and S4 stay apart because the ten through five
    // of spades lie with the other hands. The ten is printed as 10, although the predeal writes T.
    QCOMPARE(groups.join(u' '), QStringLiteral("SKQJ S9 S4 H10 H32 D8 D4 C65 C3"));

    // Each card's defence tricks are summed over all twelve kept deals, keyed by the card's text,
    // for the report check below.
    QMap<QString, int> defenceTricks;
    const RecordFile::ReadResult read = RecordFile::read(kept);
    QVERIFY(read.ok());
    QCOMPARE(read.record.boards.size(), 12);
    for (const RecordBoard &board : read.record.boards) {
        const DoubleDummy::Leads leads = DoubleDummy::solveLeadsWithLibrary(*board.deal(), Deck::South, Deck::NoTrump);
        QVERIFY(leads.ok());
        QStringList expected;
        for (const DoubleDummy::Lead &one : leads.leads) {
            // Each entry reads card and tricks, for example "SK 4"; the tag joins these entries in
            // the library's order.
            expected << QStringLiteral("%1 %2").arg(Deck::cardText(one.card)).arg(one.tricks);
            defenceTricks[Deck::cardText(one.card)] += one.tricks;
        }
        QCOMPARE(board.value(QStringLiteral("SimulationDefenceTricks")), expected.join(QStringLiteral(", ")));
    }
    for (const QJsonValue &value : lead.value(QStringLiteral("cards")).toArray()) {
        const QJsonObject card = value.toObject();
        // A card the library never listed gets 0 from value(), so the report must also give 0 for
        // it.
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
    // "make" is the share of deals on which the contract makes; by the condition above it must be
    // exactly 1.0.
    QCOMPARE(contract.value(QStringLiteral("make")).toDouble(), 1.0);
}

void TestSimulateCommand::partsAddUpToTheWhole()
{
    // The job is seeded, so the whole run and each of its shards deal the same 25 boards.
    const QStringList job{"simulate", "--script", m_script, "--contract", "4SN,3NN", "-n", "25", "--seed", "4", "--json"};
    const auto whole = run(job);
    QVERIFY2(whole.status == 0, qPrintable(whole.err));
    QStringList parts;
    // The shards are run and listed out of order, so merge-results must restore the order itself
    // to match the whole byte for byte.
    for (const char *shard : {"2/3", "1/3", "3/3"}) {
        const auto part = run(job + QStringList{"--shard", QString::fromLatin1(shard)});
        QVERIFY2(part.status == 0, qPrintable(part.err));
        // The files are named by the shard's first character: part2.json, part1.json, part3.json.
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
    // The two shards differ in seed, so they belong to two different simulations even though
    // together they name parts 1/2 and 2/2.
    const auto first = run(base + QStringList{"1/2", "--seed", "1"});
    const auto other = run(base + QStringList{"2/2", "--seed", "2"});
    const QString a = m_dir.filePath(QStringLiteral("a.json"));
    const QString b = m_dir.filePath(QStringLiteral("b.json"));
    QVERIFY(writeFile(a, first.out) && writeFile(b, other.out));
    const auto merged = run({"merge-results", a, b});
    QCOMPARE(merged.status, 1);
    QVERIFY2(merged.err.contains(QStringLiteral("different simulations")), qPrintable(merged.err));
    // The same file twice names part 1/2 twice; this too ends with status 1.
    const auto twice = run({"merge-results", a, a});
    QCOMPARE(twice.status, 1);
    QVERIFY2(twice.err.contains(QStringLiteral("part 1/2 is given twice")), qPrintable(twice.err));
}

void TestSimulateCommand::boardsSplitIntoParts_data()
{
    QTest::addColumn<QStringList>("job");
    QTest::addColumn<int>("parts");
    // Ten random boards split into three parts.
    QTest::newRow("random boards") << QStringList{"deal", "-n", "10", "--seed", "5"} << 3;
    QTest::newRow("boards to a script") << QStringList{"deal", "--script", "@script", "-n", "10", "--seed", "5"} << 4;
    // Two boards in three parts, so at least one part has no board and must write nothing that
    // breaks the concatenation.
    QTest::newRow("more parts than boards") << QStringList{"deal", "-n", "2", "--seed", "5"} << 3;
    // The seven-board record from initTestCase, with its byte-order mark and comment, analysed in
    // three parts.
    QTest::newRow("analysis") << QStringList{"analyze", "@record"} << 3;
}

void TestSimulateCommand::boardsSplitIntoParts()
{
    QFETCH(QStringList, job);
    QFETCH(int, parts);
    // The placeholders become the paths that initTestCase set.
    job.replaceInStrings(QStringLiteral("@script"), m_script);
    job.replaceInStrings(QStringLiteral("@record"), m_record);
    const auto whole = run(job);
    QVERIFY2(whole.status == 0, qPrintable(whole.err));
    // The parts' outputs are joined in order 1 to N and must equal the whole run byte for byte, so
    // only one part may write what comes before the first board.
    QByteArray written;
    for (int part = 1; part <= parts; ++part) {
        const auto one = run(job + QStringList{"--shard", QStringLiteral("%1/%2").arg(part).arg(parts)});
        QVERIFY2(one.status == 0, qPrintable(one.err));
        written += one.out;
    }
    QCOMPARE(written, whole.out);
    if (job.first() == QLatin1String("deal")) {
        // For each deal row the test also checks that a shard without a seed is refused with
        // status 2.
        const auto unseeded = run({"deal", "-n", "4", "--shard", "1/2"});
        QCOMPARE(unseeded.status, 2);
        QVERIFY(unseeded.err.contains(QStringLiteral("--shard needs --seed")));
    }
}

// The class is declared in this file, so the moc output is included at the end to give Q_OBJECT
// its code.
QTEST_GUILESS_MAIN(TestSimulateCommand)
#include "tst_simulatecommand.moc"

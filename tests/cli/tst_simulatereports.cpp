// The reports of simulate as merge-results reads them, run as the real
// program: every field of a part checked against what a part can hold, and
// the report of a simulation stopped by a signal.
#include "programrun.h"
#include "recordfile.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using TestSupport::writeFile;

using TestSupport::runProgram;

// mergeChecksEveryField reuses the script written by initTestCase and the parts it creates itself
// in m_dir.
class TestSimulateReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mergeChecksEveryField_data();
    void mergeChecksEveryField();
    void stoppedKeepsWhatIsSolved_data();
    void stoppedKeepsWhatIsSolved();

private:
    // The directory is removed with the test object, so the cached parts last for one run of the
    // test case.
    QTemporaryDir m_dir;
    QString m_script;
};

void TestSimulateReports::initTestCase()
{
    m_script = m_dir.filePath(QStringLiteral("any.dl"));
    // Accepts any deal where North has ten or more points, so many deals are accepted quickly.
    QVERIFY(writeFile(m_script, "condition hcp(north) >= 10\n"));
}

namespace {

// The value at a path of object keys and array indexes ("contracts/0/histogram/3") set.
QJsonValue withValueAt(const QJsonValue &node, QStringList path, const QJsonValue &value)
{
    // When the path is used up, the value replaces the node. The copies above are then rebuilt
    // with it, one level at a time, on the way back out.
    if (path.isEmpty())
        return value;
    const QString key = path.takeFirst();
    // A key of an array is an index, so "contracts/0/histogram/3" passes through key "contracts",
    // element 0, key "histogram", then element 3.
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        array[key.toInt()] = withValueAt(array.at(key.toInt()), path, value);
        return array;
    }
    // Any node that is not an array is treated as an object; a missing key reads as undefined,
    // becomes an empty object, and so gets added.
    QJsonObject object = node.toObject();
    object[key] = withValueAt(object.value(key), path, value);
    return object;
}

}

void TestSimulateReports::mergeChecksEveryField_data()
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
    // A shard of 1/2 of six deals holds three, so every count in it must lie between 0 and 3.
    QTest::newRow("a negative count") << "contracts" << "contracts/0/histogram/9" << QByteArray("-1")
                                      << "\"contracts[0].histogram[9]\" is -1; it must be a whole number from 0 to 3.";
    QTest::newRow("a fractional count") << "contracts" << "contracts/1/histogram/9" << QByteArray("1.5")
                                        << "\"contracts[1].histogram[9]\" is 1.5; it must be a whole number from 0 to 3.";
    // The message prints the number as Qt formats a double, so 1e300 appears as 1e+300.
    QTest::newRow("1e300 deals in the job") << "contracts" << "job/deals" << QByteArray("1e300")
                                            << "\"job.deals\" is 1e+300; it must be a whole number from 1 to 100000000.";
    QTest::newRow("more deals than the part has")
        << "contracts" << "deals" << QByteArray("4") << "\"deals\" is 4; it must be a whole number from 0 to 3.";
    // The right number given as a string is still refused, and the string is quoted back in the
    // message.
    QTest::newRow("deals as text") << "contracts" << "deals" << QByteArray("\"3\"")
                                   << "\"deals\" is \"3\"; it must be a whole number from 0 to 3.";
    QTest::newRow("a histogram of other deals")
        << "contracts" << "contracts/0/histogram" << QByteArray("[0,0,0,0,0,0,0,0,0,0,0,0,0,0]")
        << "\"contracts[0].histogram\" counts 0 deals, not the report's 3.";
    QTest::newRow("another contract") << "contracts" << "contracts/0/contract" << QByteArray("\"7NN\"")
                                      << "\"contracts[0].contract\" is \"7NN\", not 4SN as the job says.";
    // Only the first bad entry is named: 100 at index 1, although 10000 is also out of range.
    QTest::newRow("IMPs beyond the scale") << "contracts" << "comparisons/0/sums/imps" << QByteArray("[3,100,10000]")
                                           << "\"comparisons[0].sums.imps[1]\" is 100; it must be a whole number from -72 to 72.";
    QTest::newRow("matchpoints on fewer boards")
        << "contracts" << "comparisons/0/sums/half_matchpoints" << QByteArray("[2,2,2]")
        << "\"comparisons[0].sums.half_matchpoints[0]\" is 2; it must be a whole number from 3 to 3.";
    QTest::newRow("a contract given twice in the job") << "contracts" << "job/contracts" << QByteArray(R"(["4SN","4SN"])")
                                                       << "\"job.contracts\": 4SN is given twice.";
    QTest::newRow("a stopped run") << "contracts" << "partial" << QByteArray("true")
                                   << "it is the report of a simulation stopped before its end";
    // Only the start of the message is fixed, as mergeChecksEveryField compares by prefix.
    QTest::newRow("a lead beating more often than led")
        << "lead" << "lead/cards/0/beats" << QByteArray("1e9") << "\"lead.cards[0].beats\" is 1000000000; it must be";
    QTest::newRow("a card led twice") << "lead" << "lead/cards/1/card" << QByteArray("\"SK\"")
                                      << "\"lead.cards[1].card\" is SK, given before.";
}

// A report is text anyone can edit: merge-results refuses one whose fields
// no part could hold, naming the file and the field.
void TestSimulateReports::mergeChecksEveryField()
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
        // Shard 1/2 of six deals, which gives the three deals that the bounds in the rows assume.
        const auto part = runProgram(QStringList{"simulate", "--script", script, "-n", "6", "--json", "--shard", "1/2"} + asked);
        QVERIFY2(part.status == 0, qPrintable(part.err));
        QVERIFY(writeFile(fine, part.out));
        const auto taken = runProgram({"merge-results", fine});
        // The untouched part alone only draws the warning about missing parts, so each later
        // refusal comes from the edit alone.
        QVERIFY2(taken.err.startsWith(QStringLiteral("tetrahand: only some parts")), qPrintable(taken.err));
    }
    QFile read(fine);
    QVERIFY(read.open(QIODevice::ReadOnly));
    const QJsonValue original = QJsonDocument::fromJson(read.readAll()).object();
    QJsonParseError error;
    // The value is wrapped in brackets so that a scalar such as -1 or "3" parses, because a JSON
    // document must be an array or an object.
    const QJsonValue edit = QJsonDocument::fromJson("[" + value + "]", &error).array().first();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The path's parts run from the top object down, following withValueAt's key and index rules.
    const QJsonObject edited = withValueAt(original, path.split(u'/'), edit).toObject();
    const QString file = m_dir.filePath(QStringLiteral("edited%1.json"));
    QVERIFY(writeFile(file, QJsonDocument(edited).toJson()));
    const auto merged = runProgram({"merge-results", file});
    QCOMPARE(merged.status, 1);
    // Refusals read "tetrahand: FILE: " followed by the message, and are matched by prefix because
    // some row messages are only the start.
    const QString expected = QStringLiteral("tetrahand: ") + file + QStringLiteral(": ") + message;
    QVERIFY2(merged.err.startsWith(expected), qPrintable(merged.err));
    // A refused file must produce no report at all on stdout.
    QCOMPARE(merged.out, QByteArray());
}

void TestSimulateReports::stoppedKeepsWhatIsSolved_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("json");
    QTest::newRow("Ctrl+C, JSON") << int(SIGINT) << true;
    QTest::newRow("a polite kill, text") << int(SIGTERM) << false;
}

// A simulation stopped by a signal writes its report and its deals as far
// as it got, says the report is partial, and ends as a program the signal
// stopped. The solver is a stand-in that answers at once, so that deals are
// solved within moments.
void TestSimulateReports::stoppedKeepsWhatIsSolved()
{
    QFETCH(int, signal);
    QFETCH(bool, json);
    // This directory is its own, separate from m_dir, and holds the program set up with its own
    // solver.
    QTemporaryDir dir;
    const QString program = TestSupport::programWithSolver(dir.path(), "'" TETRAHAND_FAKE_SOLVER "' quick");
    // An empty path means the program could not be set up, so there is nothing to run.
    QVERIFY(!program.isEmpty());
    const QString kept = m_dir.filePath(QStringLiteral("stopped.pbn"));
    // Ten million deals keep the run going well past every wait below, so the signal always
    // arrives before the end.
    const qint64 wanted = 10'000'000;
    QStringList arguments{"simulate", "--script", m_script, "--contract", "4SN", "-n", QString::number(wanted),
                          "--keep", kept};
    if (json)
        arguments << QStringLiteral("--json");
    const char *name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    // Longer each time, until some deals were solved before the signal.
    for (const int waitMs : {2000, 8000, 20000}) {
        // The kept file from an earlier attempt is removed, so the read below sees only this
        // attempt's deals.
        QFile::remove(kept);
        TestSupport::ProgramRun how;
        how.program = program;
        const TestSupport::ProgramResult result = TestSupport::stopProgram(arguments, signal, waitMs, how);
        // A run stopped by a signal ends with 128 plus its number, for example 130 for SIGINT (2)
        // and 143 for SIGTERM (15).
        QCOMPARE(result.status, 128 + signal);
        const QString &err = result.err;
        const QByteArray &out = result.out;
        qint64 deals = -1;
        if (json) {
            const QJsonObject report = QJsonDocument::fromJson(out).object();
            QCOMPARE(report.value(QStringLiteral("partial")).toBool(), true);
            QCOMPARE(report.value(QStringLiteral("stopped_by")).toString(), QString::fromLatin1(name));
            // JSON numbers are read as doubles, so the count is read as a double and then
            // converted to an integer.
            deals = qint64(report.value(QStringLiteral("deals")).toDouble());
        } else {
            const QString text = QString::fromUtf8(out);
            const QString start = QStringLiteral("Partial: stopped by %1 after ").arg(QString::fromLatin1(name));
            QVERIFY2(text.startsWith(start), qPrintable(text));
            // The count is the first word after the fixed start: "Partial: stopped by SIGTERM
            // after 57 ..." gives 57.
            deals = text.mid(start.size()).section(u' ', 0, 0).toLongLong();
        }
        // A count equal to wanted would mean the run finished before the signal arrived.
        QVERIFY(deals >= 0 && deals < wanted);
        QVERIFY2(err.startsWith(QStringLiteral("tetrahand: stopped by %1 after %2 of the %3 deals; the report and %4 hold those.\n")
                                    .arg(QString::fromLatin1(name), QString::number(deals), QString::number(wanted), kept)),
                 qPrintable(err));
        const RecordFile::ReadResult read = RecordFile::read(kept);
        QVERIFY2(read.ok(), qPrintable(read.error));
        // The kept file holds exactly the deals the report counts, no more and no fewer.
        QCOMPARE(qint64(read.record.boards.size()), deals);
        // The test passes only once some deals were solved; an attempt with none tries again with
        // the next, longer wait.
        if (deals > 0)
            return;
    }
    // All three waits, from 2 to 20 seconds, ended with no deal solved.
    QFAIL("no deal was solved before the signal");
}

QTEST_GUILESS_MAIN(TestSimulateReports)
#include "tst_simulatereports.moc"

#include "analysistags.h"
#include "handrecordwindow.h"
#include "pbnfile.h"
#include "printedpages.h"
#include "recordfile.h"
#include "sampledeals.h"
#include "solverlibrary.h"
#include "solvertesting.h"
#include "testmain.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

using SolverTesting::FakeSolver;
using TestSupport::kit;
using namespace SampleDeals;

namespace {

QString boardText(int number, const char *dealer, const char *vulnerable, const QString &deal)
{
    return QStringLiteral("[Board \"%1\"]\n[Dealer \"%2\"]\n[Vulnerable \"%3\"]\n[Deal \"%4\"]\n\n")
        .arg(number)
        .arg(QLatin1String(dealer), QLatin1String(vulnerable), deal);
}

// Boards with different dealers and vulnerabilities, one with a hand
// missing, and one whose tags say it was analysed already (wrongly, so
// that solving it again shows).
QByteArray session()
{
    QString text = QStringLiteral("% PBN 2.1\n\n");
    text += boardText(1, "N", "None", Sample1);
    text += boardText(2, "E", "NS", Sample2);
    text += boardText(3, "S", "EW", Sample3);
    text += QStringLiteral("[Board \"4\"]\n[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 - -\"]\n\n");
    text += QStringLiteral("[Board \"5\"]\n[Dealer \"W\"]\n[Vulnerable \"All\"]\n[Deal \"%1\"]\n"
                           "[DoubleDummyTricks \"00000000000000000000\"]\n[OptimumScore \"NS 0\"]\n\n")
                .arg(OneSuitEach);
    return text.toUtf8();
}

}

class TestRecordAnalysis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SolverTesting::useRealSolver(m_connection); }
    void init();
    void cleanup() { delete window.data(); }
    void analyseAllKeepsTableAndParInTheBoards();
    void cancelHalfWay();
    void failedBoardsAreToldOnce();
    void commandsBehindADialog_data();
    void commandsBehindADialog();
    void printOffersToAnalyseFirst_data();
    void printOffersToAnalyseFirst();
    void cancelledAnalysisPrintsNothing();

private:
    void trigger(const char *action) { window->findChild<QAction *>(QString::fromLatin1(action))->trigger(); }
    bool waitForTheBatch()
    {
        return QTest::qWaitFor([this] { return !window->isAnalysing(); }, 60000);
    }

    DoubleDummy::SolverConnection m_connection;
    QTemporaryDir dir;
    QString path;
    QPointer<HandRecordWindow> window;
};

void TestRecordAnalysis::init()
{
    kit().clear();
    path = dir.filePath(QStringLiteral("session.pbn"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(session()) > 0);
    file.close();
    window = new HandRecordWindow(kit(), m_connection);
    window->show();
    QVERIFY(window->openFile(path));
}

void TestRecordAnalysis::analyseAllKeepsTableAndParInTheBoards()
{
    trigger("RecordAnalyseAll");
    QVERIFY(window->isAnalysing());
    QVERIFY(window->findChild<QProgressBar *>(QStringLiteral("AnalysisProgress"))->isVisible());
    QVERIFY(waitForTheBatch());
    QVERIFY(!window->findChild<QProgressBar *>(QStringLiteral("AnalysisProgress"))->isVisible());
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("3 of 3 boards analysed."));
    QVERIFY(kit().messages.isEmpty());

    // Each board's figures are the library's for its deal, par for the
    // board's own dealer and vulnerability.
    const QString deals[] = {Sample1, Sample2, Sample3};
    for (int i = 0; i < 3; ++i) {
        const RecordBoard &board = window->record().boards.at(i);
        const std::optional<BoardAnalysis> kept = AnalysisTags::read(board);
        QVERIFY(kept);
        const DoubleDummy::Analysis expected = DoubleDummy::solveWithLibrary(deal(deals[i]));
        QCOMPARE(*kept, DoubleDummy::boardAnalysis(expected, board.conditions()));
    }
    // Sample 3, dealer South, East-West vulnerable: East-West's 4♠ makes 620
    // and North-South's 5♥ doubled two down costs only 300 non-vulnerable.
    QCOMPARE(AnalysisTags::read(window->record().boards.at(2))->optimumScore, QStringLiteral("EW 300"));
    QCOMPARE(AnalysisTags::read(window->record().boards.at(2))->parContract, QStringLiteral("NS 5Hx"));
    QVERIFY(!AnalysisTags::read(window->record().boards.at(3)));
    // Analysed before: left as it was.
    QCOMPARE(AnalysisTags::read(window->record().boards.at(4))->tricks[0][Deck::North], 0);

    // Saved and read again, the figures are there.
    QVERIFY(window->save());
    const RecordFile::ReadResult read = RecordFile::read(path);
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(AnalysisTags::read(read.record.boards.at(1)), AnalysisTags::read(window->record().boards.at(1)));

    // Asked again, every board is solved; the old tricks tag is replaced.
    trigger("RecordAnalyseAllAgain");
    QVERIFY(waitForTheBatch());
    const RecordBoard &again = window->record().boards.at(4);
    QVERIFY(!again.hasTag(QStringLiteral("DoubleDummyTricks")));
    QCOMPARE(again.text().count(QStringLiteral("[OptimumScore")), 1);
    // North-South's grand slam in spades, all vulnerable.
    QCOMPARE(AnalysisTags::read(again)->optimumScore, QStringLiteral("NS 2210"));
    QCOMPARE(AnalysisTags::read(again)->tricks[0][Deck::North], 13);

    // One run is one step of undo.
    window->undoStack().undo();
    QCOMPARE(AnalysisTags::read(window->record().boards.at(4))->tricks[0][Deck::North], 0);
    window->undoStack().undo();
    QVERIFY(!AnalysisTags::read(window->record().boards.at(0)));

    // The selected board alone.
    window->selectBoard(2);
    trigger("RecordAnalyseBoard");
    QVERIFY(waitForTheBatch());
    QVERIFY(AnalysisTags::read(window->record().boards.at(2)));
    QVERIFY(!AnalysisTags::read(window->record().boards.at(0)));
}

// Cancelled, the batch stops at once: the window says so, keeps what came,
// and asks the solver for nothing more.
void TestRecordAnalysis::cancelHalfWay()
{
    FakeSolver solver(m_connection);
    trigger("RecordAnalyseAllAgain");
    const qint64 pid = solver.waitForSolve(deal(Sample1));
    QVERIFY(pid);
    QVERIFY(window->isAnalysing());
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("AnalysisCancel")), Qt::LeftButton);
    QVERIFY(!window->isAnalysing());
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("AnalysisCancel"))->isVisible());
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Analysis cancelled: 0 of 4 boards analysed."));
    // The solver finishes the call it was in; its answers are dropped. It
    // answers in order, so once a later request is answered they have come.
    for (const QString &next : {Sample2, Sample3, OneSuitEach}) {
        QVERIFY(FakeSolver::letGo(pid));
        QCOMPARE(solver.waitForSolve(deal(next)), pid);
    }
    QVERIFY(FakeSolver::letGo(pid));
    DoubleDummy::SolverClient later(m_connection);
    QSignalSpy answered(&later, &DoubleDummy::SolverClient::answered);
    later.solve(deal(Ladder));
    QCOMPARE(solver.waitForSolve(deal(Ladder)), pid);
    QVERIFY(FakeSolver::letGo(pid));
    QVERIFY(answered.wait(20000));
    QVERIFY(!AnalysisTags::read(window->record().boards.at(0)));
    QVERIFY(window->undoStack().count() == 0);
}

// A solver that dies answers every board with its error: the window says
// how many boards failed, once, and keeps nothing.
void TestRecordAnalysis::failedBoardsAreToldOnce()
{
    m_connection.setProgram(QStringLiteral(TETRAHAND_FAKE_SOLVER), {QStringLiteral("crash")});
    trigger("RecordAnalyseAll");
    const bool ended = waitForTheBatch();
    SolverTesting::useRealSolver(m_connection);
    QVERIFY(ended);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("0 of 3 boards analysed."));
    QCOMPARE(kit().messages.size(), 1);
    QVERIFY2(kit().messages.first().startsWith(QStringLiteral("3 boards could not be analysed: ")),
             qPrintable(kit().messages.first()));
    QCOMPARE(window->undoStack().count(), 0);
    QVERIFY(!window->isWindowModified());
}

void TestRecordAnalysis::commandsBehindADialog_data()
{
    QTest::addColumn<QString>("item");     // empty: a new board number typed in the list
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("written");  // the file the command writes, if any
    QTest::newRow("Save Diagram As") << "RecordSaveDiagramAs" << "saveFileName: Save Diagram As" << "board.svg";
    QTest::newRow("Export PDF") << "RecordExportPdf" << "saveFileName: Export PDF" << "boards.pdf";
    QTest::newRow("Print") << "RecordPrint" << "printDialog" << "printed.pdf";
    QTest::newRow("Save As") << "RecordSaveAs" << "saveFileName: Save Hand Record As" << "copy.pbn";
    QTest::newRow("board number") << "" << "messageDialog: Set the dealer" << "";
}

// A modal dialog runs the event loop, so the analysis goes on behind it and
// replaces the record: the command works on the record as it was when the
// dialog opened, and what the analysis kept meanwhile stays.
void TestRecordAnalysis::commandsBehindADialog()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, written);
    FakeSolver solver(m_connection);
    window->setAnalysisBatchSize(1);
    trigger("RecordAnalyseAllAgain");
    const qint64 pid = solver.waitForSolve(deal(Sample1));
    QVERIFY(FakeSolver::letGo(pid));
    auto analysed = [this](int index) { return AnalysisTags::read(window->record().boards.at(index)).has_value(); };
    QVERIFY(QTest::qWaitFor([&] { return analysed(0); }, 20000));

    window->selectBoard(0);
    const QString output = written.isEmpty() ? QString() : dir.filePath(written);
    kit().fileAnswers = {output};
    kit().printAnswers = {true};
    kit().printToFile = output;
    // Printing first offers to analyse what is left; the running analysis
    // goes on, so the record is printed as it is.
    kit().dialogAnswers = {item.isEmpty() || item == QLatin1String("RecordSaveAs") || item == QLatin1String("RecordSaveDiagramAs")
                               ? DialogButton::Action
                               : DialogButton::Alternate};
    bool opened = false;
    kit().onDialog = [&](const QString &call) {
        if (!call.startsWith(dialog))
            return;
        opened = true;
        QCOMPARE(solver.waitForSolve(deal(Sample2)), pid);
        QVERIFY(FakeSolver::letGo(pid));
        QVERIFY(QTest::qWaitFor([&] { return analysed(1); }, 20000));
    };
    if (item.isEmpty())
        window->setBoardNumber(0, 6);
    else
        trigger(qPrintable(item));
    kit().onDialog = nullptr;
    window->cancelAnalysis();
    QVERIFY(opened);
    QCOMPARE(kit().messages, QStringList());
    QVERIFY(analysed(0));
    QVERIFY(analysed(1));
    if (item.isEmpty()) {
        QCOMPARE(window->record().boards.at(0).number(), 6);
        QCOMPARE(window->record().boards.at(0).dealer(), int(Deck::East));
    } else {
        QVERIFY2(QFileInfo(output).size() > 0, qPrintable(output));
    }
}

void TestRecordAnalysis::printOffersToAnalyseFirst_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("pars");   // printed; -1: nothing printed
    for (const auto &[item, dialog] : {std::pair{"RecordPrint", "printDialog"},
                                       std::pair{"RecordExportPdf", "saveFileName: Export PDF"}}) {
        // Three boards have four hands and no analysis; board 5 has its par.
        QTest::addRow("%s, Analyse", item) << item << dialog << int(DialogButton::Action) << 4;
        QTest::addRow("%s, Print without", item) << item << dialog << int(DialogButton::Alternate) << 1;
        QTest::addRow("%s, Cancel", item) << item << dialog << int(DialogButton::Cancel) << -1;
    }
}

// Boards without a table and par are not printed so without a word: the
// user may analyse them first, and the pages come once the figures are in.
void TestRecordAnalysis::printOffersToAnalyseFirst()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(int, answer);
    QFETCH(int, pars);
    const QString output = dir.filePath(QStringLiteral("printed.pdf"));
    QFile::remove(output);
    kit().fileAnswers = {output};
    kit().printAnswers = {true};
    kit().printToFile = output;
    kit().dialogAnswers = {DialogButton(answer)};
    trigger(qPrintable(item));
    QCOMPARE(kit().dialogs.size(), 1);
    const MessageDialogRequest &question = kit().dialogs.first();
    QCOMPARE(question.message, QStringLiteral("Analyse 3 boards first?"));
    QCOMPARE(question.actionCaption, QStringLiteral("Analyse"));
    QCOMPARE(question.alternateCaption, QStringLiteral("Print without"));
    QVERIFY(question.alternateVisible && question.cancelVisible);
    QCOMPARE(window->isAnalysing(), answer == int(DialogButton::Action));
    if (window->isAnalysing()) {
        QVERIFY(!kit().calls.contains(dialog));
        QVERIFY(waitForTheBatch());
    }
    QCOMPARE(kit().calls.contains(dialog), pars >= 0);
    if (pars < 0) {
        QVERIFY(!QFile::exists(output));
        return;
    }
    QString error;
    const QList<PrintedPage> pages = readPrintedPages(output, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    int printed = 0;
    for (const PrintedPage &page : pages) {
        for (const PrintedWord &word : page.words)
            printed += word.text == QLatin1String("Par:");
    }
    QCOMPARE(printed, pars);

    // With every board that can be analysed analysed, nothing is asked.
    if (answer == int(DialogButton::Action)) {
        kit().clear();
        kit().fileAnswers = {output};
        kit().printAnswers = {true};
        kit().printToFile = output;
        trigger(qPrintable(item));
        QCOMPARE(kit().dialogs.size(), 0);
        QVERIFY(kit().calls.contains(dialog));
    }
}

// An analysis cancelled takes its waiting print with it.
void TestRecordAnalysis::cancelledAnalysisPrintsNothing()
{
    FakeSolver solver(m_connection);
    kit().dialogAnswers = {DialogButton::Action};
    kit().printAnswers = {true};
    kit().printToFile = dir.filePath(QStringLiteral("never.pdf"));
    trigger("RecordPrint");
    QVERIFY(solver.waitForSolve(deal(Sample1)));
    window->cancelAnalysis();
    QVERIFY(!window->isAnalysing());
    // A later analysis ends without printing either.
    SolverTesting::useRealSolver(m_connection);
    trigger("RecordAnalyseAll");
    QVERIFY(waitForTheBatch());
    QVERIFY(!kit().calls.contains(QStringLiteral("printDialog")));
}

TETRAHAND_TEST_MAIN(TestRecordAnalysis)
#include "tst_recordanalysis.moc"

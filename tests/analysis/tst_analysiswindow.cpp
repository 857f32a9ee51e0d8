#include "analysiswindow.h"
#include "app.h"
#include "onewindow.h"
#include "boardcheck.h"
#include "dealload.h"
#include "sampledeals.h"
#include "testmain.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSemaphore>
#include <QSignalSpy>

using DoubleDummy::Vulnerability;
using TestSupport::control;
using namespace SampleDeals;

namespace {

// Holds every solve until the test lets it go, so that the test decides
// how long the solver is at work.
class SolverGate {
public:
    SolverGate()
    {
        AnalysisWindow::setSolverForTesting([this](const Pbn::Deal &d) {
            m_started.release();
            if (!m_go.tryAcquire(1, 20000))
                qWarning("the solver gate was never opened");
            return DoubleDummy::analyse(d);
        });
    }
    ~SolverGate() { AnalysisWindow::setSolverForTesting({}); }
    bool waitUntilStarted() { return m_started.tryAcquire(1, 5000); }
    void open(int solves = 1) { m_go.release(solves); }

private:
    QSemaphore m_started;
    QSemaphore m_go;
};

}

class TestAnalysisWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void figures();
    void vulnerabilityChoice_data();
    void vulnerabilityChoice();
    void boardStaysResponsiveAndFiguresGoStale();
    void newestDealWins();
    void closeOrDeleteWhileWorking();
    void noWindowUntilAsked();

private:
    QLabel *label(const QString &name) const { return m_analysis->findChild<QLabel *>(name); }
    bool waitForFigures();

    std::unique_ptr<App> m_app;
    Window1 *m_board = nullptr;
    QPointer<AnalysisWindow> m_analysis;
};

void TestAnalysisWindow::initTestCase()
{
    // The application wires the main window to the Analysis window.
    m_app = std::make_unique<App>();
    QVERIFY(QTest::qWaitFor([] { return OneWindow<Window1>::open() != nullptr; }));
    m_board = OneWindow<Window1>::open();
    QVERIFY(QTest::qWaitForWindowExposed(m_board));
    m_analysis = OneWindow<AnalysisWindow>::show();
    QCOMPARE(m_analysis->objectName(), QStringLiteral("AnalysisWindow"));
    QCOMPARE(OneWindow<AnalysisWindow>::show(), m_analysis.data());
}

void TestAnalysisWindow::init()
{
    Module1::Initialize();
    TestSupport::kit().clear();
}

bool TestAnalysisWindow::waitForFigures()
{
    return QTest::qWaitFor([this] { return !m_analysis->isWorking(); }, 20000);
}

void TestAnalysisWindow::figures()
{
    m_analysis->setVulnerability(Vulnerability::None);
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(m_analysis->isVisible());
    QVERIFY(waitForFigures());

    // The solver's published table for this deal.
    const QStringList rows = {"N", "S", "E", "W"};
    const QStringList strains = {"NT", "S", "H", "D", "C"};
    const QList<QStringList> expected = {
        {"4", "3", "9", "8", "3"},
        {"4", "3", "9", "8", "3"},
        {"8", "10", "4", "4", "9"},
        {"8", "10", "4", "4", "9"},
    };
    for (int r = 0; r < 4; ++r) {
        for (int s = 0; s < 5; ++s) {
            QLabel *cell = label(QStringLiteral("Tricks_%1_%2").arg(rows[r], strains[s]));
            QVERIFY(cell);
            QCOMPARE(cell->text(), expected[r][s]);
        }
    }
    // North 73.QJT.AQ54.T752: Q J A Q = 2 + 1 + 4 + 2.
    QCOMPARE(label(QStringLiteral("Points_N"))->text(), QStringLiteral("9"));
    QCOMPARE(label(QStringLiteral("Length_W_S"))->text(), QStringLiteral("7"));
    QCOMPARE(label(QStringLiteral("Length_S_S"))->text(), QStringLiteral("1"));
    QCOMPARE(label(QStringLiteral("ParScore"))->text(), QStringLiteral("East-West +300"));
    QCOMPARE(label(QStringLiteral("ParContracts"))->text(), QStringLiteral("5\u2665x by North-South, 2 down"));
    QVERIFY(!m_analysis->findChild<QProgressBar *>(QStringLiteral("Busy"))->isVisible());
    QVERIFY(!m_analysis->isStale());
}

void TestAnalysisWindow::vulnerabilityChoice_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("contract");
    QTest::newRow("None") << 0 << "East-West +300" << "5\u2665x by North-South, 2 down";
    QTest::newRow("NS") << 1 << "East-West +420" << "4\u2660 by East-West";
    QTest::newRow("EW") << 2 << "East-West +300" << "5\u2665x by North-South, 2 down";
    QTest::newRow("All") << 3 << "East-West +500" << "5\u2665x by North-South, 2 down";
}

// Choosing a vulnerability shows its par at once, without solving again.
void TestAnalysisWindow::vulnerabilityChoice()
{
    QFETCH(int, index);
    QFETCH(QString, score);
    QFETCH(QString, contract);
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(waitForFigures());

    auto *chooser = m_analysis->findChild<QComboBox *>(QStringLiteral("Vulnerability"));
    QVERIFY(chooser);
    QCOMPARE(chooser->count(), 4);
    QCOMPARE(chooser->itemText(index), QString::fromLatin1(QTest::currentDataTag()));
    chooser->setCurrentIndex(index);
    QVERIFY(!m_analysis->isWorking());
    QCOMPARE(label(QStringLiteral("ParScore"))->text(), score);
    QCOMPARE(label(QStringLiteral("ParContracts"))->text(), contract);
}

void TestAnalysisWindow::boardStaysResponsiveAndFiguresGoStale()
{
    SolverGate gate;
    QCOMPARE(DealLoad::loadDeal(deal(Ladder)), QString());
    m_analysis->showDeal(*DealLoad::shownDeal());
    QVERIFY(gate.waitUntilStarted());
    QVERIFY(m_analysis->isWorking());
    QVERIFY(m_analysis->findChild<QProgressBar *>(QStringLiteral("Busy"))->isVisible());
    QVERIFY(label(QStringLiteral("Status"))->text().startsWith(QStringLiteral("Working")));
    QCOMPARE(label(QStringLiteral("Tricks_N_NT"))->text(), QString());

    // A click on the board while the solver works is handled at once.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(m_board->checkBox(Deck::boxIndex(Deck::North, 1)), Qt::LeftButton, {},
                      QPoint(8, 8));
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(control<QLineEdit>(m_board, "TextField1")->text(), QStringLiteral("38"));
    QVERIFY(!Module1::HandsDisplayed);
    QVERIFY(m_analysis->isWorking());

    // The main window reported the change; the figures are the old deal's.
    QVERIFY(m_analysis->isStale());
    QCOMPARE(label(QStringLiteral("Status"))->text(),
             QStringLiteral("These figures belong to the previous deal. Show the hands to analyse the new one."));

    QSignalSpy finished(m_analysis, &AnalysisWindow::analysisFinished);
    gate.open();
    QVERIFY(finished.wait(20000));
    QVERIFY(m_analysis->isStale());
    QVERIFY(!label(QStringLiteral("Tricks_N_NT"))->text().isEmpty());
    QVERIFY(!m_analysis->findChild<QGroupBox *>()->isEnabled());

    // Showing the hands again analyses the deal now on the board: North
    // has taken the ace of diamonds from South instead of the ace of spades.
    m_board->checkBox(Deck::boxIndex(Deck::North, Deck::cardNumber(2, 1)))->click();
    control<QPushButton>(m_board, "GenerateHand")->click();
    QVERIFY(!m_analysis->isStale());
    QVERIFY(gate.waitUntilStarted());
    QVERIFY(m_analysis->isWorking());
    gate.open();
    QVERIFY(waitForFigures());
    QVERIFY(m_analysis->findChild<QGroupBox *>()->isEnabled());
}

// A deal asked for while another is being solved replaces it: only the last
// one's figures are shown.
void TestAnalysisWindow::newestDealWins()
{
    SolverGate gate;
    QSignalSpy finished(m_analysis, &AnalysisWindow::analysisFinished);
    m_analysis->showDeal(deal(Ladder));
    QVERIFY(gate.waitUntilStarted());
    m_analysis->showDeal(deal(Sample1));
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(m_analysis->isWorking());
    gate.open(2);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!m_analysis->isWorking());
    QCOMPARE(label(QStringLiteral("Tricks_W_S"))->text(), QStringLiteral("10"));
    QCOMPARE(label(QStringLiteral("Points_N"))->text(), QStringLiteral("9"));
}

void TestAnalysisWindow::closeOrDeleteWhileWorking()
{
    SolverGate gate;
    m_analysis->showDeal(deal(Ladder));
    QVERIFY(gate.waitUntilStarted());
    QVERIFY(m_analysis->close());
    QVERIFY(!m_analysis->isVisible());
    QVERIFY(m_board->isVisible());
    gate.open();

    // Closing the window throws it away; the solve ends on its own and its
    // result goes nowhere.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_analysis);
    m_analysis = OneWindow<AnalysisWindow>::show();
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(gate.waitUntilStarted());
    delete m_analysis.data();
    gate.open();
    m_analysis = OneWindow<AnalysisWindow>::show();
    QVERIFY(!m_analysis->isWorking());
}

void TestAnalysisWindow::noWindowUntilAsked()
{
    OneWindow<AnalysisWindow>::destroy();
    // Without a window, board changes and shown hands create none.
    QCOMPARE(DealLoad::loadDeal(deal(Ladder)), QString());
    m_board->checkBox(Deck::boxIndex(Deck::North, 1))->click();
    m_board->checkBox(Deck::boxIndex(Deck::North, 1))->click();
    control<QPushButton>(m_board, "GenerateHand")->click();
    QVERIFY(Module1::HandsDisplayed);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("AnalysisWindow"));
    m_analysis = OneWindow<AnalysisWindow>::show();
    QVERIFY(!m_analysis->isWorking());
}

TETRAHAND_TEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"

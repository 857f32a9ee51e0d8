/*
 * Tests the Analysis window through the application that owns it. One App is built for the whole
 * run; its main window (the board) and its Analysis window are kept in fields, and init resets the
 * board and the recording toolkit before each test. The real solver supplies the figures wherever
 * exact tricks, points and par are checked. Tests about timing put a FakeSolver in its place,
 * which holds each solve until letGo releases it, so a test can act while the window is working.
 * The same window is reused unless freshWindow replaces it, and m_analysis is a QPointer, so a
 * window deleted by closing or by delete reads as null.
 */
#include "accessibility.h"
#include "analysiswindow.h"
#include "app.h"
#include "onewindow.h"
#include "boardcheck.h"
#include "dealload.h"
#include "boardfacts.h"
#include "figuretable.h"
#include "lin.h"
#include "menuitems.h"
#include "leadspanel.h"
#include "sampledeals.h"
#include "solvertesting.h"
#include "testmain.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

#include <csignal>

using DoubleDummy::Vulnerability;
using SolverTesting::FakeSolver;
using TestSupport::control;
using namespace SampleDeals;

class TestAnalysisWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void figures();
    void tablesForAScreenReader();
    void everyControlByKeyboardAndByName();
    void resultsAreAnnounced();
    void dealerChosenForTheBoard();
    void vulnerabilityChoice_data();
    void vulnerabilityChoice();
    void boardStaysResponsiveAndFiguresGoStale();
    void newestDealWins();
    void closeOrDeleteWhileWorking();
    void askingAgainAfterAFailure_data();
    void askingAgainAfterAFailure();
    void noWindowUntilAsked();

private:
    // Returns nullptr when the window has no label of that name.
    QLabel *label(const QString &name) const { return m_analysis->findChild<QLabel *>(name); }
    bool waitForFigures();
    void freshWindow();

    // Built once in initTestCase and kept for every test.
    std::unique_ptr<App> m_app;
    Window1 *m_board = nullptr;
    // Goes null by itself when the window is deleted, which closeOrDeleteWhileWorking relies on.
    QPointer<AnalysisWindow> m_analysis;
};

void TestAnalysisWindow::initTestCase()
{
    // The application wires the main window to the Analysis window.
    m_app = std::make_unique<App>(TestSupport::kit());
    // The real solver, because these tests compare exact figures.
    SolverTesting::useRealSolver(m_app->solver());
    // The main window need not be open as soon as App is built, so this waits until open() returns
    // it.
    QVERIFY(QTest::qWaitFor([this] { return m_app->mainWindow().open() != nullptr; }));
    m_board = m_app->mainWindow().open();
    QVERIFY(QTest::qWaitForWindowExposed(m_board));
    m_analysis = m_app->analysisWindow().show();
    QCOMPARE(m_analysis->objectName(), QStringLiteral("AnalysisWindow"));
    // A second show() returns the same window, not a new one.
    QCOMPARE(m_app->analysisWindow().show(), m_analysis.data());
}

void TestAnalysisWindow::init()
{
    // Starts each test from the same empty board, with nothing left in the toolkit's record from
    // the test before.
    m_board->module1().Initialize();
    TestSupport::kit().clear();
}

void TestAnalysisWindow::freshWindow()
{
    // After destroy, show() builds a new window, free of any earlier request or state.
    m_app->analysisWindow().destroy();
    m_analysis = m_app->analysisWindow().show();
}

bool TestAnalysisWindow::waitForFigures()
{
    // Polls for up to 20 seconds, long enough for the real solver; false if the window is still
    // working by then.
    return QTest::qWaitFor([this] { return !m_analysis->isWorking(); }, 20000);
}

void TestAnalysisWindow::figures()
{
    // Par depends on vulnerability, so it is fixed before the deal is shown; vulnerabilityChoice
    // shows how par changes with each choice.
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
    // Each cell's label is named after its seat and strain; for example r = 2, s = 1 gives
    // "Tricks_E_S", which expects 10.
    for (int r = 0; r < 4; ++r) {
        for (int s = 0; s < 5; ++s) {
            QLabel *cell = label(QStringLiteral("Tricks_%1_%2").arg(rows[r], strains[s]));
            QVERIFY(cell);
            QCOMPARE(cell->text(), expected[r][s]);
        }
    }
    // North 73.QJT.AQ54.T752: Q J A Q = 2 + 1 + 4 + 2.
    QCOMPARE(label(QStringLiteral("Points_N"))->text(), QStringLiteral("9"));
    // West's spades and South's spades: seven and one.
    QCOMPARE(label(QStringLiteral("Length_W_S"))->text(), QStringLiteral("7"));
    QCOMPARE(label(QStringLiteral("Length_S_S"))->text(), QStringLiteral("1"));
    QCOMPARE(label(QStringLiteral("ParScore"))->text(), QStringLiteral("East-West +300"));
    QCOMPARE(label(QStringLiteral("ParContracts"))->text(), QStringLiteral("5\u2665x by North-South, 2 down"));
    // After the solve, the busy bar is hidden and the figures belong to the deal on show.
    QVERIFY(!m_analysis->findChild<QProgressBar *>(QStringLiteral("Busy"))->isVisible());
    QVERIFY(!m_analysis->isStale());
}

// The figures read as two tables with headers, and par as one sentence.
void TestAnalysisWindow::tablesForAScreenReader()
{
    m_analysis->setVulnerability(Vulnerability::None);
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(waitForFigures());

    auto tableOf = [this](const char *name) {
        return QAccessible::queryAccessibleInterface(m_analysis->findChild<QWidget *>(QString::fromLatin1(name)));
    };
    QAccessibleInterface *tricks = tableOf("TricksTable");
    QVERIFY(tricks);
    QCOMPARE(tricks->role(), QAccessible::Table);
    QCOMPARE(tricks->text(QAccessible::Name), QStringLiteral("Double-dummy tricks"));
    QAccessibleTableInterface *table = tricks->tableInterface();
    QVERIFY(table);
    // Four seats by five strains.
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->rowDescription(3), QStringLiteral("West"));
    QCOMPARE(table->columnDescription(0), QStringLiteral("notrump"));

    // Row 0 is North, and column 2 is hearts in the order notrump, spades, hearts, diamonds,
    // clubs.
    QAccessibleInterface *cell = table->cellAt(0, 2);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("North, hearts, 9 tricks"));
    QCOMPARE(cell->parent(), tricks);
    QAccessibleTableCellInterface *position = cell->tableCellInterface();
    QVERIFY(position);
    QCOMPARE(position->rowIndex(), 0);
    QCOMPARE(position->columnIndex(), 2);
    QCOMPARE(position->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("hearts"));
    QCOMPARE(position->columnHeaderCells().value(0)->role(), QAccessible::ColumnHeader);
    QCOMPARE(position->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("North"));
    QCOMPARE(position->rowHeaderCells().value(0)->role(), QAccessible::RowHeader);
    QVERIFY(!cell->rect().isEmpty());

    // Read in order: the header row, then each row's header and its cells;
    // the labels themselves are not read a second time.
    QCOMPARE(tricks->childCount(), 5 + 4 * 6);
    QStringList read;
    for (int i = 0; i < 7; ++i)
        read << tricks->child(i)->text(QAccessible::Name);
    QCOMPARE(read, (QStringList{"notrump", "spades", "hearts", "diamonds", "clubs", "North", "North, notrump, 4 tricks"}));
    // Cell (0, 2) comes after the 5 column headers, North's row header and 2 cells: index 8.
    QCOMPARE(tricks->indexOfChild(cell), 5 + 1 + 2);
    QCOMPARE(table->cellAt(3, 4)->text(QAccessible::Name), QStringLiteral("West, clubs, 9 tricks"));

    QAccessibleTableInterface *hands = tableOf("HandsTable")->tableInterface();
    QVERIFY(hands);
    QCOMPARE(hands->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("North, 9 high-card points"));
    QCOMPARE(hands->cellAt(3, 1)->text(QAccessible::Name), QStringLiteral("West, spades, 7 cards"));
    QCOMPARE(hands->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("South, spades, 1 card"));

    const QString par = QStringLiteral("Par East-West plus 300: 5 hearts doubled by North-South, 2 down.");
    QCOMPARE(QAccessible::queryAccessibleInterface(label(QStringLiteral("ParScore")))->text(QAccessible::Name), par);
    QCOMPARE(QAccessible::queryAccessibleInterface(label(QStringLiteral("ParContracts")))->text(QAccessible::Name),
             QStringLiteral("5 hearts doubled by North-South, 2 down"));

    // Several contracts, an overtrick, notrump and a passed-out board.
    DoubleDummy::Par several;
    several.score = 430;
    // As the expected sentence shows, the fourth field 1 is read as one overtrick and strain 0 as
    // spades; two contracts are joined with "or".
    several.contracts = {{3, Deck::NoTrump, QStringLiteral("NS"), 1, 0}, {4, 0, QStringLiteral("N"), 0, 0}};
    QCOMPARE(spokenPar(several),
             QStringLiteral("Par North-South plus 430: 3 notrump plus 1 by North-South, or 4 spades by North."));
    // A default Par has score 0 and no contracts, which is read as passed out.
    QCOMPARE(spokenPar(DoubleDummy::Par{}), QStringLiteral("Par 0: passed out."));
}

// The figures are spoken as they arrive, wherever the reader is.
void TestAnalysisWindow::resultsAreAnnounced()
{
    QStringList spoken;
    // The listener lambda captures nothing, so it reaches the local list through this static
    // pointer, which is cleared before the list goes out of scope.
    static QStringList *heard = nullptr;
    heard = &spoken;
    QVERIFY(TestSupport::listenToAccessibility([](QAccessibleEvent *event) {
        const QString text = TestSupport::announcement(event);
        if (heard && !text.isEmpty())
            *heard << text;
    }));
    freshWindow();
    // Gives the window its dealer and its vulnerability together.
    m_analysis->setBoard(Deck::North, Vulnerability::None);
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(waitForFigures());
    TestSupport::stopListening();
    heard = nullptr;
    // Exactly one announcement: the end of the solve together with the par sentence.
    QCOMPARE(spoken, QStringList{QStringLiteral("Double-dummy analysis done. Par East-West plus 300: "
                                                "5 hearts doubled by North-South, 2 down.")});
}

// Tab reaches each table and par, each control says what it is and holds,
// the arrows walk a table's cells, and the strain is chosen by its letter.
void TestAnalysisWindow::everyControlByKeyboardAndByName()
{
    m_analysis->setVulnerability(Vulnerability::None);
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(waitForFigures());
    // The leads panel finishes on its own schedule; the walk below counts only enabled widgets, so
    // it waits for the panel too.
    QTRY_VERIFY(!m_analysis->findChild<LeadsPanel *>()->isWorking());
    QCOMPARE(QAccessible::queryAccessibleInterface(m_analysis)->role(), QAccessible::Window);

    QStringList tabStops;
    QWidget *start = m_analysis->findChild<QWidget *>(QStringLiteral("HandsTable"));
    QWidget *widget = start;
    do {
        // A tab stop takes Tab focus, is visible within the window and is enabled.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(m_analysis) && widget->isEnabled()) {
            tabStops << widget->objectName();
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
            // A drop-down is read with its label and its choice.
            if (auto *box = qobject_cast<QComboBox *>(widget)) {
                QVERIFY2(!iface->text(QAccessible::Value).isEmpty(), qPrintable(widget->objectName()));
                // For example, the strain drop-down reads as "Strain: hearts" when hearts is
                // chosen.
                QVERIFY2(iface->text(QAccessible::Name).endsWith(QStringLiteral(": ") + box->currentText()),
                         qPrintable(iface->text(QAccessible::Name)));
            }
        }
        widget = widget->nextInFocusChain();
    } while (widget != start && m_analysis->isAncestorOf(widget));
    for (const char *name : {"HandsTable", "TricksTable", "Vulnerability", "ParScore", "ParContracts", "LeadsStrain"})
        QVERIFY2(tabStops.contains(QLatin1String(name)), qPrintable(tabStops.join(u' ')));

    auto *tricks = m_analysis->findChild<FigureTable *>(QStringLiteral("TricksTable"));
    // Key presses only reach the table's focus while its window is active.
    m_analysis->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_analysis));
    tricks->setFocus(Qt::TabFocusReason);
    // Starting from the first cell, two Rights and a Down reach row 1, column 2: South, hearts.
    QTest::keyClick(tricks, Qt::Key_Right);
    QTest::keyClick(tricks, Qt::Key_Right);
    QTest::keyClick(tricks, Qt::Key_Down);
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(tricks)->tableInterface();
    QVERIFY(table->cellAt(1, 2)->state().focused);
    QVERIFY(!table->cellAt(0, 0)->state().focused);
    QCOMPARE(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("South, hearts, 9 tricks"));

    auto *strain = m_analysis->findChild<QComboBox *>(QStringLiteral("LeadsStrain"));
    for (const auto &[key, name] : {std::pair{Qt::Key_H, "hearts"}, {Qt::Key_N, "notrump"}, {Qt::Key_S, "spades"}}) {
        // Letters typed close together search as one word.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClick(strain, key);
        QCOMPARE(QAccessible::queryAccessibleInterface(strain)->text(QAccessible::Value), QLatin1String(name));
        QCOMPARE(QAccessible::queryAccessibleInterface(strain)->text(QAccessible::Name),
                 QStringLiteral("Strain: ") + QLatin1String(name));
    }
    // After the S, the current strain's data is 0, the number par contracts also use for spades.
    QCOMPARE(strain->currentData().toInt(), 0);
}

// The dealer is the user's to choose too; the board on the main window
// takes it, and its diagram and link keep the hand record's number and gain
// the table.
void TestAnalysisWindow::dealerChosenForTheBoard()
{
    // Board 7 of a hand record; its dealer is South, as the check below shows.
    const RecordBoard source = RecordBoard::fresh(7, deal(Sample3));
    QVERIFY(m_board->putDeal(deal(Sample3), source.conditions()));
    m_board->setSourceBoard(source);
    m_analysis = m_app->analysisWindow().show();
    m_analysis->setBoard(source.dealer(), source.vulnerability());
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(waitForFigures());

    auto *dealer = m_analysis->findChild<QComboBox *>(QStringLiteral("Dealer"));
    QCOMPARE(dealer->currentText(), QStringLiteral("South"));
    // Typing W in the drop-down picks West.
    QTest::keyClick(dealer, Qt::Key_W);
    QCOMPARE(m_analysis->dealer(), int(Deck::West));
    // The board takes the new dealer and keeps the hand record's vulnerability.
    QCOMPARE(m_board->conditions().dealer, int(Deck::West));
    QCOMPARE(m_board->conditions().vulnerability, source.vulnerability());

    const std::optional<RecordBoard> shown = m_board->shownBoard();
    QVERIFY(shown);
    QCOMPARE(shown->number(), 7);
    QCOMPARE(shown->dealer(), int(Deck::West));
    // The board on show now carries the trick table.
    QVERIFY(BoardFacts::trickTable(*shown));
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board));
    // Enables the menu items for the board, so the link action can be triggered.
    TestSupport::routedMenuBar(m_board)->enableItemsFor(m_board);
    TestSupport::menuItem(m_board, "DealCopyHandviewerLink")->trigger();
    // The link is percent-decoded before its board name is looked for.
    const QString link = QUrl::fromPercentEncoding(QGuiApplication::clipboard()->text().toLatin1());
    QVERIFY2(link.contains(QStringLiteral("ah|Board 7|")), qPrintable(link));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(Lin::handviewerUrl(*shown).toEncoded()));

    // Another deal on show is no longer board 7.
    m_board->module1().Initialize();
    QVERIFY(m_board->putDeal(deal(Sample1), {}));
    // Number 0 marks a board that comes from no hand record.
    QCOMPARE(m_board->shownBoard()->number(), 0);
}

void TestAnalysisWindow::vulnerabilityChoice_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("contract");
    // Row names are the drop-down's item texts, in its order; only North-South vulnerable changes
    // the par contract, while the score differs for North-South and All.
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
    // Ties each data row to the item at its index.
    QCOMPARE(chooser->itemText(index), QString::fromLatin1(QTest::currentDataTag()));
    chooser->setCurrentIndex(index);
    // Par is worked out from the figures already solved, so changing the choice starts no solve.
    QVERIFY(!m_analysis->isWorking());
    QCOMPARE(label(QStringLiteral("ParScore"))->text(), score);
    QCOMPARE(label(QStringLiteral("ParContracts"))->text(), contract);
}

void TestAnalysisWindow::boardStaysResponsiveAndFiguresGoStale()
{
    // Lives until the test ends; its destructor kills any held process and restores the real
    // solver.
    FakeSolver solver(m_app->solver());
    // An empty text means the deal loaded.
    QCOMPARE(DealLoad::loadDeal(m_board->module1(), deal(Ladder)), QString());
    const Deal ladder = *m_board->shownDeal();
    m_analysis->showDeal(ladder);
    const qint64 first = solver.waitForSolve(ladder);
    QVERIFY(first);
    QVERIFY(m_analysis->isWorking());
    QVERIFY(m_analysis->findChild<QProgressBar *>(QStringLiteral("Busy"))->isVisible());
    QVERIFY(label(QStringLiteral("Status"))->text().startsWith(QStringLiteral("Working")));
    // No tricks are shown while the solve is held.
    QCOMPARE(label(QStringLiteral("Tricks_N_NT"))->text(), QString());

    // A click on the board while the solver works is handled at once.
    QTest::mouseClick(m_board->checkBox(Deck::boxIndex(Deck::North, 1)), Qt::LeftButton, {},
                      QPoint(8, 8));
    QCOMPARE(control<QLineEdit>(m_board, "TextField1")->text(), QStringLiteral("38"));
    // The click hid the hands on the board.
    QVERIFY(!m_board->module1().HandsDisplayed);
    QVERIFY(m_analysis->isWorking());

    // The main window reported the change; the figures are the old deal's.
    QVERIFY(m_analysis->isStale());
    QCOMPARE(label(QStringLiteral("Status"))->text(),
             QStringLiteral("These figures belong to the previous deal. Show the hands to analyse the new one."));

    // Set up before letGo, so the signal cannot be missed.
    QSignalSpy finished(m_analysis, &AnalysisWindow::analysisFinished);
    QVERIFY(FakeSolver::letGo(first));
    QVERIFY(finished.wait(20000));
    // The old deal's figures arrive but stay marked stale, and the first group box found stays
    // disabled.
    QVERIFY(m_analysis->isStale());
    QVERIFY(!label(QStringLiteral("Tricks_N_NT"))->text().isEmpty());
    QVERIFY(!m_analysis->findChild<QGroupBox *>()->isEnabled());

    // Showing the hands again analyses the deal now on the board: North
    // has taken the ace of diamonds from South instead of the ace of spades.
    m_board->checkBox(Deck::boxIndex(Deck::North, Deck::cardNumber(2, 1)))->click();
    control<QPushButton>(m_board, "GenerateHand")->click();
    // Showing the hands clears the stale mark at once, before the new solve starts.
    QVERIFY(!m_analysis->isStale());
    const qint64 second = solver.waitForSolve(*m_board->shownDeal());
    QVERIFY(second);
    QVERIFY(m_analysis->isWorking());
    QVERIFY(FakeSolver::letGo(second));
    QVERIFY(waitForFigures());
    QVERIFY(m_analysis->findChild<QGroupBox *>()->isEnabled());
}

// A deal asked for while another is being solved replaces it at once: its
// hands are on show straight away, the older requests are dropped, and only
// the last one's figures are shown.
void TestAnalysisWindow::newestDealWins()
{
    FakeSolver solver(m_app->solver());
    // Counts finished analyses from before the first request.
    QSignalSpy finished(m_analysis, &AnalysisWindow::analysisFinished);
    m_analysis->showDeal(deal(Ladder));
    const qint64 oldest = solver.waitForSolve(deal(Ladder));
    QVERIFY(oldest);
    // Two more requests while the first is held.
    m_analysis->showDeal(deal(Sample1));
    m_analysis->showDeal(deal(Sample3));
    QVERIFY(m_analysis->isWorking());
    // North 73.QJT.AQ54.T752 and West AKJ9842.K.T8.J93 of the newest deal.
    QCOMPARE(label(QStringLiteral("Points_N"))->text(), QStringLiteral("9"));
    QCOMPARE(label(QStringLiteral("Length_W_S"))->text(), QStringLiteral("7"));
    // The newest deal's tricks are not known yet.
    QCOMPARE(label(QStringLiteral("Tricks_W_S"))->text(), QString());

    // The solver finishes the deal it is on, skips the one in between and
    // solves the newest.
    QVERIFY(FakeSolver::letGo(oldest));
    const qint64 newest = solver.waitForSolve(deal(Sample3));
    // The same process serves the next request.
    QCOMPARE(newest, oldest);
    // The deal in between was never sent to the solver.
    QCOMPARE(solver.solvesOf(deal(Sample1)), 0);
    QVERIFY(m_analysis->isWorking());
    // Results for the oldest deal were dropped, so no finished signal yet.
    QCOMPARE(finished.count(), 0);
    QVERIFY(FakeSolver::letGo(newest));
    QVERIFY(finished.wait(20000));
    // Three requests, one finished signal.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!m_analysis->isWorking());
    QCOMPARE(label(QStringLiteral("Tricks_W_S"))->text(), QStringLiteral("10"));
    QCOMPARE(label(QStringLiteral("Points_N"))->text(), QStringLiteral("9"));
}

// Closing the window throws it away and drops its request, and so does
// deleting it, as the application does when it ends.
void TestAnalysisWindow::closeOrDeleteWhileWorking()
{
    FakeSolver solver(m_app->solver());
    m_analysis->showDeal(deal(Ladder));
    const qint64 first = solver.waitForSolve(deal(Ladder));
    QVERIFY(first);
    // Closing hides this window and leaves the board open.
    QVERIFY(m_analysis->close());
    QVERIFY(!m_analysis->isVisible());
    QVERIFY(m_board->isVisible());
    // The deferred delete runs, and the QPointer goes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_analysis);
    // Releases the solve of the closed window's request.
    QVERIFY(FakeSolver::letGo(first));

    m_analysis = m_app->analysisWindow().show();
    QSignalSpy finished(m_analysis, &AnalysisWindow::analysisFinished);
    m_analysis->showDeal(deal(Sample3));
    const qint64 second = solver.waitForSolve(deal(Sample3));
    // The same solver process takes the new window's request.
    QCOMPARE(second, first);
    // Deleted in the middle of its solve.
    delete m_analysis.data();
    QVERIFY(FakeSolver::letGo(second));
    // The same solver serves the next window; the deleted one heard nothing.
    m_analysis = m_app->analysisWindow().show();
    QSignalSpy nextFinished(m_analysis, &AnalysisWindow::analysisFinished);
    m_analysis->showDeal(deal(Sample1));
    // The third window's request goes to the same process again.
    QCOMPARE(solver.waitForSolve(deal(Sample1)), first);
    QVERIFY(FakeSolver::letGo(first));
    QVERIFY(nextFinished.wait(20000));
    // The deleted window's spy saw nothing, even though its solve was released.
    QCOMPARE(finished.count(), 0);
    m_analysis = m_app->analysisWindow().show();
    // show() returns the living window, and it is idle.
    QVERIFY(!m_analysis->isWorking());
}

void TestAnalysisWindow::askingAgainAfterAFailure_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("error");
    QTest::newRow("solver killed twice") << false
                                         << "The double-dummy solver stopped unexpectedly (Process crashed).";
    // Only the start of the error is compared, because the system's reason follows the
    // parenthesis.
    QTest::newRow("solver missing") << true << "The double-dummy solver could not be started (";
}

// The error is shown; asking again for the same deal solves it again.
void TestAnalysisWindow::askingAgainAfterAFailure()
{
    QFETCH(bool, missing);
    QFETCH(QString, error);
    freshWindow();
    QSignalSpy finished(m_analysis, &AnalysisWindow::analysisFinished);
    std::optional<FakeSolver> solver;
    if (missing) {
        // A path in the isolated home where no program exists.
        m_app->solver().setProgram(QDir(TestSupport::home()).filePath(QStringLiteral("no-such-solver")));
    } else {
        solver.emplace(m_app->solver());
    }
    m_analysis->showDeal(deal(Ladder));
    qint64 first = 0;
    if (!missing) {
        // A solver that dies is replaced and asked again, once.
        first = solver->waitForSolve(deal(Ladder));
        QVERIFY(first);
        QVERIFY(::kill(pid_t(first), SIGKILL) == 0);
        // Skip 1 waits for the second start on the deal, made by the replacement process.
        first = solver->waitForSolve(deal(Ladder), 1);
        QVERIFY(first);
        // The replacement dies too, and no third attempt follows.
        QVERIFY(::kill(pid_t(first), SIGKILL) == 0);
    }
    QVERIFY(finished.wait(20000));
    QVERIFY(!m_analysis->isWorking());
    QVERIFY2(label(QStringLiteral("Status"))->text().startsWith(error),
             qPrintable(label(QStringLiteral("Status"))->text()));
    // A failed solve leaves no figures.
    QCOMPARE(label(QStringLiteral("Tricks_N_NT"))->text(), QString());

    if (!solver)
        solver.emplace(m_app->solver());
    const int solvedBefore = solver->solvesOf(deal(Ladder));
    m_analysis->showDeal(deal(Ladder));
    QVERIFY(m_analysis->isWorking());
    const qint64 again = solver->waitForSolve(deal(Ladder), solvedBefore);
    QVERIFY(again);
    QVERIFY(FakeSolver::letGo(again));
    QVERIFY(finished.wait(20000));
    QVERIFY(!label(QStringLiteral("Tricks_N_NT"))->text().isEmpty());
    // A successful solve clears the error.
    QCOMPARE(label(QStringLiteral("Status"))->text(), QString());
}

void TestAnalysisWindow::noWindowUntilAsked()
{
    m_app->analysisWindow().destroy();
    // Without a window, board changes and shown hands create none.
    QCOMPARE(DealLoad::loadDeal(m_board->module1(), deal(Ladder)), QString());
    // Clicking twice leaves the box as it was, after two board changes.
    m_board->checkBox(Deck::boxIndex(Deck::North, 1))->click();
    m_board->checkBox(Deck::boxIndex(Deck::North, 1))->click();
    control<QPushButton>(m_board, "GenerateHand")->click();
    QVERIFY(m_board->module1().HandsDisplayed);
    // No top-level widget is an Analysis window.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("AnalysisWindow"));
    m_analysis = m_app->analysisWindow().show();
    // A window made afterwards is idle, since the earlier changes left it nothing to solve.
    QVERIFY(!m_analysis->isWorking());
}

TETRAHAND_TEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"

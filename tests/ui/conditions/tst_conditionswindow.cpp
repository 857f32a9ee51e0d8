/*
 * Tests the Deal to Conditions window, its Simulate tab and the main window's Deal the Rest to
 * Conditions item by driving widgets found by object name, with keystrokes and menu items. Deals
 * and simulations run in the background, so helpers wait for them with timeouts. The kit answers
 * file prompts and collects messages. Every accessibility event of the run is captured through
 * recordEvent into g_events and g_spoken, which init clears, so tests check what a screen reader
 * hears. Dealt boards are checked independently: satisfies compiles the script again and evaluates
 * it on each deal.
 */
#include "accessibility.h"
#include "app.h"
#include "boardcheck.h"
#include "conditionswindow.h"
#include "dealload.h"
#include "handrecordwindow.h"
#include "onewindow.h"
#include "programrun.h"
#include "openwindows.h"
#include "scriptevaluator.h"
#include "solverclient.h"
#include "scripteditor.h"
#include "simulatepanel.h"
#include "simulationchart.h"
#include "testmain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using TestSupport::kit;

namespace {

// South opens 1NT; the boards say so.
const QString NotrumpScript = QStringLiteral("dealer south\n"
                                             "vulnerable EW\n"
                                             "nt = shape(south, any 4333 + any 4432 + any 5332)\n"
                                             "condition nt && hcp(south) >= 15 && hcp(south) <= 17\n");

// North opens a strong notrump, South holds five spades: 4S or 3NT?
const QString SpadesScript = QStringLiteral("opener = hcp(north) >= 15 && hcp(north) <= 17 && shape(north, any 4333 + any 4432)\n"
                                            "responder = hcp(south) >= 9 && spades(south) == 5\n"
                                            "condition opener && responder\n");

// Each accessibility event's type and object, in the order raised; heard() searches it.
QList<std::pair<QAccessible::Event, QObject *>> g_events;
// What the windows announced, in order.
QStringList g_spoken;
// Handed to listenToAccessibility once for the whole run. Events for which announcement() gives an
// empty string are kept in g_events only.
void recordEvent(QAccessibleEvent *event)
{
    g_events.append({event->type(), event->object()});
    const QString spoken = TestSupport::announcement(event);
    if (!spoken.isEmpty())
        g_spoken << spoken;
}

// True only for an exact pair, with the object matched by pointer identity.
bool heard(QAccessible::Event type, QObject *object)
{
    return g_events.contains(std::pair<QAccessible::Event, QObject *>{type, object});
}

// Whether the script's condition (and predeal) holds for the deal.
bool satisfies(const QString &script, const Deal &deal)
{
    // A script that does not compile counts as not satisfied, so a test with a broken script fails
    // rather than passes.
    const DealScript::Compiled compiled = DealScript::compile(script);
    if (!compiled.ok())
        return false;
    // Cards are numbered from 1 to CardCount. A predeal seat of 0 means the card is not predealt;
    // any predealt card found in another seat fails the check.
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = compiled.script->predeal.seatOfCard[card];
        if (seat != 0 && seat != deal.seatOfCard[card])
            return false;
    }
    // With the predeal confirmed, the evaluator tests the condition against the deal's holdings.
    DealScript::Evaluator evaluator(compiled.script);
    evaluator.setDeal(DealScript::holdingsOf(deal));
    return evaluator.accepts();
}

// A board without a deal becomes a default Deal, so the list stays aligned with the boards by
// index and two records can be compared with ==.
QList<Deal> dealsOf(const HandRecord &record)
{
    QList<Deal> deals;
    for (const RecordBoard &board : record.boards)
        deals << board.deal().value_or(Deal{});
    return deals;
}

}

// Deal > Deal to Conditions... and Deal the Rest to Conditions, as a person
// uses them: a script typed and checked, boards dealt into a hand record,
// a long run cancelled, the statistics, files.
class TestConditionsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void problemsMarkedAsTyped_data();
    void problemsMarkedAsTyped();
    void dealTabSpeaks();
    void simulateAnswersInSentences();
    void seedSpeaksTheFirstTime();
    void examplesAreSound_data();
    void examplesAreSound();
    void dealsToTheScriptBySeed();
    void countFollowsProduceUntilChosen();
    void keyboardAlone();
    void cancelStopsALongRun();
    void givesUpWithWhatItFound();
    void statisticsTable();
    void tricksThroughTheSolver();
    void openAndSave();
    void openRefusesWhatIsNotAScript();
    void dealTheRestKeepsTheTickedCards();
    void dealTheRestProblems_data();
    void dealTheRestProblems();
    void dealTheRestWithoutAScriptOpensTheWindow();
    void dealTheRestStopsWhenChosenAgain();
    void simulateAsTheCommandDoes_data();
    void simulateAsTheCommandDoes();
    void simulateRunCancelRunAgain();
    void simulateRefuses_data();
    void simulateRefuses();

private:
    // A main window's menu item, as chosen there.
    void choose(const char *item) { QVERIFY(w->menuHandlers().run(QString::fromLatin1(item))); }
    // Runs the main-window item, then takes whatever conditions window is open; m_window becomes
    // null if that window is later destroyed.
    ConditionsWindow *openWindow();
    // Deals and waits for the run to end.
    void dealAndWait(ConditionsWindow *window);
    // Runs the Simulate tab's question and waits for the end.
    void simulateAndWait(ConditionsWindow *window);
    // Tests index this list as the records dealt in turn: at(1) is the second.
    QList<HandRecordWindow *> records() const { return m_app->handRecordWindows(); }
    template<typename T>
    T *child(const char *name) const
    {
        // Searches only under m_window, so the window must be open; gives null when no child has
        // that name or type.
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }

    App *m_app = nullptr;
    Window1 *w = nullptr;
    QPointer<ConditionsWindow> m_window;
    QTemporaryDir m_dir;
};

void TestConditionsWindow::initTestCase()
{
    m_app = new App(kit(), this);
    // The solver program comes from a build definition and is needed by tricks() in scripts and by
    // the Simulate tab.
    m_app->solver().setProgram(QStringLiteral(TETRAHAND_TEST_SOLVER));
    QVERIFY(QTest::qWaitFor([this] { return m_app->mainWindow().open() != nullptr; }));
    w = m_app->mainWindow().instance();
    // If listening fails here, initTestCase fails and Qt runs none of the tests.
    QVERIFY(TestSupport::listenToAccessibility(recordEvent));
}

void TestConditionsWindow::init()
{
    // Messages, answers and heard events are cleared before the deal is reset, so each test starts
    // from nothing.
    kit().clear();
    g_events.clear();
    g_spoken.clear();
    w->module1().Initialize();
}

void TestConditionsWindow::cleanup()
{
    // Marking each record's undo stack clean lets the records made by deals close as saved work.
    for (HandRecordWindow *record : records())
        record->undoStack().setClean();
    TestSupport::closeWindows<HandRecordWindow>();
    TestSupport::closeWindows<ConditionsWindow>();
}

ConditionsWindow *TestConditionsWindow::openWindow()
{
    choose("DealDealtoConditions");
    m_window = m_app->conditionsWindow().open();
    return m_window;
}

void TestConditionsWindow::dealAndWait(ConditionsWindow *window)
{
    window->deal();
    // Up to 20 seconds for the run to end; a test that needs tries beyond that fails here.
    QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 20000);
}

void TestConditionsWindow::simulateAndWait(ConditionsWindow *window)
{
    window->simulate();
    // The run must have started by the time simulate() returns, and may take up to 60 seconds to
    // end.
    QVERIFY(window->simulatePanel()->running());
    QTRY_VERIFY_WITH_TIMEOUT(!window->simulatePanel()->running(), 60000);
}

void TestConditionsWindow::problemsMarkedAsTyped_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown function") << "produce 4\ncondition hcp(north) > 10 &&\n   hcpp(south) > 3\n" << 3
                                      << "Line 3, column 4: unknown function 'hcpp'. Did you mean 'hcp'?";
    // "condition " takes columns 1 to 10 and "hcp(north)" 11 to 20, with a space at 21, so the '='
    // sits at column 22.
    QTest::newRow("= for ==") << "condition hcp(north) = 15\n" << 1
                              << "Line 1, column 22: '=' gives a variable its value; to compare, write '=='.";
    QTest::newRow("a misspelt keyword") << "condtion hcp(north) > 10\n" << 1
                                        << "Line 1, column 1: undefined variable 'condtion'. Did you mean 'condition'?";
    // The '(' follows "condition ", so it is at column 11.
    QTest::newRow("unbalanced parenthesis") << "condition (hcp(north) > 10\n" << 1
                                            << "Line 1, column 11: unbalanced parenthesis: this '(' is never closed.";
    QTest::newRow("bad shape") << "\n\nx = shape(north, 54321)\nx\n" << 3
                               << "Line 3, column 18: bad shape pattern '54321': four lengths, spades to clubs, each "
                                  "a digit or x, as 5431 or 55xx.";
    // "hcp(north) > 10 && " is 19 characters, so y sits at column 20.
    QTest::newRow("undefined variable") << "hcp(north) > 10 && y\n" << 1 << "Line 1, column 20: undefined variable 'y'.";
}

// The problem shows at its line once typing pauses, is told to a screen
// reader, and goes with the next keystroke that mends it.
void TestConditionsWindow::problemsMarkedAsTyped()
{
    QFETCH(QString, script);
    QFETCH(int, line);
    QFETCH(QString, message);
    QVERIFY(openWindow());
    ScriptEditor *editor = m_window->editor();
    auto *problem = child<QLabel>("ConditionsProblem");
    // Emptying the editor and waiting for the label to clear removes anything left from another
    // row. Clearing g_events then keeps only what the typing raises.
    editor->setPlainText(QString());
    QTRY_COMPARE(problem->text(), QString());
    g_events.clear();

    editor->setFocus();
    // chopped(1) drops the closing newline, so no empty last line is typed; the lines are joined
    // with Return keystrokes.
    const QStringList lines = script.chopped(1).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, lines.at(i));
    }
    // Not at each keystroke: once typing pauses.
    QTRY_COMPARE(editor->markedLine(), line);
    QCOMPARE(problem->text(), message);
    QCOMPARE(editor->accessibleDescription(), message);
    QVERIFY(heard(QAccessible::NameChanged, problem));
    // Away from the focus, the problem is announced to be heard.
    QCOMPARE(g_spoken.value(g_spoken.size() - 1), message);
    QCOMPARE(kit().messages, QStringList());

    // Replacing the text mends the script; the mark, the label and the description must all clear.
    editor->setPlainText(QStringLiteral("hcp(north) > 10\n"));
    QTRY_COMPARE(editor->markedLine(), 0);
    QCOMPARE(problem->text(), QString());
    QCOMPARE(editor->accessibleDescription(), QString());
    QCOMPARE(g_spoken.value(g_spoken.size() - 1), QStringLiteral("The script has no problem now."));
}

// What the Deal tab tells in its status is also spoken: a refusal, the end
// of a run with its counts; the counts read with their figures; a refusal
// for a problem goes once the problem is mended.
void TestConditionsWindow::dealTabSpeaks()
{
    QVERIFY(openWindow());
    // An unfinished comparison, so dealing is refused before anything is dealt.
    m_window->setScriptText(QStringLiteral("hcp(north) >"));
    m_window->deal();
    const QString refused = QStringLiteral("The script has a problem at line 1; nothing was dealt.");
    QCOMPARE(m_window->statusText(), refused);
    QVERIFY2(g_spoken.contains(refused), qPrintable(g_spoken.join(u'|')));
    m_window->setScriptText(QStringLiteral("hcp(north) > 10"));
    // compileNow checks at once instead of waiting for a pause, and the refusal leaves the status.
    m_window->compileNow();
    QCOMPARE(m_window->statusText(), QString());

    m_window->setBoardCount(2);
    // A fixed seed makes the two boards, and so what is spoken, the same on every run.
    m_window->setSeedText(QStringLiteral("5"));
    dealAndWait(m_window);
    QVERIFY2(g_spoken.value(g_spoken.size() - 1).startsWith(QStringLiteral("2 boards dealt from ")),
             qPrintable(g_spoken.join(u'|')));
    // The progress label is read through its accessibility interface, since what matters is what
    // the screen reader reads.
    QAccessibleInterface *progress = QAccessible::queryAccessibleInterface(child<QLabel>("ConditionsProgress"));
    QVERIFY2(progress->text(QAccessible::Name).startsWith(QStringLiteral("Deals tried: ")),
             qPrintable(progress->text(QAccessible::Name)));

    // No hand holds more than 37 high-card points: four aces, four kings and four queens make 36,
    // and one jack makes 37. The condition never holds, so the run stops at the 100 tries of
    // generate.
    m_window->setScriptText(QStringLiteral("generate 100\nhcp(north) > 37"));
    dealAndWait(m_window);
    QVERIFY2(g_spoken.value(g_spoken.size() - 1).startsWith(QStringLiteral("Gave up after 100 deals")),
             qPrintable(g_spoken.join(u'|')));
}

// The Simulate tab says its answer in sentences, and speaks it at the end;
// its drop-downs say their choice; Tab goes through its tables and on; a
// lead question whose leader is dealt at random offers to predeal the hand.
void TestConditionsWindow::simulateAnswersInSentences()
{
    QVERIFY(openWindow());
    m_window->show();
    // The window must be active for the focus checks below to hold.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_window->setScriptText(SpadesScript);
    SimulatePanel *panel = m_window->simulatePanel();
    for (const char *box : {"SimulateQuestion", "SimulateVulnerability"}) {
        const QString name = QAccessible::queryAccessibleInterface(child<QComboBox>(box))->text(QAccessible::Name);
        // Each drop-down's accessible name must be a label and its choice, "label: choice", with
        // the choice not empty.
        QVERIFY2(name.contains(QStringLiteral(": ")) && !name.endsWith(QStringLiteral(": ")), qPrintable(name));
    }
    // Each contract carries its declarer: 4SS is 4 spades by South and 3NS is 3NT by South.
    panel->setQuestion(SimulatePanel::Asking::Contracts, QStringLiteral("4SS, 3NS"));
    panel->setDealCount(40);
    panel->setSeedText(QStringLiteral("11"));
    simulateAndWait(m_window);
    auto *answer = child<QLabel>("SimulateAnswer");
    QVERIFY(answer->isVisibleTo(m_window));
    // The label shows exactly the answer lines answerText makes in Colour style, one per line.
    QCOMPARE(answer->text(), Simulation::answerText(panel->results(), SuitStyle::Colour).join(u'\n'));
    QVERIFY2(answer->text().contains(QRegularExpression(QStringLiteral(
                 "\n4\u2660 by South scores .*3NT by South \\(95% interval -?[0-9.]+ to -?[0-9.]+\\); [0-9.]+% of "
                 "the matchpoints\\.$"))),
             qPrintable(answer->text()));
    // The spoken answer says suits in words, "4 spades", where the label uses the suit symbol.
    QVERIFY2(g_spoken.value(g_spoken.size() - 1).contains(QStringLiteral("4 spades by South scores")),
             qPrintable(g_spoken.join(u'|')));
    // The predeal button is hidden for a contracts question.
    QVERIFY(!child<QPushButton>("SimulatePredeal")->isVisibleTo(m_window));

    auto *figures = child<QTableWidget>("SimulateFigures");
    // Tab goes from the figures to the comparisons and then to the Copy button.
    figures->setFocus(Qt::TabFocusReason);
    QTest::keyClick(figures, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QTableWidget>("SimulateComparisons"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("SimulateCopy"));

    // South declares 3NT, so West leads; SpadesScript constrains North and South only, which
    // leaves West dealt at random and brings up the predeal button.
    panel->setQuestion(SimulatePanel::Asking::Lead, QStringLiteral("3NS"));
    panel->setDealCount(8);
    simulateAndWait(m_window);
    QVERIFY2(answer->text().startsWith(QStringLiteral("The best lead against 3NT by South is ")), qPrintable(answer->text()));
    auto *predeal = child<QPushButton>("SimulatePredeal");
    QVERIFY(predeal->isVisibleTo(m_window));
    QCOMPARE(predeal->text(), QStringLiteral("Predeal West's &Hand"));
    predeal->click();
    // The predeal line is inserted at the top with the cursor on the first block, ready for West's
    // cards to be typed.
    QVERIFY2(m_window->scriptText().startsWith(QStringLiteral("predeal west \n")), qPrintable(m_window->scriptText()));
    QCOMPARE(QApplication::focusWidget(), m_window->editor());
    QCOMPARE(m_window->editor()->textCursor().blockNumber(), 0);
}

void TestConditionsWindow::examplesAreSound_data()
{
    QTest::addColumn<QString>("name");
    // One data row per example the window offers, tagged with its name.
    for (const QString &name : ConditionsWindow::exampleNames())
        QTest::newRow(qPrintable(name)) << name;
}

// Every example the window offers compiles, and deals a board quickly.
void TestConditionsWindow::examplesAreSound()
{
    QFETCH(QString, name);
    QVERIFY(openWindow());
    auto *examples = child<QComboBox>("ConditionsExamples");
    const int index = examples->findText(name);
    // findText gives -1 when the name is missing, and index 0 is not accepted either.
    QVERIFY(index > 0);
    examples->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt raises only for a user's choice, so it is
    // emitted by hand to act like one.
    emit examples->activated(index);
    QCOMPARE(m_window->scriptText(), ConditionsWindow::exampleText(name));
    QVERIFY(!m_window->scriptText().isEmpty());
    QCOMPARE(m_window->problem().text, QString());
    m_window->setBoardCount(1);
    m_window->setSeedText(QStringLiteral("1"));
    dealAndWait(m_window);
    QCOMPARE(records().size(), 1);
    QVERIFY(satisfies(m_window->scriptText(), records().first()->record().boards.first().deal().value()));
    // Undo takes the example back.
    m_window->editor()->undo();
    QVERIFY(m_window->scriptText() != ConditionsWindow::exampleText(name));
}

// Sixteen boards from a seed, numbered from 1 with the script's dealer and
// vulnerability, each satisfying the script; the same seed deals them again.
void TestConditionsWindow::dealsToTheScriptBySeed()
{
    QVERIFY(openWindow());
    m_window->setScriptText(NotrumpScript);
    m_window->setSeedText(QStringLiteral("42"));
    // With no produce in the script, the count starts at 16.
    QCOMPARE(m_window->boardCount(), 16);
    dealAndWait(m_window);
    QCOMPARE(records().size(), 1);
    const HandRecord first = records().first()->record();
    QCOMPARE(first.boards.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const RecordBoard &board = first.boards.at(i);
        QCOMPARE(board.number(), i + 1);
        QCOMPARE(board.dealer(), Deck::South);
        QCOMPARE(board.vulnerability(), Deck::Vulnerability::EW);
        QVERIFY(board.deal()->isComplete());
        QVERIFY2(satisfies(NotrumpScript, *board.deal()), qPrintable(board.text()));
    }
    QVERIFY(m_window->statusText().startsWith(QStringLiteral("16 boards dealt from ")));
    QVERIFY(m_window->statusText().endsWith(QStringLiteral("(seed 42).")));
    // The new record is unsaved work.
    QVERIFY(!records().first()->undoStack().isClean());

    // Dealing again with the same script and seed makes a second record with the same deals.
    dealAndWait(m_window);
    QCOMPARE(records().size(), 2);
    QCOMPARE(dealsOf(records().at(1)->record()), dealsOf(first));

    m_window->setSeedText(QStringLiteral("43"));
    dealAndWait(m_window);
    QCOMPARE(records().size(), 3);
    // Seed 43 must deal different boards from seed 42.
    QVERIFY(dealsOf(records().at(2)->record()) != dealsOf(first));

    // Without dealer and vulnerability the boards follow the cycle.
    m_window->setScriptText(QStringLiteral("hcp(north) > 10"));
    m_window->setBoardCount(3);
    dealAndWait(m_window);
    const HandRecord cycled = records().at(3)->record();
    // Index 1 is board 2, which in the usual cycle has East as dealer and North-South vulnerable.
    QCOMPARE(cycled.boards.at(1).dealer(), Deck::East);
    QCOMPARE(cycled.boards.at(1).vulnerability(), Deck::Vulnerability::NS);

    // The deal command deals the same boards from the same script and seed.
    const QString scriptPath = m_dir.filePath(QStringLiteral("notrump.dl"));
    QFile script(scriptPath);
    QVERIFY(script.open(QIODevice::WriteOnly) && script.write(NotrumpScript.toUtf8()) > 0);
    script.close();
    const QString dealtPath = m_dir.filePath(QStringLiteral("notrump.pbn"));
    // The command-line deal with the same script and seed must give the same deals and the same
    // dealer and vulnerability for each board.
    const auto command = TestSupport::runProgram({"deal", "--script", scriptPath, "--seed", "42", "-o", dealtPath});
    QCOMPARE(command.status, 0);
    const HandRecordWindow *dealt = m_app->openHandRecord(dealtPath);
    QVERIFY(dealt);
    QCOMPARE(dealsOf(dealt->record()), dealsOf(first));
    for (int i = 0; i < first.boards.size(); ++i)
        QCOMPARE(dealt->record().boards.at(i).conditions(), first.boards.at(i).conditions());
}

void TestConditionsWindow::countFollowsProduceUntilChosen()
{
    QVERIFY(openWindow());
    // produce 5 sets the count; with produce removed, the count goes back to 16.
    m_window->setScriptText(QStringLiteral("produce 5\nhcp(north) > 10"));
    QTRY_COMPARE(m_window->boardCount(), 5);
    m_window->setScriptText(QStringLiteral("hcp(north) > 10"));
    QTRY_COMPARE(m_window->boardCount(), 16);
    // Once the person has chosen, the script no longer decides.
    auto *count = child<QSpinBox>("ConditionsBoards");
    count->setFocus();
    // One Up press takes the count from 16 to 17. From then on, produce in the script no longer
    // changes it, even after compileNow.
    QTest::keyClick(count, Qt::Key_Up);
    QCOMPARE(m_window->boardCount(), 17);
    m_window->setScriptText(QStringLiteral("produce 5\nhcp(north) > 10"));
    m_window->compileNow();
    QCOMPARE(m_window->boardCount(), 17);
}

// Every control has a name a screen reader can say; Tab leaves the editor;
// Ctrl+Enter in the editor deals.
void TestConditionsWindow::keyboardAlone()
{
    QVERIFY(openWindow());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    ScriptEditor *editor = m_window->editor();
    QCOMPARE(QApplication::focusWidget(), editor);
    // On both tabs, each chosen by its letter, which takes the focus along.
    for (const bool simulate : {true, false}) {
        // Alt+M brings up the Simulate tab and Alt+L the Deal tab; the focus must land on each
        // tab's first control.
        QTest::keyClick(QApplication::focusWidget(), simulate ? Qt::Key_M : Qt::Key_L, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 QLatin1String(simulate ? "SimulateQuestion" : "ConditionsBoards"));
        for (QWidget *control : m_window->findChildren<QWidget *>()) {
            // Qt's own parts of a control (a spin box's field) speak for it.
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(m_window)
                || control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(iface && !iface->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
        }
    }

    editor->setFocus();
    m_window->setScriptText(QString());
    QTest::keyClicks(editor, QStringLiteral("hcp(west) >= 20"));
    // Tab moves the focus out instead of inserting a tab, so the text stays as typed.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editor->toPlainText(), QStringLiteral("hcp(west) >= 20"));
    // The tabs come first, then the boards of the Deal tab.
    QVERIFY(qobject_cast<QTabBar *>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QSpinBox>("ConditionsBoards"));

    m_window->setBoardCount(2);
    editor->setFocus();
    // Ctrl+Enter deals the two boards without adding a line break to the script.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!m_window->running() && !records().isEmpty());
    QCOMPARE(editor->toPlainText(), QStringLiteral("hcp(west) >= 20"));
    QCOMPARE(records().first()->record().boards.size(), 2);
}

// A condition that never holds, with a huge generate: the count goes up
// while the window answers, Escape stops it, and nothing is delivered.
void TestConditionsWindow::cancelStopsALongRun()
{
    QVERIFY(openWindow());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // 2000000000 still fits in a 32-bit int, and the condition never holds, so the run goes on
    // until cancelled.
    const QString script = QStringLiteral("generate 2000000000\nhcp(north) > 37");
    m_window->setScriptText(script);
    m_window->deal();
    QVERIFY(m_window->running());
    auto *progress = child<QLabel>("ConditionsProgress");
    auto *cancel = child<QPushButton>("ConditionsCancel");
    QVERIFY(cancel->isEnabled());
    QVERIFY(!child<QPushButton>("ConditionsDeal")->isEnabled());
    // A count above 0 followed by a later change shows that progress is reported while the run
    // goes on.
    QTRY_VERIFY(progress->text().startsWith(QStringLiteral("Deals tried: ")) && !progress->text().startsWith(QStringLiteral("Deals tried: 0 ")));
    const QString early = progress->text();
    QTRY_VERIFY(progress->text() != early);
    // The window answers meanwhile: typing goes on.
    m_window->editor()->setFocus();
    // The typed text lands before the script, at the cursor's place at the start.
    QTest::keyClicks(m_window->editor(), QStringLiteral("# "));
    QCOMPARE(m_window->scriptText(), QStringLiteral("# ") + script);

    // Escape is sent to the window itself, not to the Cancel button.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!m_window->running());
    QVERIFY(m_window->statusText().startsWith(QStringLiteral("Cancelled after ")));
    const QString stopped = progress->text();
    // After 300 ms the count must not have moved, so no progress arrives once the run is
    // cancelled.
    QTest::qWait(300);
    QCOMPARE(progress->text(), stopped);
    QVERIFY(records().isEmpty());
    QVERIFY(child<QPushButton>("ConditionsDeal")->isEnabled());
    QVERIFY(!cancel->isEnabled());
}

void TestConditionsWindow::givesUpWithWhatItFound()
{
    QVERIFY(openWindow());
    // About one deal in twenty holds: 500 tries find some, not 100.
    m_window->setScriptText(QStringLiteral("generate 500\nspades(north) + spades(south) >= 8 && "
                                           "hcp(north) + hcp(south) >= 26"));
    // One hundred boards are asked for, but generate stops the run at 500 tries.
    m_window->setBoardCount(100);
    m_window->setSeedText(QStringLiteral("3"));
    dealAndWait(m_window);
    QCOMPARE(records().size(), 1);
    const qsizetype found = records().first()->record().boards.size();
    QVERIFY(found > 0 && found < 100);
    // The message reports how many of the 100 were found and where they were put.
    QCOMPARE(m_window->statusText(), QStringLiteral("Gave up after 500 deals, the script's limit (generate), with %1 "
                                                    "of the 100 boards found; they are in a new hand record.")
                                         .arg(found));
    QCOMPARE(kit().messages, QStringList());

    m_window->setScriptText(QStringLiteral("generate 100\nhcp(north) > 37"));
    dealAndWait(m_window);
    // With nothing found, no new record is made: the count stays at the first test's one.
    QCOMPARE(records().size(), 1);
    QCOMPARE(m_window->statusText(),
             QStringLiteral("Gave up after 100 deals, the script's limit (generate), with 0 of the 100 boards found."));
}

// The averages and frequencies agree with the boards they were taken over.
void TestConditionsWindow::statisticsTable()
{
    QVERIFY(openWindow());
    auto *table = child<QTableWidget>("ConditionsStatistics");
    // The table stays hidden until a run whose script has actions ends.
    QVERIFY(!table->isVisibleTo(m_window));
    m_window->setScriptText(QStringLiteral("hcp(north) >= 20\n"
                                           "action average \"South\" hcp(south),\n"
                                           "  frequency \"Spades\" (spades(south), 2, 5),\n"
                                           "  frequency \"Both\" (hearts(north), 3, 4, hearts(south), 0, 13)\n"));
    m_window->setBoardCount(40);
    m_window->setSeedText(QStringLiteral("9"));
    dealAndWait(m_window);
    const QList<Deal> deals = dealsOf(records().first()->record());
    QCOMPARE(deals.size(), 40);
    QVERIFY(table->isVisibleTo(m_window));

    double points = 0;
    QMap<QString, int> spades;
    QMap<QString, int> both;
    // Mirrors the table's value labels: below the range, above it, or the number itself. With low
    // 2, a singleton gives "below 2".
    auto place = [](int value, int low, int high) {
        return value < low ? QStringLiteral("below %1").arg(low)
             : value > high ? QStringLiteral("above %1").arg(high) : QString::number(value);
    };
    // Recounts from the dealt boards. length(0) is taken as spades and length(1) as hearts,
    // matching the script's spades(south) and hearts() frequencies.
    for (const Deal &deal : deals) {
        points += deal.hand(Deck::South).highCardPoints();
        ++spades[place(deal.hand(Deck::South).length(0), 2, 5)];
        ++both[place(deal.hand(Deck::North).length(1), 3, 4) + QStringLiteral(", ")
               + place(deal.hand(Deck::South).length(1), 0, 13)];
    }
    QList<StatisticRow> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << StatisticRow{table->item(row, 0)->text(), table->item(row, 1)->text(), table->item(row, 2)->text()};
    // The average row shows points / 40 with six significant digits, taken over all 40 boards.
    QCOMPARE(rows.first(), (StatisticRow{QStringLiteral("South"), QString::number(points / 40, 'g', 6), QStringLiteral("40")}));
    // Formats a count and its share of 40: 3 gives "3 (7.5%)", since 100 * 3 / 40 = 7.5.
    auto counted = [](int n) { return QStringLiteral("%1 (%2%)").arg(n).arg(100.0 * n / 40, 0, 'f', 1); };
    QMap<QString, QString> spadeRows;
    QMap<QString, QString> bothRows;
    // Rows after the average are sorted by statistic name into value-to-count maps.
    for (const StatisticRow &row : rows.mid(1))
        (row.statistic == QLatin1String("Spades") ? spadeRows : bothRows).insert(row.value, row.count);
    // Each value of the range has its row, zero or not; outside it only
    // what occurred.
    for (int length = 2; length <= 5; ++length)
        QVERIFY(spadeRows.contains(QString::number(length)));
    for (auto it = spades.cbegin(); it != spades.cend(); ++it)
        QCOMPARE(spadeRows.value(it.key()), counted(it.value()));
    for (auto it = spadeRows.cbegin(); it != spadeRows.cend(); ++it)
        QVERIFY(spades.contains(it.key()) || it.value() == QLatin1String("0 (0.0%)"));
    // The two-way frequency lists only the combinations that occurred, so both maps must have the
    // same size.
    QCOMPARE(bothRows.size(), both.size());
    for (auto it = both.cbegin(); it != both.cend(); ++it)
        QCOMPARE(bothRows.value(it.key()), counted(it.value()));
}

// tricks() asks the program's solver, from the dealing thread.
void TestConditionsWindow::tricksThroughTheSolver()
{
    QVERIFY(openWindow());
    // tricks() is answered by the solver during dealing. Every dealt board needs at least 9
    // tricks, so their average cannot be below 9.
    m_window->setScriptText(QStringLiteral("hcp(north) + hcp(south) >= 24 && tricks(south, notrump) >= 9\n"
                                           "action average \"tricks\" tricks(south, notrump)"));
    m_window->setBoardCount(2);
    m_window->setSeedText(QStringLiteral("5"));
    dealAndWait(m_window);
    QVERIFY2(m_window->statusText().startsWith(QStringLiteral("2 boards dealt")), qPrintable(m_window->statusText()));
    QCOMPARE(records().first()->record().boards.size(), 2);
    auto *table = child<QTableWidget>("ConditionsStatistics");
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(table->item(0, 1)->text().toDouble() >= 9);
}

void TestConditionsWindow::openAndSave()
{
    QVERIFY(openWindow());
    const QString text = QStringLiteral("# weak two\nhearts(north) == 6 && hcp(north) <= 10\n");
    m_window->setScriptText(text);
    const QString path = m_dir.filePath(QStringLiteral("weak.dl"));
    kit().fileAnswers = {path};
    // The queued path answers the save dialog; afterwards the window title carries the file's
    // name.
    QVERIFY(m_window->saveScriptAs());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), text);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Deal to Conditions - weak.dl"));

    m_window->setScriptText(QString());
    kit().fileAnswers = {path};
    QVERIFY(m_window->openScript());
    QCOMPARE(m_window->scriptText(), text);
    QCOMPARE(m_window->filePath(), path);
    // The kit logs each file dialog with its title, in the order it was asked.
    QCOMPARE(kit().calls, (QStringList{QStringLiteral("saveFileName: Save Script As"),
                                       QStringLiteral("openFileName: Open Script")}));

    // Cancelled dialogs change nothing.
    kit().clear();
    QVERIFY(!m_window->openScript());
    QVERIFY(!m_window->saveScriptAs());
    QCOMPARE(m_window->scriptText(), text);
    QCOMPARE(kit().messages, QStringList());

    // A folder cannot be written over: said, and the script stays.
    kit().fileAnswers = {m_dir.path()};
    QVERIFY(!m_window->saveScriptAs());
    QCOMPARE(kit().messages.size(), 1);
    QVERIFY(kit().messages.first().startsWith(QStringLiteral("\"%1\" could not be saved: ").arg(QFileInfo(m_dir.path()).fileName())));
    QCOMPARE(m_window->filePath(), path);
}

void TestConditionsWindow::openRefusesWhatIsNotAScript()
{
    QVERIFY(openWindow());
    m_window->setScriptText(QStringLiteral("hcp(north) > 10"));
    // Bytes the window must refuse as not text, even though the name ends like a script.
    const QString binary = m_dir.filePath(QStringLiteral("picture.dl"));
    QFile file(binary);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11));
    file.close();
    // The two queued paths answer the two opens in turn: first the binary file, then a file that
    // does not exist.
    kit().fileAnswers = {binary, m_dir.filePath(QStringLiteral("missing.dl"))};
    QVERIFY(!m_window->openScript());
    QVERIFY(!m_window->openScript());
    QCOMPARE(kit().messages.size(), 2);
    QCOMPARE(kit().messages.first(), QStringLiteral("\"picture.dl\" could not be opened: the file is not text; a script is a text file."));
    QVERIFY(kit().messages.last().startsWith(QStringLiteral("\"missing.dl\" could not be opened: ")));
    QCOMPARE(m_window->scriptText(), QStringLiteral("hcp(north) > 10"));
    QVERIFY(m_window->filePath().isEmpty());
}

// The ticked cards stay where they are, and the deal holds the script.
void TestConditionsWindow::dealTheRestKeepsTheTickedCards()
{
    QVERIFY(openWindow());
    const QString script = QStringLiteral("hcp(north) >= 18 && hearts(west) >= 5");
    m_window->setScriptText(script);
    // The window is closed before the cards are ticked; the item still uses its last script.
    m_window->close();
    const int ticked[] = {Deck::boxIndex(Deck::North, 1), Deck::boxIndex(Deck::North, 2),
                          Deck::boxIndex(Deck::West, 52), Deck::boxIndex(Deck::East, 14)};
    for (int box : ticked)
        w->checkBox(box)->click();
    // The ticked cards, taken from module1 before dealing, so their seats can be compared
    // afterwards.
    const Deal before = DealLoad::tickedCards(w->module1());
    // The window's last script serves after the window has closed.
    choose("DealDealtheResttoConditions");
    // The rest is dealt in the background; HandsDisplayed is set once the deal is shown.
    QTRY_VERIFY(w->module1().HandsDisplayed);
    QCOMPARE(kit().messages, QStringList());
    TestSupport::verifyInvariants(w);
    for (int box : ticked)
        QVERIFY(w->checkBox(box)->isChecked());
    const Deal shown = *w->shownDeal();
    // Every card that was ticked must still be in the seat where it was.
    for (int card = 1; card <= Deck::CardCount; ++card) {
        if (before.seatOfCard[card])
            QCOMPARE(shown.seatOfCard[card], before.seatOfCard[card]);
    }
    QVERIFY(satisfies(script, shown));
    // A successful deal does not reopen the closed window.
    QVERIFY(!m_app->conditionsWindow().open());
}

void TestConditionsWindow::dealTheRestProblems_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("boxes");
    QTest::addColumn<QString>("message");
    // Fourteen West boxes, one more than a hand holds.
    QList<int> fourteenWest;
    for (int card = 1; card <= 14; ++card)
        fourteenWest << Deck::boxIndex(Deck::West, card);
    QTest::newRow("fourteen cards") << "hcp(north) > 10" << fourteenWest << "West is predealt more than 13 cards.";
    // Thirteen ticked West cards plus the card the script predeals to West make fourteen.
    QTest::newRow("thirteen and the script's") << "predeal west CA\nhcp(north) > 10" << fourteenWest.mid(0, 13)
                                              << "West is predealt more than 13 cards.";
    // The ticked West card and the script's predeal to North clash, as the expected message tells.
    QTest::newRow("a card twice") << "predeal north SA\nhcp(north) > 10" << QList<int>{Deck::boxIndex(Deck::West, 1)}
                                  << "The ace of spades is predealt twice.";
    // The number of tries appears in the message with a thousands separator.
    QTest::newRow("no deal") << "generate 1000\nhcp(north) > 37" << QList<int>{Deck::boxIndex(Deck::West, 1)}
                             << "No deal found: none of the 1,000 deals tried satisfies the script.";
    // Three West cards are ticked, and with them the script accepts no deal, though it accepts
    // deals without them, as the expected message says.
    QTest::newRow("not with these cards") << "generate 5000\nhcp(west) < 4"
                                          << QList<int>{Deck::boxIndex(Deck::West, 1), Deck::boxIndex(Deck::West, 2),
                                                        Deck::boxIndex(Deck::West, 14)}
                                          << "No deal found with the cards ticked: none of the 5,000 deals tried "
                                             "satisfies the script, which other deals do. The cards ticked rule out "
                                             "every deal it accepts.";
}

// What stops Deal the Rest to Conditions is said in one message, and the
// board stays as it was.
void TestConditionsWindow::dealTheRestProblems()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, boxes);
    QFETCH(QString, message);
    QVERIFY(openWindow());
    m_window->setScriptText(script);
    for (int box : boxes)
        w->checkBox(box)->click();
    kit().clear();
    // The snapshot taken before the item is compared afterwards to show the board did not change.
    const auto before = TestSupport::snapshot(w);
    choose("DealDealtheResttoConditions");
    QTRY_COMPARE(kit().messages, QStringList{message});
    QVERIFY(TestSupport::snapshot(w) == before);
}

void TestConditionsWindow::dealTheRestWithoutAScriptOpensTheWindow()
{
    QVERIFY(openWindow());
    // A script of only whitespace counts as no script, so the item opens the window instead of
    // dealing.
    m_window->setScriptText(QStringLiteral("  \n"));
    m_window->close();
    QVERIFY(!m_app->conditionsWindow().open());
    const auto before = TestSupport::snapshot(w);
    choose("DealDealtheResttoConditions");
    QVERIFY(m_app->conditionsWindow().open());
    // And with a problem in the script the window shows it.
    m_app->conditionsWindow().open()->setScriptText(QStringLiteral("hcp(north) >"));
    m_app->conditionsWindow().open()->close();
    choose("DealDealtheResttoConditions");
    ConditionsWindow *shown = m_app->conditionsWindow().open();
    QVERIFY(shown);
    QCOMPARE(shown->editor()->markedLine(), 1);
    QCOMPARE(kit().messages, QStringList());
    QVERIFY(TestSupport::snapshot(w) == before);
}

// A script that hardly ever holds could search for minutes: choosing the
// item again stops it, quietly, the board as it was.
void TestConditionsWindow::dealTheRestStopsWhenChosenAgain()
{
    QVERIFY(openWindow());
    m_window->setScriptText(QStringLiteral("generate 2000000000\nhcp(north) > 37"));
    const auto before = TestSupport::snapshot(w);
    choose("DealDealtheResttoConditions");
    // The run exists as a child of the main window while it searches and is gone once stopped.
    auto *run = w->findChild<ConditionsRun *>();
    QVERIFY(run && run->running());
    // The main window shows a busy cursor during the search and the arrow again once it stops.
    QCOMPARE(w->cursor().shape(), Qt::BusyCursor);
    // Waiting for tries above 0 makes sure the second choice stops a search already under way.
    QTRY_VERIFY(run->tries() > 0);
    choose("DealDealtheResttoConditions");
    QTRY_VERIFY(!w->findChild<ConditionsRun *>());
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(kit().messages, QStringList());
    QVERIFY(TestSupport::snapshot(w) == before);
}

void TestConditionsWindow::simulateAsTheCommandDoes_data()
{
    QTest::addColumn<bool>("lead");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("vulnerable");   // as the command line says it
    QTest::addColumn<QString>("picture");      // the chart saved as
    // A picture name without an ending is saved as PNG, as the path check below shows.
    QTest::newRow("a game against a game, kept") << false << "4SS, 3NN" << "all" << "chart.png";
    QTest::newRow("a slam") << false << "6SS" << "ns" << "chart.svg";
    QTest::newRow("a lead problem") << true << "3NN" << "none" << "chart";
}

// The window's figures are the command's for the same script, seed and
// question: the report it copies is the command's, byte for byte, and every
// figure of its tables is in that report. The deals kept hold the tricks
// the figures were made of, and the chart saves as a picture.
void TestConditionsWindow::simulateAsTheCommandDoes()
{
    QFETCH(bool, lead);
    QFETCH(QString, question);
    QFETCH(QString, vulnerable);
    QFETCH(QString, picture);
    QVERIFY(openWindow());
    m_window->setScriptText(SpadesScript);
    SimulatePanel *panel = m_window->simulatePanel();
    panel->setQuestion(lead ? SimulatePanel::Asking::Lead : SimulatePanel::Asking::Contracts, question);
    panel->setDealCount(40);
    panel->setSeedText(QStringLiteral("11"));
    // The command-line word is turned into the panel's vulnerability; the result is dereferenced
    // directly, as each row's word is expected to be known.
    panel->setVulnerability(*Deck::vulnerabilityOfWord(vulnerable));
    // Only the first data row keeps its deals in a hand record.
    const bool keep = QTest::currentDataTag() == QByteArray("a game against a game, kept");
    panel->setKeepDeals(keep);
    simulateAndWait(m_window);
    QVERIFY2(panel->statusText().startsWith(QStringLiteral("40 deals solved (seed 11).")), qPrintable(panel->statusText()));
    QCOMPARE(panel->results().deals, 40u);

    const QString scriptPath = m_dir.filePath(QStringLiteral("spades.dl"));
    QFile file(scriptPath);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(SpadesScript.toUtf8()) > 0);
    file.close();
    // Spaces are removed for the command line: "4SS, 3NN" becomes "4SS,3NN".
    const QString contracts = QString(question).remove(u' ');
    // --symbols makes the command's report use suit symbols, as the window's report does.
    const auto command = TestSupport::runProgram({"simulate", "--script", scriptPath, lead ? "--lead" : "--contract",
                                                  contracts, "-n", "40", "--seed", "11", "--vul", vulnerable, "--symbols"});
    QCOMPARE(command.status, 0);
    QCOMPARE(panel->reportText(), command.outText());
    panel->copyReport();
    QCOMPARE(QGuiApplication::clipboard()->text(), command.outText());
    // Each figure shown in either table must appear somewhere in the command's report.
    for (auto *table : {child<QTableWidget>("SimulateFigures"), child<QTableWidget>("SimulateComparisons")}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QString figure = table->item(row, column)->text();
                QVERIFY2(command.outText().contains(figure), qPrintable(figure));
            }
        }
    }
    // A screen reader hears the first column in words.
    QAccessibleInterface *figures = QAccessible::queryAccessibleInterface(child<QTableWidget>("SimulateFigures"));
    QVERIFY(figures && figures->tableInterface());
    // Cell (0, 0) is read in words: a card of a suit for a lead question, or the first contract
    // with its declarer.
    const QString spoken = figures->tableInterface()->cellAt(0, 0)->text(QAccessible::Name);
    if (lead)
        QVERIFY2(QRegularExpression(QStringLiteral("^[a-z]+ of (spades|hearts|diamonds|clubs)(, |$)")).match(spoken).hasMatch(), qPrintable(spoken));
    else
        QCOMPARE(spoken, question.startsWith(u'4') ? QStringLiteral("4 spades by South") : QStringLiteral("6 spades by South"));
    // One figures row per lead group for a lead question, or per contract otherwise.
    QCOMPARE(child<QTableWidget>("SimulateFigures")->rowCount(),
             lead ? panel->results().leads->groups().size() : panel->results().contracts.size());
    // Comparisons show only when more than one contract is given, which the comma marks.
    QCOMPARE(child<QTableWidget>("SimulateComparisons")->isVisibleTo(m_window), !lead && question.contains(u','));

    if (keep) {
        QCOMPARE(records().size(), 1);
        const HandRecord &kept = records().first()->record();
        QCOMPARE(kept.boards.size(), 40);
        // Each board's SimulationDeclarerTricks lists one entry per contract, separated by ", ".
        // The entry's second space-separated field is the trick count, tallied in 14 slots for 0
        // to 13 tricks.
        for (qsizetype index = 0; index < panel->results().contracts.size(); ++index) {
            const SimStats::ContractTally &tally = panel->results().contracts.at(index);
            std::array<qint64, 14> histogram{};
            for (const RecordBoard &board : kept.boards) {
                const QStringList each = board.value(QStringLiteral("SimulationDeclarerTricks")).split(QStringLiteral(", "));
                ++histogram[each.value(index).section(u' ', 1).toInt()];
            }
            QCOMPARE(histogram, tally.histogram);
        }
    } else {
        QVERIFY(records().isEmpty());
    }

    const QString path = m_dir.filePath(picture);
    kit().fileAnswers << path;
    QVERIFY(panel->saveChart());
    // A path without an ending gets ".png" added.
    const QString saved = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".png") : path;
    QFile chart(saved);
    QVERIFY(chart.open(QIODevice::ReadOnly));
    const QByteArray bytes = chart.readAll();
    if (saved.endsWith(QStringLiteral(".svg"))) {
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(QString::fromUtf8(bytes).contains(lead ? QStringLiteral("How often each lead beats") : QStringLiteral("Declarer")));
    } else {
        // The PNG is twice PictureSize in each direction.
        QCOMPARE(QImage::fromData(bytes, "png").size(), SimulationChart::PictureSize * 2);
    }
}

// A long run shows its figures as they come and stops on Escape, keeping
// the figures of the deals solved; the next run starts afresh and gives the
// command's figures.
void TestConditionsWindow::simulateRunCancelRunAgain()
{
    QVERIFY(openWindow());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_window->setScriptText(SpadesScript);
    SimulatePanel *panel = m_window->simulatePanel();
    panel->setQuestion(SimulatePanel::Asking::Contracts, QStringLiteral("4SS"));
    // Far more deals than can finish before the Escape below, so the run is cancelled part way.
    panel->setDealCount(200000);
    panel->setSeedText(QStringLiteral("3"));
    panel->setKeepDeals(true);
    // With the Simulate tab shown, Ctrl+Enter in the editor runs the simulation instead of
    // dealing.
    m_window->showSimulate();
    m_window->editor()->setFocus();
    QTest::keyClick(m_window->editor(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(panel->running());
    QVERIFY(!child<QPushButton>("SimulateRun")->isEnabled());
    // Up to 30 seconds for the first solved deals; the table then shows its one contract's row.
    QTRY_VERIFY_WITH_TIMEOUT(panel->results().deals > 0, 30000);
    QVERIFY(panel->progressText().startsWith(QStringLiteral("Deals solved: ")));
    QVERIFY(child<QTableWidget>("SimulateFigures")->rowCount() == 1);
    QTest::keyClick(m_window, Qt::Key_Escape);
    // Checked without QTRY: after Escape the panel is expected to have stopped already.
    QVERIFY(!panel->running());
    QVERIFY2(panel->statusText().startsWith(QStringLiteral("Cancelled after ")), qPrintable(panel->statusText()));
    const quint64 solved = panel->results().deals;
    QVERIFY(solved > 0 && solved < 200000);
    QVERIFY(child<QPushButton>("SimulateCopy")->isEnabled());
    // Half a second later the count must be unchanged, so nothing is added after cancelling.
    QTest::qWait(500);
    QCOMPARE(panel->results().deals, solved);
    // Although keepDeals was set, the cancelled run leaves no hand record.
    QVERIFY(records().isEmpty());

    // The next run starts afresh with 30 deals, and its report must equal the command's for seed
    // 3.
    panel->setDealCount(30);
    panel->setKeepDeals(false);
    simulateAndWait(m_window);
    QCOMPARE(panel->results().deals, 30u);
    const QString scriptPath = m_dir.filePath(QStringLiteral("again.dl"));
    QFile file(scriptPath);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(SpadesScript.toUtf8()) > 0);
    file.close();
    const auto command = TestSupport::runProgram(
        {"simulate", "--script", scriptPath, "--contract", "4SS", "-n", "30", "--seed", "3", "--symbols"});
    QCOMPARE(command.status, 0);
    QCOMPARE(panel->reportText(), command.outText());
}

void TestConditionsWindow::simulateRefuses_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("lead");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("status");
    // Each row is refused before any run starts: nothing runs, no deals are counted and Copy stays
    // disabled.
    QTest::newRow("a script with a problem") << "condition hcp(north) >" << false << "4SS"
                                             << "The script has a problem at line 1; nothing was simulated.";
    // "4S" names no declarer, so it is refused.
    QTest::newRow("no declarer") << SpadesScript << false << "4S"
                                 << "Type contracts with their declarers, as 4SS, 3NS for 4 spades and 3NT by South; "
                                    "nothing was simulated.";
    QTest::newRow("two contracts to lead against") << SpadesScript << true << "3NS, 4SS"
                                                   << "Type one contract with its declarer, as 3NS for 3NT by South; "
                                                      "nothing was simulated.";
    // Contracts are compared without regard to case: "4ss" counts as 4SS given again.
    QTest::newRow("a contract twice") << SpadesScript << false << "4SS, 3NS, 4ss"
                                      << "4SS is given twice. Nothing was simulated.";
    // Thirteen contracts, one more than the 12 that can be compared at once.
    QTest::newRow("thirteen contracts") << SpadesScript << false
                                        << "1CS,2CS,3CS,4CS,5CS,6CS,7CS,1DS,2DS,3DS,4DS,5DS,6DS"
                                        << "At most 12 contracts are compared at once; 13 are given. Nothing was "
                                           "simulated.";
}

void TestConditionsWindow::simulateRefuses()
{
    QFETCH(QString, script);
    QFETCH(bool, lead);
    QFETCH(QString, question);
    QFETCH(QString, status);
    QVERIFY(openWindow());
    m_window->setScriptText(script);
    SimulatePanel *panel = m_window->simulatePanel();
    panel->setQuestion(lead ? SimulatePanel::Asking::Lead : SimulatePanel::Asking::Contracts, question);
    m_window->simulate();
    QVERIFY(!panel->running());
    QCOMPARE(panel->statusText(), status);
    QCOMPARE(panel->results().deals, 0u);
    QVERIFY(!child<QPushButton>("SimulateCopy")->isEnabled());
}

// The first time Tab reaches the seed, the field is told as focused and
// nothing else of it comes first: a caret said to move in a field not yet
// announced makes a screen reader take it as announced, and say nothing.
void TestConditionsWindow::seedSpeaksTheFirstTime()
{
    QVERIFY(openWindow());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    for (const bool simulate : {false, true}) {
        // In each tab the count spin box comes just before the seed field in Tab order.
        QWidget *before = simulate ? static_cast<QWidget *>(child<QSpinBox>("SimulateDeals"))
                                   : child<QSpinBox>("ConditionsBoards");
        auto *seed = child<QLineEdit>(simulate ? "SimulateSeed" : "ConditionsSeed");
        if (simulate)
            m_window->showSimulate();
        // Focus set with TabFocusReason, as if reached by Tab, before the events are cleared.
        before->setFocus(Qt::TabFocusReason);
        g_events.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), seed);
        QVERIFY(heard(QAccessible::Focus, seed));
        // The seed must be announced as focused, with no caret-moved event for it.
        QVERIFY(!heard(QAccessible::TextCaretMoved, seed));
    }
}

TETRAHAND_TEST_MAIN(TestConditionsWindow)
#include "tst_conditionswindow.moc"

#include "accessibility.h"
#include "biddingbox.h"
#include "boardauction.h"
#include "handrecordwindow.h"
#include "printedpages.h"
#include "printlayoutcontrols.h"
#include "solvertesting.h"
#include "testfiles.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

using TestSupport::kit;

namespace {

const QByteArray Lesson =
    "% PBN 2.1\n"
    "% EXPORT\n"
    "\n"
    "[Event \"Lesson\"]\n"
    "[Board \"1\"]\n"
    "[West \"Ann\"]\n"
    "[North \"Bea\"]\n"
    "[East \"Cy\"]\n"
    "[South \"Dot\"]\n"
    "[Dealer \"N\"]\n"
    "[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n"
    "[Declarer \"N\"]\n"
    "[Contract \"7NT\"]\n"
    "[Auction \"N\"]\n"
    "7NT Pass Pass Pass\n"
    "{ A grand slam. }\n"
    "\n"
    "[Event \"#\"]\n"
    "[Board \"2\"]\n"
    "[West \"#\"]\n"
    "[North \"#\"]\n"
    "[East \"#\"]\n"
    "[South \"#\"]\n"
    "[Dealer \"E\"]\n"
    "[Vulnerable \"NS\"]\n"
    "[Deal \"E:T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432 AKQJ.AKQ.AKQ.AKQ\"]\n"
    "\n";

// The calls of the board's auction as the command line writes them.
QString calls(const RecordBoard &board)
{
    QStringList words;
    const BoardAuction::Reading reading = BoardAuction::read(board);
    for (const MadeCall &made : reading.auction.calls())
        words << Deck::callText(made.call) + (made.alerted ? u'!' + made.explanation : QString());
    return words.join(u' ');
}

void type(BiddingBox *box, const QString &text)
{
    QTest::keyClicks(box->callLine(), text);
    QTest::keyClick(box->callLine(), Qt::Key_Return);
}

}

class TestHandRecordLessons : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyCallIsAStepOfUndo();
    void theBoardsAuctionIsTakenBack();
    void boxFollowsTheSelection();
    void rotatingIsOneStep();
    void hiddenHandsChosenBesideThePreview();
    void leadProblemsWithTheirAnswers();

private:
    DoubleDummy::SolverConnection m_connection;
    QTemporaryDir m_dir;
    QString m_path;
    QPointer<HandRecordWindow> window;
};

void TestHandRecordLessons::init()
{
    kit().clear();
    m_path = m_dir.filePath(QStringLiteral("lesson.pbn"));
    QVERIFY(TestSupport::writeFile(m_path, Lesson));
    SolverTesting::useRealSolver(m_connection);
    window = new HandRecordWindow(kit(), m_connection);
    QVERIFY(window->openFile(m_path));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestHandRecordLessons::cleanup()
{
    delete window.data();
}

// A board bid with the keyboard alone: each line entered is one step,
// undone and redone with the board's [Auction], [Contract] and [Declarer].
void TestHandRecordLessons::everyCallIsAStepOfUndo()
{
    window->selectBoard(1);
    BiddingBox *box = window->biddingBox();
    box->callLine()->setFocus();
    QCOMPARE(box->turnLabel()->text(), QStringLiteral("East to call"));
    const TestSupport::Announcements announcements;
    for (const char *line : {"1n", "p", "2h!transfer", "p", "2s", "p p p"})
        type(box, QString::fromLatin1(line));
    const RecordBoard bid = window->record().boards.at(1);
    QCOMPARE(calls(bid), QStringLiteral("1NT Pass 2H!transfer Pass 2S Pass Pass Pass"));
    QCOMPARE(bid.value(QStringLiteral("Contract")), QStringLiteral("2S"));
    QCOMPARE(bid.value(QStringLiteral("Declarer")), QStringLiteral("E"));
    QCOMPARE(announcements.heard().last(), QStringLiteral("South: pass. West: pass. North: pass. Contract: 2 spades by East."));
    QCOMPARE(window->undoStack().count(), 6);
    QCOMPARE(window->undoStack().undoText(), QStringLiteral("Call Pass Pass Pass"));
    QVERIFY(window->isWindowModified());
    // The typing stays where it was.
    QCOMPARE(QApplication::focusWidget(), box->callLine());

    // Ctrl+Z on the empty call line undoes the last step, and says so there.
    QTest::keyClick(box->callLine(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(announcements.heard().last(), QStringLiteral("Undone: Call Pass Pass Pass. South to call."));
    QCOMPARE(calls(window->record().boards.at(1)), QStringLiteral("1NT Pass 2H!transfer Pass 2S"));
    QVERIFY(!window->record().boards.at(1).hasTag(QStringLiteral("Contract")));
    QCOMPARE(box->turnLabel()->text(), QStringLiteral("South to call"));
    for (int i = 0; i < 5; ++i)
        window->undoStack().undo();
    QCOMPARE(window->record().boards.at(1).utf8(), RecordBoard(Lesson.mid(Lesson.indexOf("[Event \"#\"]"))).utf8());
    QVERIFY(box->auction().isEmpty());
    QVERIFY(!window->isWindowModified());
    for (int i = 0; i < 6; ++i)
        window->undoStack().redo();
    QCOMPARE(window->record().boards.at(1), bid);
    QCOMPARE(box->auction(), BoardAuction::read(bid).auction);
}

// Backspace takes a call of the file's auction back, the words after the
// calls staying with the board.
void TestHandRecordLessons::theBoardsAuctionIsTakenBack()
{
    window->selectBoard(0);
    BiddingBox *box = window->biddingBox();
    QCOMPARE(box->turnLabel()->text(), QStringLiteral("Contract: 7NT by North"));
    box->callLine()->setFocus();
    QTest::keyClick(box->callLine(), Qt::Key_Backspace);
    const RecordBoard &board = window->record().boards.at(0);
    QCOMPARE(calls(board), QStringLiteral("7NT Pass Pass"));
    // The auction goes on: its contract is not known yet.
    QCOMPARE(board.value(QStringLiteral("Contract")), QStringLiteral("?"));
    QCOMPARE(board.value(QStringLiteral("Declarer")), QStringLiteral("?"));
    QVERIFY(board.text().contains(QStringLiteral("A grand slam.")));
    QCOMPARE(window->undoStack().undoText(), QStringLiteral("Take Back Pass"));
    QCOMPARE(box->turnLabel()->text(), QStringLiteral("West to call"));
}

// Tab goes from the diagram to the call line; Alt+L reaches it from
// anywhere in the window.
void TestHandRecordLessons::boxFollowsTheSelection()
{
    BiddingBox *box = window->biddingBox();
    QWidget *diagram = window->findChild<QWidget *>(QStringLiteral("Diagram"));
    diagram->setFocus();
    QTest::keyClick(diagram, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box->callLine());
    diagram->setFocus();
    QTest::keyClick(diagram, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), box->callLine());
    window->selectBoard(1);
    QCOMPARE(box->vulnerability(), Deck::Vulnerability::NS);
    QCOMPARE(box->auction().dealer(), Deck::East);
    window->selectBoard(-1);
    QVERIFY(box->isLocked());
    QVERIFY(!box->enter(QStringLiteral("1c")));
    QCOMPARE(window->undoStack().count(), 0);
}

// Record > Rotate turns every board as one step, and four quarter turns
// give back the same bytes; Board > Rotate turns the selected one.
void TestHandRecordLessons::rotatingIsOneStep()
{
    const HandRecord before = window->record();
    auto choose = [this](const char *name) { window->findChild<QAction *>(QString::fromLatin1(name))->trigger(); };
    auto hand = [](const RecordBoard &board, int seat) { return board.deal()->hand(seat); };

    choose("RecordRotateNorth");
    QCOMPARE(window->undoStack().count(), 1);
    QCOMPARE(window->undoStack().undoText(), QStringLiteral("Rotate Record"));
    for (int i = 0; i < 2; ++i) {
        const RecordBoard &turned = window->record().boards.at(i);
        QCOMPARE(hand(turned, Deck::South), hand(before.boards.at(i), Deck::North));
        QCOMPARE(turned.dealer(), Deck::partner(before.boards.at(i).dealer()));
    }
    QCOMPARE(window->record().boards.at(0).value(QStringLiteral("Declarer")), QStringLiteral("S"));
    QCOMPARE(window->biddingBox()->turnLabel()->text(), QStringLiteral("Contract: 7NT by South"));
    window->undoStack().undo();
    QCOMPARE(window->record().boards, before.boards);

    // The declarer of board 1 comes South; board 2 has none and stays.
    window->selectBoard(1);
    choose("RecordRotateDeclarer");
    QCOMPARE(window->record().boards.at(0).value(QStringLiteral("Declarer")), QStringLiteral("S"));
    // Its West no longer sits where board 1's does: written out, not repeated.
    QCOMPARE(window->record().boards.at(1).deal(), before.boards.at(1).deal());
    QVERIFY(window->record().boards.at(1).text().contains(QStringLiteral("[West \"Ann\"]")));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("1 board turned so that declarer sits South. 1 board has no contract with a declarer and "
                            "is as it was."));
    window->undoStack().undo();

    // Board 2 alone: the players it repeated from board 1 are written out,
    // and move with their seats.
    choose("RecordBoardRotateEast");
    QCOMPARE(window->undoStack().undoText(), QStringLiteral("Rotate Board"));
    QCOMPARE(window->record().boards.at(1).value(QStringLiteral("North")), QStringLiteral("Ann"));
    QCOMPARE(window->record().boards.at(0), before.boards.at(0));
    window->undoStack().undo();

    for (int i = 0; i < 4; ++i)
        choose("RecordRotateEast");
    QCOMPARE(window->undoStack().count(), 4);
    QCOMPARE(window->record().boards, before.boards);
}

namespace {

// Every word of the PDF's pages, in order.
QStringList printedWords(const QString &pdf)
{
    QString error;
    QStringList words;
    for (const PrintedPage &page : readPrintedPages(pdf, &error)) {
        for (const PrintedWord &word : page.words)
            words << word.text;
    }
    return words;
}

}

// A hand hidden beside the preview is hidden in the menu too, and its cards
// are nowhere in the pages printed from there.
void TestHandRecordLessons::hiddenHandsChosenBesideThePreview()
{
    const QString pdf = m_dir.filePath(QStringLiteral("hidden.pdf"));
    kit().dialogAnswers = {DialogButton::Alternate};   // print without analysis
    kit().previewAnswers = {true};
    kit().printToFile = pdf;
    bool shown = false;
    kit().onDialog = [&](const QString &call) {
        if (call != QLatin1String("printPreview: Print Preview"))
            return;
        auto *controls = qobject_cast<PrintLayoutControls *>(kit().previewControls);
        QVERIFY(controls);
        QCOMPARE(controls->hideBox(Deck::East)->accessibleName(), QStringLiteral("Hide East's hand"));
        controls->hideBox(Deck::East)->setChecked(true);
        controls->hideBox(Deck::West)->setChecked(true);
        controls->hideBox(Deck::West)->setChecked(false);
        shown = true;
    };
    window->findChild<QAction *>(QStringLiteral("RecordPrintPreview"))->trigger();
    kit().onDialog = nullptr;
    QVERIFY(shown);
    auto checked = [this](const char *name) { return window->findChild<QAction *>(QString::fromLatin1(name))->isChecked(); };
    QVERIFY(checked("RecordHideE"));
    QVERIFY(!checked("RecordHideW") && !checked("RecordHideN") && !checked("RecordHideS"));
    // East holds J 10 9 8 of clubs on both boards, and nobody else does;
    // North's A K Q J of spades is there to show how cards are written.
    const QString text = printedWords(pdf).join(u' ');
    QVERIFY2(text.contains(QStringLiteral("A K Q J")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("J 10 9 8")), qPrintable(text));

    // Unticked in the menu, the hand is shown again.
    window->findChild<QAction *>(QStringLiteral("RecordHideE"))->trigger();
    QVERIFY(!checked("RecordHideE"));
}

// Lead Problems from the menu: the answers are worked out by the solver
// first, then the PDF is written with them; the board without a contract
// is left out.
void TestHandRecordLessons::leadProblemsWithTheirAnswers()
{
    const QString pdf = m_dir.filePath(QStringLiteral("leads.pdf"));
    window->findChild<QAction *>(QStringLiteral("RecordLayoutLeadProblems"))->trigger();
    kit().fileAnswers = {pdf};
    window->findChild<QAction *>(QStringLiteral("RecordExportPdf"))->trigger();
    // No question of analysis: problem pages print no tables.
    QCOMPARE(kit().dialogs.size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 60000);
    const QString text = printedWords(pdf).join(u' ');
    QVERIFY2(text.contains(QStringLiteral("East leads against 7NT by North")), qPrintable(text));
    QCOMPARE(kit().messages, QStringList());
}

TETRAHAND_TEST_MAIN(TestHandRecordLessons)
#include "tst_handrecordlessons.moc"

/*
 * Drives the main window's Deal menu by running its menu handlers by name. kit() supplies the
 * answers to file and message dialogs and records the messages, dialogs and quit codes. Most tests
 * paste Sample from the clipboard to put a full deal on show, then check what each command does to
 * the board, the clipboard, files on disk, and the analysis, bid and hand record windows. Failing
 * commands must show their message and leave snapshot() of the board unchanged. The App is built
 * once in initTestCase and reset in init before every test, so tests close the extra windows they
 * open.
 */
#include "analysiswindow.h"
#include "biddingbox.h"
#include "boardauction.h"
#include "bidwindow.h"
#include "handrecordwindow.h"
#include "app.h"
#include "boardcheck.h"
#include "menuitems.h"
#include "openwindows.h"
#include "onewindow.h"
#include "testmain.h"
#include "tinydisk.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using TestSupport::control;
using TestSupport::kit;
using TestSupport::snapshot;

namespace {

// North S A K Q J, H A K Q, D A K Q, C A K Q; the others follow clockwise.
const QString Sample = QStringLiteral("N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432");

}

// The Deal menu as the user meets it: paste, open, copy, save and analyse.
class TestDealCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pasteShowsTheDeal();
    void badPasteLeavesTheBoard_data();
    void badPasteLeavesTheBoard();
    void enabledOnlyWithHandsShown();
    void copySaveAndOpenAgain();
    void cancelledDialogsDoNothing();
    void openFailuresLeaveTheBoard_data();
    void openFailuresLeaveTheBoard();
    void saveOnAFullDiskSaysSo();
    void analysisOpensForTheShownDeal();
    void bidTheShownDeal();
    void dealTheRestAtRandom();
    void dealTheRestRefusesAHandOverThirteen();
    void handRecordsFromTheDealMenu();
    void quittingAsksForUnsavedHandRecords();
    void analysisTakesTheBoardsDealerAndVulnerability();
    void openDealOffersAHandRecord_data();
    void openDealOffersAHandRecord();

private:
    // Runs the handler registered under the item's name and fails the test if run reports that
    // nothing ran.
    void choose(const char *item)
    {
        QVERIFY(w->menuHandlers().run(QString::fromLatin1(item)));
    }
    // Created once in initTestCase with the test object as parent, and shared by every test.
    App *m_app = nullptr;
    Window1 *w = nullptr;
};

void TestDealCommands::initTestCase()
{
    m_app = new App(kit(), this);
    // The main window is not open at once, so the test waits until open() returns it before taking
    // its instance.
    QVERIFY(QTest::qWaitFor([this] { return m_app->mainWindow().open() != nullptr; }));
    w = m_app->mainWindow().instance();
}

void TestDealCommands::init()
{
    // The board and whatever kit() recorded are reset before every test, so one test's messages
    // and deal cannot leak into the next.
    w->module1().Initialize();
    kit().clear();
}

void TestDealCommands::pasteShowsTheDeal()
{
    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    QCOMPARE(kit().messages, QStringList{});
    QVERIFY(w->module1().HandsDisplayed);
    TestSupport::verifyInvariants(w);
    // Each hand field shows one suit as spaced ranks with a trailing space, with T shown as 10;
    // index 0 is spades and index 3 clubs.
    QCOMPARE(w->handField(Deck::North, 0)->text(), QStringLiteral("A K Q J "));
    QCOMPARE(w->handField(Deck::East, 3)->text(), QStringLiteral("J 10 9 8 "));
    QCOMPARE(w->handField(Deck::South, 1)->text(), QStringLiteral("8 7 6 5 "));
    QCOMPARE(w->handField(Deck::West, 3)->text(), QStringLiteral("5 4 3 2 "));
}

void TestDealCommands::badPasteLeavesTheBoard_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not a deal") << "hello";
    QTest::newRow("empty clipboard") << "";
    QTest::newRow("a short hand") << "N:AKQJ.AKQ.AKQ.AK T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432";
    QTest::newRow("a card twice") << "N:AKQJ.AKQ.AKQ.AKQ A98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432";
    QTest::newRow("two hands missing") << "N:AKQJ.AKQ.AKQ.AKQ - - 432.432.432.5432";
}

void TestDealCommands::badPasteLeavesTheBoard()
{
    QFETCH(QString, text);
    // A board in the middle of being entered, with an error on show.
    for (int card = 1; card <= 14; ++card)
        w->checkBox(card)->click();
    w->checkBox(Deck::boxIndex(Deck::West, 20))->click();
    kit().clear();
    // The snapshot is taken after the clicks, so a failed paste must leave exactly this
    // half-entered board.
    const TestSupport::BoardState before = snapshot(w);

    QGuiApplication::clipboard()->setText(text);
    choose("DealPasteDeal");
    QCOMPARE(kit().messages.size(), 1);
    QVERIFY(!kit().messages.first().isEmpty());
    // Each bad paste gives one nonempty message and changes nothing on the board.
    QVERIFY(snapshot(w) == before);
}

void TestDealCommands::enabledOnlyWithHandsShown()
{
    const char *needShown[] = {"DealCopyDeal", "DealSaveDealAs", "DealDoubleDummyAnalysis"};
    // enableItemsFor recomputes the item states, so it is called again after every change before
    // the check.
    TestSupport::routedMenuBar(w)->enableItemsFor(w);
    for (const char *name : needShown)
        QVERIFY2(!TestSupport::menuItem(w, name)->isEnabled(), name);
    QVERIFY(TestSupport::menuItem(w, "DealPasteDeal")->isEnabled());
    QVERIFY(TestSupport::menuItem(w, "DealOpenDeal")->isEnabled());

    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    TestSupport::routedMenuBar(w)->enableItemsFor(w);
    for (const char *name : needShown)
        QVERIFY2(TestSupport::menuItem(w, name)->isEnabled(), name);

    w->checkBox(8)->click();   // South's seven of spades for North too: 40 cards
    TestSupport::routedMenuBar(w)->enableItemsFor(w);
    for (const char *name : needShown)
        QVERIFY2(!TestSupport::menuItem(w, name)->isEnabled(), name);
}

void TestDealCommands::copySaveAndOpenAgain()
{
    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    const TestSupport::BoardState shown = snapshot(w);

    // The clipboard is cleared first, so the text read back can only have come from Copy Deal and
    // not from the paste.
    QGuiApplication::clipboard()->clear();
    choose("DealCopyDeal");
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.contains(QStringLiteral("[Deal \"") + Sample + QStringLiteral("\"]")), qPrintable(copied));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.pbn"));
    // fileAnswers queues the path that the next file dialog returns.
    kit().fileAnswers = {path};
    choose("DealSaveDealAs");
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file must match the copied text byte for byte.
    QCOMPARE(QString::fromUtf8(saved.readAll()), copied);

    // The board is reset first, so the later equality shows that the deal came from the file.
    control<QPushButton>(w, "ResetAll")->click();
    kit().fileAnswers = {path};
    QSignalSpy changed(w, &Window1::boardChanged);
    choose("DealOpenDeal");
    // The file is read on a worker thread; the deal arrives through the event loop.
    QVERIFY(changed.count() == 1 || changed.wait());
    QCOMPARE(kit().messages, QStringList{});
    QVERIFY(snapshot(w) == shown);
}

void TestDealCommands::cancelledDialogsDoNothing()
{
    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    const TestSupport::BoardState shown = snapshot(w);
    QTemporaryDir dir;
    // No file answers are queued, so both dialogs are cancelled. The working directory is moved to
    // an empty temporary one and restored by the scope guard even on failure, so any file written
    // by mistake shows up in the listing at the end.
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    QDir::setCurrent(dir.path());
    choose("DealSaveDealAs");
    choose("DealOpenDeal");
    QCOMPARE(kit().messages, QStringList{});
    QVERIFY(snapshot(w) == shown);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

void TestDealCommands::openFailuresLeaveTheBoard_data()
{
    QTest::addColumn<QByteArray>("contents");   // empty: no file at all
    QTest::addColumn<QString>("message");       // %1 is the path
    QTest::newRow("missing file") << QByteArray()
                                  << "The file \"%1\" could not be opened: No such file or directory";
    QTest::newRow("deal only in a comment")
        << QByteArray("[Event \"?\"]\n; [Deal \"") + Sample.toLatin1() + "\"]\n"
        << "The text has PBN tags but no [Deal] tag.";
}

void TestDealCommands::openFailuresLeaveTheBoard()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    const TestSupport::BoardState shown = snapshot(w);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deal.pbn"));
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QSignalSpy changed(w, &Window1::boardChanged);
    kit().fileAnswers = {path};
    choose("DealOpenDeal");
    // The file is read off the main thread, so the message arrives later and QTRY_COMPARE polls
    // for it; the spy then confirms that no deal was delivered.
    QTRY_COMPARE(kit().messages, QStringList{message.arg(path)});
    QCOMPARE(changed.count(), 0);
    QVERIFY(snapshot(w) == shown);
}

void TestDealCommands::saveOnAFullDiskSaysSo()
{
    TestSupport::TinyDisk disk;
    TETRAHAND_REQUIRE_TINY_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("deal.pbn"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QVERIFY(old.write("an older deal") > 0);
    old.close();
    // fill() returns an error text, empty on success, once the disk's space is used up.
    const QString filled = disk.fill();
    QVERIFY2(filled.isEmpty(), qPrintable(filled));

    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    kit().fileAnswers = {path};
    choose("DealSaveDealAs");
    QCOMPARE(kit().messages,
             QStringList{QStringLiteral("The deal could not be saved to \"%1\": No space left on device").arg(path)});
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The older file keeps its contents, so a failed save leaves the existing file as it was.
    QCOMPARE(old.readAll(), QByteArray("an older deal"));
}

void TestDealCommands::analysisOpensForTheShownDeal()
{
    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    choose("DealDoubleDummyAnalysis");
    AnalysisWindow *window = m_app->analysisWindow().open();
    QVERIFY(window && window->isVisible());
    // Choosing the command again reuses the open window and does not open a second one.
    choose("DealDoubleDummyAnalysis");
    QCOMPARE(m_app->analysisWindow().open(), window);
    window->close();
}

// Deal > Bid... bids the deal on show; the auction goes with it to the
// main window's diagram and link, and goes when another deal is shown.
void TestDealCommands::bidTheShownDeal()
{
    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    choose("DealBid");
    BidWindow *bid = m_app->bidWindow().open();
    QVERIFY(bid && bid->isVisible());
    QLineEdit *line = bid->biddingBox()->callLine();
    QCOMPARE(bid->focusWidget(), line);
    // With North dealer, 2NT by North, then 3NT by South and three passes, makes North declarer,
    // since North named notrump first.
    QTest::keyClicks(line, QStringLiteral("2n p 3n p p p"));
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(bid->biddingBox()->turnLabel()->text(), QStringLiteral("Contract: 3NT by North"));
    const auto shown = w->shownBoard();
    QVERIFY(shown);
    QCOMPARE(shown->value(QStringLiteral("Contract")), QStringLiteral("3NT"));
    QCOMPARE(shown->value(QStringLiteral("Declarer")), QStringLiteral("N"));

    // Another deal: the window follows it, with no auction.
    QGuiApplication::clipboard()->setText(QStringLiteral("E:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432"));
    choose("DealPasteDeal");
    QVERIFY(bid->biddingBox()->auction().isEmpty());
    QVERIFY(!BoardAuction::read(*w->shownBoard()).present);
    QCOMPARE(w->shownBoard()->value(QStringLiteral("Contract")), QStringLiteral("?"));
    bid->close();
}

namespace {

QList<HandRecordWindow *> handRecordWindows()
{
    return TestSupport::openWindows<HandRecordWindow>();
}

// A file of two boards of the sample deal, numbered from first.
QString writeTwoBoards(const QTemporaryDir &dir, const QString &name, int first)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // An empty path tells the caller that the file could not be created.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // arg fills the lowest marker first, so Sample goes into %1 and the two numbers into %2 and
    // %3; with first = 3 the boards are numbered 3 and 4.
    file.write(QStringLiteral("[Board \"%2\"]\n[Deal \"%1\"]\n\n[Board \"%3\"]\n[Deal \"%1\"]\n")
                   .arg(Sample)
                   .arg(first)
                   .arg(first + 1)
                   .toUtf8());
    return path;
}

void closeHandRecordWindows()
{
    for (HandRecordWindow *window : handRecordWindows()) {
        // Each undo stack is marked clean, so closing is not held up by an unsaved record, and
        // deferred deletes are then flushed so that later calls no longer find these windows.
        window->undoStack().setClean();
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

// The ticked cards stay where they are; the rest is dealt through the same
// rules as a pasted deal.
void TestDealCommands::dealTheRestAtRandom()
{
    const int ticked[] = {Deck::boxIndex(Deck::North, 1), Deck::boxIndex(Deck::West, 2),
                          Deck::boxIndex(Deck::East, 52)};
    for (int box : ticked)
        w->checkBox(box)->click();
    choose("DealDealtheRestatRandom");
    QCOMPARE(kit().messages, QStringList{});
    QVERIFY(w->module1().HandsDisplayed);
    TestSupport::verifyInvariants(w);
    for (int box : ticked)
        QVERIFY(w->checkBox(box)->isChecked());
    // South had nothing ticked and still gets a full 13 cards.
    QCOMPARE(w->shownDeal()->cardCount(Deck::South), 13);
    QVERIFY(TestSupport::menuItem(w, "DealCopyDeal")->isEnabled());
}

void TestDealCommands::dealTheRestRefusesAHandOverThirteen()
{
    // Ticking fourteen of West's boxes puts West over thirteen, so the command must refuse and
    // leave the board as it was.
    for (int card = 1; card <= 14; ++card)
        w->checkBox(Deck::boxIndex(Deck::West, card))->click();
    kit().clear();
    const auto before = snapshot(w);
    choose("DealDealtheRestatRandom");
    QCOMPARE(kit().messages, QStringList{QStringLiteral("West has too many cards!")});
    QVERIFY(snapshot(w) == before);
}

void TestDealCommands::handRecordsFromTheDealMenu()
{
    QTemporaryDir dir;
    const QString path = writeTwoBoards(dir, QStringLiteral("club.pbn"), 3);

    // One answer is queued for each Open Hand Record; opening the same file twice must still leave
    // a single window.
    kit().fileAnswers = {path, path};
    choose("DealOpenHandRecord");
    choose("DealOpenHandRecord");
    QCOMPARE(handRecordWindows().size(), 1);
    HandRecordWindow *record = handRecordWindows().first();
    QCOMPARE(record->record().boards.size(), 2);

    // Board > Show in the Main Window puts the board's deal on the board.
    record->selectBoard(1);
    record->findChild<QAction *>(QStringLiteral("RecordShowBoard"))->trigger();
    QVERIFY(w->module1().HandsDisplayed);
    QCOMPARE(Pbn::formatDealValue(*w->shownDeal()), Sample);

    // And the main window's deal comes back as a new board.
    choose("DealNewHandRecord");
    QCOMPARE(handRecordWindows().size(), 2);
    HandRecordWindow *fresh = nullptr;
    for (HandRecordWindow *window : handRecordWindows()) {
        if (window != record)
            fresh = window;
    }
    fresh->findChild<QAction *>(QStringLiteral("RecordAddShownDeal"))->trigger();
    QCOMPARE(fresh->record().boards.size(), 1);
    // The new record's only board holds the deal on show and is numbered 1.
    QCOMPARE(*fresh->record().boards.first().deal(), *w->shownDeal());
    QCOMPARE(fresh->record().boards.first().number(), 1);
    closeHandRecordWindows();
}

// Ending the program with an unsaved hand record asks first, and Cancel
// keeps the program and the record.
void TestDealCommands::quittingAsksForUnsavedHandRecords()
{
    choose("DealNewHandRecord");
    HandRecordWindow *record = handRecordWindows().first();
    record->dealRandomBoards(2, 5);
    // Cancel in the single prompt stops the close: close() returns false and no quit code is
    // recorded.
    kit().dialogAnswers = {DialogButton::Cancel};
    QVERIFY(!w->close());
    QCOMPARE(kit().dialogs.size(), 1);
    QVERIFY(kit().quitCodes.isEmpty());
    QVERIFY(w->isVisible());
    QVERIFY(record->isVisible());

    // Answering Alternate lets Quit go ahead, ending with quit code 0 and no hand record window
    // left.
    kit().dialogAnswers = {DialogButton::Alternate};
    TestSupport::menuItem(w, "FileQuit")->trigger();
    QCOMPARE(kit().quitCodes, QList<int>{0});
    QVERIFY(handRecordWindows().isEmpty());
}

// A pasted board's dealer and vulnerability decide par, not dealer North
// with nobody vulnerable; Reset All forgets them.
void TestDealCommands::analysisTakesTheBoardsDealerAndVulnerability()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("[Board \"3\"]\n[Dealer \"S\"]\n[Vulnerable \"All\"]\n"
                                                         "[Deal \"%1\"]\n").arg(Sample));
    choose("DealPasteDeal");
    QCOMPARE(w->conditions().dealer, int(Deck::South));
    choose("DealDoubleDummyAnalysis");
    AnalysisWindow *window = m_app->analysisWindow().open();
    QVERIFY(window);
    QCOMPARE(window->dealer(), int(Deck::South));
    QCOMPARE(window->vulnerability(), Deck::Vulnerability::All);

    // After Reset All, a bare deal value brings back dealer North and nobody vulnerable.
    control<QPushButton>(w, "ResetAll")->click();
    QGuiApplication::clipboard()->setText(Sample);
    choose("DealPasteDeal");
    QCOMPARE(window->dealer(), int(Deck::North));
    QCOMPARE(window->vulnerability(), Deck::Vulnerability::None);
    window->close();
}

void TestDealCommands::openDealOffersAHandRecord_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("handRecord");
    QTest::addColumn<bool>("shown");
    QTest::newRow("open as a hand record") << int(DialogButton::Action) << true << false;
    QTest::newRow("show the first board") << int(DialogButton::Alternate) << false << true;
    QTest::newRow("cancel") << int(DialogButton::Cancel) << false << false;
}

// Open Deal given a file of several boards says how many and offers the
// hand record; the first board comes with its dealer and vulnerability.
void TestDealCommands::openDealOffersAHandRecord()
{
    QFETCH(int, answer);
    QFETCH(bool, handRecord);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    const QString path = writeTwoBoards(dir, QStringLiteral("session.pbn"), 2);

    kit().fileAnswers = {path};
    kit().dialogAnswers = {DialogButton(answer)};
    choose("DealOpenDeal");
    QTRY_COMPARE(kit().dialogs.size(), 1);
    // The message names the file by its name alone and counts its boards.
    QCOMPARE(kit().dialogs.first().message, QStringLiteral("\"session.pbn\" holds 2 boards."));
    QTRY_COMPARE(handRecordWindows().size(), handRecord ? 1 : 0);
    QTRY_COMPARE(w->module1().HandsDisplayed, shown);
    if (shown) {
        // The file has no Dealer or Vulnerable tags, so East and NS follow from board number 2
        // under the usual duplicate rotation.
        QCOMPARE(w->conditions().dealer, int(Deck::East));
        QCOMPARE(w->conditions().vulnerability, Deck::Vulnerability::NS);
    }
    closeHandRecordWindows();
}

TETRAHAND_TEST_MAIN(TestDealCommands)
#include "tst_dealcommands.moc"

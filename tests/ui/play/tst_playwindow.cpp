// The Play window against the real solver: cards played by keyboard and by
// the window's commands, the values shown against the solver library called
// directly, Undo, Redo and going back to a trick, a recorded play and its
// first mistake, and claims.
#include "accessibility.h"
#include "openingleads.h"
#include "playwindow.h"
#include "recordedplay.h"
#include "sampledeals.h"
#include "solverclient.h"
#include "solverlibrary.h"
#include "testmain.h"

#include <QAccessible>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUndoStack>

using namespace SampleDeals;

namespace {

RecordBoard boardOf(const QString &dealValue, const QString &extraTags = {}, const QString &dealer = QStringLiteral("N"))
{
    const QString text = QStringLiteral("[Board \"1\"]\n[Dealer \"%1\"]\n[Vulnerable \"None\"]\n[Deal \"%2\"]\n%3")
                             .arg(dealer, dealValue, extraTags);
    return RecordBoard(text.toUtf8());
}

// The auction from North: 1NT, a transfer explained in a note, 2♠.
const QString Transfer = QStringLiteral("[Auction \"N\"]\n1NT Pass 2H! =1= Pass\n2S Pass Pass Pass\n[Note \"1:transfer\"]\n");

}

class TestPlayWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void valuesAreTheLibrarys();
    void parComesBeforeTheBoardsContract();
    void anUnreadableContractIsSaid();
    void keyboardPlaysCards_data();
    void keyboardPlaysCards();
    void undoRedoAndGoingBack();
    void undoAndRedoButtonsFollowTheLine();
    void leavingARecordedPlaySaysSo();
    void openingSaysTheContract();
    void bestCardHeldDownNeverUsesOldValues();
    void playToTheEnd();
    void recordedPlayAndItsFirstMistake();
    void claims_data();
    void claims();
    void sharingTexts();
    void auctionPanel_data();
    void auctionPanel();
    void auctionPanelKeepsToTheBoardsAuction();
    void noAuctionNoPanel();


private:
    bool waitForValues();
    QPushButton *button(const char *name) const
    {
        return m_window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Whether the trick's row of the list is drawn as undone.
    bool greyed(int row) const
    {
        const auto *tricks = m_window->findChild<QListWidget *>(QStringLiteral("PlayTricks"));
        return tricks->item(row)->foreground().color() == m_window->palette().color(QPalette::Disabled, QPalette::Text);
    }
    // A board of the deal, played in the contract chosen.
    void start(const QString &dealValue, const Contract &contract);
    DoubleDummy::SolverConnection m_connection;
    PlayWindow *m_window = nullptr;
};

void TestPlayWindow::initTestCase()
{
    m_connection.setProgram(QStringLiteral(TETRAHAND_TEST_SOLVER));
}

void TestPlayWindow::init()
{
    m_window = new PlayWindow(m_connection);
    m_window->show();
}

void TestPlayWindow::cleanup()
{
    delete m_window;
}

void TestPlayWindow::start(const QString &dealValue, const Contract &contract)
{
    m_window->setBoard(boardOf(dealValue));
    m_window->setContract(contract);
}

bool TestPlayWindow::waitForValues()
{
    if (m_window->values())
        return true;
    QSignalSpy shown(m_window, &PlayWindow::valuesShown);
    return shown.wait(20000) && m_window->values();
}

void TestPlayWindow::valuesAreTheLibrarys()
{
    start(Sample1, Contract{3, Deck::NoTrump, Deck::South});
    for (const char *card : {"S2", "S6", "S3", "SK", "H3"}) {
        QVERIFY(waitForValues());
        QCOMPARE(m_window->values()->cards, DoubleDummy::solvePlayWithLibrary(m_window->play()).cards);
        QVERIFY(m_window->playCard(Deck::cardOfText(QString::fromLatin1(card))));
    }
    QVERIFY(waitForValues());
    QCOMPARE(m_window->values()->cards, DoubleDummy::solvePlayWithLibrary(m_window->play()).cards);
    // Each legal card says what it is worth, on the card and to a reader.
    const DoubleDummy::CardValue first = m_window->values()->cards.first();
    auto *button = m_window->findChild<QToolButton *>(QStringLiteral("PlayCard%1").arg(Deck::cardText(first.card)));
    QVERIFY(button && button->isEnabled());
    QVERIFY2(button->text().endsWith(QString::number(first.declarerTricks))
                 || button->text().contains(QStringLiteral("\n%1 ").arg(first.declarerTricks)),
             qPrintable(button->text()));
    QVERIFY2(button->accessibleName().contains(QStringLiteral(": %1 tricks, ").arg(first.declarerTricks)),
             qPrintable(button->accessibleName()));
}

// Without a recorded play, the contract is par, worked out when the board
// does not carry it; the board's own contract stands in until then.
void TestPlayWindow::parComesBeforeTheBoardsContract()
{
    m_window->setBoard(boardOf(Sample1, QStringLiteral("[Contract \"2C\"]\n[Declarer \"E\"]\n")));
    QCOMPARE(m_window->contract(), (Contract{2, 3, Deck::East}));
    const DoubleDummy::Analysis analysis = DoubleDummy::solveWithLibrary(deal(Sample1));
    const Contract par = OpeningLeads::defaultContract(analysis, Deck::Vulnerability::None, Deck::North);
    QVERIFY(par != (Contract{2, 3, Deck::East}));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->contract(), par, 20000);
}

// A contract the board holds but that cannot be read is said, not passed
// over in silence for par, until the person chooses one.
void TestPlayWindow::anUnreadableContractIsSaid()
{
    m_window->setBoard(boardOf(Sample1, QStringLiteral("[Contract \"4Z\"]\n[Declarer \"E\"]\n")));
    QVERIFY2(m_window->status().startsWith(QStringLiteral("\"4Z\" is not a contract")), qPrintable(m_window->status()));
    const DoubleDummy::Analysis analysis = DoubleDummy::solveWithLibrary(deal(Sample1));
    const Contract par = OpeningLeads::defaultContract(analysis, Deck::Vulnerability::None, Deck::North);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->contract(), par, 20000);
    QVERIFY2(m_window->status().contains(QStringLiteral("Par is played")), qPrintable(m_window->status()));
    m_window->setContract(Contract{4, 0, Deck::East});
    QCOMPARE(m_window->status(), QString());
}

void TestPlayWindow::keyboardPlaysCards_data()
{
    QTest::addColumn<QString>("keys");     // typed; ">" is the right arrow, "=" Enter
    QTest::addColumn<QString>("played");
    // West's spades are A T 9 4 2, hearts A Q 4, diamonds 3 2, clubs K J 3.
    QTest::newRow("suit and rank") << "h4" << "H4";
    QTest::newRow("a rank held once") << "q" << "HQ";
    QTest::newRow("ten as 10") << "10" << "S10";
    QTest::newRow("a rank held twice waits for more") << "a" << "";
    QTest::newRow("arrows and Enter") << ">>=" << "S9";
    QTest::newRow("a card not held") << "sk" << "";
}

void TestPlayWindow::keyboardPlaysCards()
{
    QFETCH(QString, keys);
    QFETCH(QString, played);
    start(Sample1, Contract{3, Deck::NoTrump, Deck::South});
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *first = m_window->findChild<QToolButton *>(QStringLiteral("PlayCardSA"));
    first->setFocus();
    // The focus goes from card to card, never through another control a
    // screen reader would read out on the way.
    QStringList focused;
    const QObject listening;
    connect(qApp, &QApplication::focusChanged, &listening, [&focused](QWidget *, QWidget *now) {
        focused << (now ? now->objectName() : QString());
    });
    for (const QChar key : keys) {
        if (key == u'>')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        else if (key == u'=')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
    }
    QCOMPARE(playedText(m_window->play().played()), played);
    for (const QString &name : std::as_const(focused))
        QVERIFY2(name.startsWith(QLatin1String("PlayCard")), qPrintable(focused.join(u' ')));
}

void TestPlayWindow::undoRedoAndGoingBack()
{
    start(Sample1, Contract{3, Deck::NoTrump, Deck::South});
    for (const char *card : {"S2", "S6", "S3", "SK", "H3", "HA"})
        QVERIFY(m_window->playCard(Deck::cardOfText(QString::fromLatin1(card))));
    QUndoStack *undo = m_window->undoStack();
    undo->undo();
    undo->undo();
    QCOMPARE(playedText(m_window->play().played()), QStringLiteral("S2 S6 S3 SK"));
    undo->redo();
    QCOMPARE(playedText(m_window->play().played()), QStringLiteral("S2 S6 S3 SK H3"));
    // The list of tricks: the start, trick 1, and trick 2 under way.
    auto *tricks = m_window->findChild<QListWidget *>(QStringLiteral("PlayTricks"));
    QCOMPARE(tricks->count(), 3);
    tricks->setCurrentRow(0);
    QVERIFY(m_window->play().played().isEmpty());
    tricks->setCurrentRow(2);
    QCOMPARE(playedText(m_window->play().played()), QStringLiteral("S2 S6 S3 SK H3 HA"));
    tricks->setCurrentRow(1);
    QCOMPARE(m_window->play().played().size(), 4);
    // Another card here starts a new line: what followed is gone.
    QVERIFY(m_window->playCard(Deck::cardOfText(QStringLiteral("D9"))));
    QVERIFY(!undo->canRedo());
    QCOMPARE(tricks->count(), 3);
    QVERIFY(waitForValues());
    QCOMPARE(m_window->values()->cards, DoubleDummy::solvePlayWithLibrary(m_window->play()).cards);
}

// Undo and Redo as the buttons give them: each button is on exactly when
// there is a card to take back or play again, and the list of tricks draws
// the cards taken back as undone, at once, not a step later.
void TestPlayWindow::undoAndRedoButtonsFollowTheLine()
{
    start(Sample1, Contract{3, Deck::NoTrump, Deck::South});
    for (const char *card : {"S2", "S6", "S3", "SK", "H3"})
        QVERIFY(m_window->playCard(Deck::cardOfText(QString::fromLatin1(card))));
    QPushButton *undo = button("PlayUndo");
    QPushButton *redo = button("PlayRedo");
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    undo->click();
    QCOMPARE(playedText(m_window->play().played()), QStringLiteral("S2 S6 S3 SK"));
    QVERIFY(redo->isEnabled());
    QVERIFY(greyed(2));
    QVERIFY(!greyed(1));
    for (int i = 0; i < 4; ++i)
        undo->click();
    QVERIFY(m_window->play().played().isEmpty());
    QVERIFY(!undo->isEnabled());
    QVERIFY(greyed(1));
    redo->click();
    QCOMPARE(playedText(m_window->play().played()), QStringLiteral("S2"));
    QVERIFY(undo->isEnabled());
    QVERIFY(redo->isEnabled());
    for (int i = 0; i < 4; ++i)
        redo->click();
    QCOMPARE(playedText(m_window->play().played()), QStringLiteral("S2 S6 S3 SK H3"));
    QVERIFY(!redo->isEnabled());
    QVERIFY(!greyed(2));

    // A recorded play: the first Redo makes Undo possible.
    CardPlay recorded(deal(Sample1), Deck::NoTrump, Deck::South);
    for (const char *card : {"S2", "S6", "S3", "SK"})
        QVERIFY(recorded.play(Deck::cardOfText(QString::fromLatin1(card))));
    m_window->setBoard(RecordedPlay::withPlay(boardOf(Sample1), recorded));
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    redo->click();
    QVERIFY(undo->isEnabled());
    QVERIFY(redo->isEnabled());
}

// Away from a recorded play, the rest of it is dropped and the window says
// so, and what it said of the old line goes; the card the record plays
// next keeps the line.
void TestPlayWindow::leavingARecordedPlaySaysSo()
{
    CardPlay recorded(deal(Sample1), Deck::NoTrump, Deck::South);
    for (const char *card : {"S2", "S6", "S3", "SK", "H3"})
        QVERIFY(recorded.play(Deck::cardOfText(QString::fromLatin1(card))));
    m_window->setBoard(RecordedPlay::withPlay(boardOf(Sample1), recorded));
    QVERIFY(m_window->status().startsWith(QStringLiteral("The board's play is loaded")));
    QVERIFY(m_window->playCard(Deck::cardOfText(QStringLiteral("S2"))));
    QCOMPARE(m_window->undoStack()->count(), 5);
    QCOMPARE(m_window->status(), QString());
    QVERIFY(m_window->playCard(Deck::cardOfText(QStringLiteral("SJ"))));
    QCOMPARE(m_window->undoStack()->count(), 2);
    QCOMPARE(m_window->status(), QStringLiteral("A new line of play: the 4 cards that followed here are dropped."));
    QVERIFY(m_window->playCard(Deck::cardOfText(QStringLiteral("S3"))));
    QCOMPARE(m_window->status(), QString());
}

// Opening the window says what is played and who leads, once the cards'
// values are in: they rename every card at once, a flood of events in which
// a reader drops what else is said.
void TestPlayWindow::openingSaysTheContract()
{
    const TestSupport::Announcements announcements;
    QVERIFY(announcements.listening());
    start(Sample1, Contract{4, 1, Deck::North});
    QVERIFY(announcements.heard().isEmpty());
    QVERIFY(waitForValues());
    QTRY_VERIFY(!announcements.heard().isEmpty());
    QCOMPARE(announcements.heard().last(), QStringLiteral("4 hearts by North: declarer needs 10 tricks. East leads."));
}

// Asked for many times before the values come, Best Card plays once, and
// the values then on show are those of the position reached.
void TestPlayWindow::bestCardHeldDownNeverUsesOldValues()
{
    start(Sample2, Contract{4, 1, Deck::East});
    for (int i = 0; i < 5; ++i)
        m_window->playBestCard();
    QVERIFY(m_window->play().played().isEmpty() || m_window->play().played().size() == 1);
    QSignalSpy shown(m_window, &PlayWindow::valuesShown);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->play().played().size(), 1, 20000);
    QVERIFY(waitForValues());
    QCOMPARE(m_window->play().played().size(), 1);
    const DoubleDummy::PlayValues here = DoubleDummy::solvePlayWithLibrary(m_window->play());
    QCOMPARE(m_window->values()->cards, here.cards);
    // The card played was one of the best at the opening lead.
    CardPlay start = m_window->play();
    start.truncate(0);
    const DoubleDummy::PlayValues lead = DoubleDummy::solvePlayWithLibrary(start);
    QCOMPARE(lead.cost(m_window->play().played().first(), false), 0);
}

void TestPlayWindow::playToTheEnd()
{
    start(Sample3, Contract{4, 0, Deck::West});
    QVERIFY(waitForValues());
    const int best = m_window->values()->best(false);
    QStringList spoken;
    {
        const TestSupport::Announcements announcements;
        QVERIFY(announcements.listening());
        m_window->playToTheEnd();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->play().finished(), 60000);
        QTest::qWait(400);
        spoken = announcements.heard();
    }
    // What opening the window said may come late.
    spoken.removeIf([](const QString &text) { return text.contains(QLatin1String("declarer needs")); });
    QCOMPARE(m_window->play().declarerTricks(), best);
    // The end alone is said, with what the contract scores.
    QCOMPARE(spoken.size(), 1);
    QVERIFY2(spoken.first().startsWith(QStringLiteral("Declarer took %1 tricks: 4 spades by West ").arg(best)),
             qPrintable(spoken.first()));
    QVERIFY2(m_window->status().contains(QRegularExpression(QStringLiteral(": [+-]\\d+\\.$"))),
             qPrintable(m_window->status()));
    // The list ends with the last trick whole, and who won it.
    auto *tricks = m_window->findChild<QListWidget *>(QStringLiteral("PlayTricks"));
    QCOMPARE(tricks->count(), 14);
    QCOMPARE(tricks->item(13)->text().count(u' '), 6);
    QVERIFY2(m_window->status().startsWith(QStringLiteral("Declarer took %1 tricks").arg(best)),
             qPrintable(m_window->status()));
}

// A board with a recorded play: Redo steps through it, and First Mistake
// goes to the card that gave a trick away, the best card named beside it.
void TestPlayWindow::recordedPlayAndItsFirstMistake()
{
    // Best play by both sides, but for one defender's card that gives a
    // trick away.
    CardPlay play(deal(Sample1), Deck::NoTrump, Deck::South);
    int mistake = -1;
    while (!play.finished()) {
        const DoubleDummy::PlayValues values = DoubleDummy::solvePlayWithLibrary(play);
        const bool declarerSide = Deck::sameSide(play.toMove(), play.declarer());
        int card = 0;
        for (const DoubleDummy::CardValue &value : values.cards) {
            if (!card && value.declarerTricks == values.best(declarerSide))
                card = value.card;
            if (mistake < 0 && play.tricksDone() >= 2 && !declarerSide && values.cost(value.card, false) > 0) {
                mistake = int(play.played().size());
                card = value.card;
                break;
            }
        }
        play.play(card);
    }
    QVERIFY(mistake >= 0);
    const RecordBoard board = RecordedPlay::withPlay(boardOf(Sample1), play);
    m_window->setBoard(board);
    QCOMPARE(m_window->contract().strain, int(Deck::NoTrump));
    QCOMPARE(m_window->undoStack()->count(), Deck::CardCount);
    QVERIFY(m_window->play().played().isEmpty());
    m_window->undoStack()->redo();
    QCOMPARE(m_window->play().played(), play.played().mid(0, 1));

    QSignalSpy reviewed(m_window, &PlayWindow::reviewFinished);
    QVERIFY(reviewed.wait(60000));
    m_window->goToFirstMistake();
    QCOMPARE(m_window->play().played().size(), mistake);
    QVERIFY2(m_window->status().startsWith(QStringLiteral("First mistake: trick %1, ").arg(mistake / 4 + 1)),
             qPrintable(m_window->status()));
    QVERIFY(m_window->status().contains(QStringLiteral("gave away 1 trick; best was")));
}

void TestPlayWindow::claims_data()
{
    QTest::addColumn<QString>("contract");   // strain letter and declarer
    QTest::addColumn<bool>("good");
    // West holds every club: as trumps they take every trick, in notrump
    // West's lead runs them all.
    QTest::newRow("every trick, trumps") << "CW" << true;
    QTest::newRow("no trick, notrump") << "NS" << false;
}

void TestPlayWindow::claims()
{
    QFETCH(QString, contract);
    QFETCH(bool, good);
    m_window->setBoard(boardOf(OneSuitEach));
    m_window->setContract(Contract{1, Deck::strainOfText(contract.left(1)), Deck::seatOfLetter(contract.mid(1))});
    m_window->claimTheRest();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->status().startsWith(QStringLiteral("Declarer claims")), 20000);
    QCOMPARE(m_window->status().contains(QStringLiteral("The claim is good")), good);
}

void TestPlayWindow::sharingTexts()
{
    start(Sample1, Contract{3, Deck::NoTrump, Deck::South});
    for (const char *card : {"S2", "S6", "S3", "SK", "H3"})
        QVERIFY(m_window->playCard(Deck::cardOfText(QString::fromLatin1(card))));
    QCOMPARE(m_window->pbnPlay(), QStringLiteral("[Play \"W\"]\r\nS2 S6 S3 SK\r\n- - - H3\r\n*\r\n"));
    QVERIFY2(m_window->handviewerLink().endsWith(QStringLiteral("pc%7CS2%7Cpc%7CS6%7Cpc%7CS3%7Cpc%7CSK%7Cpc%7CH3%7C")),
             qPrintable(m_window->handviewerLink()));
}

// The board's auction beside the table, laid out as the diagrams lay it
// out, every cell read as its call, the whole auction in words.
void TestPlayWindow::auctionPanel_data()
{
    QTest::addColumn<QString>("dealer");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("rows");          // the cells of each row, West first, joined by '|'
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QString>("spoken");            // the table's description
    QTest::addColumn<QString>("heard");             // the cells, as a reader reads them one by one

    QTest::newRow("notes and All Pass")
        << "N" << Transfer << QStringList{"|1NT|Pass|2\u2665(1)", "Pass|2\u2660|All Pass|"} << "(1) transfer"
        << "Contract: 2\u2660 by North"
        << "North: one notrump. East: pass. South: two hearts, alerted: transfer. West: pass. North: two spades. "
           "East: pass. South: pass. West: pass. Contract: 2 spades by North."
        << "North: one notrump. East: pass. South: two hearts, alerted: transfer. West: pass. North: two spades. "
           "All pass.";
    QTest::newRow("an alert without a note, doubled and redoubled")
        << "E" << "[Auction \"E\"]\nPass Pass 2S! X\nXX Pass Pass Pass\n"
        << QStringList{"||Pass|Pass", "2\u2660!|X|XX|All Pass"} << ""
        << "Contract: 2\u2660XX by West"
        << "East: pass. South: pass. West: two spades, alerted. North: double. East: redouble. South: pass. "
           "West: pass. North: pass. Contract: 2 spades redoubled by West."
        << "East: pass. South: pass. West: two spades, alerted. North: double. East: redouble. All pass.";
    QTest::newRow("a note that is no alert")
        << "W" << "[Auction \"W\"]\n1D =1= Pass 3NT AP\n[Note \"1:could be short\"]\n"
        << QStringList{"1\u2666(1)|Pass|3NT|All Pass"} << "(1) could be short"
        << "Contract: 3NT by East"
        << "West: one diamond, explained: could be short. North: pass. East: three notrump. South: pass. "
           "West: pass. North: pass. Contract: 3 notrump by East."
        << "West: one diamond, explained: could be short. North: pass. East: three notrump. All pass.";
    QTest::newRow("passed out")
        << "S" << "[Auction \"S\"]\nAP\n" << QStringList{"|||Pass", "Pass|Pass|Pass|"} << ""
        << "Contract: passed out" << "South: pass. West: pass. North: pass. East: pass. Contract: passed out."
        << "South: pass. West: pass. North: pass. East: pass.";
    QTest::newRow("not over")
        << "W" << "[Auction \"W\"]\n1H Pass *\n" << QStringList{"1\u2665|Pass||"} << ""
        << "Contract: not yet reached" << "West: one heart. North: pass. Contract: not yet reached."
        << "West: one heart. North: pass.";
}

void TestPlayWindow::auctionPanel()
{
    QFETCH(QString, dealer);
    QFETCH(QString, section);
    QFETCH(QStringList, rows);
    QFETCH(QString, notes);
    QFETCH(QString, contract);
    QFETCH(QString, spoken);
    QFETCH(QString, heard);
    m_window->setBoard(boardOf(Sample1, section, dealer));
    auto *panel = m_window->findChild<QGroupBox *>(QStringLiteral("PlayAuctionPanel"));
    auto *table = m_window->findChild<QTableWidget *>(QStringLiteral("PlayAuction"));
    QVERIFY(panel && table);
    QVERIFY(panel->isVisible());
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("West"));

    // Each cell as it shows and as a reader hears it through the table's
    // accessible interface.
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(table);
    QVERIFY(access && access->tableInterface());
    QCOMPARE(access->text(QAccessible::Description), spoken);
    QStringList shown;
    QStringList cellsHeard;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            cells << table->item(row, column)->text();
            if (QAccessibleInterface *cell = access->tableInterface()->cellAt(row, column);
                cell && !cell->text(QAccessible::Name).isEmpty())
                cellsHeard << cell->text(QAccessible::Name);
        }
        shown << cells.join(u'|');
    }
    QCOMPARE(shown, rows);
    QCOMPARE(cellsHeard.join(u' '), heard);
    // Every row in sight: the table does not scroll.
    QVERIFY(table->rowCount() * table->rowHeight(0) + table->horizontalHeader()->height() <= table->viewport()->height()
            + table->horizontalHeader()->height());

    auto *noteLabel = m_window->findChild<QLabel *>(QStringLiteral("PlayAuctionNotes"));
    QCOMPARE(noteLabel->isVisible(), !notes.isEmpty());
    if (!notes.isEmpty())
        QCOMPARE(noteLabel->text(), notes);
    auto *contractLabel = m_window->findChild<QLabel *>(QStringLiteral("PlayAuctionContract"));
    QCOMPARE(contractLabel->text().section(u'\n', 0, 0), contract);
}

// Another contract played is said as the one played here; the auction
// stays the board's and does not seem to have reached it.
void TestPlayWindow::auctionPanelKeepsToTheBoardsAuction()
{
    m_window->setBoard(boardOf(Sample1, Transfer));
    auto *contractLabel = m_window->findChild<QLabel *>(QStringLiteral("PlayAuctionContract"));
    auto *table = m_window->findChild<QTableWidget *>(QStringLiteral("PlayAuction"));
    const int rows = table->rowCount();
    m_window->setContract(Contract{2, 0, Deck::North});
    QCOMPARE(contractLabel->text(), QStringLiteral("Contract: 2\u2660 by North"));
    QCOMPARE(contractLabel->accessibleName(), QStringLiteral("Contract: 2 spades by North."));
    m_window->setContract(Contract{3, Deck::NoTrump, Deck::South});
    QCOMPARE(contractLabel->text(), QStringLiteral("Contract: 2\u2660 by North\nPlayed here: 3NT by South."));
    QCOMPARE(contractLabel->accessibleName(),
             QStringLiteral("Contract: 2 spades by North. Played here: 3 notrump by South."));
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("2\u2660"));
}

// No auction, no panel: neither for a board with none nor for one with a
// contract alone, nor left over from the board before.
void TestPlayWindow::noAuctionNoPanel()
{
    auto *panel = m_window->findChild<QGroupBox *>(QStringLiteral("PlayAuctionPanel"));
    QVERIFY(panel);
    m_window->setBoard(boardOf(Sample1));
    QVERIFY(!panel->isVisible());
    m_window->setBoard(boardOf(Sample1, Transfer));
    QVERIFY(panel->isVisible());
    m_window->setBoard(boardOf(Sample1, QStringLiteral("[Contract \"4S\"]\n[Declarer \"S\"]\n")));
    QVERIFY(!panel->isVisible());
    m_window->setBoard(boardOf(Sample1, QStringLiteral("[Auction \"N\"]\n*\n")));
    QVERIFY(!panel->isVisible());
}

TETRAHAND_TEST_MAIN(TestPlayWindow)
#include "tst_playwindow.moc"

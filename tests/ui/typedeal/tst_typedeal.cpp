/*
 * Drives the main window's type-deal dialog, the hand record window and the card boxes through Qt
 * Test. It checks typing by keyboard, live counts and problem messages, when OK is enabled,
 * loading from the board, cancelling, undo in a hand record, and accessibility names and
 * announcements. One main window is built and shown once in initTestCase and reused by every test.
 * init clears the kit, re-initializes module1 and empties the recorded events before each test,
 * and cleanup deletes any dialog a test left open. recordEvent is installed as the accessibility
 * listener, so tests read what was raised through heard and what was spoken through g_spoken.
 */
#include "accessibility.h"
#include "boardcheck.h"
#include "handrecordwindow.h"
#include "menuitems.h"
#include "testmain.h"
#include "typedealdialog.h"

#include <memory>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using TestSupport::control;
using TestSupport::kit;

namespace {

// A deal from a hand record, as it is typed: North, East, South, West.
const QStringList Typed = {
    QStringLiteral("AKQ2 T98 765 432"),
    QStringLiteral("JT9 AKQJ 432 765"),
    QStringLiteral("876 765 AKQJ T98"),
};
// The fourth hand the dialog is expected to fill in by itself once the three typed hands hold 39
// cards; several tests compare West's line or the shown deal against it.
const QString WestFilled = QStringLiteral("543 432 T98 AKQJ");

// A one-board PBN file that handRecordBoardIsUndoable writes to disk; its North hand is what From
// board must show as "AKQJ AKQ AKQ AKQ", with suits split by spaces instead of the file's dots.
const QByteArray OneBoard =
    "[Board \"1\"]\n"
    "[Dealer \"N\"]\n"
    "[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n"
    "\n";

// Every accessibility event of the run, for the tests that listen.
QList<std::pair<QAccessible::Event, QObject *>> g_events;
// What the program announced, in order.
QStringList g_spoken;
// Stores every event, but only non-empty announcements go into g_spoken, so g_spoken.last() is
// always the latest thing actually spoken.
void recordEvent(QAccessibleEvent *event)
{
    g_events.append({event->type(), event->object()});
    const QString spoken = TestSupport::announcement(event);
    if (!spoken.isEmpty())
        g_spoken << spoken;
}

// Looks for an exact type and object pair among all events since the last clear; order and repeats
// are ignored.
bool heard(QAccessible::Event type, QObject *object)
{
    return g_events.contains(std::pair<QAccessible::Event, QObject *>{type, object});
}

// Gives an empty string when the object has no accessible interface, so a missing interface makes
// a comparison fail instead of dereferencing null.
QString accessibleText(QObject *object, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(which) : QString();
}

}

class TestTypeDeal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedWithTheKeyboardAlone();
    void answersAsTyped();
    void okOnlyForAWholeDeal();
    void startsFromTheBoard();
    void cancelLeavesTheBoard();
    void handRecordBoardIsUndoable();
    void countIsAnnounced();
    void manyProblemsStayReadable();
    void disabledBoxSaysWhoHoldsTheCard();

private:
    TypeDealDialog *openDialog();
    QLabel *label(const QString &name) const { return dialog->findChild<QLabel *>(name); }

    // Passed to HandRecordWindow in handRecordBoardIsUndoable; the main window is built from kit()
    // alone.
    DoubleDummy::SolverConnection m_connection;
    std::unique_ptr<Window1> m_main;
    // Non-owning alias of m_main, valid from initTestCase to the end of the run.
    Window1 *w = nullptr;
    // A QPointer, so it turns null when the dialog is destroyed after OK or Escape;
    // QTRY_VERIFY(!dialog) waits on exactly that.
    QPointer<TypeDealDialog> dialog;
};

// Runs once: the window must be exposed before focus and accessibility events are meaningful, and
// a failed listener install stops the whole run.
void TestTypeDeal::initTestCase()
{
    m_main = std::make_unique<Window1>(kit());
    w = m_main.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(TestSupport::listenToAccessibility(recordEvent));
}

// Clearing the kit lets each test expect kit().messages to be empty, and clearing both logs keeps
// one test's events out of the next.
void TestTypeDeal::init()
{
    kit().clear();
    w->module1().Initialize();
    g_events.clear();
    g_spoken.clear();
}

// Removes a dialog left open by a failing test; when it has already closed, data() is null and the
// delete does nothing.
void TestTypeDeal::cleanup()
{
    delete dialog.data();
}

// Returns null when the menu action opened no dialog, which is why every caller wraps it in
// QVERIFY.
TypeDealDialog *TestTypeDeal::openDialog()
{
    TestSupport::menuItem(w, "DealTypeDeal")->trigger();
    dialog = w->findChild<TypeDealDialog *>();
    return dialog;
}

// The way a person copies a hand record: type a line, Enter to the next;
// once the fourth hand has filled itself the deal is whole, and Enter is OK.
void TestTypeDeal::typedWithTheKeyboardAlone()
{
    QVERIFY(openDialog());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->focusWidget(), dialog->lineEdit(0));
    // Enter follows only the first two lines; after the third, West fills itself and the focus
    // stays on South's line.
    for (int line = 0; line < 3; ++line) {
        QCOMPARE(dialog->focusWidget(), dialog->lineEdit(line));
        QTest::keyClicks(dialog->focusWidget(), Typed[line]);
        if (line < 2)
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(dialog->lineEdit(3)->text(), WestFilled);
    QCOMPARE(g_spoken.last(),
             QStringLiteral("13 cards. West's hand is filled in. Every card is placed; Enter puts the deal on the board."));
    // With all 52 cards placed, Enter on South's line acts as OK and closes the dialog.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    QCOMPARE(g_spoken.last(), QStringLiteral("The deal is on the board."));

    const auto shown = w->shownDeal();
    QVERIFY(shown);
    QCOMPARE(TypedDeal::linesOf(*shown), (std::array<QString, 4>{Typed[0], Typed[1], Typed[2], WestFilled}));
    TestSupport::verifyInvariants(w);
    QCOMPARE(control<QLineEdit>(w, "TextField1")->text(), QStringLiteral("39"));
    QCOMPARE(w->conditions(), BoardConditions());
    QCOMPARE(kit().messages, QStringList());
}

void TestTypeDeal::answersAsTyped()
{
    QVERIFY(openDialog());
    // "AKQ2 T98" is 4 spades and 3 hearts, 7 cards, so 52 - 7 = 45 cards are left unplaced.
    QTest::keyClicks(dialog->lineEdit(0), QStringLiteral("AKQ2 T98"));
    QCOMPARE(label("TypeDealCountsNorth")->text(), QStringLiteral("7 cards   \u2660 4  \u2665 3  \u2666 0  \u2663 0"));
    QCOMPARE(accessibleText(label("TypeDealCountsNorth"), QAccessible::Name),
             QStringLiteral("North: 7 cards: 4 spades, 3 hearts, 0 diamonds, 0 clubs"));
    QVERIFY(label("TypeDealUnplaced")->text().startsWith(QStringLiteral("Unplaced (45):")));

    QCOMPARE(g_spoken.last(), QStringLiteral("7 cards."));
    const qsizetype spokenBefore = g_spoken.size();
    // A space changes no count, so no new announcement is expected.
    QTest::keyClicks(dialog->lineEdit(0), QStringLiteral(" "));
    QCOMPARE(g_spoken.size(), spokenBefore);

    // What goes wrong is spoken as it happens, away from the focus too.
    QTest::keyClicks(dialog->lineEdit(1), QStringLiteral("A"));
    const QString doubled = QStringLiteral("The ace of spades is in North's and East's hands.");
    QCOMPARE(g_spoken.last(), QStringLiteral("1 card. ") + doubled);
    QCOMPARE(label("TypeDealMessageNorth")->text(), doubled);
    QCOMPARE(label("TypeDealMessageEast")->text(), doubled);
    QCOMPARE(label("TypeDealMessageSouth")->text(), QString());
    QCOMPARE(kit().messages, QStringList());

    // A field says what it is, and what its counts and problems are now.
    QAccessibleInterface *east = QAccessible::queryAccessibleInterface(dialog->lineEdit(1));
    QCOMPARE(east->text(QAccessible::Name), QStringLiteral("East's hand"));
    QCOMPARE(east->text(QAccessible::Description),
             QStringLiteral("1 card: 1 spade, 0 hearts, 0 diamonds, 0 clubs. ") + doubled);
    QVERIFY(heard(QAccessible::DescriptionChanged, dialog->lineEdit(1)));
    QVERIFY(!accessibleText(dialog, QAccessible::Description).isEmpty());

    // Deleting East's ace also clears North's message, so a problem is withdrawn from both hands
    // it named.
    QTest::keyClick(dialog->lineEdit(1), Qt::Key_Backspace);
    QCOMPARE(label("TypeDealMessageNorth")->text(), QString());
}

void TestTypeDeal::okOnlyForAWholeDeal()
{
    QVERIFY(openDialog());
    // OK starts disabled because an empty dialog holds no whole deal.
    QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QVERIFY(!ok->isEnabled());
    // South is one card short at 12 and West one over at 14, so OK stays disabled.
    dialog->setLines({Typed[0], Typed[1], QStringLiteral("876 765 AKQJ T9"), QStringLiteral("543 432 T98 AKQJ8")});
    QVERIFY(!ok->isEnabled());
    QCOMPARE(label("TypeDealMessageWest")->text(), QStringLiteral("West has 14 cards."));
    // The eight of clubs is South's: taken from West, it goes to South, the
    // one hand left short, which fills itself.
    QTest::keyClick(dialog->lineEdit(3), Qt::Key_End);
    QTest::keyClick(dialog->lineEdit(3), Qt::Key_Backspace);
    QCOMPARE(dialog->lineEdit(2)->text(), Typed[2]);
    QCOMPARE(label("TypeDealMessageWest")->text(), QString());
    QVERIFY(ok->isEnabled());
    QTest::keyClick(dialog->lineEdit(3), Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    QVERIFY(w->shownDeal());
}

void TestTypeDeal::startsFromTheBoard()
{
    // The lines start empty: three hands typed over an old deal would leave
    // its fourth hand behind. The board is a button away; South is not
    // ticked and stays empty.
    w->checkBox(Deck::boxIndex(Deck::North, 1))->click();
    w->checkBox(Deck::boxIndex(Deck::East, 52))->click();
    QVERIFY(openDialog());
    for (int line = 0; line < TypedDeal::LineCount; ++line)
        QCOMPARE(dialog->lineEdit(line)->text(), QString());
    auto *fromBoard = dialog->findChild<QPushButton *>(QStringLiteral("TypeDealFromBoard"));
    QVERIFY(fromBoard && fromBoard->isEnabled());
    fromBoard->click();
    QCOMPARE(dialog->lineEdit(0)->text(), QStringLiteral("A - - -"));
    QCOMPARE(dialog->lineEdit(1)->text(), QStringLiteral("- - - 2"));
    QCOMPARE(dialog->lineEdit(2)->text(), QString());
    QCOMPARE(dialog->lineEdit(3)->text(), QString());
    QCOMPARE(label("TypeDealCountsNorth")->text().left(6), QStringLiteral("1 card"));

    // Clear empties all four lines, resets the counts to 0 cards and returns the focus to North's
    // line.
    dialog->findChild<QPushButton *>(QStringLiteral("TypeDealClear"))->click();
    for (int line = 0; line < TypedDeal::LineCount; ++line)
        QCOMPARE(dialog->lineEdit(line)->text(), QString());
    QCOMPARE(label("TypeDealCountsNorth")->text().left(7), QStringLiteral("0 cards"));
    QCOMPARE(dialog->focusWidget(), dialog->lineEdit(0));
}

void TestTypeDeal::cancelLeavesTheBoard()
{
    // Box 1 checked makes the count 1, which must survive the cancel.
    w->checkBox(1)->click();
    QVERIFY(openDialog());
    dialog->setLines({Typed[0], Typed[1], Typed[2], QString()});
    // Three whole lines are enough for a valid result, because the fourth is filled in; Escape
    // must still discard it.
    QVERIFY(dialog->result().ok());
    QTest::keyClick(dialog->lineEdit(0), Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    QVERIFY(!w->shownDeal());
    QVERIFY(w->checkBox(1)->isChecked());
    QCOMPARE(control<QLineEdit>(w, "TextField1")->text(), QStringLiteral("1"));
}

void TestTypeDeal::handRecordBoardIsUndoable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.pbn"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(OneBoard), OneBoard.size());
    file.close();

    HandRecordWindow record(kit(), m_connection);
    QVERIFY(record.openFile(path));
    record.show();
    // The deal before editing, kept so that undo can be compared against it.
    const auto before = record.record().boards.at(0).deal();
    record.findChild<QAction *>(QStringLiteral("RecordTypeDeal"))->trigger();
    dialog = record.findChild<TypeDealDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->lineEdit(0)->text(), QString());
    dialog->findChild<QPushButton *>(QStringLiteral("TypeDealFromBoard"))->click();
    QCOMPARE(dialog->lineEdit(0)->text(), QStringLiteral("AKQJ AKQ AKQ AKQ"));
    dialog->setLines({Typed[0], Typed[1], Typed[2], QString()});
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QTRY_VERIFY(!dialog);

    const auto after = record.record().boards.at(0).deal();
    QVERIFY(after);
    QCOMPARE(TypedDeal::linesOf(*after)[3], WestFilled);
    // Accepting the dialog marks the record as modified and pushes a command that undo and redo
    // move between the two deals.
    QVERIFY(record.isWindowModified());
    record.undoStack().undo();
    QCOMPARE(record.record().boards.at(0).deal(), before);
    record.undoStack().redo();
    QCOMPARE(record.record().boards.at(0).deal(), after);
    // Leaves the undo stack marked clean before the record window is destroyed at the end of the
    // test.
    record.undoStack().setClean();
}

// The count field tells a screen reader its new value at every change,
// while it shows exactly what it showed before.
void TestTypeDeal::countIsAnnounced()
{
    auto *count = control<QLineEdit>(w, "TextField1");
    // Clears only the events, so heard sees just this click while g_spoken, already emptied by
    // init, collects the announcement.
    g_events.clear();
    w->checkBox(5)->click();
    QCOMPARE(count->text(), QStringLiteral("1"));
    QVERIFY(heard(QAccessible::ValueChanged, count));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(count);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Cards checked"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("1"));
    QVERIFY(iface->valueInterface());
    QCOMPARE(iface->valueInterface()->currentValue().toInt(), 1);
    QVERIFY(iface->state().readOnly);
    // The focus is on the box: the count is spoken all the same.
    QCOMPARE(g_spoken, QStringList{QStringLiteral("1 card checked")});
    w->checkBox(6)->click();
    QCOMPARE(g_spoken.last(), QStringLiteral("2 cards checked"));

    // No change, no announcement.
    g_events.clear();
    g_spoken.clear();
    // Sets the count to the text it already shows, "2", which must raise no ValueChanged event and
    // announce nothing.
    w->setCountText(QStringLiteral("2"));
    QVERIFY(!heard(QAccessible::ValueChanged, count));
    QVERIFY(g_spoken.isEmpty());
}

// Three hands that share their top cards: each line has more problems than
// are shown, and every shown line keeps the room it needs.
void TestTypeDeal::manyProblemsStayReadable()
{
    QVERIFY(openDialog());
    dialog->setLines({QStringLiteral("AKQJT98 AKQ AKQ"), QStringLiteral("AKQJT98 AKQ AKQ"),
                      QStringLiteral("AKQ AKQ AKQJT AKQ"), QString()});
    // Waits until the dialog is visible, then lets pending layout events run so the heights and
    // widths measured below are final.
    QTRY_VERIFY(dialog->isVisible());
    QApplication::processEvents();
    for (const char *seat : {"North", "East", "South"}) {
        QLabel *message = label(QStringLiteral("TypeDealMessage") + QLatin1String(seat));
        // Each line has more problems than its label lists, so every message ends in a "more)"
        // note.
        QVERIFY(message->text().contains(QStringLiteral("more)")));
        QVERIFY2(message->height() >= message->sizeHint().height(),
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(QLatin1String(seat)).arg(message->height()).arg(message->sizeHint().height())));
        QVERIFY(message->width() >= message->sizeHint().width());
    }
    // No two lines of the dialog are drawn over each other.
    QList<QWidget *> rows;
    // Only visible direct children named TypeDeal* count as rows; each pair is checked both ways,
    // and a row is never compared with itself.
    for (QWidget *child : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->objectName().startsWith(QLatin1String("TypeDeal")))
            rows << child;
    }
    for (QWidget *a : rows) {
        for (QWidget *b : rows)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + QStringLiteral(" over ") + b->objectName()));
    }
}

void TestTypeDeal::disabledBoxSaysWhoHoldsTheCard()
{
    // East holding the ace of spades makes the same card in North's and West's boxes name East as
    // the holder, while East's own box has no holder text.
    QCheckBox *eastAce = w->checkBox(Deck::boxIndex(Deck::East, 1));
    eastAce->click();
    QCOMPARE(accessibleText(w->checkBox(1), QAccessible::Name), QStringLiteral("North, spades, ace, held by East"));
    QCOMPARE(accessibleText(w->checkBox(Deck::boxIndex(Deck::West, 1)), QAccessible::Name),
             QStringLiteral("West, spades, ace, held by East"));
    QCOMPARE(accessibleText(eastAce, QAccessible::Name), QStringLiteral("East, spades, ace"));
    eastAce->click();
    QCOMPARE(accessibleText(w->checkBox(1), QAccessible::Name), QStringLiteral("North, spades, ace"));

    // A deal put on the board says it too.
    dialog = nullptr;
    QVERIFY(openDialog());
    dialog->setLines({Typed[0], Typed[1], Typed[2], QString()});
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QTRY_VERIFY(!dialog);
    QCOMPARE(accessibleText(w->checkBox(Deck::boxIndex(Deck::West, 1)), QAccessible::Name),
             QStringLiteral("West, spades, ace, held by North"));
    // Hearts start at box 14 for each hand, and offset 10 from the ace is the four, which
    // WestFilled gives to West.
    QCOMPARE(accessibleText(w->checkBox(Deck::boxIndex(Deck::North, 14 + 10)), QAccessible::Name),
             QStringLiteral("North, hearts, four, held by West"));
    // Re-initializing the board clears every holder, so West's ace box loses the "held by" text.
    w->module1().Initialize();
    QCOMPARE(accessibleText(w->checkBox(Deck::boxIndex(Deck::West, 1)), QAccessible::Name),
             QStringLiteral("West, spades, ace"));
}

TETRAHAND_TEST_MAIN(TestTypeDeal)
#include "tst_typedeal.moc"

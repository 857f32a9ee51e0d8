/*
 * Tests the application's menu bar and the routed Hand Record menus: the built bar against a table
 * of names, captions, shortcuts and roles; the order in which MenuHandlers::dispatch asks a front
 * window and then the application; which items are enabled for the window in front and for the
 * board's state; and what Quit, Print Help, the window-opening commands and the Hand Record items
 * actually do. initTestCase builds one App for the whole run, and init clears the kit before every
 * test so each test's checks on the kit's calls, messages and quit codes see only its own actions.
 * Tests that open windows close them again and flush deferred deletions, because later tests count
 * top-level windows by object name and expect none of them open.
 */
#include "app.h"
#include "boardcheck.h"
#include "handrecordwindow.h"
#include "menus.h"
#include "onewindow.h"
#include "testmain.h"

#include "aboutbox.h"
#include "help.h"
#include "selftest.h"

#include <QAction>
#include <QClipboard>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>

using TestSupport::kit;

namespace {

// A window with menu handlers of its own, as the Help window has.
class OtherWindow : public QWidget, public MenuTarget {
};

}

class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void definition_data();
    void definition();
    void dispatchOrder();
    void enablingWithMainWindowInFront();
    void enablingWithAnotherWindowInFront();
    void enablingFollowsTheBoard();
    void quitQuits();
    void quitShortcutFromAnotherWindow();
    void mainWindowCommands_data();
    void mainWindowCommands();
    void printHelpFromAnotherWindow();
    void noActiveWindowMeansTheMenuBarsWindow();
    void handRecordItemsGoByName();

private:
    // The application's menu bar, which definition() checks is the same object as the main
    // window's own bar.
    MenuBar1 *bar() const { return app->menuBar1(); }
    // Looks an action up by its object name, the same names the definition table uses as row
    // names.
    QAction *item(const char *name) const { return bar()->item(QString::fromLatin1(name)); }

    // Created once with this test object as parent and shared by every test, so board and window
    // state can carry over from one test to the next.
    App *app = nullptr;
    Window1 *w = nullptr;
};

void TestMenus::initTestCase()
{
    app = new App(kit(), this);
    // The main window is opened asynchronously, so the test waits until open() hands back an
    // instance before using it; it must also be exposed before focus and activation tests can
    // work.
    QVERIFY(QTest::qWaitFor([this] { return app->mainWindow().open() != nullptr; }));
    w = app->mainWindow().instance();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void TestMenus::init()
{
    // Without this reset, quitQuits and printHelpFromAnotherWindow would see codes and calls left
    // over from earlier tests and fail their exact comparisons.
    kit().clear();
}

void TestMenus::definition_data()
{
    // One row per item, in menu order; a caption of "-" marks a separator, the shortcut is written
    // in portable form, and the role is a QAction::MenuRole value stored as an int.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("role");

    // Only Quit and About carry a special menu role; every other item must stay NoRole.
    const int none = QAction::NoRole;
    auto row = [](const char *menu, const char *name, const char *caption, const char *shortcut, int role) {
        QTest::newRow(name) << QString::fromLatin1(menu) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                            << QString::fromLatin1(shortcut) << role;
    };
    row("&File", "FilePrintHelp", "Print Help", "Ctrl+P", none);
    row("&File", "UntitledSeparator", "-", "", none);
    row("&File", "FileQuit", "&Quit", "Ctrl+Q", QAction::QuitRole);
    row("&Edit", "EditUndo", "&Undo", "Ctrl+Z", none);
    row("&Edit", "UntitledMenu1", "-", "", none);
    row("&Edit", "EditCut", "Cu&t", "Ctrl+X", none);
    row("&Edit", "EditCopy", "&Copy", "Ctrl+C", none);
    row("&Edit", "EditPaste", "&Paste", "Ctrl+V", none);
    row("&Edit", "EditClear", "&Delete", "", none);
    row("&Edit", "UntitledMenu0", "-", "", none);
    row("&Edit", "EditSelectAll", "Select &All", "Ctrl+A", none);
    row("&Deal", "DealPasteDeal", "&Paste Deal", "Ctrl+Shift+V", none);
    row("&Deal", "DealOpenDeal", "&Open Deal...", "", none);
    row("&Deal", "DealDealtheRestatRandom", "Deal the &Rest at Random", "", none);
    row("&Deal", "DealDealtheResttoConditions", "Deal the Rest to Cond&itions", "", none);
    row("&Deal", "DealDealtoConditions", "Dea&l to Conditions...", "", none);
    row("&Deal", "DealSeparator1", "-", "", none);
    row("&Deal", "DealCopyDeal", "&Copy Deal", "Ctrl+Shift+C", none);
    row("&Deal", "DealSaveDealAs", "&Save Deal As...", "", none);
    row("&Deal", "DealSeparator2", "-", "", none);
    row("&Deal", "DealDoubleDummyAnalysis", "Double Dummy &Analysis", "Ctrl+D", none);
    row("&Deal", "DealPlay", "Pla&y...", "Ctrl+Shift+P", none);
    row("&Deal", "DealBid", "&Bid...", "Ctrl+Shift+B", none);
    row("&Deal", "DealSeparator3", "-", "", none);
    row("&Deal", "DealNewHandRecord", "&New Hand Record", "", none);
    row("&Deal", "DealOpenHandRecord", "Open &Hand Record...", "", none);
    row("&Deal", "DealSeparator4", "-", "", none);
    row("&Deal", "DealCopyDiagram", "Copy &Diagram", "", none);
    row("&Deal", "DealSaveDiagramAs", "Save Dia&gram As...", "", none);
    row("&Deal", "DealCopyHandviewerLink", "Copy Hand&viewer Link", "", none);
    row("&Deal", "DealTypeDealSeparator", "-", "", none);
    row("&Deal", "DealTypeDeal", "&Type Deal...", "Ctrl+T", none);
    row("Check for Update", "CheckforUpdateCheckNow", "Check Now", "", none);
    // The Help menu's title ends in a space, and definition() compares titles exactly, so the
    // space is part of the expected value.
    row("Help ", "HelpShowHelp", "Show Help", "", none);
    row("Help ", "HelpAbout", "About...", "", QAction::AboutRole);
}

// The menu bar as built, walked in order, against the table above.
void TestMenus::definition()
{
    QFETCH(QString, menu);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(int, role);

    QMenuBar *bar = w->menuBar();
    // The bar found on the main window must be the very object the application hands out as its
    // menu bar.
    QCOMPARE(bar->objectName(), QStringLiteral("MenuBar1"));
    QCOMPARE(static_cast<QMenuBar *>(app->menuBar1()), bar);
    QStringList menuNames;
    // The bar's top-level actions are the menus themselves, and their object names must come in
    // exactly this order.
    for (QAction *m : bar->actions())
        menuNames << m->objectName();
    QCOMPARE(menuNames, (QStringList{"FileMenu", "EditMenu", "DealMenu", "CheckforUpdateMenu", "HelpMenu"}));

    QAction *action = item(qPrintable(name));
    QVERIFY(action);
    // Each item must be parented to the QMenu it appears in; the parent's title is then compared
    // with the row's menu column.
    auto *parentMenu = qobject_cast<QMenu *>(action->parent());
    QVERIFY(parentMenu);
    QCOMPARE(parentMenu->title(), menu);
    if (caption == QLatin1String("-")) {
        // For separators only the separator flag is checked; their text, shortcut and role are not
        // compared.
        QVERIFY(action->isSeparator());
    } else {
        QCOMPARE(action->text(), caption);
        // PortableText keeps the comparison the same on every platform, and an item with no
        // shortcut yields an empty string to match the empty column.
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
        QCOMPARE(int(action->menuRole()), role);
    }
}

void TestMenus::dispatchOrder()
{
    // Two independent handler tables play the front window and the application, with each handler
    // logging its run into ran.
    MenuHandlers front, application;
    QStringList ran;
    front.add(QStringLiteral("Both"), [&] { ran << "front"; return true; });
    application.add(QStringLiteral("Both"), [&] { ran << "application"; return true; });
    front.add(QStringLiteral("Declined"), [&] { ran << "front declined"; return false; });
    application.add(QStringLiteral("Declined"), [&] { ran << "application"; return true; });
    application.add(QStringLiteral("AppOnly"), [&] { ran << "application only"; return true; });

    // Both: the front handler returns true, so the application's handler for the same name is
    // never reached.
    QVERIFY(MenuHandlers::dispatch(QStringLiteral("Both"), &front, &application));
    // Declined: the front handler returns false, so dispatch goes on to the application, giving
    // "front declined" and then "application".
    QVERIFY(MenuHandlers::dispatch(QStringLiteral("Declined"), &front, &application));
    // A null front window is allowed; dispatch goes straight to the application's table.
    QVERIFY(MenuHandlers::dispatch(QStringLiteral("AppOnly"), nullptr, &application));
    // No table has a handler for Nobody, so dispatch returns false and appends nothing; the
    // expected list holds exactly the four entries traced above.
    QVERIFY(!MenuHandlers::dispatch(QStringLiteral("Nobody"), &front, &application));
    QCOMPARE(ran, (QStringList{"front", "front declined", "application", "application only"}));
}

void TestMenus::enablingWithMainWindowInFront()
{
    // Focus goes to a widget inside the main window before enabling is worked out for that window.
    w->findChild<QWidget *>(QStringLiteral("MyFocus"))->setFocus();
    bar()->enableItemsFor(w);
    for (const char *name : {"FilePrintHelp", "FileQuit", "HelpShowHelp", "HelpAbout", "CheckforUpdateCheckNow"})
        QVERIFY2(item(name)->isEnabled(), name);
}

void TestMenus::enablingWithAnotherWindowInFront()
{
    // A bare window whose only handler is EditCopy, so every other Edit item has nobody to serve
    // it.
    OtherWindow other;
    other.menuHandlers().add(QStringLiteral("EditCopy"), [] { return true; });
    other.show();
    other.setFocus();
    bar()->enableItemsFor(&other);
    // Print Help and Quit stay available whatever window is in front, and EditCopy is enabled only
    // because this window registered a handler for it.
    for (const char *name : {"FilePrintHelp", "FileQuit", "EditCopy"})
        QVERIFY2(item(name)->isEnabled(), name);
    // Show Help, About and Check Now are disabled while another window is in front, as are Edit
    // items with no handler in that window.
    for (const char *name : {"HelpShowHelp", "HelpAbout", "CheckforUpdateCheckNow", "EditUndo", "EditCut", "EditPaste"})
        QVERIFY2(!item(name)->isEnabled(), name);
}

// Whatever changes the board, the Deal items follow at once: a shortcut
// pressed right after a click sees the state the click made.
void TestMenus::enablingFollowsTheBoard()
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->module1().Initialize();
    // Fills every box seat by seat: with HandSize cards per seat, cards 1 to HandSize go to North,
    // the next HandSize to the seat after North, and so on up to FullEntry.
    for (int card = 1; card <= Deck::FullEntry; ++card) {
        const int seat = Deck::North + (card - 1) / Deck::HandSize;
        QTest::mouseClick(w->checkBox(Deck::boxIndex(seat, card)), Qt::LeftButton, {}, QPoint(8, 8));
    }
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("GenerateHand")), Qt::LeftButton);
    QVERIFY(w->module1().HandsDisplayed);
    QVERIFY(item("DealCopyDeal")->isEnabled());
    // The clipboard is preset so the check below proves the shortcut wrote it, not some earlier
    // copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Ctrl+Shift+C is Copy Deal's shortcut in the definition table; once the hands are shown it
    // copies the deal as text containing a Deal tag.
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("[Deal \"N:")));

    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("ResetAll")), Qt::LeftButton);
    // After Reset the Deal items must already be disabled, with no menu opened in between to
    // refresh them.
    QVERIFY(!item("DealCopyDeal")->isEnabled());
    QVERIFY(!item("DealSaveDealAs")->isEnabled());
    QVERIFY(!item("DealDoubleDummyAnalysis")->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // A disabled action's shortcut does nothing, so the preset clipboard text survives.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void TestMenus::quitQuits()
{
    item("FileQuit")->trigger();
    // Quit exits once with code 0 and shows no message or confirmation on the way.
    QCOMPARE(kit().quitCodes, QList<int>{0});
    QVERIFY(kit().messages.isEmpty());
}

void TestMenus::quitShortcutFromAnotherWindow()
{
    // A plain widget with no menus of its own is made active, so Ctrl+Q can only reach Quit
    // through the application's shortcut.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(kit().quitCodes, QList<int>{0});
}

void TestMenus::mainWindowCommands_data()
{
    // Each row pairs a menu item's name with the object name of the top-level window it opens.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("Show Help") << "HelpShowHelp" << "Help";
    QTest::newRow("About...") << "HelpAbout" << "AboutBox";
    QTest::newRow("Check Now") << "CheckforUpdateCheckNow" << "selfTest";
}

// Chosen twice, each command leaves exactly one window of its kind, in front.
void TestMenus::mainWindowCommands()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    // Counts visible top-level windows with the expected object name; hidden or closed ones are
    // not counted.
    auto open = [&] {
        QList<QWidget *> found;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == window && top->isVisible())
                found << top;
        }
        return found;
    };
    // Relies on earlier tests having closed any window of this kind.
    QVERIFY(open().isEmpty());
    // The main window is made active before each trigger, so the second trigger is also issued
    // from the main window; it must bring the existing window forward rather than open another.
    for (int time = 1; time <= 2; ++time) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        bar()->item(item)->trigger();
        QCOMPARE(open().size(), 1);
    }
    // The one window must end up active, not merely shown.
    QVERIFY(QTest::qWaitForWindowActive(open().first()));
    open().first()->close();
    // Runs pending deferred deletions so no closed window lingers among the top-level widgets for
    // later tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(open().isEmpty());
}

void TestMenus::printHelpFromAnotherWindow()
{
    // A plain active widget with no menu bar, so Ctrl+P must reach Print Help through the
    // application.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // One queued answer for the kit's print dialog; false makes it return as cancelled.
    kit().printAnswers = {false};
    QTest::keyClick(&other, Qt::Key_P, Qt::ControlModifier);
    // The time stamp is taken first, then the print dialog; cancelled, so
    // nothing else happens.
    QCOMPARE(kit().calls, (QStringList{"now", "printDialog"}));
}

// Without a window manager no window may be active; the main window's own
// menu bar still serves the main window.
void TestMenus::noActiveWindowMeansTheMenuBarsWindow()
{
    QApplication::setActiveWindow(nullptr);
    QVERIFY(!QApplication::activeWindow());
    // The Help menu is looked up on the main window's own bar, and emitting aboutToShow makes the
    // bar work out enabling as it would when opened.
    QMenu *helpMenu = w->menuBar()->findChild<QMenu *>(QStringLiteral("HelpMenu"));
    QVERIFY(helpMenu);
    emit helpMenu->aboutToShow();
    QVERIFY(item("HelpShowHelp")->isEnabled());
    QVERIFY(item("HelpAbout")->isEnabled());

    // About must open even with no active window, and the box is closed afterwards so it does not
    // stay among the top-level widgets.
    item("HelpAbout")->trigger();
    AboutBox *about = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("AboutBox") && top->isVisible())
            about = qobject_cast<AboutBox *>(top);
    }
    QVERIFY(about);
    about->close();
}

// A Hand Record window's menu bar works the same way: its items go to the
// window's handlers, then to the application's, which makes the windows and
// numbers the untitled ones; an item is enabled while a handler serves it.
void TestMenus::handRecordItemsGoByName()
{
    HandRecordWindow *first = app->newHandRecord();
    // The display name has the form "Untitled N"; its second word gives the number, which varies
    // with how many untitled windows came before.
    const int number = first->displayName().section(u' ', 1).toInt();
    // The [*] marks where Qt shows the window-modified indicator in the title.
    QCOMPARE(first->windowTitle(), QStringLiteral("Untitled %1[*]").arg(number));
    RoutedMenuBar *records = first->routedMenuBar();
    auto enabled = [records](const char *name) { return records->item(QString::fromLatin1(name))->isEnabled(); };
    // On an empty record, the items that create or load boards are enabled, while those that need
    // boards or a running analysis are not.
    for (const char *name : {"RecordNew", "RecordOpen", "RecordSave", "RecordAnalyseAll", "RecordDealRandom"})
        QVERIFY2(enabled(name), name);
    for (const char *name : {"RecordUndo", "RecordDelete", "RecordPrint", "RecordCancelAnalysis", "RecordOpeningLeads"})
        QVERIFY2(!enabled(name), name);

    // Dealing boards enables the items that act on boards; Move Up stays disabled even now.
    first->dealRandomBoards(2, 11);
    for (const char *name : {"RecordUndo", "RecordDelete", "RecordPrint", "RecordOpeningLeads", "RecordMoveDown"})
        QVERIFY2(enabled(name), name);
    QVERIFY(!enabled("RecordMoveUp"));
    // Undo's caption carries the name of the command it will undo.
    QCOMPARE(records->item(QStringLiteral("RecordUndo"))->text(), QStringLiteral("&Undo Deal Random Boards"));
    records->item(QStringLiteral("RecordUndo"))->trigger();
    // Undoing the deal removes every board, which in turn makes Redo available.
    QVERIFY(first->record().boards.isEmpty());
    QVERIFY(enabled("RecordRedo"));

    // New and Open are the application's.
    records->item(QStringLiteral("RecordNew"))->trigger();
    // New comes from the application: it opens a second window numbered one above the first.
    QCOMPARE(app->handRecordWindows().size(), 2);
    HandRecordWindow *second = app->handRecordWindows().last();
    QCOMPARE(second->windowTitle(), QStringLiteral("Untitled %1[*]").arg(number + 1));
    records->item(QStringLiteral("RecordOpen"))->trigger();
    // Open also goes to the application, which asks the kit for a file name under that title; the
    // kit's reply leads to no further calls.
    QCOMPARE(kit().calls, QStringList{QStringLiteral("openFileName: Open Hand Record")});

    // Without the application, the window serves the rest.
    HandRecordWindow alone(kit(), app->solver());
    QCOMPARE(alone.windowTitle(), QStringLiteral("Untitled 1[*]"));
    QVERIFY(!alone.routedMenuBar()->item(QStringLiteral("RecordNew"))->isEnabled());
    QVERIFY(alone.routedMenuBar()->item(QStringLiteral("RecordSave"))->isEnabled());

    for (HandRecordWindow *window : app->handRecordWindows()) {
        // Marking the undo stack clean lets close() go through without asking about unsaved
        // changes.
        window->undoStack().setClean();
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The closed windows are deleted by the flush, so the application's list of Hand Record
    // windows is empty again.
    QVERIFY(app->handRecordWindows().isEmpty());
}

TETRAHAND_TEST_MAIN(TestMenus)
#include "tst_menus.moc"

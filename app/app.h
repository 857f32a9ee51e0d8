// Tetrahand: enter three bridge hands by ticking cards, complete the fourth
// and show all four as at the table.
//
// Folders, each a static library; every arrow points down this list:
//   app/       start-up (App), the main window, its menus, the screenshot,
//              the Deal menu, and the toolkit's Qt implementation
//   cli/       the commands, which need no display
//   ui/        the windows beside the main one, a folder each: Analysis,
//              Play, Bid, Hand Record, Type Deal, Deal to Conditions, and what
//              they share (a board leaving the program as a picture)
//   help/      the help window, printing the help, the About box
//   update/    the update check and its windows
//   output/    a board as a diagram, a printed page, an image or text
//   solver/    double-dummy analysis in one solver process, and its client
//   deal/      the main window's rules: the deal being entered, a click,
//              Show Hands
//   toolkit/   the Toolkit interface (everything that waits for a person),
//              text operations, menu handlers, one window of a kind, folders
//   formats/   PBN, LIN and the other files of deals, and safe writing
//   core/      the bridge vocabulary: seats, suits, cards, deals, boards
//
// The application object owns the windows, the solver connection and the
// wiring between the windows: they know nothing of each other and talk
// through signals it connects, and each is handed the toolkit and the
// connection when made. It makes the Hand Record windows and keeps them in a
// list; every other window is one of a kind (OneWindow). Menu items go by
// name to the front window's handlers, then to the application object's.
#pragma once

#include "aboutbox.h"
#include "analysiswindow.h"
#include "bidwindow.h"
#include "conditionswindow.h"
#include "help.h"
#include "menus.h"
#include "onewindow.h"
#include "playwindow.h"
#include "solverclient.h"
#include "updatewindows.h"
#include "window1.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class HandRecordWindow;
class QScreen;
class Toolkit;

class App : public QObject, public MenuTarget {
    Q_OBJECT
public:
    // Everything that waits for the person goes through the toolkit.
    explicit App(Toolkit &toolkit, QObject *parent = nullptr);
    ~App() override;

    Toolkit &toolkit() const { return m_toolkit; }
    // The one connection to the solver process, for every window.
    DoubleDummy::SolverConnection &solver() { return m_solver; }
    // The windows of a kind.
    OneWindow<Window1> &mainWindow() { return m_main; }
    OneWindow<AnalysisWindow> &analysisWindow() { return m_analysis; }
    OneWindow<PlayWindow> &playWindow() { return m_play; }
    OneWindow<BidWindow> &bidWindow() { return m_bid; }
    OneWindow<ConditionsWindow> &conditionsWindow() { return m_conditions; }
    OneWindow<Help> &helpWindow() { return m_help; }
    OneWindow<AboutBox> &aboutBox() { return m_about; }
    UpdateWindows &updateWindows() { return m_update; }

    // Runs once the event loop has started: the Documents folder, the main
    // screen's scale factor, and the main window.
    void Event_Open();

    // The main screen as start-up found it: screens that come and go later
    // change neither it nor the scale factor the main window took from it.
    // Null once that screen is gone.
    QPointer<QScreen> MainScreen;

    // Device pixels per point as an integer. A fractional ratio (1.25, 1.5 on
    // some laptops) is rounded up, so a screenshot never has fewer pixels than
    // the screen shows.
    static qint32 scaleFactorFrom(double devicePixelRatio);

    // The menu bar in use: on macOS the global one, elsewhere the main
    // window's. Null while there is none.
    MenuBar1 *menuBar1() const { return m_menuBar1; }

    // A new, empty hand record in a window of its own.
    HandRecordWindow *newHandRecord();
    // The file in a Hand Record window: the one that has it already,
    // brought to the front, or a new one. Null when it cannot be read (the
    // user has been told).
    HandRecordWindow *openHandRecord(const QString &path);
    // The files named on the command line, each as openHandRecord does.
    void openFiles(const QStringList &paths);
    // The Hand Record windows on screen, oldest first.
    QList<HandRecordWindow *> handRecordWindows() const;

private:
    // Print Help serves whichever window is in front.
    bool _FilePrintHelp_Action();
    // A Hand Record window's File > New and Open...
    bool _RecordNew_Action();
    bool _RecordOpen_Action();
    void AddMenuHandlers();
    // Each hand record with unsaved changes asks before the program ends;
    // true when they all let it.
    bool mayQuit();
    void quit();
    Window1 *makeMainWindow();
    AnalysisWindow *makeAnalysisWindow();
    BidWindow *makeBidWindow();
    ConditionsWindow *makeConditionsWindow();
    Help *makeHelpWindow();
    HandRecordWindow *makeHandRecordWindow(int untitledNumber = 1);
    void askForHandRecord();
    void dealRestToConditions();

    Toolkit &m_toolkit;
    // Before the windows, which solve through it.
    DoubleDummy::SolverConnection m_solver;
    std::unique_ptr<MenuBar1> m_menuBar;   // macOS only: the global menu bar
    QPointer<MenuBar1> m_menuBar1;
    QList<HandRecordWindow *> m_handRecords;   // made and not yet deleted
    int m_untitled = 0;                        // new records numbered so far
    OneWindow<Window1> m_main{[this] { return makeMainWindow(); }};
    OneWindow<AnalysisWindow> m_analysis{[this] { return makeAnalysisWindow(); }};
    OneWindow<PlayWindow> m_play{[this] { return new PlayWindow(m_solver); }};
    OneWindow<BidWindow> m_bid{[this] { return makeBidWindow(); }};
    OneWindow<ConditionsWindow> m_conditions{[this] { return makeConditionsWindow(); }};
    OneWindow<Help> m_help{[this] { return makeHelpWindow(); }};
    OneWindow<AboutBox> m_about{[this] { return new AboutBox(m_toolkit); }};
    UpdateWindows m_update{m_toolkit};
};

/*
 * Builds the application object, makes each window on demand through the OneWindow factories and
 * wires the windows to one another with signal connections, so no window calls another directly.
 * The constructor sets up the macOS menu bar and the menu handlers, then queues Event_Open for the
 * first turn of the event loop, which makes the main window. Every window that solves is given the
 * one m_solver connection. Hand Record windows are kept in m_handRecords until they are destroyed.
 * The destructor deletes them before the one-of-a-kind windows.
 */
#include "app.h"

#include "dealcommands.h"
#include "folders.h"
#include "handrecordwindow.h"
#include "helpprinter.h"
#include "toolkit.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <cmath>

// Event_Open logs its warnings under this category.
Q_LOGGING_CATEGORY(lcApp, "tetrahand.app")

App::App(Toolkit &toolkit, QObject *parent)
    : QObject(parent)
    , m_toolkit(toolkit)
{
    setObjectName(QStringLiteral("App"));
#ifdef Q_OS_MACOS
    // On macOS, App owns the global menu bar, so it exists before any window does. Elsewhere
    // m_menuBar1 is set only once makeMainWindow has run.
    m_menuBar = std::make_unique<MenuBar1>();
    m_menuBar->setApplication(this);
    m_menuBar1 = m_menuBar.get();
    // Quitting goes through quit, so each hand record with unsaved changes is asked first.
    connect(m_menuBar1, &MenuBar1::quitChosen, this, &App::quit);
#endif
    AddMenuHandlers();
    // The Update window hands the focus back to the main window.
    m_update.whenCheckMade = [this](updateWindow *update) {
        // The handler uses open(), which may give null, rather than instance(). A main window that
        // has been closed is therefore not made again just to take the focus.
        connect(update, &updateWindow::mainWindowFocusWanted, this, [this](bool activate) {
            Window1 *main = m_main.open();
            if (!main)
                return;
            main->setFocus(Qt::OtherFocusReason);
            if (activate)
                main->activateWindow();
        });
    };
    // A zero-delay timer runs Event_Open only after the constructor has returned and the event
    // loop is running.
    QTimer::singleShot(0, this, &App::Event_Open);
}

App::~App()
{
    // The loop runs over a copy. Deleting a window emits destroyed, and the handler connected in
    // makeHandRecordWindow then removes that window from m_handRecords during the loop.
    const QList<HandRecordWindow *> records = m_handRecords;
    qDeleteAll(records);
    m_play.destroy();
    // A run under way stops with its window.
    m_conditions.destroy();
    // A solve under way ends with its window, so quitting never waits for it.
    m_analysis.destroy();
    m_main.destroy();
    m_help.destroy();
    m_about.destroy();
    m_update.checkWindow.destroy();
    m_update.selfTestWindow.destroy();
}

void App::AddMenuHandlers()
{
    menuHandlers().add(QStringLiteral("FilePrintHelp"), [this] { return _FilePrintHelp_Action(); });
    menuHandlers().add(QStringLiteral("RecordNew"), [this] { return _RecordNew_Action(); });
    menuHandlers().add(QStringLiteral("RecordOpen"), [this] { return _RecordOpen_Action(); });
}

// Each visible record is asked in turn, and the first refusal stops the loop. Records after it are
// not asked, and those already closed stay closed.
bool App::mayQuit()
{
    for (HandRecordWindow *record : handRecordWindows()) {
        if (!record->close())
            return false;
    }
    return true;
}

void App::quit()
{
    if (mayQuit())
        m_toolkit.quit(0);
}

// Runs when m_main first needs a window. Every window the main window reaches is found through
// OneWindow, never held directly.
Window1 *App::makeMainWindow()
{
    auto *main = new Window1(m_toolkit);
#ifndef Q_OS_MACOS
    // Here the menu bar belongs to the main window. Because m_menuBar1 is a QPointer, it becomes
    // null when that window is destroyed.
    m_menuBar1 = qobject_cast<MenuBar1 *>(main->menuBar());
    m_menuBar1->setApplication(this);
    connect(m_menuBar1, &MenuBar1::quitChosen, this, &App::quit);
#endif
    main->setQuitGuard([this] { return mayQuit(); });
    // Returns nullopt while no Analysis window is open, so a lookup never opens one.
    main->setAnalysisLookup([this](const Deal &deal) -> std::optional<BoardAnalysis> {
        const AnalysisWindow *analysis = m_analysis.open();
        return analysis ? analysis->boardAnalysisOf(deal) : std::nullopt;
    });
    connect(main, &Window1::boardChanged, this, [this] {
        if (m_menuBar1)
            m_menuBar1->enableItems();
        // An open analysis is marked stale rather than solved again on each change.
        if (AnalysisWindow *analysis = m_analysis.open())
            analysis->markStale();
    });
    connect(main, &Window1::handsShown, this, [this, main](const Deal &deal, const BoardConditions &conditions) {
        // The Analysis and Bid windows follow the shown deal only if they are already open,
        // because open() does not make a window.
        if (AnalysisWindow *analysis = m_analysis.open()) {
            analysis->setBoard(conditions.dealer, conditions.vulnerability);
            analysis->showDeal(deal);
        }
        // The Bid window follows the deal on show, with the auction it has.
        if (BidWindow *bid = m_bid.open()) {
            if (const auto board = main->shownBoard())
                bid->setBoard(*board);
        }
    });
    connect(main, &Window1::analysisRequested, this, [this](const Deal &deal, const BoardConditions &conditions) {
        // show() makes the window if needed, unlike the open() calls above.
        AnalysisWindow *analysis = m_analysis.show();
        analysis->setBoard(conditions.dealer, conditions.vulnerability);
        analysis->showDeal(deal);
    });
    connect(main, &Window1::playRequested, this, [this](const RecordBoard &board) { m_play.show()->setBoard(board); });
    connect(main, &Window1::bidRequested, this, [this](const RecordBoard &board) { m_bid.show()->setBoard(board); });
    connect(main, &Window1::handRecordFileRequested, this, [this](const QString &path) { openHandRecord(path); });
    connect(main, &Window1::newHandRecordRequested, this, [this] { newHandRecord(); });
    connect(main, &Window1::openHandRecordRequested, this, [this] { askForHandRecord(); });
    connect(main, &Window1::conditionsWindowRequested, this, [this] { m_conditions.show(); });
    connect(main, &Window1::dealRestToConditionsRequested, this, &App::dealRestToConditions);
    connect(main, &Window1::helpRequested, this, [this] { m_help.show(); });
    connect(main, &Window1::aboutRequested, this, [this] { m_about.show(); });
    connect(main, &Window1::updateCheckRequested, this, [this] { m_update.selfTestWindow.show(); });
    return main;
}

// A dealer or vulnerability chosen for par is the board's from then on.
AnalysisWindow *App::makeAnalysisWindow()
{
    auto *analysis = new AnalysisWindow(m_solver);
    connect(analysis, &AnalysisWindow::conditionsChosen, this, [this](const BoardConditions &conditions) {
        if (Window1 *main = m_main.open())
            main->setConditions(conditions);
    });
    // Play needs the main window's shown board. Without one, the request is dropped and no Play
    // window appears.
    connect(analysis, &AnalysisWindow::playRequested, this, [this](const Contract &contract) {
        const Window1 *main = m_main.open();
        const auto board = main ? main->shownBoard() : std::nullopt;
        if (!board)
            return;
        PlayWindow *play = m_play.show();
        play->setBoard(*board);
        play->setContract(contract);
    });
    return analysis;
}

// The auction bid goes with the deal on show: the main window's diagram,
// link and Play carry it until another deal is shown.
BidWindow *App::makeBidWindow()
{
    auto *bid = new BidWindow;
    connect(bid, &BidWindow::boardBid, this, [this](const RecordBoard &board) {
        if (Window1 *main = m_main.open())
            main->setSourceBoard(board);
    });
    return bid;
}

// Boards dealt to conditions arrive in a new hand record.
ConditionsWindow *App::makeConditionsWindow()
{
    auto *conditions = new ConditionsWindow(m_toolkit, m_solver);
    connect(conditions, &ConditionsWindow::boardsDealt, this, [this](const HandRecord &record) {
        newHandRecord()->appendBoards(record.boards, QStringLiteral("Deal to Conditions"));
    });
    return conditions;
}

// Its Copy and Select All keep their items enabled in the menu bar in use.
Help *App::makeHelpWindow()
{
    auto *help = new Help;
    help->setApplicationMenuBar(m_menuBar1);
    return help;
}

void App::dealRestToConditions()
{
    Window1 *main = m_main.open();
    if (!main)
        return;
    const ConditionsWindow *open = m_conditions.open();
    // The script is the open Conditions window's text when there is one, and otherwise the last
    // script saved by ConditionsWindow.
    DealCommands::dealRestToConditions(*main, open ? open->scriptText() : ConditionsWindow::lastScript(), m_solver,
                                       [this] { m_conditions.show(); });
}

// Every record window is listed here and leaves the list only through its destroyed signal. Opened
// files get the default number 1, because their title comes from the file.
HandRecordWindow *App::makeHandRecordWindow(int untitledNumber)
{
    auto *window = new HandRecordWindow(m_toolkit, m_solver, untitledNumber);
    m_handRecords << window;
    connect(window, &QObject::destroyed, this, [this, window] { m_handRecords.removeOne(window); });
    window->routedMenuBar()->setApplication(this);
    connect(window, &HandRecordWindow::shownDealWanted, this, [this, window] {
        const Window1 *main = m_main.open();
        const auto deal = main ? main->shownDeal() : std::nullopt;
        if (deal)
            window->addBoard(*deal);
        else
            m_toolkit.messageBox(QStringLiteral("The main window shows no deal: show the hands there first."));
    });
    // Only a complete deal is put on show. instance() makes the main window again if it is gone.
    connect(window, &HandRecordWindow::showBoardRequested, this, [this](const RecordBoard &board) {
        const auto deal = board.deal();
        if (!deal || !deal->isComplete()) {
            m_toolkit.messageBox(QStringLiteral("This board does not give all four hands."));
            return;
        }
        Window1 *main = m_main.instance();
        // The source board, raising and activation follow only when the main window accepts the
        // deal.
        if (main->putDeal(*deal, board.conditions())) {
            main->setSourceBoard(board);
            main->raise();
            main->activateWindow();
        }
    });
    return window;
}

HandRecordWindow *App::newHandRecord()
{
    // The number counts up and is never reused: if records 1 and 2 are made and 1 is closed, the
    // next one is still 3.
    HandRecordWindow *window = makeHandRecordWindow(++m_untitled);
    window->show();
    return window;
}

HandRecordWindow *App::openHandRecord(const QString &path)
{
    // The same file under another name (a link, "..") is the same file.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (HandRecordWindow *open : handRecordWindows()) {
        // canonicalFilePath is empty for a file that does not exist. The isEmpty test keeps such a
        // path from matching a record whose own path is also empty.
        if (!canonical.isEmpty() && QFileInfo(open->filePath()).canonicalFilePath() == canonical) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    HandRecordWindow *window = makeHandRecordWindow();
    if (!window->openFile(path)) {
        // The destroyed signal takes the window out of m_handRecords.
        delete window;
        return nullptr;
    }
    window->show();
    return window;
}

void App::openFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        openHandRecord(path);
}

QList<HandRecordWindow *> App::handRecordWindows() const
{
    // A closed window is deleted only later; it no longer counts.
    QList<HandRecordWindow *> open;
    for (HandRecordWindow *window : m_handRecords) {
        if (window->isVisible())
            open << window;
    }
    return open;
}

void App::askForHandRecord()
{
    const QString path = m_toolkit.openFileName(QStringLiteral("Open Hand Record"), Folders::documentsFolder(),
                                                QStringLiteral("Hand records (*.pbn *.lin);;Portable Bridge Notation (*.pbn);;"
                                                               "LIN (*.lin);;All files (*)"));
    if (!path.isEmpty())
        openHandRecord(path);
}

qint32 App::scaleFactorFrom(double devicePixelRatio)
{
    // Written as a negated test so that NaN, for which every comparison is false, also gives 1.
    // Examples: 0.5 gives 1, 1.25 gives 2, and 2.0 gives 2.
    if (!(devicePixelRatio >= 1.0))
        return 1;
    return qint32(std::ceil(devicePixelRatio));
}

void App::Event_Open()
{
    // Nothing is reported to the user when the folder cannot be made: the
    // program never uses it. The log says why, for whoever asks.
    const Folders::Made made =
        Folders::ensureFolder(Folders::documentsFolder(), QString::fromLatin1(Folders::ProductFolder));
    if (!made.error.isEmpty())
        qCWarning(lcApp, "%s", qPrintable(made.error));

    // primaryScreen can be null when there is no screen, and the factor then comes from 1.0.
    MainScreen = QGuiApplication::primaryScreen();
    const qint32 scale = scaleFactorFrom(MainScreen ? MainScreen->devicePixelRatio() : 1.0);

    // instance() makes the main window here, the first time one is needed.
    m_main.instance()->ScaleFactor = scale;
}

bool App::_FilePrintHelp_Action()
{
    QPrinter printer(QPrinter::HighResolution);
    return HelpPrinter::_FilePrintHelp_Action(m_toolkit, printer, m_help);
}

bool App::_RecordNew_Action()
{
    // Each handler returns true to report the menu item as handled.
    newHandRecord();
    return true;
}

bool App::_RecordOpen_Action()
{
    askForHandRecord();
    return true;
}

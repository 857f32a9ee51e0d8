#include "app.h"

#include "aboutbox.h"
#include "analysiswindow.h"
#include "playwindow.h"
#include "conditionswindow.h"
#include "folders.h"
#include "handrecordwindow.h"
#include "help.h"
#include "helpprinter.h"
#include "menus.h"
#include "onewindow.h"
#include "selftest.h"
#include "toolkit.h"
#include "updatewindow.h"
#include "window1.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <cmath>

Q_LOGGING_CATEGORY(lcApp, "tetrahand.app")

App::App(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("App"));
#ifdef Q_OS_MACOS
    m_menuBar = std::make_unique<MenuBar1>();
    m_menuBar->setApplication(this);
    m_menuBar1 = m_menuBar.get();
#endif
    AddMenuHandlers();
    wireWindows();
    // Each hand record with unsaved changes asks before the program ends.
    setQuitGuard([this] {
        for (HandRecordWindow *record : handRecordWindows()) {
            if (!record->close())
                return false;
        }
        return true;
    });
    QTimer::singleShot(0, this, &App::Event_Open);
}

App::~App()
{
    setQuitGuard({});
    const QList<HandRecordWindow *> records = m_handRecords;
    qDeleteAll(records);
    OneWindow<Window1>::whenMade({});
    OneWindow<Help>::whenMade({});
    OneWindow<updateWindow>::whenMade({});
    OneWindow<ConditionsWindow>::whenMade({});
    OneWindow<AnalysisWindow>::whenMade({});
    OneWindow<PlayWindow>::destroy();
    // A run under way stops with its window.
    OneWindow<ConditionsWindow>::destroy();
    // A solve under way ends with its window, so quitting never waits for it.
    OneWindow<AnalysisWindow>::destroy();
    OneWindow<Window1>::destroy();
}

void App::AddMenuHandlers()
{
    menuHandlers().add(QStringLiteral("FilePrintHelp"), [this] { return _FilePrintHelp_Action(); });
    menuHandlers().add(QStringLiteral("RecordNew"), [this] { return _RecordNew_Action(); });
    menuHandlers().add(QStringLiteral("RecordOpen"), [this] { return _RecordOpen_Action(); });
}

void App::wireWindows()
{
    OneWindow<Window1>::whenMade([this](Window1 *main) {
#ifndef Q_OS_MACOS
        m_menuBar1 = qobject_cast<MenuBar1 *>(main->menuBar());
        m_menuBar1->setApplication(this);
#endif
        connect(main, &Window1::boardChanged, this, [this] {
            if (m_menuBar1)
                m_menuBar1->enableItems();
            if (AnalysisWindow *analysis = OneWindow<AnalysisWindow>::open())
                analysis->markStale();
        });
        connect(main, &Window1::handsShown, this, [](const Deal &deal, const BoardConditions &conditions) {
            if (AnalysisWindow *analysis = OneWindow<AnalysisWindow>::open()) {
                analysis->setBoard(conditions.dealer, conditions.vulnerability);
                analysis->showDeal(deal);
            }
        });
        connect(main, &Window1::analysisRequested, this,
                [](const Deal &deal, const BoardConditions &conditions) {
                    AnalysisWindow *analysis = OneWindow<AnalysisWindow>::show();
                    analysis->setBoard(conditions.dealer, conditions.vulnerability);
                    analysis->showDeal(deal);
                });
        connect(main, &Window1::playRequested, this, [](const RecordBoard &board) {
            OneWindow<PlayWindow>::show()->setBoard(board);
        });
        connect(main, &Window1::handRecordFileRequested, this, [this](const QString &path) { openHandRecord(path); });
        connect(main, &Window1::newHandRecordRequested, this, [this] { newHandRecord(); });
        connect(main, &Window1::openHandRecordRequested, this, [this] { askForHandRecord(); });
    });
    // A dealer or vulnerability chosen for par is the board's from then on.
    OneWindow<AnalysisWindow>::whenMade([](AnalysisWindow *analysis) {
        connect(analysis, &AnalysisWindow::conditionsChosen, analysis, [](const BoardConditions &conditions) {
            if (Window1 *main = OneWindow<Window1>::open())
                main->setConditions(conditions);
        });
        connect(analysis, &AnalysisWindow::playRequested, analysis, [](const Contract &contract) {
            const Window1 *main = OneWindow<Window1>::open();
            const auto board = main ? main->shownBoard() : std::nullopt;
            if (!board)
                return;
            PlayWindow *play = OneWindow<PlayWindow>::show();
            play->setBoard(*board);
            play->setContract(contract);
        });
    });
    // Boards dealt to conditions arrive in a new hand record.
    OneWindow<ConditionsWindow>::whenMade([this](ConditionsWindow *conditions) {
        connect(conditions, &ConditionsWindow::boardsDealt, this, [this](const HandRecord &record) {
            newHandRecord()->appendBoards(record.boards, QStringLiteral("Deal to Conditions"));
        });
    });
    // Its Copy and Select All keep their items enabled in the menu bar in use.
    OneWindow<Help>::whenMade([this](Help *help) { help->setApplicationMenuBar(m_menuBar1); });
    OneWindow<updateWindow>::whenMade([this](updateWindow *update) {
        connect(update, &updateWindow::mainWindowFocusWanted, this, [](bool activate) {
            Window1 *main = OneWindow<Window1>::open();
            if (!main)
                return;
            main->setFocus(Qt::OtherFocusReason);
            if (activate)
                main->activateWindow();
        });
    });
}

HandRecordWindow *App::makeHandRecordWindow(int untitledNumber)
{
    auto *window = new HandRecordWindow(untitledNumber);
    m_handRecords << window;
    connect(window, &QObject::destroyed, this, [this, window] { m_handRecords.removeOne(window); });
    window->routedMenuBar()->setApplication(this);
    connect(window, &HandRecordWindow::shownDealWanted, this, [window] {
        const Window1 *main = OneWindow<Window1>::open();
        const auto deal = main ? main->shownDeal() : std::nullopt;
        if (deal)
            window->addBoard(*deal);
        else
            toolkit().messageBox(QStringLiteral("The main window shows no deal: show the hands there first."));
    });
    connect(window, &HandRecordWindow::showBoardRequested, this, [](const RecordBoard &board) {
        const auto deal = board.deal();
        if (!deal || !deal->isComplete()) {
            toolkit().messageBox(QStringLiteral("This board does not give all four hands."));
            return;
        }
        Window1 *main = OneWindow<Window1>::instance();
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
    HandRecordWindow *window = makeHandRecordWindow(++m_untitled);
    window->show();
    return window;
}

HandRecordWindow *App::openHandRecord(const QString &path)
{
    // The same file under another name (a link, "..") is the same file.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (HandRecordWindow *open : handRecordWindows()) {
        if (!canonical.isEmpty() && QFileInfo(open->filePath()).canonicalFilePath() == canonical) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    HandRecordWindow *window = makeHandRecordWindow();
    if (!window->openFile(path)) {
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
    const QString path = toolkit().openFileName(QStringLiteral("Open Hand Record"), Folders::documentsFolder(),
                                                QStringLiteral("Hand records (*.pbn *.lin);;Portable Bridge Notation (*.pbn);;"
                                                               "LIN (*.lin);;All files (*)"));
    if (!path.isEmpty())
        openHandRecord(path);
}

qint32 App::scaleFactorFrom(double devicePixelRatio)
{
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

    MainScreen = QGuiApplication::primaryScreen();
    const qint32 scale = scaleFactorFrom(MainScreen ? MainScreen->devicePixelRatio() : 1.0);

    OneWindow<Window1>::instance()->ScaleFactor = scale;
}

bool App::_FilePrintHelp_Action()
{
    QPrinter printer(QPrinter::HighResolution);
    return HelpPrinter::_FilePrintHelp_Action(printer);
}

bool App::_RecordNew_Action()
{
    newHandRecord();
    return true;
}

bool App::_RecordOpen_Action()
{
    askForHandRecord();
    return true;
}

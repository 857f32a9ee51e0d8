#include "app.h"

#include "aboutbox.h"
#include "analysiswindow.h"
#include "folders.h"
#include "handrecordwindow.h"
#include "help.h"
#include "helpprinter.h"
#include "menuhandlers.h"
#include "menus.h"
#include "onewindow.h"
#include "selftest.h"
#include "toolkit.h"
#include "updatewindow.h"
#include "window1.h"

#include <QApplication>
#include <QFileInfo>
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
    Menus::setApplicationObject(this);
#ifdef Q_OS_MACOS
    m_menuBar.reset(Menus::buildMenuBar1(nullptr));
#endif
    MenuHandlers::add(this, QStringLiteral("FilePrintHelp"), [this] { return _FilePrintHelp_Action(); });
    wireWindows();
    // Each hand record with unsaved changes asks before the program ends.
    setQuitGuard([] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *record = qobject_cast<HandRecordWindow *>(top);
            if (record && record->isVisible() && !record->close())
                return false;
        }
        return true;
    });
    QTimer::singleShot(0, this, &App::Event_Open);
}

App::~App()
{
    setQuitGuard({});
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<HandRecordWindow *>(top))
            delete top;
    }
    OneWindow<Window1>::whenMade({});
    OneWindow<updateWindow>::whenMade({});
    // A solve under way ends with its window, so quitting never waits for it.
    OneWindow<AnalysisWindow>::destroy();
    OneWindow<Window1>::destroy();
}

void App::wireWindows()
{
    OneWindow<Window1>::whenMade([this](Window1 *main) {
        connect(main, &Window1::boardChanged, this, [] {
            Menus::refresh();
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
        connect(main, &Window1::handRecordFileRequested, this, [this](const QString &path) { openHandRecord(path); });
        connect(main, &Window1::newHandRecordRequested, this, [this] { newHandRecord(); });
        connect(main, &Window1::openHandRecordRequested, this, [this] { askForHandRecord(); });
    });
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

HandRecordWindow *App::makeHandRecordWindow()
{
    auto *window = new HandRecordWindow;
    connect(window, &HandRecordWindow::newRecordRequested, this, [this] { newHandRecord(); });
    connect(window, &HandRecordWindow::openRecordRequested, this, [this] { askForHandRecord(); });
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
            main->raise();
            main->activateWindow();
        }
    });
    return window;
}

HandRecordWindow *App::newHandRecord()
{
    HandRecordWindow *window = makeHandRecordWindow();
    window->show();
    return window;
}

HandRecordWindow *App::openHandRecord(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *open = qobject_cast<HandRecordWindow *>(top);
        if (open && open->isVisible() && open->filePath() == absolute) {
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

#include "app.h"

#include "aboutbox.h"
#include "analysiswindow.h"
#include "folders.h"
#include "help.h"
#include "helpprinter.h"
#include "menuhandlers.h"
#include "menus.h"
#include "module1.h"
#include "onewindow.h"
#include "selftest.h"
#include "updatewindow.h"
#include "window1.h"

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
    Menus::setApplicationObject(this);
#ifdef Q_OS_MACOS
    m_menuBar.reset(Menus::buildMenuBar1(nullptr));
#endif
    MenuHandlers::add(this, QStringLiteral("FilePrintHelp"), [this] { return _FilePrintHelp_Action(); });
    wireWindows();
    QTimer::singleShot(0, this, &App::Event_Open);
}

App::~App()
{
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
        connect(main, &Window1::handsShown, this, [](const Pbn::Deal &deal) {
            if (AnalysisWindow *analysis = OneWindow<AnalysisWindow>::open())
                analysis->showDeal(deal);
        });
        connect(main, &Window1::analysisRequested, this,
                [](const Pbn::Deal &deal) { OneWindow<AnalysisWindow>::show()->showDeal(deal); });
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

    Module1::MainScreen = QGuiApplication::primaryScreen();
    Module1::ScaleFactor = scaleFactorFrom(Module1::MainScreen ? Module1::MainScreen->devicePixelRatio() : 1.0);

    OneWindow<Window1>::instance();
}

bool App::_FilePrintHelp_Action()
{
    QPrinter printer(QPrinter::HighResolution);
    return HelpPrinter::_FilePrintHelp_Action(printer);
}

#include "app.h"

#include "folders.h"
#include "helpprinter.h"
#include "menuhandlers.h"
#include "menus.h"
#include "module1.h"
#include "window1.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <cmath>

App::App(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("App"));
    Menus::setApplicationObject(this);
#ifdef Q_OS_MACOS
    m_menuBar.reset(Menus::buildMenuBar1(nullptr));
#endif
    MenuHandlers::add(this, QStringLiteral("FilePrintHelp"), [this] { return _FilePrintHelp_Action(); });
    QTimer::singleShot(0, this, &App::Event_Open);
}

qint32 App::scaleFactorFrom(double devicePixelRatio)
{
    if (!(devicePixelRatio >= 1.0))
        return 1;
    return qint32(std::ceil(devicePixelRatio));
}

void App::Event_Open()
{
    Folders::ensureFolder(Folders::documentsFolder(), QString::fromLatin1(Folders::ProductFolder));

    Module1::MainScreen = QGuiApplication::primaryScreen();
    Module1::ScaleFactor = scaleFactorFrom(Module1::MainScreen ? Module1::MainScreen->devicePixelRatio() : 1.0);

    Window1::instance()->show();
}

bool App::_FilePrintHelp_Action()
{
    QPrinter printer(QPrinter::HighResolution);
    return HelpPrinter::_FilePrintHelp_Action(printer);
}

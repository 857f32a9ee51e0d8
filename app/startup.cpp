#include "startup.h"

#include "app.h"
#include "appicon.h"
#include "qttoolkit.h"
#include "tetrahand_site.h"

#include <QApplication>
#include <QTimer>

namespace Startup {

void configureApplication()
{
    QApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QApplication::setWindowIcon(appIcon());
    // Lets the desktop match the windows to the launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Site::DesktopId));
    // Only closing the main window ends the program; a help or update window
    // left open must not keep it alive, and closing one must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
}

bool hasDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
#else
    return true;
#endif
}

int run(int &argc, char **argv)
{
    QApplication application(argc, argv);
    configureApplication();

    QtToolkit kit;
    App app(kit);
    // Files named on the command line open as hand records once the
    // application's open event has shown the main window.
    const QStringList files = QApplication::arguments().mid(1);
    QTimer::singleShot(0, &app, [&app, files] { app.openFiles(files); });
    return QApplication::exec();
}

}

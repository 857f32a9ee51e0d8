#include "app.h"
#include "appicon.h"
#include "commandline.h"
#include "qttoolkit.h"
#include "tetrahand_site.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    // A command runs without a display: no window system is started for it.
    if (CommandLine::isCommand(argc, argv))
        return CommandLine::run(argc, argv);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tetrahand"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tetrahand"));
    QApplication::setWindowIcon(appIcon());
    // Lets the desktop match the windows to the launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Site::DesktopId));
    // Only closing the main window ends the program; a help or update window
    // left open must not keep it alive, and closing one must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    QtToolkit kit;
    setToolkit(&kit);
    App app;
    // After the application's open event has shown the main window.
    const QStringList files = CommandLine::filesToOpen(argc, argv);
    QTimer::singleShot(0, &app, [&app, files] {
        for (const QString &file : files)
            app.openHandRecord(file);
    });
    const int code = QApplication::exec();
    setToolkit(nullptr);
    return code;
}

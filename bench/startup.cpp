// Start-up as the program does it, up to the main window shown, painted and
// its board cleared; then it quits.
#include "app.h"
#include "firstpaint.h"
#include "qttoolkit.h"
#include "window1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tetrahand"));
    QApplication::setQuitOnLastWindowClosed(false);
    QtToolkit kit;
    setToolkit(&kit);
    App app;
    // The main window is created by the application's open event; watch it
    // from its creation on.
    quitAfterFirstPaint(Window1::instance());
    const int code = QApplication::exec();
    reportPeakMemory();
    setToolkit(nullptr);
    return code;
}

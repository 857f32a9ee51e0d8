// The program's start-up, measured by bench_launch: the program's own
// Startup::run, with nothing added but a watcher for the main window's first
// paint, which then quits.
#include "firstpaint.h"
#include "startup.h"
#include "window1.h"

#include <QCoreApplication>

namespace {

// Runs as the application object is made, before anything of the program.
void watchMainWindow()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintWatcher(application, [](QObject *watched) {
        return qobject_cast<Window1 *>(watched) != nullptr;
    }));
}

}

Q_COREAPP_STARTUP_FUNCTION(watchMainWindow)

int main(int argc, char *argv[])
{
    return Startup::run(argc, argv);
}

#include "app.h"
#include "qttoolkit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tetrahand"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tetrahand"));
    // Only closing the main window ends the program; a help or update window
    // left open must not keep it alive, and closing one must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    QtToolkit kit;
    setToolkit(&kit);
    App app;
    const int code = QApplication::exec();
    setToolkit(nullptr);
    return code;
}

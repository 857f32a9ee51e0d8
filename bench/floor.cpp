// The floor every start-up figure is measured against: a Qt Widgets program
// with one window of the main window's size showing one line of text, which
// loads the same Qt libraries and plugins as the program does by its first
// paint, and quits after that paint. What is left between the floor and the
// program is the program's own work.
#include "firstpaint.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program's menu bar takes a standard icon from an image file, and
    // Qt finds that file's format by asking every image format plugin; this
    // loads the same plugins.
    QImageReader::supportedImageFormats();
    QWidget window;
    app.installEventFilter(new FirstPaintWatcher(&app, [&window](QObject *watched) { return watched == &window; }));
    window.setFixedSize(590, 714);
    auto *label = new QLabel(QStringLiteral("North (13 cards):"), &window);
    label->setGeometry(20, 20, 120, 20);
    window.show();
    return QApplication::exec();
}

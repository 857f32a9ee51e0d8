// The floor every start-up figure is measured against: a bare Qt Widgets
// program that opens one empty window of the main window's size and quits
// after its first paint. With --text it also shows one line of text, which
// tells how much of any start-up is the font system's first use.
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(590, 714);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto *label = new QLabel(QStringLiteral("North (13 cards):"), &window);
        label->setGeometry(20, 20, 120, 20);
    }
    quitAfterFirstPaint(&window);
    window.show();
    const int code = QApplication::exec();
    reportPeakMemory();
    return code;
}

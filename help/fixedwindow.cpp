/*
 * Gives a secondary window a fixed size, a title and a close button only, and marks it to be
 * deleted once the user closes it.
 */
#include "fixedwindow.h"

namespace FixedWindow {

void setUp(QWidget *window, const QString &name, const QString &title, QSize contentSize)
{
    window->setObjectName(name);
    window->setWindowTitle(title);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    window->setFixedSize(contentSize);
    window->setAttribute(Qt::WA_DeleteOnClose);
}

}

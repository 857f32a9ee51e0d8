#include "onewindow.h"

namespace OneWindowSetup {

Qt::WindowFlags titleBarFlags(bool minimise)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    if (minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

void setUpFixed(QWidget *window, const QString &name, const QString &title, QSize size, bool minimise,
                Qt::WindowFlags extra)
{
    window->setObjectName(name);
    window->setWindowTitle(title);
    window->setWindowFlags(titleBarFlags(minimise) | extra);
    window->setFixedSize(size);
    window->setAttribute(Qt::WA_DeleteOnClose);
}

}

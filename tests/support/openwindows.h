#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

namespace TestSupport {

// The windows of class W on screen now; closed ones waiting to be deleted
// do not count.
template<typename W>
QList<W *> openWindows()
{
    QList<W *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<W *>(w); window && window->isVisible())
            open << window;
    }
    return open;
}

// Closes them as the user would, and lets them be deleted.
template<typename W>
void closeWindows()
{
    for (W *window : openWindows<W>())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

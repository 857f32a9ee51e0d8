#pragma once

#include "menuhandlers.h"

#include <QMainWindow>
#include <QString>

namespace TestSupport {

// The window's menu bar, where its items go by name; null for another kind.
inline RoutedMenuBar *routedMenuBar(QMainWindow *window)
{
    return qobject_cast<RoutedMenuBar *>(window->menuBar());
}

// One of its items by name; null when there is none.
inline QAction *menuItem(QMainWindow *window, const char *name)
{
    RoutedMenuBar *bar = routedMenuBar(window);
    return bar ? bar->item(QString::fromLatin1(name)) : nullptr;
}

}

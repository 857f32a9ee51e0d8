// Menu commands are dispatched by item name: a window or the application
// object registers handlers for the item names it serves, and a chosen item
// goes to the front window's handlers first, then to the application's.
#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenuBar;
class QObject;

namespace MenuHandlers {

// A handler returns true when it has handled the command.
using Handler = std::function<bool()>;

// Registers a handler for an item name with a window or the application
// object; it lives as long as the owner does. An item with a handler is
// enabled, unless the optional condition says otherwise at the time.
void add(QObject *owner, const QString &itemName, Handler handler, Handler condition = nullptr);
bool has(const QObject *owner, const QString &itemName);
// The owner has a handler for the item and its condition holds now.
bool enables(const QObject *owner, const QString &itemName);
// Runs the owner's handler for the item; false when it has none or the
// handler declines.
bool run(QObject *owner, const QString &itemName);
// The front window first, then the application object.
bool dispatch(const QString &itemName, QObject *frontWindow, QObject *application);

// The program's one menu bar, and its items by name (a menu, an item or a
// separator); null when there is no such item.
void setMenuBar(QMenuBar *bar);
QMenuBar *menuBar();
QAction *item(const QString &itemName);

}

#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

class QMenuBar;
class QObject;
class QWidget;

namespace Menus {

// One row of the menu bar's definition. A menu row starts a menu; the rows
// after it are its items until the next menu row.
struct ItemDef {
    enum class Kind { Menu, Item, Separator, Quit, About };
    Kind kind;
    const char *name;
    const char *caption;     // '&' marks the access key
    const char *shortcut;    // "" for none; Ctrl is the command key on macOS
};

// The menu bar, in order.
const std::vector<ItemDef> &definition();

// The object whose menu handlers serve every window (the App).
void setApplicationObject(QObject *application);

// Builds MenuBar1 from the definition and makes it the program's menu bar.
// Every item goes through the menu handlers: the front window's first, then
// the application object's. On macOS pass no parent for the one global bar.
QMenuBar *buildMenuBar1(QWidget *parent);

// Recomputes the enabled state of every item for the given front window.
void enableItems(QWidget *frontWindow);
// The same for the window in front now; runs whenever the state changes.
void refresh();

}

#pragma once

#include "menuhandlers.h"

#include <QKeySequence>
#include <QString>
#include <vector>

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

}

// MenuBar1, built from the definition: the application's menu bar (on
// macOS the one global bar) and the main window's own. Every item goes to
// the front window's handlers first, then to the application's; an Edit
// item nobody handles goes to the focused text field.
class MenuBar1 : public RoutedMenuBar {
    Q_OBJECT
public:
    // On macOS pass no parent for the one global bar.
    explicit MenuBar1(QWidget *parent = nullptr);

    bool choose(const QString &name) override;

signals:
    // File > Quit: the application decides whether the program may end.
    void quitChosen();

protected:
    // The active window; without a window manager (or before one has told
    // us) no window may count as active, and a menu bar inside a window then
    // speaks for that window, since it was just used there.
    QWidget *frontWindow() const override;
    bool itemEnabled(const QString &name, QWidget *front) const override;
};

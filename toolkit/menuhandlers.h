// Menu commands are dispatched by item name: each window that serves menu
// items, and the application object, owns the handlers for the item names
// it serves, and a chosen item goes to the front window's handlers first,
// then to the application's.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;

class MenuHandlers {
public:
    // A handler returns true when it has handled the command.
    using Handler = std::function<bool()>;

    // Registers the handler for an item name. An item with a handler is
    // enabled, unless the optional condition says otherwise at the time.
    void add(const QString &itemName, Handler handler, Handler condition = nullptr);
    bool has(const QString &itemName) const;
    // There is a handler for the item and its condition holds now.
    bool enables(const QString &itemName) const;
    // Runs the handler for the item; false when there is none or it declines.
    bool run(const QString &itemName) const;

    // The front window's handlers first, then the application's; either may
    // be null.
    static bool dispatch(const QString &itemName, const MenuHandlers *front, const MenuHandlers *application);

private:
    struct Entry {
        Handler handler;
        Handler condition;
    };
    QHash<QString, Entry> m_entries;
};

// A window, or the application object, with menu handlers of its own.
class MenuTarget {
public:
    MenuHandlers &menuHandlers() { return m_menuHandlers; }
    const MenuHandlers &menuHandlers() const { return m_menuHandlers; }

    // The handlers of a window or of the application object; null for an
    // object that serves no menu items.
    static const MenuHandlers *of(const QObject *object);

protected:
    MenuTarget() = default;
    ~MenuTarget() = default;

private:
    MenuHandlers m_menuHandlers;
};

// A menu bar whose every item has a name and goes by it: chosen, to the
// front window's handlers and then to the application's; enabled while one
// of them has a handler whose condition holds. Menus recompute their items
// as they open; a window whose state changes calls enableItems() so that
// the shortcuts follow at once.
class RoutedMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit RoutedMenuBar(QWidget *parent = nullptr);

    // The application object (a MenuTarget) whose handlers come after the
    // front window's; none until it is set.
    void setApplication(QObject *application);

    QMenu *addNamedMenu(const QString &name, const QString &caption);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut = {});
    QAction *addNamedSeparator(QMenu *menu, const QString &name);
    // An item by name (a menu, an item or a separator); null when there is
    // no such item.
    QAction *item(const QString &name) const;

    // Runs the item's command; false when nobody handled it.
    virtual bool choose(const QString &name);
    // Recomputes the enabled state of every item for the front window, or
    // for the given one.
    void enableItems() { enableItemsFor(frontWindow()); }
    void enableItemsFor(QWidget *front);

protected:
    // The window whose handlers come first: by default the bar's own.
    virtual QWidget *frontWindow() const;
    // Whether an item is enabled with this window in front.
    virtual bool itemEnabled(const QString &name, QWidget *front) const;
    const MenuHandlers *application() const { return MenuTarget::of(m_application); }
    // Registers an item made elsewhere, which then goes by its name.
    void addNamed(QAction *action, const QString &name, bool routed);

private:
    QPointer<QObject> m_application;
    QHash<QString, QAction *> m_items;
    QStringList m_routed;   // in order; menus and separators are not
};

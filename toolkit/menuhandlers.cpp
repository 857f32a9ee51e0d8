#include "menuhandlers.h"

#include <QAction>
#include <QMenu>

void MenuHandlers::add(const QString &itemName, Handler handler, Handler condition)
{
    m_entries.insert(itemName, Entry{std::move(handler), std::move(condition)});
}

bool MenuHandlers::has(const QString &itemName) const
{
    return m_entries.contains(itemName);
}

bool MenuHandlers::enables(const QString &itemName) const
{
    const auto entry = m_entries.constFind(itemName);
    return entry != m_entries.constEnd() && (!entry->condition || entry->condition());
}

bool MenuHandlers::run(const QString &itemName) const
{
    const auto entry = m_entries.constFind(itemName);
    if (entry == m_entries.constEnd())
        return false;
    // A copy: the handler may close its window, and these handlers with it.
    const Handler handler = entry->handler;
    return handler();
}

bool MenuHandlers::dispatch(const QString &itemName, const MenuHandlers *front, const MenuHandlers *application)
{
    return (front && front->run(itemName)) || (application && application->run(itemName));
}

const MenuHandlers *MenuTarget::of(const QObject *object)
{
    const auto *target = dynamic_cast<const MenuTarget *>(object);
    return target ? &target->menuHandlers() : nullptr;
}

RoutedMenuBar::RoutedMenuBar(QWidget *parent)
    : QMenuBar(parent)
{
}

void RoutedMenuBar::setApplication(QObject *application)
{
    m_application = application;
    enableItems();
}

QMenu *RoutedMenuBar::addNamedMenu(const QString &name, const QString &caption)
{
    QMenu *menu = addMenu(caption);
    menu->setObjectName(name);
    addNamed(menu->menuAction(), name, false);
    connect(menu, &QMenu::aboutToShow, this, &RoutedMenuBar::enableItems);
    return menu;
}

QAction *RoutedMenuBar::addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    addNamed(action, name, true);
    return action;
}

QAction *RoutedMenuBar::addNamedSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    addNamed(separator, name, false);
    return separator;
}

void RoutedMenuBar::addNamed(QAction *action, const QString &name, bool routed)
{
    action->setObjectName(name);
    m_items.insert(name, action);
    if (!routed)
        return;
    m_routed << name;
    connect(action, &QAction::triggered, this, [this, name] { choose(name); });
}

QAction *RoutedMenuBar::item(const QString &name) const
{
    return m_items.value(name);
}

bool RoutedMenuBar::choose(const QString &name)
{
    return MenuHandlers::dispatch(name, MenuTarget::of(frontWindow()), application());
}

void RoutedMenuBar::enableItemsFor(QWidget *front)
{
    for (const QString &name : std::as_const(m_routed))
        m_items.value(name)->setEnabled(itemEnabled(name, front));
}

QWidget *RoutedMenuBar::frontWindow() const
{
    return parentWidget() ? window() : nullptr;
}

bool RoutedMenuBar::itemEnabled(const QString &name, QWidget *front) const
{
    const MenuHandlers *handlers = MenuTarget::of(front);
    const MenuHandlers *app = application();
    return (handlers && handlers->enables(name)) || (app && app->enables(name));
}

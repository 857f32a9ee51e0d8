#include "menuhandlers.h"

#include <QAction>
#include <QHash>
#include <QMenuBar>
#include <QPointer>

namespace MenuHandlers {

namespace {

// Kept as a child of its owner so that the handlers die with it.
class HandlerTable : public QObject {
public:
    using QObject::QObject;
    QHash<QString, Handler> handlers;
    QHash<QString, Handler> conditions;
};

const QString TableName = QStringLiteral("tetrahand-menu-handlers");

HandlerTable *table(const QObject *owner)
{
    return owner ? owner->findChild<HandlerTable *>(TableName, Qt::FindDirectChildrenOnly) : nullptr;
}

QPointer<QMenuBar> g_menuBar;

}

void add(QObject *owner, const QString &itemName, Handler handler, Handler condition)
{
    HandlerTable *t = table(owner);
    if (!t) {
        t = new HandlerTable(owner);
        t->setObjectName(TableName);
    }
    t->handlers.insert(itemName, std::move(handler));
    if (condition)
        t->conditions.insert(itemName, std::move(condition));
    else
        t->conditions.remove(itemName);
}

bool has(const QObject *owner, const QString &itemName)
{
    const HandlerTable *t = table(owner);
    return t && t->handlers.contains(itemName);
}

bool enables(const QObject *owner, const QString &itemName)
{
    const HandlerTable *t = table(owner);
    if (!t || !t->handlers.contains(itemName))
        return false;
    const auto condition = t->conditions.constFind(itemName);
    return condition == t->conditions.constEnd() || condition.value()();
}

bool run(QObject *owner, const QString &itemName)
{
    HandlerTable *t = table(owner);
    if (!t)
        return false;
    const auto it = t->handlers.constFind(itemName);
    if (it == t->handlers.constEnd())
        return false;
    // Copy it: the handler may close its window and with it the table.
    const Handler handler = it.value();
    return handler();
}

bool dispatch(const QString &itemName, QObject *frontWindow, QObject *application)
{
    return run(frontWindow, itemName) || run(application, itemName);
}

void setMenuBar(QMenuBar *bar)
{
    g_menuBar = bar;
}

QMenuBar *menuBar()
{
    return g_menuBar;
}

QAction *item(const QString &itemName)
{
    return g_menuBar ? g_menuBar->findChild<QAction *>(itemName) : nullptr;
}

}

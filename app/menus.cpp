#include "menus.h"

#include "menuhandlers.h"
#include "toolkit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <type_traits>

namespace Menus {

namespace {

using Kind = ItemDef::Kind;

QPointer<QObject> g_application;

// The standard editing commands that a focused text field performs itself
// when no window claims them.
enum class EditOp { Undo, Cut, Copy, Paste, Delete, SelectAll };

struct EditItem {
    const char *name;
    EditOp op;
};

const EditItem EditItems[] = {
    {"EditUndo", EditOp::Undo}, {"EditCut", EditOp::Cut},     {"EditCopy", EditOp::Copy},
    {"EditPaste", EditOp::Paste}, {"EditClear", EditOp::Delete}, {"EditSelectAll", EditOp::SelectAll},
};

bool isTextField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w);
}

template<typename Edit>
void perform(Edit *edit, EditOp op)
{
    switch (op) {
    case EditOp::Undo: edit->undo(); break;
    case EditOp::Cut: edit->cut(); break;
    case EditOp::Copy: edit->copy(); break;
    case EditOp::Paste: edit->paste(); break;
    case EditOp::Delete:
        if constexpr (std::is_same_v<Edit, QLineEdit>)
            edit->del();
        else
            edit->textCursor().removeSelectedText();
        break;
    case EditOp::SelectAll: edit->selectAll(); break;
    }
}

// What a focused text field does with an Edit command nobody handled.
bool editFocusedField(const QString &name)
{
    QWidget *focus = QApplication::focusWidget();
    for (const EditItem &item : EditItems) {
        if (name != QLatin1String(item.name))
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(focus))
            perform(line, item.op);
        else if (auto *text = qobject_cast<QTextEdit *>(focus))
            perform(text, item.op);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
            perform(plain, item.op);
        else
            return false;
        return true;
    }
    return false;
}

bool isEditItem(const QString &name)
{
    for (const EditItem &item : EditItems) {
        if (name == QLatin1String(item.name))
            return true;
    }
    return false;
}

// The window in front. Without a window manager (or before one has told us)
// no window may count as active; a menu bar inside a window then speaks for
// that window, since it was just used there.
QWidget *frontWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QMenuBar *bar = MenuHandlers::menuBar();
    return bar && bar->parentWidget() ? bar->window() : nullptr;
}

void choose(const QString &name)
{
    if (MenuHandlers::dispatch(name, frontWindow(), g_application))
        return;
    editFocusedField(name);
}

}

const std::vector<ItemDef> &definition()
{
    static const std::vector<ItemDef> items = {
        {Kind::Menu, "FileMenu", "&File", ""},
        {Kind::Item, "FilePrintHelp", "Print Help", "Ctrl+P"},
        {Kind::Separator, "UntitledSeparator", "-", ""},
        {Kind::Quit, "FileQuit", "&Quit", "Ctrl+Q"},
        {Kind::Menu, "EditMenu", "&Edit", ""},
        {Kind::Item, "EditUndo", "&Undo", "Ctrl+Z"},
        {Kind::Separator, "UntitledMenu1", "-", ""},
        {Kind::Item, "EditCut", "Cu&t", "Ctrl+X"},
        {Kind::Item, "EditCopy", "&Copy", "Ctrl+C"},
        {Kind::Item, "EditPaste", "&Paste", "Ctrl+V"},
        {Kind::Item, "EditClear", "&Delete", ""},
        {Kind::Separator, "UntitledMenu0", "-", ""},
        {Kind::Item, "EditSelectAll", "Select &All", "Ctrl+A"},
        {Kind::Menu, "DealMenu", "&Deal", ""},
        {Kind::Item, "DealPasteDeal", "&Paste Deal", "Ctrl+Shift+V"},
        {Kind::Item, "DealOpenDeal", "&Open Deal...", ""},
        {Kind::Item, "DealDealtheRestatRandom", "Deal the &Rest at Random", ""},
        {Kind::Separator, "DealSeparator1", "-", ""},
        {Kind::Item, "DealCopyDeal", "&Copy Deal", "Ctrl+Shift+C"},
        {Kind::Item, "DealSaveDealAs", "&Save Deal As...", ""},
        {Kind::Separator, "DealSeparator2", "-", ""},
        {Kind::Item, "DealDoubleDummyAnalysis", "Double Dummy &Analysis", ""},
        {Kind::Separator, "DealSeparator3", "-", ""},
        {Kind::Item, "DealNewHandRecord", "&New Hand Record", ""},
        {Kind::Item, "DealOpenHandRecord", "Open &Hand Record...", ""},
        {Kind::Separator, "DealSeparator4", "-", ""},
        {Kind::Item, "DealCopyDiagram", "Copy &Diagram", ""},
        {Kind::Item, "DealSaveDiagramAs", "Save Dia&gram As...", ""},
        {Kind::Separator, "DealTypeDealSeparator", "-", ""},
        {Kind::Item, "DealTypeDeal", "&Type Deal...", "Ctrl+T"},
        {Kind::Menu, "CheckforUpdateMenu", "Check for Update", ""},
        {Kind::Item, "CheckforUpdateCheckNow", "Check Now", ""},
        {Kind::Menu, "HelpMenu", "Help ", ""},
        {Kind::Item, "HelpShowHelp", "Show Help", ""},
        {Kind::About, "HelpAbout", "About...", ""},
    };
    return items;
}

void setApplicationObject(QObject *application)
{
    g_application = application;
}

QMenuBar *buildMenuBar1(QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    QMenu *menu = nullptr;
    for (const ItemDef &def : definition()) {
        const QString name = QString::fromLatin1(def.name);
        const QString caption = QString::fromLatin1(def.caption);
        if (def.kind == Kind::Menu) {
            menu = bar->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            QObject::connect(menu, &QMenu::aboutToShow, bar, [] { enableItems(frontWindow()); });
            continue;
        }
        QAction *action = def.kind == Kind::Separator ? menu->addSeparator() : menu->addAction(caption);
        action->setObjectName(name);
        if (def.kind == Kind::Separator)
            continue;
        if (*def.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        // Only Quit and About are the platform's special items; keep Qt from
        // guessing roles for the rest from their captions.
        action->setMenuRole(def.kind == Kind::Quit    ? QAction::QuitRole
                            : def.kind == Kind::About ? QAction::AboutRole
                                                      : QAction::NoRole);
        if (def.kind == Kind::Quit) {
            // Quitting saves nothing; only unsaved hand records may ask first.
            action->setShortcutContext(Qt::ApplicationShortcut);
            QObject::connect(action, &QAction::triggered, bar, [] {
                if (mayQuit())
                    toolkit().quit(0);
            });
            continue;
        }
        if (name == QLatin1String("FilePrintHelp"))
            action->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(action, &QAction::triggered, bar, [name] { choose(name); });
    }
    MenuHandlers::setMenuBar(bar);
    QObject::connect(qApp, &QApplication::focusChanged, bar, [] { enableItems(frontWindow()); });
    return bar;
}

void refresh()
{
    enableItems(frontWindow());
}

void enableItems(QWidget *frontWindow)
{
    QMenuBar *bar = MenuHandlers::menuBar();
    if (!bar)
        return;
    // The toolkit's own editing commands follow the front window's text field.
    const bool textFocus = frontWindow && isTextField(frontWindow->focusWidget());
    for (const ItemDef &def : definition()) {
        QAction *action = MenuHandlers::item(QString::fromLatin1(def.name));
        if (!action || def.kind == Kind::Separator)
            continue;
        const QString name = QString::fromLatin1(def.name);
        bool enabled = def.kind == Kind::Menu || def.kind == Kind::Quit
            || MenuHandlers::enables(frontWindow, name) || MenuHandlers::enables(g_application, name);
        if (!enabled && isEditItem(name))
            enabled = textFocus;
        action->setEnabled(enabled);
    }
}

}

#include "menus.h"


#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <type_traits>

namespace Menus {

namespace {

using Kind = ItemDef::Kind;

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
        {Kind::Item, "DealDealtheResttoConditions", "Deal the Rest to Cond&itions", ""},
        {Kind::Item, "DealDealtoConditions", "Dea&l to Conditions...", ""},
        {Kind::Separator, "DealSeparator1", "-", ""},
        {Kind::Item, "DealCopyDeal", "&Copy Deal", "Ctrl+Shift+C"},
        {Kind::Item, "DealSaveDealAs", "&Save Deal As...", ""},
        {Kind::Separator, "DealSeparator2", "-", ""},
        {Kind::Item, "DealDoubleDummyAnalysis", "Double Dummy &Analysis", "Ctrl+D"},
        {Kind::Item, "DealPlay", "Pla&y...", "Ctrl+Shift+P"},
        {Kind::Item, "DealBid", "&Bid...", "Ctrl+Shift+B"},
        {Kind::Separator, "DealSeparator3", "-", ""},
        {Kind::Item, "DealNewHandRecord", "&New Hand Record", ""},
        {Kind::Item, "DealOpenHandRecord", "Open &Hand Record...", ""},
        {Kind::Separator, "DealSeparator4", "-", ""},
        {Kind::Item, "DealCopyDiagram", "Copy &Diagram", ""},
        {Kind::Item, "DealSaveDiagramAs", "Save Dia&gram As...", ""},
        {Kind::Item, "DealCopyHandviewerLink", "Copy Hand&viewer Link", ""},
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

}

MenuBar1::MenuBar1(QWidget *parent)
    : RoutedMenuBar(parent)
{
    using Menus::ItemDef;
    using Kind = ItemDef::Kind;
    setObjectName(QStringLiteral("MenuBar1"));
    QMenu *menu = nullptr;
    for (const ItemDef &def : Menus::definition()) {
        const QString name = QString::fromLatin1(def.name);
        const QString caption = QString::fromLatin1(def.caption);
        switch (def.kind) {
        case Kind::Menu:
            menu = addNamedMenu(name, caption);
            continue;
        case Kind::Separator:
            addNamedSeparator(menu, name);
            continue;
        case Kind::Quit: {
            // Quitting saves nothing; only unsaved hand records may ask
            // first. The toolkit's own item: no handler of the program's.
            QAction *quit = menu->addAction(caption);
            addNamed(quit, name, false);
            quit->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
            quit->setShortcutContext(Qt::ApplicationShortcut);
            quit->setMenuRole(QAction::QuitRole);
            connect(quit, &QAction::triggered, this, &MenuBar1::quitChosen);
            continue;
        }
        case Kind::Item:
        case Kind::About:
            break;
        }
        QAction *action = addItem(menu, name, caption, QKeySequence(QString::fromLatin1(def.shortcut)));
        // Only Quit and About are the platform's special items; keep Qt from
        // guessing roles for the rest from their captions.
        action->setMenuRole(def.kind == Kind::About ? QAction::AboutRole : QAction::NoRole);
        if (name == QLatin1String("FilePrintHelp"))
            action->setShortcutContext(Qt::ApplicationShortcut);
    }
    connect(qApp, &QApplication::focusChanged, this, &RoutedMenuBar::enableItems);
}

QWidget *MenuBar1::frontWindow() const
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return RoutedMenuBar::frontWindow();
}

bool MenuBar1::choose(const QString &name)
{
    return RoutedMenuBar::choose(name) || Menus::editFocusedField(name);
}

bool MenuBar1::itemEnabled(const QString &name, QWidget *front) const
{
    if (RoutedMenuBar::itemEnabled(name, front))
        return true;
    // The toolkit's own editing commands follow the front window's text field.
    return Menus::isEditItem(name) && front && Menus::isTextField(front->focusWidget());
}

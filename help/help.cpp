/*
 * Builds the help window: one fixed-size window holding a single text area filled from the help
 * text, with Copy and Select All from the application menu routed to that area. The help text
 * stores its line breaks as carriage returns. The constructor turns them into line feeds for the
 * text area, and text() turns them back, so text() on an unedited window returns helpText(). The
 * menu handlers are registered once, in the constructor. Each handler claims its item on whatever
 * menu bar was last given to setApplicationMenuBar.
 */
#include "help.h"

#include "onewindow.h"

#include <QAction>
#include <QStringList>
#include <QTextEdit>

namespace {

const QChar LineBreak = QLatin1Char('\r');

}

QString helpText()
{
    const QStringList paragraphs = {
        QStringLiteral("The purpose of Tetrahand is to generate a fourth Bridge hand after three Bridge hands have "
                       "been selected and present all four hands from a table top view."),
        QStringLiteral("Cards are selected by clicking checkboxes.  Each of the three hands have checkboxes for each "
                       "suit and rank."),
        QStringLiteral("The user is alerted if more than thirteen cards are selected for a hand."),
        QStringLiteral("The same card cannot be selected more than once."),
        QStringLiteral("The number of cards selected is displayed.  When thirty-nine unique cards have been selected, "
                       "the \"Show Hands\" button is enabled.  Clicking this button displays all four hands, ranked "
                       "by suit and value, and generates a table top view of hands."),
        QStringLiteral("Click the \"Reset\" button to uncheck all checkboxes and clear information for all hands."),
        QStringLiteral("Click the \"Screenshot\" button to make a screenshot of the four hands.  The screenshot is "
                       "placed in the Tetrahand folder (generated automatically) on the Desktop."),
        QStringLiteral("The Tetrahand icon was drawn for the program from the four suit symbols."),
    };
    // Two breaks go between paragraphs and none after the last, so paragraphs A and B give
    // "A\r\rB".
    return paragraphs.join(QString(2, LineBreak));
}

Help::Help()
    : QWidget(nullptr)
{
    OneWindowSetup::setUpFixed(this, QStringLiteral("Help"), QStringLiteral("Help"), QSize(ContentWidth, ContentHeight));

    TextArea1 = new QTextEdit(this);
    TextArea1->setObjectName(QStringLiteral("TextArea1"));
    // This leaves a 20-unit margin on every side: 20 + 510 + 20 is the window's 550 width, and 20
    // + 299 + 20 is its 339 height.
    TextArea1->setGeometry(20, 20, 510, 299);
    TextArea1->setLineWrapMode(QTextEdit::WidgetWidth);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus to the next control instead of being typed into the text.
    TextArea1->setTabChangesFocus(true);
    QPalette pal = TextArea1->palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    // A selection is shown only while the text area has the focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    TextArea1->setPalette(pal);
    // Plain text breaks lines only at line feeds, so the stored carriage
    // returns are turned into them for showing.
    QString shown = helpText();
    shown.replace(LineBreak, QLatin1Char('\n'));
    TextArea1->setPlainText(shown);

    AddMenuHandlers();
}

QString Help::text() const
{
    QString stored = TextArea1->toPlainText();
    // Only line feeds are converted, so text typed into the area reads back in the same stored
    // form as the help text.
    stored.replace(QLatin1Char('\n'), LineBreak);
    return stored;
}

void Help::AddMenuHandlers()
{
    menuHandlers().add(QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
    menuHandlers().add(QStringLiteral("EditSelectAll"), [this] { return _EditSelectAll_Action(); });
}

bool Help::claimItem(const QString &itemName)
{
    // With no menu bar, or no item of that name, nothing is enabled, but the command still counts
    // as handled.
    if (QAction *item = m_menuBar ? m_menuBar->item(itemName) : nullptr)
        item->setEnabled(true);
    return true;
}

// A command chosen from the menu reaches the window rather than the text
// area; the text area does its own standard editing first, as it does for
// the keyboard shortcut.
bool Help::_EditCopy_Action()
{
    TextArea1->copy();
    return claimItem(QStringLiteral("EditCopy"));
}

bool Help::_EditSelectAll_Action()
{
    TextArea1->selectAll();
    return claimItem(QStringLiteral("EditSelectAll"));
}

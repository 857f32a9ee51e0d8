#include "help.h"
#include "menuhandlers.h"
#include "onewindow.h"
#include "openwindows.h"
#include "testmain.h"

#include <QAction>
#include <QClipboard>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

using TestSupport::closeWindows;
using TestSupport::openWindows;

namespace {

const QStringList Paragraphs = {
    QStringLiteral("The purpose of Tetrahand is to generate a fourth Bridge hand after three Bridge hands have been "
                   "selected and present all four hands from a table top view."),
    QStringLiteral("Cards are selected by clicking checkboxes.  Each of the three hands have checkboxes for each suit "
                   "and rank."),
    QStringLiteral("The user is alerted if more than thirteen cards are selected for a hand."),
    QStringLiteral("The same card cannot be selected more than once."),
    QStringLiteral("The number of cards selected is displayed.  When thirty-nine unique cards have been selected, the "
                   "\"Show Hands\" button is enabled.  Clicking this button displays all four hands, ranked by suit and "
                   "value, and generates a table top view of hands."),
    QStringLiteral("Click the \"Reset\" button to uncheck all checkboxes and clear information for all hands."),
    QStringLiteral("Click the \"Screenshot\" button to make a screenshot of the four hands.  The screenshot is placed "
                   "in the Tetrahand folder (generated automatically) on the Desktop."),
};

}

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void window();
    void textArea();
    void helpText();
    void shownLineByLine();
    void oneWindowKeepsItsEdits();
    void closingDiscardsEdits();
    void menuHandlers_data();
    void menuHandlers();
    void copyAndSelectAll();

private:
    OneWindow<Help> m_help{[] { return new Help; }};
};

void TestHelpWindow::cleanup()
{
    closeWindows<Help>();
}

void TestHelpWindow::window()
{
    Help *help = m_help.instance();
    QVERIFY(help->isVisible());
    QCOMPARE(help->objectName(), QStringLiteral("Help"));
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(help->size(), QSize(550, 339));
    QCOMPARE(help->minimumSize(), help->maximumSize());
    QVERIFY(help->isWindow());
    QVERIFY(!(help->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(help->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(help->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

void TestHelpWindow::textArea()
{
    Help *help = m_help.instance();
    auto *area = help->findChild<QTextEdit *>(QStringLiteral("TextArea1"));
    QVERIFY(area);
    QCOMPARE(area, help->textArea());
    QCOMPARE(area->geometry(), QRect(20, 20, 510, 299));
    QVERIFY(!area->isReadOnly());
    QVERIFY(area->acceptRichText());
    QCOMPARE(area->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(area->tabChangesFocus());
    QVERIFY(area->frameShape() != QFrame::NoFrame);
    QVERIFY(area->focusPolicy() & Qt::TabFocus);
    const QFont font = area->font();
    QVERIFY(!font.bold() && !font.italic() && !font.underline());
    QCOMPARE(area->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(area->palette().color(QPalette::Base), QColor(Qt::white));

    // Long lines wrap at the area's width rather than scroll sideways.
    area->setPlainText(QString(400, QLatin1Char('x')).replace(QStringLiteral("xxxxx"), QStringLiteral("xxxx ")));
    QVERIFY(area->document()->firstBlock().layout()->lineCount() > 1);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
}

// Paragraphs one line each, an empty line between them, carriage returns for
// line breaks and none at the end.
void TestHelpWindow::helpText()
{
    const QString text = ::helpText();
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QVERIFY(!text.endsWith(QLatin1Char('\r')));
    const QStringList paragraphs = text.split(QStringLiteral("\r\r"));
    QCOMPARE(paragraphs.size(), 8);
    QCOMPARE(paragraphs.mid(0, 7), Paragraphs);

    const QString credit = paragraphs.last();
    QVERIFY(!credit.contains(QLatin1Char('\r')));
    QVERIFY(credit.contains(QStringLiteral("icon")));
    QVERIFY(credit.contains(QStringLiteral("suit symbols")));
    QVERIFY(credit.endsWith(QLatin1Char('.')));
}

void TestHelpWindow::shownLineByLine()
{
    Help *help = m_help.instance();
    const QTextDocument *doc = help->textArea()->document();
    QCOMPARE(doc->blockCount(), 15);
    const QStringList paragraphs = ::helpText().split(QStringLiteral("\r\r"));
    for (int i = 0; i < 15; ++i)
        QCOMPARE(doc->findBlockByNumber(i).text(), i % 2 ? QString() : paragraphs.at(i / 2));
    QCOMPARE(help->text(), ::helpText());
}

void TestHelpWindow::oneWindowKeepsItsEdits()
{
    Help *help = m_help.instance();
    help->textArea()->moveCursor(QTextCursor::End);
    QTest::keyClicks(help->textArea(), QStringLiteral(" My note."));
    QCOMPARE(m_help.instance(), help);
    QCOMPARE(openWindows<Help>(), QList<Help *>{help});
    QCOMPARE(help->text(), ::helpText() + QStringLiteral(" My note."));
}

void TestHelpWindow::closingDiscardsEdits()
{
    QPointer<Help> first = m_help.instance();
    first->textArea()->setPlainText(QStringLiteral("scribbled over"));
    QVERIFY(first->close());
    // A closed window no longer counts, even before it is gone.
    Help *second = m_help.instance();
    QVERIFY(second != first);
    QVERIFY(second->isVisible());
    QCOMPARE(second->text(), ::helpText());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QCOMPARE(openWindows<Help>(), QList<Help *>{second});
}

void TestHelpWindow::menuHandlers_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("handled");
    QTest::newRow("Copy") << QStringLiteral("EditCopy") << true;
    QTest::newRow("Select All") << QStringLiteral("EditSelectAll") << true;
    for (const char *other : {"EditUndo", "EditCut", "EditPaste", "EditClear", "FilePrintHelp", "HelpShowHelp",
                              "HelpAbout", "CheckforUpdateCheckNow"})
        QTest::newRow(other) << QString::fromLatin1(other) << false;
}

// The window claims Copy and Select All and nothing else; claiming an item
// keeps it enabled, with or without a menu bar to find it in.
void TestHelpWindow::menuHandlers()
{
    QFETCH(QString, item);
    QFETCH(bool, handled);

    Help *help = m_help.instance();
    QCOMPARE(help->menuHandlers().has(item), handled);
    QCOMPARE(help->menuHandlers().run(item), handled);

    RoutedMenuBar bar;
    QMenu *edit = bar.addNamedMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    QAction *action = bar.addItem(edit, item, item);
    action->setEnabled(false);
    help->setApplicationMenuBar(&bar);
    QCOMPARE(help->menuHandlers().run(item), handled);
    QCOMPARE(action->isEnabled(), handled);
}

// Chosen from the menu, the commands do what the text area does for their
// shortcuts.
void TestHelpWindow::copyAndSelectAll()
{
    Help *help = m_help.instance();
    QTextEdit *area = help->textArea();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    QGuiApplication::clipboard()->clear();
    QVERIFY(help->menuHandlers().run(QStringLiteral("EditCopy")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("purpose"));

    QVERIFY(help->menuHandlers().run(QStringLiteral("EditSelectAll")));
    QCOMPARE(area->textCursor().selectedText().size(), area->toPlainText().size());
    QCOMPARE(help->text(), ::helpText());
}

TETRAHAND_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"

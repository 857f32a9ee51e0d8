/*
 * Drives QtToolkit's real modal dialogs (message box, three-button message dialog, print preview)
 * with no person at the keyboard. Before each blocking call a zero-delay single-shot timer is
 * queued; it fires inside the dialog's event loop, finds the dialog through
 * QApplication::activeModalWidget, records what it sees into locals, then closes the dialog by
 * clicking a button or rejecting it. The order is needed: nothing after the blocking call runs
 * until the dialog closes, so the timer must be queued first. Once the call returns, the test
 * checks its result and the recorded values.
 */
#include "qttoolkit.h"
#include "testmain.h"

#include <QDockWidget>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// The real toolkit's dialogs, answered by a timer so nothing waits for a
// person.
class TestQtToolkit : public QObject {
    Q_OBJECT
private slots:
    void messageBoxTitledWithProgramName();
    void dialogShowsFeedTextsAsPlainText_data();
    void dialogShowsFeedTextsAsPlainText();
    void longExplanationFitsTheScreen_data();
    void longExplanationFitsTheScreen();
    void printPreviewHasItsControlsBeside();
};

// The preview draws the pages as asked, shows the controls in a panel beside
// them, and draws again when the controls say so.
void TestQtToolkit::printPreviewHasItsControlsBeside()
{
    int painted = 0;
    // Receives the redraw callback the toolkit passes to the controls factory, so the timer can
    // ask for a repaint as the controls would.
    std::function<void()> redraw;
    PrintPreviewRequest request;
    request.title = QStringLiteral("Print Preview");
    // Each call paints one page of text and counts itself, so repaints can be counted.
    request.paint = [&painted](QPrinter &printer) {
        QPainter painter(&printer);
        painter.drawText(QPointF(10, 10), QStringLiteral("Board 1"));
        ++painted;
    };
    // The factory is given the parent to build into and a callback that repaints; the label is
    // named so the timer can find it inside the panel.
    request.controls = [&redraw](QWidget *parent, std::function<void()> again) {
        redraw = std::move(again);
        auto *controls = new QLabel(QStringLiteral("layout"), parent);
        controls->setObjectName(QStringLiteral("Controls"));
        return controls;
    };
    bool beside = false;
    int afterRedraw = 0;
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Preview"));
        // The controls count as beside the pages only if a dock widget with this object name holds
        // the factory's label as its widget.
        auto *panel = dialog->findChild<QDockWidget *>(QStringLiteral("PrintPreviewLayout"));
        beside = panel && panel->widget() && panel->widget()->objectName() == QLatin1String("Controls");
        const int before = painted;
        // Calling the toolkit's callback must repaint exactly once; the count before and after is
        // compared below.
        redraw();
        afterRedraw = painted - before;
        // Rejecting the preview makes printPreview return false.
        qobject_cast<QDialog *>(dialog)->reject();
    });
    QtToolkit kit;
    QPrinter printer;
    // PDF output means the preview needs no installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    QVERIFY(!kit.printPreview(printer, nullptr, request));
    QVERIFY(beside);
    // The first paint happens when the preview is shown and may be followed by more, so only at
    // least one is required.
    QVERIFY(painted >= 1);
    QCOMPARE(afterRedraw, 1);
}

void TestQtToolkit::messageBoxTitledWithProgramName()
{
    // The test's application name is the executable's: the box must not
    // borrow it, nor a display name.
    QString title;
    QString text;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        // Pressing Ok ends the box's event loop so messageBox returns.
        box->button(QMessageBox::Ok)->click();
    });
    QtToolkit kit;
    kit.messageBox(QStringLiteral("Hand over 13 cards."));
    QCOMPARE(text, QStringLiteral("Hand over 13 cards."));
    QCOMPARE(title, QStringLiteral("Tetrahand"));
}

void TestQtToolkit::dialogShowsFeedTextsAsPlainText_data()
{
    // The captions are compared with ampersands removed, so a mnemonic on a button does not stop
    // the match.
    QTest::addColumn<QString>("press");   // caption of the button to press
    QTest::addColumn<int>("result");
    QTest::newRow("action") << "OK" << int(DialogButton::Action);
    QTest::newRow("alternate") << "Go to Website" << int(DialogButton::Alternate);
    QTest::newRow("cancel") << "Cancel" << int(DialogButton::Cancel);
}

// Message and explanation both carry HTML markup; each label that shows one of them must use plain
// text, so the markup appears literally instead of as bold text and a link.
void TestQtToolkit::dialogShowsFeedTextsAsPlainText()
{
    QFETCH(QString, press);
    QFETCH(int, result);
    MessageDialogRequest request;
    request.title = QStringLiteral("New version available!");
    request.message = QStringLiteral("Version <b>9</b> is now available. ");
    request.explanation = QStringLiteral("Faster &amp; a <a href=\"http://x.example/\">new</a> look");
    request.icon = MessageDialogRequest::Icon::Question;
    request.alternateCaption = QStringLiteral("Go to Website");
    request.alternateVisible = true;
    request.cancelVisible = true;

    QStringList formats;
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), request.title);
        for (QLabel *label : box->findChildren<QLabel *>()) {
            // Records each matching label's text with its format as an int, so a failure shows
            // which label and which format.
            if (label->text() == request.message || label->text() == request.explanation)
                formats << QStringLiteral("%1 %2").arg(label->text()).arg(int(label->textFormat()));
        }
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            // Clicking the chosen button closes the dialog, and messageDialog must return the
            // DialogButton that row expects.
            if (button->text().remove(u'&') == press)
                button->click();
        }
    });
    QtToolkit kit;
    QCOMPARE(int(kit.messageDialog(request)), result);
    // Exactly two labels show the texts exactly as given, one for the message and one for the
    // explanation.
    QCOMPARE(formats.size(), 2);
    for (const QString &f : formats)
        QVERIFY2(f.endsWith(QStringLiteral(" %1").arg(int(Qt::PlainText))), qPrintable(f));
}

void TestQtToolkit::longExplanationFitsTheScreen_data()
{
    QTest::addColumn<QString>("explanation");
    QStringList lines;
    // Three sizes: 150 short lines, one paragraph of about 8700 characters with no line breaks,
    // and a short text that must not be harmed by whatever handles long ones.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Line %1 of the release notes.").arg(i);
    QTest::newRow("150 lines") << lines.join(u'\n');
    QTest::newRow("one long paragraph") << QStringLiteral("Faster deals and a new look. ").repeated(300);
    QTest::newRow("short") << QStringLiteral("Faster deals.");
}

void TestQtToolkit::longExplanationFitsTheScreen()
{
    QFETCH(QString, explanation);
    MessageDialogRequest request;
    request.title = QStringLiteral("New version available!");
    request.message = QStringLiteral("Version 9.0.0 is now available.");
    request.explanation = explanation;
    request.icon = MessageDialogRequest::Icon::Question;
    request.alternateCaption = QStringLiteral("Go to Website");
    request.alternateVisible = true;
    request.cancelVisible = true;

    QRect frame;
    QRect screen;
    QStringList offScreen;
    bool wholeText = false;
    // Looks once the dialog is on the screen, then presses Cancel.
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        // Geometry is read only after the dialog is exposed, when its size and position are
        // settled.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        frame = dialog->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        // Some label must hold the whole explanation unchanged, not cut short.
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            wholeText = wholeText || label->text() == explanation;
        QAbstractButton *cancel = nullptr;
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            // Each button must lie within the screen's available area and within the dialog's own
            // rectangle; failures are collected by caption.
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            const QRect inDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
            if (!screen.contains(onScreen) || !dialog->rect().contains(inDialog))
                offScreen << button->text();
            if (button->text().remove(u'&') == QLatin1String("Cancel"))
                cancel = button;
        }
        QVERIFY(cancel);
        cancel->click();
    });
    QtToolkit kit;
    QCOMPARE(int(kit.messageDialog(request)), int(DialogButton::Cancel));
    // The whole frame, title bar included, must be no taller than the screen's available height.
    QVERIFY2(frame.height() <= screen.height(),
             qPrintable(QStringLiteral("%1 px high on a %2 px screen").arg(frame.height()).arg(screen.height())));
    QVERIFY2(offScreen.isEmpty(), qPrintable(offScreen.join(u',')));
    // All of it is there to read, by scrolling where it is long.
    QVERIFY(wholeText);
}

TETRAHAND_TEST_MAIN(TestQtToolkit)
#include "tst_qttoolkit.moc"

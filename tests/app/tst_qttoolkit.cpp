#include "qttoolkit.h"
#include "testmain.h"

#include <QLabel>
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
};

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
        box->button(QMessageBox::Ok)->click();
    });
    QtToolkit kit;
    kit.messageBox(QStringLiteral("Hand over 13 cards."));
    QCOMPARE(text, QStringLiteral("Hand over 13 cards."));
    QCOMPARE(title, QStringLiteral("Tetrahand"));
}

void TestQtToolkit::dialogShowsFeedTextsAsPlainText_data()
{
    QTest::addColumn<QString>("press");   // caption of the button to press
    QTest::addColumn<int>("result");
    QTest::newRow("action") << "OK" << int(DialogButton::Action);
    QTest::newRow("alternate") << "Go to Website" << int(DialogButton::Alternate);
    QTest::newRow("cancel") << "Cancel" << int(DialogButton::Cancel);
}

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
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() == request.message || label->text() == request.explanation)
                formats << QStringLiteral("%1 %2").arg(label->text()).arg(int(label->textFormat()));
        }
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(u'&') == press)
                button->click();
        }
    });
    QtToolkit kit;
    QCOMPARE(int(kit.messageDialog(request)), result);
    QCOMPARE(formats.size(), 2);
    for (const QString &f : formats)
        QVERIFY2(f.endsWith(QStringLiteral(" %1").arg(int(Qt::PlainText))), qPrintable(f));
}

TETRAHAND_TEST_MAIN(TestQtToolkit)
#include "tst_qttoolkit.moc"

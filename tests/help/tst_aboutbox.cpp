#include "aboutbox.h"
#include "onewindow.h"
#include "openwindows.h"
#include "testmain.h"
#include "tetrahand_site.h"
#include "tetrahand_version.h"

#include <QLabel>
#include <QPushButton>

using TestSupport::closeWindows;
using TestSupport::kit;
using TestSupport::openWindows;

namespace {

template<typename T>
T *control(AboutBox *box, const QString &name)
{
    const QList<T *> found = box->findChildren<T *>(name);
    return found.size() == 1 ? found.first() : nullptr;
}

}

class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window();
    void controls_data();
    void controls();
    void versionLabel();
    void buttons_data();
    void buttons();
    void returnAndEscapePressNothing();
    void tabOrder();
    void oneBox();

private:
    OneWindow<AboutBox> m_box{[] { return new AboutBox(kit()); }};
};

void TestAboutBox::init()
{
    kit().clear();
}

void TestAboutBox::cleanup()
{
    closeWindows<AboutBox>();
}

void TestAboutBox::window()
{
    AboutBox *box = m_box.instance();
    QVERIFY(box->isVisible());
    QCOMPARE(box->objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(box->windowTitle(), QStringLiteral("About..."));
    QCOMPARE(box->size(), QSize(291, 266));
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(box->windowFlags() & Qt::WindowCloseButtonHint);

    // Created in this order, which is also the order a screen reader walks.
    QStringList names;
    for (QWidget *w : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        names << w->objectName();
    QCOMPARE(names, QStringList({"PushButton1", "PushButton2", "StaticText2", "StaticText1", "StaticText3",
                                 "StaticText4"}));
}

// Family "" is the system font at its own size; sizes are in the window's
// units. Every text must fit its control.
void TestAboutBox::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment");

    auto row = [](const char *name, QRect geometry, const char *family, int size, bool bold, Qt::Alignment align) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << QString::fromLatin1(family) << size << bold
                            << int(align & Qt::AlignHorizontal_Mask);
    };
    row("PushButton1", QRect(85, 188, 120, 21), "", 0, true, {});
    row("PushButton2", QRect(85, 225, 120, 21), "", 0, true, {});
    row("StaticText2", QRect(93, 86, 104, 84), "", 0, false, Qt::AlignHCenter);
    row("StaticText1", QRect(20, 20, 251, 45), "Arial", 30, true, Qt::AlignHCenter);
    row("StaticText3", QRect(85, 60, 51, 20), "Arial", 12, true, Qt::AlignLeft);
    row("StaticText4", QRect(142, 60, 63, 20), "Arial", 12, true, Qt::AlignRight);
}

void TestAboutBox::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(bool, bold);
    QFETCH(int, alignment);

    AboutBox *box = m_box.instance();
    QWidget *widget = control<QWidget>(box, name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible() && widget->isEnabled());
    const QFont font = widget->font();
    QCOMPARE(font.bold(), bold);
    QVERIFY(!font.italic() && !font.underline());
    if (family.isEmpty()) {
        QCOMPARE(font.family(), QApplication::font().family());
        QCOMPARE(font.pointSizeF(), QApplication::font().pointSizeF());
    } else {
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), size);
    }

    const QFontMetrics metrics(font);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(!(label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)));
        if (label->wordWrap()) {
            QVERIFY2(label->heightForWidth(geometry.width()) <= geometry.height(), qPrintable(label->text()));
        } else {
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= geometry.width(), qPrintable(label->text()));
            QVERIFY(metrics.height() <= geometry.height());
        }
    } else {
        auto *button = qobject_cast<QPushButton *>(widget);
        QVERIFY(button);
        QVERIFY(button->sizeHint().width() <= geometry.width());
    }
}

void TestAboutBox::versionLabel()
{
    AboutBox *box = m_box.instance();
    QCOMPARE(control<QLabel>(box, "StaticText4")->text(), QString::fromLatin1(AppVersion::LongText));
    QVERIFY(control<QLabel>(box, "StaticText4")->text() != QStringLiteral("1.0.0 Intel"));
    QCOMPARE(control<QLabel>(box, "StaticText1")->text(), QStringLiteral("Tetrahand"));
    QCOMPARE(control<QLabel>(box, "StaticText3")->text(), QStringLiteral("Version:"));
}

void TestAboutBox::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");       // a program takes the address
    QTest::addColumn<QString>("told");     // what the user is told when none does
    const QString mail = QString::fromLatin1(Site::AuthorMail);
    const QString site = QString::fromLatin1(Site::WebSiteUrl);
    QTest::newRow("Email Author") << QStringLiteral("PushButton1") << QStringLiteral("Email Author") << mail << true
                                  << QString();
    QTest::newRow("Visit Web Site") << QStringLiteral("PushButton2") << QStringLiteral("Visit Web Site") << site
                                    << true << QString();
    QTest::newRow("Email Author, no mail program")
        << QStringLiteral("PushButton1") << QStringLiteral("Email Author") << mail << false
        << QStringLiteral("No mail program could be started. You can write to author@tetrahand.example from any "
                          "mail program.");
    QTest::newRow("Visit Web Site, no browser")
        << QStringLiteral("PushButton2") << QStringLiteral("Visit Web Site") << site << false
        << QStringLiteral("No web browser could be started. The address is ") + site;
}

// Each button hands its address to the system and leaves the box as it was;
// with no program to take it, the user is told the address.
void TestAboutBox::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, url);
    QFETCH(bool, opens);
    QFETCH(QString, told);
    kit().urlsOpen = opens;

    AboutBox *box = m_box.instance();
    auto *button = control<QPushButton>(box, name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QTest::mouseClick(button, Qt::LeftButton);
    QStringList calls{QStringLiteral("openUrl: ") + url};
    if (!opens)
        calls << QStringLiteral("messageBox: ") + told;
    QCOMPARE(kit().calls, calls);
    QVERIFY(url.startsWith(name == QLatin1String("PushButton1") ? QStringLiteral("mailto:") : QStringLiteral("http")));
    QCOMPARE(openWindows<AboutBox>(), QList<AboutBox *>{box});
}

void TestAboutBox::returnAndEscapePressNothing()
{
    AboutBox *box = m_box.instance();
    for (const char *name : {"PushButton1", "PushButton2"}) {
        auto *button = control<QPushButton>(box, QString::fromLatin1(name));
        QVERIFY(!button->isDefault() && !button->autoDefault());
        button->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(button, key);
    }
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(kit().calls, QStringList());
    QCOMPARE(openWindows<AboutBox>(), QList<AboutBox *>{box});
}

// Tab goes from Email Author to Visit Web Site and back; the labels take no
// focus.
void TestAboutBox::tabOrder()
{
    AboutBox *box = m_box.instance();
    auto nextTabStop = [](QWidget *from) {
        QWidget *next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    auto *first = control<QPushButton>(box, "PushButton1");
    auto *second = control<QPushButton>(box, "PushButton2");
    QCOMPARE(nextTabStop(first), second);
    QCOMPARE(nextTabStop(second), first);
}

void TestAboutBox::oneBox()
{
    AboutBox *box = m_box.instance();
    QCOMPARE(m_box.instance(), box);
    QCOMPARE(openWindows<AboutBox>(), QList<AboutBox *>{box});
    QVERIFY(box->close());
    AboutBox *next = m_box.instance();
    QVERIFY(next != box);
    QCOMPARE(control<QLabel>(next, "StaticText4")->text(), QString::fromLatin1(AppVersion::LongText));
}

TETRAHAND_TEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"

#include "onewindow.h"
#include "testmain.h"

// One window of a kind: the open one is reused, a closed one stops counting
// at once, and the application's wiring reaches a new window before it shows.
class Probe : public QWidget {
public:
    Probe() { setAttribute(Qt::WA_DeleteOnClose); }
};

class TestOneWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openWindowIsReused();
    void closedWindowStopsCountingAtOnce();
    void wiringRunsBeforeTheWindowShows();
    void fixedWindowSetUp();
};

void TestOneWindow::cleanup()
{
    OneWindow<Probe>::whenMade({});
    OneWindow<Probe>::close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestOneWindow::openWindowIsReused()
{
    QCOMPARE(OneWindow<Probe>::open(), nullptr);
    Probe *first = OneWindow<Probe>::instance();
    QVERIFY(first->isVisible());
    QCOMPARE(OneWindow<Probe>::instance(), first);
    QCOMPARE(OneWindow<Probe>::show(), first);
    QCOMPARE(OneWindow<Probe>::open(), first);
}

void TestOneWindow::closedWindowStopsCountingAtOnce()
{
    QPointer<Probe> first = OneWindow<Probe>::instance();
    first->close();
    // Not yet deleted, but no longer the open one.
    QVERIFY(first);
    QCOMPARE(OneWindow<Probe>::open(), nullptr);
    Probe *second = OneWindow<Probe>::instance();
    QVERIFY(second != first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(OneWindow<Probe>::open(), second);
}

void TestOneWindow::wiringRunsBeforeTheWindowShows()
{
    QList<bool> visibleWhenWired;
    OneWindow<Probe>::whenMade([&](Probe *w) { visibleWhenWired << w->isVisible(); });
    OneWindow<Probe>::instance();
    OneWindow<Probe>::show();
    QCOMPARE(visibleWhenWired, QList<bool>{false});
}

void TestOneWindow::fixedWindowSetUp()
{
    QWidget w;
    OneWindowSetup::setUpFixed(&w, QStringLiteral("Name"), QStringLiteral("Title"), QSize(120, 80));
    QCOMPARE(w.objectName(), QStringLiteral("Name"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Title"));
    QCOMPARE(w.minimumSize(), QSize(120, 80));
    QCOMPARE(w.maximumSize(), QSize(120, 80));
    QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QWidget dialog;
    OneWindowSetup::setUpFixed(&dialog, QStringLiteral("D"), QStringLiteral("D"), QSize(10, 10), true, Qt::Dialog);
    QCOMPARE(dialog.windowType(), Qt::Dialog);
    QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TETRAHAND_TEST_MAIN(TestOneWindow)
#include "tst_onewindow.moc"

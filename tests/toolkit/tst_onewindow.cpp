/*
 * Tests the OneWindow keeper with Probe, a widget that deletes itself when closed, and checks what
 * OneWindowSetup::setUpFixed does to a widget. The keeper's factory records, for each Probe it
 * makes, whether that Probe was already visible, which lets a test count windows made and see
 * their state at birth. cleanup closes the keeper's window and flushes deferred deletes, so each
 * test starts with no window.
 */
#include "onewindow.h"
#include "testmain.h"

// One window of a kind: the open one is reused, a closed one stops counting
// at once, the application's wiring reaches a new window before it shows, and
// each keeper has windows of its own.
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
    void keepersDoNotShareWindows();
    void fixedWindowSetUp();

private:
    QList<bool> m_visibleWhenMade;
    // Runs once for each window this keeper makes, adding one entry to m_visibleWhenMade each
    // time.
    OneWindow<Probe> m_probe{[this] {
        auto *probe = new Probe;
        m_visibleWhenMade << probe->isVisible();
        return probe;
    }};
};

void TestOneWindow::cleanup()
{
    // Closing only posts a deferred delete, because of WA_DeleteOnClose; sending those events here
    // destroys the window before the next test starts.
    m_probe.close();
    m_visibleWhenMade.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestOneWindow::openWindowIsReused()
{
    // With no window open, open() returns nullptr and makes none; instance() makes the window and
    // shows it.
    QCOMPARE(m_probe.open(), nullptr);
    Probe *first = m_probe.instance();
    QVERIFY(first->isVisible());
    QCOMPARE(m_probe.instance(), first);
    QCOMPARE(m_probe.show(), first);
    QCOMPARE(m_probe.open(), first);
}

void TestOneWindow::closedWindowStopsCountingAtOnce()
{
    QPointer<Probe> first = m_probe.instance();
    first->close();
    // Not yet deleted, but no longer the open one.
    QVERIFY(first);
    // The closed window still exists, but the keeper no longer hands it out.
    QCOMPARE(m_probe.open(), nullptr);
    Probe *second = m_probe.instance();
    QVERIFY(second != first.data());
    // Once the deferred delete runs, the QPointer drops to null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(m_probe.open(), second);
}

void TestOneWindow::wiringRunsBeforeTheWindowShows()
{
    m_probe.instance();
    m_probe.show();
    // Exactly one window was made, and it was hidden when the factory returned it.
    QCOMPARE(m_visibleWhenMade, QList<bool>{false});
}

void TestOneWindow::keepersDoNotShareWindows()
{
    // A second keeper with a factory of its own; closing its window leaves this keeper's window
    // open.
    OneWindow<Probe> other([] { return new Probe; });
    Probe *mine = m_probe.instance();
    Probe *theirs = other.instance();
    QVERIFY(theirs != mine);
    QCOMPARE(m_probe.open(), mine);
    other.close();
    QCOMPARE(other.open(), nullptr);
    QCOMPARE(m_probe.open(), mine);
}

void TestOneWindow::fixedWindowSetUp()
{
    QWidget w;
    // Minimum and maximum are set to the same size, so the window cannot be resized, and it gets
    // no minimize or maximize button.
    OneWindowSetup::setUpFixed(&w, QStringLiteral("Name"), QStringLiteral("Title"), QSize(120, 80));
    QCOMPARE(w.objectName(), QStringLiteral("Name"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Title"));
    QCOMPARE(w.minimumSize(), QSize(120, 80));
    QCOMPARE(w.maximumSize(), QSize(120, 80));
    QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QWidget dialog;
    // With true and Qt::Dialog passed, the window becomes a dialog but keeps its minimize button.
    OneWindowSetup::setUpFixed(&dialog, QStringLiteral("D"), QStringLiteral("D"), QSize(10, 10), true, Qt::Dialog);
    QCOMPARE(dialog.windowType(), Qt::Dialog);
    QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TETRAHAND_TEST_MAIN(TestOneWindow)
#include "tst_onewindow.moc"

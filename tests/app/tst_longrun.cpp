#include "aboutbox.h"
#include "app.h"
#include "boardcheck.h"
#include "help.h"
#include "onewindow.h"
#include "selftest.h"
#include "testmain.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

using TestSupport::control;
using TestSupport::kit;

// Long use of the whole program: tens of thousands of random user actions on
// the main window and its secondary windows, with the board's rules checked
// after every one. The same start value gives the same run.
class TestLongRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameStartSameRun();
    void longRun_data();
    void longRun();

private:
    // Runs count actions from a cleared board; returns a line per action.
    QStringList run(quint32 start, int count);
    QString act(QRandomGenerator &random);
    void clickCard(QRandomGenerator &random);
    void toggleWindow(const QString &item, const QString &windowName);

    App *app = nullptr;
    Window1 *w = nullptr;
    QTemporaryDir dir;
};

void TestLongRun::initTestCase()
{
    app = new App(kit(), this);
    QVERIFY(QTest::qWaitFor([this] { return app->mainWindow().open() != nullptr; }));
    w = app->mainWindow().instance();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    kit().printToFile = dir.filePath(QStringLiteral("help.pdf"));
}

void TestLongRun::clickCard(QRandomGenerator &random)
{
    // Half the clicks steer towards full deals (mend a hand over 13, fill a
    // short one), so Show Hands and Screenshot get their turns too.
    const bool steer = random.bounded(2) == 0;
    int perSeat[4] = {0, 0, 0, 0};
    for (int box = 1; box <= Deck::BoxCount; ++box)
        perSeat[Deck::seatOfBox(box)] += w->checkBox(box)->isChecked() ? 1 : 0;
    QList<int> candidates;
    for (int box = 1; box <= Deck::BoxCount; ++box) {
        const QCheckBox *b = w->checkBox(box);
        if (!b->isEnabled())
            continue;
        const int seatCount = perSeat[Deck::seatOfBox(box)];
        if (!steer || (b->isChecked() ? seatCount > 13 : seatCount < 13))
            candidates << box;
    }
    if (!candidates.isEmpty())
        w->checkBox(candidates[int(random.bounded(candidates.size()))])->click();
}

void TestLongRun::toggleWindow(const QString &item, const QString &windowName)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == windowName && top->isVisible()) {
            top->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
    }
    // As chosen from the main window's menu.
    w->menuHandlers().run(item);
}

QString TestLongRun::act(QRandomGenerator &random)
{
    const int roll = int(random.bounded(100));
    if (roll < 72) {
        clickCard(random);
        return QStringLiteral("click");
    }
    if (roll < 80) {
        control<QPushButton>(w, "GenerateHand")->click();
        return QStringLiteral("show hands");
    }
    if (roll < 82) {
        control<QPushButton>(w, "ResetAll")->click();
        return QStringLiteral("reset");
    }
    if (roll < 88) {
        control<QPushButton>(w, "Screenshot")->click();
        auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer1"));
        if (timer->isActive()) {
            // The half-second wait is the timer's; its action runs now.
            timer->stop();
            w->Timer1_Action();
        }
        return QStringLiteral("screenshot");
    }
    if (roll < 91) {
        toggleWindow(QStringLiteral("HelpShowHelp"), QStringLiteral("Help"));
        return QStringLiteral("help");
    }
    if (roll < 94) {
        toggleWindow(QStringLiteral("HelpAbout"), QStringLiteral("AboutBox"));
        return QStringLiteral("about");
    }
    if (roll < 97) {
        toggleWindow(QStringLiteral("CheckforUpdateCheckNow"), QStringLiteral("selfTest"));
        return QStringLiteral("self test");
    }
    kit().printAnswers = {random.bounded(4) == 0};
    // Whichever window is in front, the application prints.
    app->menuBar1()->item(QStringLiteral("FilePrintHelp"))->trigger();
    return QStringLiteral("print help");
}

QStringList TestLongRun::run(quint32 start, int count)
{
    w->module1().Initialize();
    QRandomGenerator random(start);
    QStringList trace;
    for (int step = 0; step < count; ++step) {
        kit().clear();
        const QString action = act(random);
        TestSupport::verifyInvariants(w);
        if (QTest::currentTestFailed()) {
            qWarning("rule broken after action %d (%s)", step, qPrintable(action));
            return trace;
        }
        trace << QStringLiteral("%1 %2 %3 %4")
                     .arg(action, control<QLineEdit>(w, "TextField1")->text(), kit().messages.join(u'|'))
                     .arg(w->handField(Deck::South, 3)->text());
    }
    return trace;
}

void TestLongRun::sameStartSameRun()
{
    const QStringList first = run(7, 400);
    const QStringList second = run(7, 400);
    QCOMPARE(first.size(), 400);
    QCOMPARE(second, first);
}

void TestLongRun::longRun_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<int>("actions");
    QTest::newRow("20261212") << 20261212u << 50000;
}

void TestLongRun::longRun()
{
    QFETCH(quint32, start);
    QFETCH(int, actions);
    const QStringList trace = run(start, actions);
    QCOMPARE(trace.size(), actions);
    // The run reached every kind of action, and deals were completed.
    for (const char *kind : {"show hands", "reset", "screenshot", "help", "about", "self test", "print help"})
        QVERIFY2(!trace.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(kind))).isEmpty(), qPrintable(kind));
    QVERIFY(!trace.filter(QStringLiteral("Screenshot has been saved")).isEmpty());
}

TETRAHAND_TEST_MAIN(TestLongRun)
#include "tst_longrun.moc"

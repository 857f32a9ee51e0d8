// How long the main window takes to answer: a card click and Show Hands,
// each from the event to the window painted again, and a screenshot from the
// timer firing to the JPEG written, at scale 1 and 2. Then the Hand Record
// window's bidding box: a call typed and entered, the board rewritten, its
// undo step kept and the window painted again.
#include "biddingbox.h"
#include "folders.h"
#include "handrecordwindow.h"
#include "module1.h"
#include "silenttoolkit.h"
#include "toolkit.h"
#include "window1.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Lets Qt paint what the event made dirty, as it does before the next event.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

}

class BenchInteraction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cardClick();
    void showHands();
    void screenshot_data();
    void screenshot();
    void bidCall();

private:
    void tickDeal();
    SilentToolkit kit;
    std::unique_ptr<Window1> m_main;
    Window1 *w = nullptr;
};

void BenchInteraction::initTestCase()
{
    m_main = std::make_unique<Window1>(kit);
    w = m_main.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void BenchInteraction::tickDeal()
{
    w->module1().Initialize();
    for (int seat = 1; seat <= 3; ++seat) {
        for (int card = 13 * (seat - 1) + 1; card <= 13 * seat; ++card)
            w->checkBox(52 * (seat - 1) + card)->click();
    }
}

void BenchInteraction::cardClick()
{
    w->module1().Initialize();
    QCheckBox *box = w->checkBox(1);
    const QPoint indicator(8, box->height() / 2);
    QBENCHMARK {
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
        paintPending();
    }
}

void BenchInteraction::showHands()
{
    tickDeal();
    auto *button = w->findChild<QPushButton *>(QStringLiteral("GenerateHand"));
    QBENCHMARK {
        QTest::mouseClick(button, Qt::LeftButton);
        paintPending();
    }
    QVERIFY(w->module1().HandsDisplayed);
}

void BenchInteraction::screenshot_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
}

void BenchInteraction::screenshot()
{
    QFETCH(int, scale);
    tickDeal();
    w->GenerateHand_Action();
    w->ScaleFactor = scale;
    const QString folder = Folders::ensureFolder(Folders::desktopFolder(), QStringLiteral("Tetrahand")).path;
    QBENCHMARK {
        w->Timer1_Action();
        // Keep the name search the same for every round.
        QFile::remove(QDir(folder).filePath(QStringLiteral("Tetrahand 1.jpg")));
    }
}

// A call entered and taken back, each painted: two rewrites of the board and
// two steps of undo a round, the auction never growing. The figure is the
// pair's.
void BenchInteraction::bidCall()
{
    DoubleDummy::SolverConnection solver;
    HandRecordWindow record(kit, solver);
    record.dealRandomBoards(32, 7);
    record.selectBoard(0);
    record.show();
    QVERIFY(QTest::qWaitForWindowExposed(&record));
    QLineEdit *line = record.biddingBox()->callLine();
    line->setFocus();
    for (const char *calls : {"1n p 2h!transfer", "p 2s"}) {
        QTest::keyClicks(line, QString::fromLatin1(calls));
        QTest::keyClick(line, Qt::Key_Return);
    }
    paintPending();
    QBENCHMARK {
        QTest::keyClick(line, Qt::Key_P);
        QTest::keyClick(line, Qt::Key_Return);
        paintPending();
        QTest::keyClick(line, Qt::Key_Backspace);
        paintPending();
    }
    QCOMPARE(record.biddingBox()->auction().calls().size(), 5);
}

int main(int argc, char *argv[])
{
    // Screenshots go to a throw-away Desktop, never the user's.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    BenchInteraction bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "interaction.moc"

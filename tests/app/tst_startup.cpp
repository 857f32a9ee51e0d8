/*
 * Tests start-up behaviour. ensureFolder makes a named folder under a parent without disturbing
 * what is already there. A screen's pixel ratio maps to a whole scale factor. An App on a fresh
 * home opens a cleared main window. Naming an open file again brings its window forward. Closing
 * the main window quits, and the application's name and display name are checked. Each App is
 * built on the shared kit, and the test waits until its main window has opened before checking
 * anything.
 */
#include "app.h"
#include "boardcheck.h"
#include "folders.h"
#include "handrecordwindow.h"
#include "onewindow.h"
#include "startup.h"
#include "testfiles.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>

using TestSupport::kit;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void ensureFolder_data();
    void ensureFolder();
    void unknownParentMakesNothing();
    void scaleFactor_data();
    void scaleFactor();
    void openEventShowsClearedBoard();
    void fileOpenAlreadyComesToTheFront_data();
    void fileOpenAlreadyComesToTheFront();
    void closingMainWindowQuits();
    void titlesGetNoSuffix();
};

void TestStartup::ensureFolder_data()
{
    QTest::addColumn<QString>("before");   // what lies at parent/Tetrahand
    QTest::addColumn<bool>("parentExists");
    QTest::newRow("first start") << "nothing" << true;
    // ensureFolder must also make a missing parent.
    QTest::newRow("no Documents folder yet") << "nothing" << false;
    QTest::newRow("later start") << "folder" << true;
    // A plain file in the way must be left as it is.
    QTest::newRow("plain file") << "file" << true;
}

void TestStartup::ensureFolder()
{
    QFETCH(QString, before);
    QFETCH(bool, parentExists);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString parent = root.filePath(QStringLiteral("account/Documents"));
    const QString item = parent + QStringLiteral("/Tetrahand");
    if (parentExists)
        QVERIFY(QDir().mkpath(parent));
    if (before == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(item));
        QFile keep(item + QStringLiteral("/keep.txt"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
    } else if (before == QLatin1String("file")) {
        QFile file(item);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }

    // The returned path is parent plus name in every row, whether the folder was made, already
    // there, or blocked by a file.
    QCOMPARE(Folders::ensureFolder(parent, QStringLiteral("Tetrahand")).path, item);

    const QFileInfo info(item);
    if (before == QLatin1String("file")) {
        QVERIFY(info.isFile());
        QFile file(item);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a folder"));
    } else {
        QVERIFY(info.isDir());
        const QStringList entries = QDir(item).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QCOMPARE(entries, before == QLatin1String("folder") ? QStringList{QStringLiteral("keep.txt")} : QStringList{});
    }
    // Nothing else may appear in the parent, such as a renamed or temporary entry.
    QCOMPARE(QDir(parent).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("Tetrahand")});
}

void TestStartup::unknownParentMakesNothing()
{
    QTemporaryDir dir;
    // An empty parent could resolve against the working directory, so the test moves into an empty
    // folder and checks afterwards that nothing was made there.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // An unknown parent gives back an empty path.
    QCOMPARE(Folders::ensureFolder(QString(), QStringLiteral("Tetrahand")).path, QString());
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

void TestStartup::scaleFactor_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("factor");
    QTest::newRow("1.0") << 1.0 << 1;
    QTest::newRow("2.0") << 2.0 << 2;
    QTest::newRow("3.0") << 3.0 << 3;
    // A fractional ratio gives the next whole number up, so 1.25 and 1.5 both give 2, while 0
    // falls back to 1.
    QTest::newRow("1.25") << 1.25 << 2;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("unknown") << 0.0 << 1;
}

void TestStartup::scaleFactor()
{
    QFETCH(double, ratio);
    QFETCH(int, factor);
    QCOMPARE(App::scaleFactorFrom(ratio), factor);
}

void TestStartup::openEventShowsClearedBoard()
{
    // The isolated home starts without a Documents folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(documents.startsWith(TestSupport::home()));
    QVERIFY(!QFileInfo::exists(documents));
    kit().clear();

    App app(kit());
    // Polls until the start-up path has opened the main window, rather than sleeping a fixed time.
    QVERIFY(QTest::qWaitFor([&app] { return app.mainWindow().open() != nullptr; }));

    // Starting the app makes the product folder in Documents, and the missing Documents folder
    // along with it.
    QVERIFY(QFileInfo(documents + QStringLiteral("/Tetrahand")).isDir());
    QCOMPARE(app.MainScreen.data(), QGuiApplication::primaryScreen());
    QCOMPARE(app.mainWindow().instance()->ScaleFactor, 1);

    Window1 *w = app.mainWindow().instance();
    TestSupport::verifyClearedBoard(w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w->focusWidget(), TestSupport::control(w, "MyFocus"));
    QVERIFY(kit().messages.isEmpty());
    // One main window: asking again gives the same one.
    QCOMPARE(app.mainWindow().instance(), w);
}

void TestStartup::fileOpenAlreadyComesToTheFront_data()
{
    QTest::addColumn<QString>("again");   // how the file is named the second time
    QTest::newRow("the same name") << "club.pbn";
    QTest::newRow("from its folder") << "relative";
    QTest::newRow("through another folder") << "sub/../club.pbn";
    QTest::newRow("through a link") << "link.pbn";
}

// A file named on the command line that a window has open already brings
// that window to the front, with its changes; it is not read a second time.
void TestStartup::fileOpenAlreadyComesToTheFront()
{
    QFETCH(QString, again);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("club.pbn"));
    // A one-board file. Reading it again would replace the in-memory record.
    QVERIFY(TestSupport::writeFile(path, "[Board \"1\"]\n[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 "
                                         "765.8765.8765.76 432.432.432.5432\"]\n"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // A link to the same file: that row checks that a link is matched to the open file it points
    // at.
    QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("link.pbn"))));
    kit().clear();
    App app(kit());
    QVERIFY(QTest::qWaitFor([&app] { return app.mainWindow().open() != nullptr; }));

    app.openFiles({path});
    QCOMPARE(app.handRecordWindows().size(), 1);
    HandRecordWindow *window = app.handRecordWindows().first();
    // Changes the record in memory so the window is modified; reading the file a second time would
    // throw these changes away.
    window->dealRandomBoards(1, 3);

    const QString before = QDir::currentPath();
    // The "relative" row names the file from the working directory, so it must be resolved from
    // there before matching.
    QVERIFY(QDir::setCurrent(dir.path()));
    app.openFiles({again == QLatin1String("relative") ? QStringLiteral("club.pbn") : dir.filePath(again),
                   dir.filePath(QStringLiteral("missing.pbn"))});
    QVERIFY(QDir::setCurrent(before));
    // Still exactly one window, so the second name, however written, matched the open file.
    QCOMPARE(app.handRecordWindows(), QList<HandRecordWindow *>{window});
    // The record still holds what dealRandomBoards left, so the file was not read again.
    QCOMPARE(window->record().boards.size(), 2);
    QVERIFY(window->isWindowModified());
    // The file that is not there is told, and opens nothing.
    QCOMPARE(kit().messages.size(), 1);
    // Marks the changes as saved before the App goes out of scope.
    window->undoStack().setClean();
}

void TestStartup::closingMainWindowQuits()
{
    Window1 main(kit());
    Window1 *w = &main;
    w->show();
    // A second top-level window stays open, so the quit has to come from closing the main window,
    // not from the last window closing.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Help"));
    other.show();
    kit().clear();
    w->close();
    // The kit records exactly one quit request, with exit code 0.
    QCOMPARE(kit().quitCodes, QList<int>{0});
}

void TestStartup::titlesGetNoSuffix()
{
    Startup::configureApplication();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tetrahand"));
    QVERIFY(!QGuiApplication::windowIcon().isNull());
    // The platform appends " — <display name>" to every title bar when a
    // display name was set; without one, the display name is only the
    // application name's echo and follows it.
    QCoreApplication::setApplicationName(QStringLiteral("echo"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    // The name is restored before the compare, so a failed check does not leave it changed.
    QCoreApplication::setApplicationName(QStringLiteral("Tetrahand"));
    QCOMPARE(displayName, QStringLiteral("echo"));
}

TETRAHAND_TEST_MAIN(TestStartup)
#include "tst_startup.moc"

/*
 * Tests the screenshot feature of the main card window: picking the next free numbered file name,
 * saving to a numbered file without touching names already taken and without leaving a file behind
 * on failure, and the whole flow from button to file on the Desktop. One Window1, built once in
 * initTestCase, serves every slot. init resets its game state and scale and clears the kit, and
 * cleanup removes whatever the test left at the product path. The capture runs in two steps. The
 * Screenshot button hides a set of controls and starts a half-second single-shot timer.
 * takeThePicture then runs that timer's action at once, so a test can check the window between the
 * two steps.
 */
#include "boardcheck.h"
#include "folders.h"
#include "screenshot.h"
#include "testmain.h"
#include "tinydisk.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <memory>

using TestSupport::control;
using TestSupport::kit;

namespace {

// The exact text the kit must record after a successful save; tests compare messages with it to
// tell a save from any failure message.
const QString Saved = QStringLiteral("Screenshot has been saved to the Tetrahand folder on the Desktop!");
// Object names of the controls the Screenshot button hides during the wait and shows again
// afterwards; allHiddenSetVisible checks them together.
const char *const HiddenSet[] = {"StaticText25", "TextField1", "GenerateHand", "ResetAll", "Screenshot"};

// Path where screenshots are expected: a product-named subfolder of the Desktop folder that
// Folders reports, which need not exist yet.
QString desktopProductFolder()
{
    return QDir(Folders::desktopFolder()).filePath(QStringLiteral("Tetrahand"));
}

// Everything in the folder except . and .., sorted by name so it compares with fixed lists; a
// folder that does not exist gives an empty list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name);
}

// Mean brightness of a rectangle given in content points.
double brightness(const QImage &image, const QRect &points, int scale)
{
    // Points are scaled to pixels: at scale 2 the rect (172, 30, 182, 20) becomes (344, 60, 364,
    // 40).
    const QRect area(points.topLeft() * scale, points.size() * scale);
    double sum = 0;
    // QRect's bottom() and right() are inclusive, so the <= loops visit exactly width times height
    // pixels, which is the divisor below.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (area.width() * area.height());
}

}

// Slots run in declaration order against one window. The helpers fail through QVERIFY, which only
// leaves the helper, so callers check currentTestFailed before going on.
class TestScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void naming_data();
    void naming();
    void nameTakenMeanwhile();
    void failedWriteLeavesNothing();
    void fullDiskLeavesNothingAndSaysWhy();
    void capture_data();
    void capture();
    void handsNotShownOnlyMakesTheFolder();
    void blockedFolder_data();
    void blockedFolder();
    void handsChangedDuringTheWait();

private:
    void dealAndShow();
    void takeThePicture();
    bool allHiddenSetVisible(bool visible) const;

    // Owns the window for the whole run; w is a plain alias used by the helpers and the
    // TestSupport calls.
    std::unique_ptr<Window1> m_main;
    Window1 *w = nullptr;
};

void TestScreenshot::initTestCase()
{
    m_main = std::make_unique<Window1>(kit());
    w = m_main.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A fresh account: there is no Desktop folder at all yet.
    QVERIFY(Folders::desktopFolder().startsWith(TestSupport::home()));
    QVERIFY(!QFileInfo::exists(Folders::desktopFolder()));
}

void TestScreenshot::init()
{
    // Runs before each test: clears the game state, puts ScaleFactor back to 1 because capture
    // changes it per data row, and clears the kit's recorded messages.
    w->module1().Initialize();
    w->ScaleFactor = 1;
    kit().clear();
}

void TestScreenshot::cleanup()
{
    // Removes whatever is at the product path, either a folder or the plain file blockedFolder
    // makes there, so the next test finds nothing; the Desktop folder itself stays.
    QFileInfo product(desktopProductFolder());
    if (product.isDir())
        QDir(product.filePath()).removeRecursively();
    else if (product.exists())
        QFile::remove(product.filePath());
}

// Ticks all 13 cards of seats 1 to 3, each seat in its own block (seat 2 ticks cards 14 to 26),
// then presses Show Hands; the fourth seat needs no ticks before the hands show.
void TestScreenshot::dealAndShow()
{
    for (int seat = 1; seat <= 3; ++seat) {
        for (int card = 13 * (seat - 1) + 1; card <= 13 * seat; ++card)
            w->checkBox(Deck::boxIndex(seat, card))->click();
    }
    control<QPushButton>(w, "GenerateHand")->click();
    QVERIFY(w->module1().HandsDisplayed);
}

// The half-second wait is Timer1's: what it runs when it fires runs now.
void TestScreenshot::takeThePicture()
{
    // Runs the timer's action directly instead of waiting 500 ms; stopping the timer first keeps
    // it from firing a second time later in the test.
    auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer->isActive());
    timer->stop();
    w->Timer1_Action();
}

// True only when every control in the set has the given visibility. A false result can mean a
// mixed set, so hiding and showing each need their own check.
bool TestScreenshot::allHiddenSetVisible(bool visible) const
{
    for (const char *name : HiddenSet) {
        if (control(w, name)->isVisible() != visible)
            return false;
    }
    return true;
}

// Each row creates plain files, folders and links to a missing target, then gives the number the
// search must return: the lowest n whose exact name is not taken by any entry at all.
void TestScreenshot::naming_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("danglingLinks");
    QTest::addColumn<int>("next");
    QTest::newRow("no files") << QStringList{} << QStringList{} << QStringList{} << 1;
    QTest::newRow("1 and 2 present") << QStringList{"Tetrahand 1.jpg", "Tetrahand 2.jpg"} << QStringList{}
                                     << QStringList{} << 3;
    // The first gap is filled rather than going past the highest number: with only 2 present, 1 is
    // chosen.
    QTest::newRow("only 2 present") << QStringList{"Tetrahand 2.jpg"} << QStringList{} << QStringList{} << 1;
    QTest::newRow("a folder takes the name") << QStringList{} << QStringList{"Tetrahand 1.jpg"} << QStringList{} << 2;
    QTest::newRow("a dangling link takes the name")
        << QStringList{"Tetrahand 2.jpg"} << QStringList{} << QStringList{"Tetrahand 1.jpg"} << 3;
    // Only the exact pattern counts, case and extension included, so zero-padded, lower-case and
    // .jpeg names still leave 1 free.
    QTest::newRow("other names do not count") << QStringList{"Tetrahand 01.jpg", "tetrahand 1.jpg", "Tetrahand 1.jpeg"}
                                              << QStringList{} << QStringList{} << 1;
}

void TestScreenshot::naming()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, danglingLinks);
    QFETCH(int, next);
    // A fresh temporary folder per row, removed when dir goes out of scope.
    QTemporaryDir dir;
    for (const QString &f : files) {
        // Opening for writing creates the empty file, which closes when it goes out of scope.
        QFile file(dir.filePath(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    for (const QString &f : folders)
        QVERIFY(QDir(dir.path()).mkdir(f));
    for (const QString &f : danglingLinks)
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(f)));
    QCOMPARE(Screenshot::firstFreeNumber(dir.path()), next);
    // fileName must build the same pattern the search looks for, so the number found is the name
    // written.
    QCOMPARE(Screenshot::fileName(next), QStringLiteral("Tetrahand %1.jpg").arg(next));
}

void TestScreenshot::nameTakenMeanwhile()
{
    QTemporaryDir dir;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The search said 1 and 2 were free; another program took them before
    // the write, 2 by a link to nothing.
    QFile other(dir.filePath(QStringLiteral("Tetrahand 1.jpg")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("someone else's");
    other.close();
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("Tetrahand 2.jpg"))));

    // Starting at 1, the save must step past both the file and the dangling link and land on 3.
    const Screenshot::SaveResult result = Screenshot::saveNumbered(image, dir.path(), 1);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(QFileInfo(result.path).fileName(), QStringLiteral("Tetrahand 3.jpg"));
    // The other program's file keeps its bytes, so the save did not write into an existing name.
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("someone else's"));
    // No "gone" file appeared, so nothing was written through the link at 2.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

void TestScreenshot::failedWriteLeavesNothing()
{
    QTemporaryDir dir;
    // A null QImage cannot be encoded; the result must carry an error text, and no partial or
    // temporary file may stay in the folder.
    const Screenshot::SaveResult result = Screenshot::saveNumbered(QImage(), dir.path(), 1);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(entries(dir.path()), QStringList{});
}

void TestScreenshot::fullDiskLeavesNothingAndSaysWhy()
{
    TestSupport::TinyDisk disk;
    TETRAHAND_REQUIRE_TINY_DISK(disk);
    // fill returns an error text, empty on success, and leaves the small disk with no free space.
    const QString filled = disk.fill();
    QVERIFY2(filled.isEmpty(), qPrintable(filled));
    // A picture whose JPEG is far larger than any buffer on the way.
    QImage image(470, 364, QImage::Format_RGB32);
    // Each channel follows its own pattern, so JPEG compression cannot shrink the 470 by 364
    // picture into the little room left.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    }

    const Screenshot::SaveResult result = Screenshot::saveNumbered(image, disk.path(), 1);
    QVERIFY(!result.ok);
    // The error must be the system's own reason, and the folder must hold only the filler that
    // fill wrote.
    QCOMPARE(result.error, QStringLiteral("No space left on device"));
    QCOMPARE(entries(disk.path()), QStringList{"filler"});
}

void TestScreenshot::capture_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
}

void TestScreenshot::capture()
{
    QFETCH(int, scale);
    // Captured before any deal, this gives the empty-field baseline that the brightness check
    // compares against.
    const QImage empty = Screenshot::captureTableView(w->content(), scale);
    dealAndShow();
    if (QTest::currentTestFailed())
        return;
    // The scale is set after the deal, and the saved picture must then measure 470*scale by
    // 364*scale pixels.
    w->ScaleFactor = scale;

    bool hiddenDuringMessage = false;
    // The hook runs while the message is up and records whether the set was still hidden then, so
    // the message must come before the controls return.
    kit().onMessage = [&](const QString &) { hiddenDuringMessage = allHiddenSetVisible(false); };
    control<QPushButton>(w, "Screenshot")->click();
    QVERIFY(QFileInfo(desktopProductFolder()).isDir());
    QVERIFY(allHiddenSetVisible(false));
    auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 500);
    // Nothing is written yet; the file appears only when the timer's action runs.
    QCOMPARE(entries(desktopProductFolder()), QStringList{});

    takeThePicture();
    QCOMPARE(kit().messages, QStringList{Saved});
    QVERIFY(hiddenDuringMessage);
    QVERIFY(allHiddenSetVisible(true));

    QCOMPARE(entries(desktopProductFolder()), QStringList{"Tetrahand 1.jpg"});
    QImage shot;
    QVERIFY(shot.load(desktopProductFolder() + QStringLiteral("/Tetrahand 1.jpg"), "JPEG"));
    QCOMPARE(shot.size(), QSize(470 * scale, 364 * scale));

    // The hands are in the picture: North's spades field, at (230, 380) in the
    // window, is darker with "A K Q ..." in it than empty.
    const QRect northSpades(230 - 58, 380 - 350, 182, 20);
    // The mean must be at least 5 grey levels darker, so the text, not noise, made the difference.
    QVERIFY(brightness(shot, northSpades, scale) < brightness(empty, northSpades, scale) - 5);
    // ... and it is not one flat colour.
    const QRgb first = shot.pixel(0, 0);
    bool varied = false;
    // Samples every 7th pixel in both directions and stops at the first one more than 64 grey
    // levels darker than the top-left corner.
    for (int y = 0; y < shot.height() && !varied; y += 7) {
        for (int x = 0; x < shot.width() && !varied; x += 7)
            varied = qGray(shot.pixel(x, y)) < qGray(first) - 64;
    }
    QVERIFY(varied);

    // A second capture takes the next number.
    kit().clear();
    // The same deal captured again must take number 2 beside 1 rather than replace it.
    control<QPushButton>(w, "Screenshot")->click();
    takeThePicture();
    QCOMPARE(kit().messages, QStringList{Saved});
    QCOMPARE(entries(desktopProductFolder()), (QStringList{"Tetrahand 1.jpg", "Tetrahand 2.jpg"}));
}

void TestScreenshot::handsNotShownOnlyMakesTheFolder()
{
    QVERIFY(!w->module1().HandsDisplayed);
    // The action is called directly with no hands shown. It must still make the folder, but hide
    // nothing and start no timer.
    w->Screenshot_Action();
    QVERIFY(QFileInfo(desktopProductFolder()).isDir());
    QVERIFY(allHiddenSetVisible(true));
    // With the timer off nothing is pending that could still write a file.
    QVERIFY(!w->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
    // Processing pending events gives any queued work the chance to write a file before the folder
    // is checked empty.
    QCoreApplication::processEvents();
    QCOMPARE(entries(desktopProductFolder()), QStringList{});
    QVERIFY(kit().messages.isEmpty());
}

void TestScreenshot::blockedFolder_data()
{
    QTest::addColumn<bool>("desktopIsAFile");   // else the Tetrahand folder is
    QTest::addColumn<QString>("said");
    // When the product path is a file, the message must name that path with native separators;
    // when the Desktop is a file, it must give the system's reason the folder could not be made.
    QTest::newRow("Tetrahand is a plain file") << false << QDir::toNativeSeparators(desktopProductFolder());
    QTest::newRow("Desktop is a plain file") << true << QStringLiteral("could not be created: Not a directory");
}

// A plain file where a folder should be is left alone, and the message says
// why nothing was saved.
void TestScreenshot::blockedFolder()
{
    QFETCH(bool, desktopIsAFile);
    QFETCH(QString, said);
    const QString desktop = Folders::desktopFolder();
    // Starts from no Desktop at all. The plain file then goes either at the Desktop itself or at
    // the product path inside a freshly made Desktop.
    QVERIFY(QDir(desktop).removeRecursively());
    if (!desktopIsAFile)
        QVERIFY(QDir().mkpath(desktop));
    const QString blocked = desktopIsAFile ? desktop : desktopProductFolder();
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    // Removes the blocker however the test ends, because cleanup only clears the product path and
    // would leave a file where the Desktop should be.
    const auto removeBlocker = qScopeGuard([&] { QFile::remove(blocked); });
    dealAndShow();
    if (QTest::currentTestFailed())
        return;

    control<QPushButton>(w, "Screenshot")->click();
    takeThePicture();
    QCOMPARE(kit().messages.size(), 1);
    const QString message = kit().messages.first();
    QVERIFY2(message.contains(said), qPrintable(message));
    QVERIFY(message != Saved);
    QVERIFY(allHiddenSetVisible(true));
    QVERIFY(QFileInfo(blocked).isFile());
    // 12 bytes is the length of "not a folder", so the file was neither replaced nor written to.
    QCOMPARE(QFileInfo(blocked).size(), qint64(12));
}

// The grid stays usable while the picture waits; a table emptied by a click
// in that half second is not saved as if it were the deal.
void TestScreenshot::handsChangedDuringTheWait()
{
    dealAndShow();
    if (QTest::currentTestFailed())
        return;
    control<QPushButton>(w, "Screenshot")->click();
    QVERIFY(allHiddenSetVisible(false));
    // Unticking North's first card while the timer waits must take the hands off display.
    w->checkBox(Deck::boxIndex(Deck::North, 1))->click();
    QVERIFY(!w->module1().HandsDisplayed);
    // The pending capture must find HandsDisplayed false and report a failure instead of saving
    // the emptied table.
    takeThePicture();
    QCOMPARE(kit().messages.size(), 1);
    QVERIFY(kit().messages.first() != Saved);
    QVERIFY(allHiddenSetVisible(true));
    QCOMPARE(entries(desktopProductFolder()), QStringList{});
}

// Expands to the test program's main for this class; the moc include supplies the Q_OBJECT code
// for a class declared in a .cpp file.
TETRAHAND_TEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"

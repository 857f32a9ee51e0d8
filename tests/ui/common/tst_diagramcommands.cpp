/*
 * Tests the diagram, print and PDF commands of the main window and of a hand record window by
 * running them the way a user reaches them. Main-window items are run by name through
 * menuHandlers(), and record-window items are QActions found by object name. The kit answers file,
 * resolution, dialog and print prompts from queued answers and collects any messages shown. App
 * and the main window are made once in initTestCase. init resets the deal, the kit and the
 * clipboard before each test; cleanup deletes any record window a test opened.
 */
#include "app.h"
#include "boardfacts.h"
#include "diagramimage.h"
#include "handrecordwindow.h"
#include "menuitems.h"
#include "module1.h"
#include "onewindow.h"
#include "pbnfile.h"
#include "printedpages.h"
#include "testmain.h"
#include "textdiagram.h"
#include "window1.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QSvgRenderer>

using TestSupport::kit;

namespace {

// A complete deal in PBN text, North's hand first; tests parse it with Pbn::parseDeal and take its
// deal.
const QString Sample = QStringLiteral("N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432");

// Three boards of one evening, the last without a deal.
const QByteArray Evening =
    "[Event \"Monday Pairs\"]\n[Date \"2026.12.07\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n\n"
    "[Event \"#\"]\n[Date \"#\"]\n[Board \"2\"]\n[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
    "[Deal \"E:T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432 AKQJ.AKQ.AKQ.AKQ\"]\n\n"
    "[Event \"#\"]\n[Date \"#\"]\n[Board \"3\"]\n\n";

// QString::toInt gives 0 for an absent or non-numeric field, so an unreadable or missing PDF fails
// the page comparison instead of stopping the test.
int pdfPages(const QString &path)
{
    return pdfInfoField(path, QStringLiteral("Pages")).toInt();
}

// Returns the PDF's Title field as text, compared against the record's event and date in
// exportPdfAndPrint.
QString pdfTitle(const QString &path)
{
    return pdfInfoField(path, QStringLiteral("Title"));
}

}

// Diagrams, printing and PDFs from the menus, as the user meets them.
class TestDiagramCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mainWindowItemsNeedADeal();
    void mainWindowCopyCarriesTheBoard();
    void saveDiagramAsPngOrSvg();
    void saveDiagramFailureIsTold();
    void recordItemsFollowTheRecord();
    void exportPdfAndPrint_data();
    void exportPdfAndPrint();
    void recordCopyAndSaveTheSelectedBoard();

private:
    // A failed QVERIFY here returns only from this helper; the calling test goes on to its next
    // check, where the failure is already recorded.
    void choose(const char *item) { QVERIFY(w->menuHandlers().run(QString::fromLatin1(item))); }
    void trigger(const char *action)
    {
        // Looks only among the record window's children, so a record window must be open. A
        // disabled action is refused, so a test cannot pass by triggering something the user could
        // not reach.
        QAction *found = record->findChild<QAction *>(QString::fromLatin1(action));
        QVERIFY2(found, action);
        QVERIFY2(found->isEnabled(), action);
        found->trigger();
    }
    // Writes Evening to a file in dir and opens it in a new record window; gives false on a short
    // write or when the window cannot open the file.
    bool openEvening();

    App *m_app = nullptr;
    Window1 *w = nullptr;
    // A QPointer becomes null when its window is destroyed, so cleanup can delete it whether or
    // not a window still exists.
    QPointer<HandRecordWindow> record;
    // One temporary directory serves the whole test case, and files from earlier tests stay in it,
    // so each test writes under its own names.
    QTemporaryDir dir;
};

void TestDiagramCommands::initTestCase()
{
    m_app = new App(kit(), this);
    // The main window may not be open yet right after App is built, so the test waits until open()
    // returns it.
    QVERIFY(QTest::qWaitFor([this] { return m_app->mainWindow().open() != nullptr; }));
    w = m_app->mainWindow().instance();
}

void TestDiagramCommands::init()
{
    // Clears the shown deal, the queued answers and messages, and the clipboard, so nothing one
    // test leaves behind reaches the next.
    w->module1().Initialize();
    kit().clear();
    QGuiApplication::clipboard()->clear();
}

void TestDiagramCommands::cleanup()
{
    // Deleting a null pointer does nothing, which covers the tests that open no record window.
    delete record.data();
}

bool TestDiagramCommands::openEvening()
{
    const QString path = dir.filePath(QStringLiteral("evening.pbn"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Evening) != Evening.size())
        return false;
    file.close();
    // A fresh window on each call; the one from the previous test was deleted in cleanup.
    record = new HandRecordWindow(kit(), m_app->solver());
    return record->openFile(path);
}

void TestDiagramCommands::mainWindowItemsNeedADeal()
{
    // Both items exist in the menu but stay disabled while no deal is shown.
    for (const char *item : {"DealCopyDiagram", "DealSaveDiagramAs"}) {
        QVERIFY(TestSupport::menuItem(w, item));
        QVERIFY(!w->menuHandlers().enables(QString::fromLatin1(item)));
    }
    QVERIFY(w->putDeal(Pbn::parseDeal(Sample).deal));
    for (const char *item : {"DealCopyDiagram", "DealSaveDiagramAs"})
        QVERIFY(w->menuHandlers().enables(QString::fromLatin1(item)));
}

// The clipboard holds the picture and the text, with the board's dealer and
// vulnerability.
void TestDiagramCommands::mainWindowCopyCarriesTheBoard()
{
    // West deals with East-West vulnerable; the text's first line must say so, as checked below.
    const BoardConditions conditions{Deck::West, Deck::Vulnerability::EW};
    QVERIFY(w->putDeal(Pbn::parseDeal(Sample).deal, conditions));
    choose("DealCopyDiagram");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasImage() && data->hasText());
    const RecordBoard board = BoardFacts::looseBoard(Pbn::parseDeal(Sample).deal, conditions);
    QCOMPARE(data->text(), textDiagram(board));
    QVERIFY(data->text().startsWith(QLatin1String("Dealer: West   Vul: E-W\n")));
    // With no options ({}), the copied picture is the size pixelSize gives at the default
    // resolution.
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(),
             DiagramImage::pixelSize(board, {}, DiagramImage::defaultDpi()));
    QCOMPARE(kit().messages, QStringList{});
}

void TestDiagramCommands::saveDiagramAsPngOrSvg()
{
    QVERIFY(w->putDeal(Pbn::parseDeal(Sample).deal));
    const RecordBoard board = BoardFacts::looseBoard(Pbn::parseDeal(Sample).deal, {});

    // A name without an ending is a PNG, at the resolution asked for.
    kit().fileAnswers = {dir.filePath(QStringLiteral("deal"))};
    // The resolution prompt is answered with 150, so the PNG must have the pixel size for 150 dpi.
    kit().integerAnswers = {150};
    choose("DealSaveDiagramAs");
    const QImage png(dir.filePath(QStringLiteral("deal.png")));
    QCOMPARE(png.size(), DiagramImage::pixelSize(board, {}, 150));

    // No resolution answer is queued for the SVG, and the file is still expected to be written and
    // to parse as SVG.
    kit().fileAnswers = {dir.filePath(QStringLiteral("deal.svg"))};
    choose("DealSaveDiagramAs");
    QVERIFY(QSvgRenderer(dir.filePath(QStringLiteral("deal.svg"))).isValid());

    // Cancelled at the resolution: nothing is written.
    kit().fileAnswers = {dir.filePath(QStringLiteral("cancelled.png"))};
    choose("DealSaveDiagramAs");
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("cancelled.png"))));
    QCOMPARE(kit().messages, QStringList{});
}

void TestDiagramCommands::saveDiagramFailureIsTold()
{
    QVERIFY(w->putDeal(Pbn::parseDeal(Sample).deal));
    // The folder "missing" does not exist inside dir, so the write fails. The message must start
    // with the path; what follows it is the reason given at run time.
    const QString path = dir.filePath(QStringLiteral("missing/deal.svg"));
    kit().fileAnswers = {path};
    choose("DealSaveDiagramAs");
    QCOMPARE(kit().messages.size(), 1);
    QVERIFY2(kit().messages.first().startsWith(QStringLiteral("The diagram could not be saved to \"%1\": ").arg(path)),
             qPrintable(kit().messages.first()));
    QVERIFY(!QFile::exists(path));
}

void TestDiagramCommands::recordItemsFollowTheRecord()
{
    // An empty record window, opened without a file, so every board command starts disabled.
    record = new HandRecordWindow(kit(), m_app->solver());
    auto item = [this](const char *name) { return record->findChild<QAction *>(QString::fromLatin1(name)); };
    for (const char *name : {"RecordPrint", "RecordExportPdf", "RecordCopyDiagram", "RecordSaveDiagramAs"})
        QVERIFY2(item(name) && !item(name)->isEnabled(), name);
    // Four boards a page is the choice a new record window starts with.
    QVERIFY(item("RecordPerPage4")->isChecked());
    record->addBoard(Pbn::parseDeal(Sample).deal);
    for (const char *name : {"RecordPrint", "RecordExportPdf", "RecordCopyDiagram", "RecordSaveDiagramAs"})
        QVERIFY2(item(name)->isEnabled(), name);
}

void TestDiagramCommands::exportPdfAndPrint_data()
{
    QTest::addColumn<QString>("perPage");
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("pages");
    // Evening has three boards. At 4 a page they fit on 1 page, at 1 a page they take 3 (the board
    // without a deal still takes its page), and at 2 a page they take 2, since 3 / 2 rounds up.
    QTest::newRow("export, 4 a page") << "RecordPerPage4" << false << 1;
    QTest::newRow("export, 1 a page") << "RecordPerPage1" << false << 3;
    QTest::newRow("print, 2 a page") << "RecordPerPage2" << true << 2;
}

void TestDiagramCommands::exportPdfAndPrint()
{
    QFETCH(QString, perPage);
    QFETCH(bool, print);
    QFETCH(int, pages);
    QVERIFY(openEvening());
    trigger(perPage.toLatin1().constData());
    // The boards have no analysis: printed without, when asked.
    kit().dialogAnswers = {DialogButton::Alternate};
    // The file name joins the per-page choice and the print flag, so each data row writes its own
    // file.
    const QString pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(perPage).arg(print));
    if (print) {
        // The print dialog is accepted, and the output goes to the PDF path so its pages can be
        // counted.
        kit().printAnswers = {true};
        kit().printToFile = pdf;
        trigger("RecordPrint");
    } else {
        kit().fileAnswers = {pdf};
        trigger("RecordExportPdf");
    }
    QCOMPARE(kit().messages, QStringList{});
    QCOMPARE(pdfPages(pdf), pages);
    if (!print)
        QCOMPARE(pdfTitle(pdf), QStringLiteral("Monday Pairs, ") + QLocale().toString(QDate(2026, 12, 7), QLocale::LongFormat));

    // Cancelled, nothing is written.
    QFile::remove(pdf);
    // Clearing the kit leaves no file or print answer queued. With only the dialog answer given,
    // the file or print dialog counts as cancelled.
    kit().clear();
    kit().dialogAnswers = {DialogButton::Alternate};
    trigger(print ? "RecordPrint" : "RecordExportPdf");
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(kit().messages, QStringList{});
}

void TestDiagramCommands::recordCopyAndSaveTheSelectedBoard()
{
    QVERIFY(openEvening());
    // Index 1 is the second board, so the copied text starts with Board 2 and the East dealer and
    // North-South vulnerability of Evening's second board.
    record->selectBoard(1);
    trigger("RecordCopyDiagram");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasImage());
    QCOMPARE(data->text(), textDiagram(record->record().boards.at(1)));
    QVERIFY(data->text().startsWith(QLatin1String("Board 2   Dealer: East   Vul: N-S\n")));

    const QString path = dir.filePath(QStringLiteral("board-2.svg"));
    kit().fileAnswers = {path};
    trigger("RecordSaveDiagramAs");
    QCOMPARE(kit().messages, QStringList{});
    QFile svg(path);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // The saved SVG holds the board's number as text, which shows the selected board was the one
    // saved.
    QVERIFY(svg.readAll().contains("Board 2"));
}

TETRAHAND_TEST_MAIN(TestDiagramCommands)
#include "tst_diagramcommands.moc"

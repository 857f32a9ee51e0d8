/*
 * Checks the print, image and show commands by running the program on hand records and inspecting
 * what it leaves behind. initTestCase must run first: it writes session.pbn, empty.pbn, seven.pbn
 * and hidden.pbn into the shared temporary directory. run starts each command with that directory
 * as its working directory, so bare names in the arguments resolve there and output files land
 * there. Each test then checks the exit status and standard error, and then the output itself: PDF
 * page counts and printed words, image sizes against DiagramImage::pixelSize, SVG validity, or
 * standard output against textDiagram.
 */
#include "diagramimage.h"
#include "outputboards.h"
#include "printedpages.h"
#include "programrun.h"
#include "testmain.h"
#include "textdiagram.h"

#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>

// The print, image and show commands as a user meets them: the real program
// run as a process, with no display.
class TestOutputCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void statusAndMessages_data();
    void statusAndMessages();
    void printPagesAndBoards_data();
    void printPagesAndBoards();
    void imagesOfOneBoard();
    void showWritesTheTextDiagram_data();
    void showWritesTheTextDiagram();
    void hiddenHandsShowNowhere_data();
    void hiddenHandsShowNowhere();
    void printLayouts_data();
    void printLayouts();

private:
    // The status starts at -1, so an unfilled Result never passes as success; out stays raw bytes
    // while err is text.
    struct Result {
        int status = -1;
        QByteArray out;
        QString err;
    };
    // Builds the run options with m_dir as the working directory, so relative names like
    // session.pbn or x.pdf refer to the shared fixture folder.
    Result run(const QStringList &arguments);
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Gives -1 when the "Pages" field does not read as a number, so a broken PDF fails the page
    // comparison instead of matching a count of 0.
    static int pdfPages(const QString &path);

    // One folder for the whole test object; every test reads the fixtures written once in
    // initTestCase and writes its outputs beside them.
    QTemporaryDir m_dir;
};

TestOutputCommands::Result TestOutputCommands::run(const QStringList &arguments)
{
    TestSupport::ProgramRun how;
    how.workingDirectory = m_dir.path();
    const TestSupport::ProgramResult result = TestSupport::runProgram(arguments, how);
    return {result.status, result.out, result.err};
}

int TestOutputCommands::pdfPages(const QString &path)
{
    bool ok = false;
    const int pages = pdfInfoField(path, QStringLiteral("Pages")).toInt(&ok);
    return ok ? pages : -1;
}

void TestOutputCommands::initTestCase()
{
    QFile session(file(QStringLiteral("session.pbn")));
    const QByteArray bytes = PbnFile::serialize(OutputBoards::session());
    // Comparing the written count with the serialized size catches a short write, which would
    // otherwise show up later as a confusing parse failure.
    QVERIFY(session.open(QIODevice::WriteOnly) && session.write(bytes) == bytes.size());
    session.close();
    QFile empty(file(QStringLiteral("empty.pbn")));
    // Opening for writing is enough to leave a file with no bytes, which the "no boards" row
    // needs.
    QVERIFY(empty.open(QIODevice::WriteOnly));
    // Board 7 as the hand record, then with East and West hidden by its tag.
    for (const auto &[name, extra] : {std::pair{"seven.pbn", ""}, std::pair{"hidden.pbn", "[Hidden \"EW\"]\n"}}) {
        QFile seven(file(QString::fromLatin1(name)));
        // Puts the extra tag before every "[Deal " in the board text; for seven.pbn the extra is
        // empty, so the text is written unchanged.
        const QByteArray text = QByteArray(OutputBoards::SevenText).replace("[Deal ", QByteArray(extra) + "[Deal ");
        QVERIFY(seven.open(QIODevice::WriteOnly) && seven.write(text) == text.size());
    }
}

void TestOutputCommands::statusAndMessages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");   // standard error contains

    // Usage errors end with status 2 and problems found while working (missing file, board or
    // folder) end with 1; help is 0 and must print nothing to standard error.
    QTest::newRow("print help") << QStringList{"print", "--help"} << 0 << "";
    QTest::newRow("print: no output") << QStringList{"print", "session.pbn"} << 2 << "with -o";
    QTest::newRow("print: no input") << QStringList{"print", "-o", "x.pdf"} << 2 << "one hand record";
    QTest::newRow("print: 3 a page") << QStringList{"print", "session.pbn", "-o", "x.pdf", "--per-page", "3"} << 2
                                     << "1, 2, 4 or 6";
    QTest::newRow("print: paper") << QStringList{"print", "session.pbn", "-o", "x.pdf", "--paper", "a3"} << 2
                                  << "a4 or letter";
    QTest::newRow("print: ranges") << QStringList{"print", "session.pbn", "-o", "x.pdf", "--boards", "1-x"} << 2
                                   << "as 1-12";
    QTest::newRow("print: backwards") << QStringList{"print", "session.pbn", "-o", "x.pdf", "--boards", "1,5-3"} << 2
                                      << "tetrahand: the range 5-3 runs backwards; write it as 3-5.";
    QTest::newRow("print: no such boards") << QStringList{"print", "session.pbn", "-o", "x.pdf", "--boards", "20-30"}
                                           << 1 << "there are no boards 20-30";
    QTest::newRow("print: no such file") << QStringList{"print", "none.pbn", "-o", "x.pdf"} << 1 << "does not exist";
    QTest::newRow("print: no boards") << QStringList{"print", "empty.pbn", "-o", "x.pdf"} << 1 << "no boards";
    // Only the prefix is checked, because the rest of the message is the system's reason for the
    // failed write.
    QTest::newRow("print: no such folder") << QStringList{"print", "session.pbn", "-o", "/nonexistent-folder/x.pdf"}
                                           << 1 << "tetrahand: /nonexistent-folder/x.pdf: ";
    QTest::newRow("image: jpeg") << QStringList{"image", "session.pbn", "-o", "x.jpg"} << 2 << ".png or .svg";
    QTest::newRow("image: dpi") << QStringList{"image", "session.pbn", "-o", "x.png", "--dpi", "10"} << 2
                                << "from 36 to 1200";
    QTest::newRow("image: no board 99") << QStringList{"image", "session.pbn", "-o", "x.png", "--board", "99"} << 1
                                        << "there is no board 99";
    QTest::newRow("show: board 0") << QStringList{"show", "session.pbn", "--board", "0"} << 2
                                   << "whole number from 1";
    QTest::newRow("show: two files") << QStringList{"show", "session.pbn", "session.pbn"} << 2 << "one hand record";
}

void TestOutputCommands::statusAndMessages()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    const Result result = run(arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // On success standard error must be fully empty, not merely contain the empty string that
    // every row's check accepts.
    if (status == 0)
        QCOMPARE(result.err, QString());
    // Every failing row names x.pdf or x.png and no row succeeds with them, so any such file means
    // a failed command still wrote output.
    if (status != 0)
        QVERIFY(!QFile::exists(file(QStringLiteral("x.pdf"))) && !QFile::exists(file(QStringLiteral("x.png"))));
}

void TestOutputCommands::printPagesAndBoards_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("pars");   // "Par:" on the pages
    // Of the session's twelve boards only board 7 is analysed.
    const QString eleven = QStringLiteral("tetrahand: 11 of 12 boards have no double-dummy table and par; --analyze "
                                          "works them out before printing.\n");
    // Page counts follow from twelve boards: 4 a page gives 3, 1 a page gives 12, 2 a page gives
    // 6, 6 a page gives 2; boards 1 and 9 to 12 are five boards, so 4 a page gives 2.
    QTest::newRow("default, 4 a page") << QStringList{} << 3 << eleven << 1;
    QTest::newRow("1 a page") << QStringList{"--per-page", "1"} << 12 << eleven << 1;
    QTest::newRow("2 a page, letter") << QStringList{"--per-page", "2", "--paper", "letter"} << 6 << eleven << 1;
    QTest::newRow("6 a page") << QStringList{"--per-page", "6"} << 2 << eleven << 1;
    QTest::newRow("boards 3 to 7, 1 a page")
        << QStringList{"--per-page", "1", "--boards", "3-7"} << 5
        << "tetrahand: 4 of 5 boards have no double-dummy table and par; --analyze works them out before printing.\n"
        << 1;
    QTest::newRow("boards 1, 9 to 12")
        << QStringList{"--boards", "1,9-12", "--black-and-white"} << 2
        << "tetrahand: 5 of 5 boards have no double-dummy table and par; --analyze works them out before printing.\n"
        << 0;
    QTest::newRow("board 7 alone") << QStringList{"--boards", "7"} << 1 << "" << 1;
    QTest::newRow("boards 6 to 8, analysed") << QStringList{"--boards", "6-8", "--analyze"} << 1 << "" << 3;
    QTest::newRow("all, analysed") << QStringList{"--analyse"} << 3 << "" << 12;
}

void TestOutputCommands::printPagesAndBoards()
{
    QFETCH(QStringList, options);
    QFETCH(int, pages);
    QFETCH(QString, err);
    QFETCH(int, pars);
    const QString pdf = file(QStringLiteral("out.pdf"));
    const Result result = run(QStringList{"print", "session.pbn", "-o", pdf} + options);
    QCOMPARE(result.status, 0);
    // The warning is compared exactly, so both the counts and the wording are under test.
    QCOMPARE(result.err, err);
    QCOMPARE(pdfPages(pdf), pages);
    QString error;
    int printed = 0;
    // Counts words that are exactly "Par:" across all pages; each match adds the bool as 1, so the
    // total is the number of boards printed with a par.
    for (const PrintedPage &page : readPrintedPages(pdf, &error)) {
        for (const PrintedWord &word : page.words)
            printed += word.text == QLatin1String("Par:");
    }
    // The read error is checked after the loop because readPrintedPages reports it through the
    // pointer as well as returning the pages.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(printed, pars);
}

void TestOutputCommands::imagesOfOneBoard()
{
    const RecordBoard seven = OutputBoards::seven();
    Result result = run({"image", "session.pbn", "--board", "7", "-o", "seven.png", "--dpi", "120"});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    QCOMPARE(QImage(file(QStringLiteral("seven.png"))).size(), DiagramImage::pixelSize(seven, {}, 120));

    // With no --board the first board is drawn, and with no --dpi the size matches 192 dots per
    // inch.
    result = run({"image", "session.pbn", "-o", "first.png"});
    QCOMPARE(result.status, 0);
    QCOMPARE(QImage(file(QStringLiteral("first.png"))).size(),
             DiagramImage::pixelSize(OutputBoards::session().boards.first(), {}, 192));

    result = run({"image", "session.pbn", "--board", "7", "-o", "seven.svg"});
    QCOMPARE(result.status, 0);
    // Only checks that the SVG parses; its size is not compared.
    QVERIFY(QSvgRenderer(file(QStringLiteral("seven.svg"))).isValid());
}

void TestOutputCommands::showWritesTheTextDiagram_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("board");
    // The board column is an index into the session's boards, so 6 is the seventh entry, the one
    // --board 7 names, and 0 is the first.
    QTest::newRow("board 7") << QStringList{"--board", "7"} << int(SuitStyle::Colour) << 6;
    QTest::newRow("board 7 in letters") << QStringList{"--board", "7", "--ascii"} << int(SuitStyle::Letters) << 6;
    QTest::newRow("the first board") << QStringList{} << int(SuitStyle::Colour) << 0;
}

void TestOutputCommands::showWritesTheTextDiagram()
{
    QFETCH(QStringList, options);
    QFETCH(int, style);
    QFETCH(int, board);
    const Result result = run(QStringList{"show", "session.pbn"} + options);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    // All of standard output must equal the diagram, so any extra line fails the row.
    QCOMPARE(QString::fromUtf8(result.out), textDiagram(OutputBoards::session().boards.at(board), SuitStyle(style)));
}

// A hidden hand's cards in none of the three outputs, however it is hidden,
// nor the table and par that would tell of them; the hands shown keep theirs.
void TestOutputCommands::hiddenHandsShowNowhere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");   // the file the command writes; empty: standard output
    QTest::addColumn<QString>("hidden");    // the seats hidden
    QTest::newRow("show --hide E") << QStringList{"show", "seven.pbn", "--hide", "E"} << "" << "E";
    QTest::newRow("show, the board's tag") << QStringList{"show", "hidden.pbn"} << "" << "EW";
    QTest::newRow("svg --hide nw") << QStringList{"image", "seven.pbn", "-o", "h.svg", "--hide", "nw"} << "h.svg"
                                   << "NW";
    QTest::newRow("svg, the board's tag") << QStringList{"image", "hidden.pbn", "-o", "h.svg"} << "h.svg" << "EW";
    QTest::newRow("pdf --hide S") << QStringList{"print", "seven.pbn", "-o", "h.pdf", "--hide", "S"} << "h.pdf" << "S";
    // The file's tag hides East and West and --hide N adds North, giving "NEW".
    QTest::newRow("pdf, the tag and --hide N")
        << QStringList{"print", "hidden.pbn", "-o", "h.pdf", "--hide", "N"} << "h.pdf" << "NEW";
    QTest::newRow("pdf, bidding sheets --hide N")
        << QStringList{"print", "seven.pbn", "-o", "h.pdf", "--layout", "bidding-sheets", "--hide", "N"} << "h.pdf"
        << "NEW";
}

void TestOutputCommands::hiddenHandsShowNowhere()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    QFETCH(QString, hidden);
    // Removes the previous row's file, so a run that writes nothing fails at the read instead of
    // passing on stale output.
    QFile::remove(file(written));
    const Result result = run(arguments);
    QCOMPARE(result.status, 0);
    // Standard output for show; the SVG rows replace it with the file, and the PDF rows append the
    // page text to it.
    QString text = QString::fromUtf8(result.out);
    if (written.endsWith(QLatin1String(".svg"))) {
        QFile svg(file(written));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(svg.readAll());
    } else if (written.endsWith(QLatin1String(".pdf"))) {
        QString error;
        for (const PrintedPage &page : readPrintedPages(file(written), &error))
            text += page.lines(0, 1e6).join(u'\n') + u'\n';
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Holdings of board 7 that no other hand's line holds.
    const std::pair<const char *, QStringList> holdings[] = {
        {"N", {"A K 10 5", "K 10 3 2"}},
        {"E", {"Q J 9 8", "A K Q J 10 9 8"}},
        {"S", {"7 6 4 3 2", "A Q"}},
        {"W", {"J 9 8 7 6 5 4"}},
    };
    // A line must appear exactly when its seat is not hidden: with "NEW" hidden, South's "A Q"
    // must appear and North's "A K 10 5" must not.
    for (const auto &[seat, lines] : holdings) {
        for (const QString &line : lines) {
            const bool shows = text.contains(line);
            QVERIFY2(shows != hidden.contains(QLatin1String(seat)), qPrintable(QStringLiteral("%1: %2").arg(seat, line)));
        }
    }
    // No par anywhere, since a par line could reveal the hidden hands.
    QVERIFY(!text.contains(QStringLiteral("Par")));
}

void TestOutputCommands::printLayouts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("err");
    // Of the session's twelve boards none has a contract: no problems.
    const QString none = QStringLiteral("tetrahand: Boards without a contract to play set no problem and are left out: "
                                        "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12.\n");
    QTest::newRow("bidding sheets, 4 a page") << "bidding-sheets" << 6 << "";
    QTest::newRow("lead problems of no contract") << "lead-problems" << 0 << none;
    QTest::newRow("unknown layout") << "lessons" << 0 << "is none of boards, bidding-sheets";
}

void TestOutputCommands::printLayouts()
{
    QFETCH(QString, layout);
    QFETCH(int, pages);
    QFETCH(QString, err);
    const QString pdf = file(QStringLiteral("layout.pdf"));
    QFile::remove(pdf);
    const Result result = run(QStringList{"print", "session.pbn", "-o", pdf, "--layout", layout});
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // Printed pages mean success (0), the unknown layout is a usage error (2), and a layout with
    // nothing to print is a failure (1).
    QCOMPARE(result.status, pages > 0 ? 0 : layout == QLatin1String("lessons") ? 2 : 1);
    // With no pages expected the existence of the file, as 0 or 1, must be 0, so a command that
    // prints nothing writes no PDF.
    QCOMPARE(pages > 0 ? pdfPages(pdf) : int(QFile::exists(pdf)), pages);
}

TETRAHAND_TEST_MAIN(TestOutputCommands)
#include "tst_outputcommands.moc"

#include "handrecordprinter.h"
#include "seat.h"
#include "outputboards.h"
#include "printedpages.h"
#include "safefile.h"
#include "testmain.h"

#include <QProcess>

// Hand records printed to PDF and read back as a reader sees them: which
// boards stand on which page, whole, with their titles, points and par.
class TestHandRecordPrinter : public QObject {
    Q_OBJECT
private slots:
    // The title's date is written as the reader's locale writes dates.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void layouts_data();
    void layouts();
    void pointsAndPar();
    void blackAndWhite();
    void problemLayouts_data();
    void problemLayouts();
    void auctionAndCommentary();
    void failureLeavesTheOldFile();

private:
    QTemporaryDir m_dir;
};

namespace {

// pdfinfo's "Pages" and "Page size" lines.
struct Info {
    int pages = 0;
    QString pageSize;
};

Info pdfInfo(const QString &path)
{
    return {pdfInfoField(path, QStringLiteral("Pages")).toInt(), pdfInfoField(path, QStringLiteral("Page size"))};
}

QStringList texts(const PrintedPage &page)
{
    QStringList words;
    for (const PrintedWord &w : page.words)
        words << w.text;
    return words;
}

// The words that follow the first occurrence of the given one.
QStringList after(const QStringList &words, const QString &first, int count)
{
    const qsizetype at = words.indexOf(first);
    return at < 0 ? QStringList() : words.mid(at + 1, count);
}

// Where a seat's name heads its hand, not where it names the dealer.
QList<qsizetype> handHeadings(const QStringList &words, const QString &seat)
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words.at(i) == seat && (i == 0 || words.at(i - 1) != QLatin1String("Dealer:")))
            found << i;
    }
    return found;
}

QString pointsOf(const QStringList &words, const QString &seat)
{
    const QList<qsizetype> at = handHeadings(words, seat);
    return at.size() == 1 ? words.value(at.first() + 1) : QString();
}

}

void TestHandRecordPrinter::layouts_data()
{
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // One board, and two rows of two, lie on the page's side: a board is
    // wider than it is tall.
    struct Layout {
        int perPage, pages, columns, rows;
        bool landscape;
    };
    for (const Layout &l : {Layout{1, 12, 1, 1, true}, {2, 6, 1, 2, false}, {4, 3, 2, 2, true}, {6, 2, 2, 3, false}}) {
        QTest::addRow("%d per page, A4", l.perPage)
            << l.perPage << int(QPageSize::A4) << l.pages
            << (l.landscape ? "842 x 595 pts (A4)" : "595 x 842 pts (A4)") << l.columns << l.rows;
        QTest::addRow("%d per page, Letter", l.perPage)
            << l.perPage << int(QPageSize::Letter) << l.pages
            << (l.landscape ? "792 x 612 pts (letter)" : "612 x 792 pts (letter)") << l.columns << l.rows;
    }
}

void TestHandRecordPrinter::layouts()
{
    QFETCH(int, perPage);
    QFETCH(int, paper);
    QFETCH(int, pages);
    QFETCH(QString, pageSize);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const HandRecord record = OutputBoards::session();
    const QString path = m_dir.filePath(QStringLiteral("session-%1-%2.pdf").arg(perPage).arg(paper));
    const HandRecordPrinter printer(record.boards, BoardFacts::recordTitle(record, QStringLiteral("x.pbn")), perPage);
    QCOMPARE(printer.writePdf(path, QPageSize::PageSizeId(paper)), QString());

    const Info info = pdfInfo(path);
    QCOMPARE(info.pages, pages);
    QCOMPARE(info.pageSize, pageSize);
    QString error;
    const QList<PrintedPage> printed = readPrintedPages(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(printed.size(), pages);

    QSizeF page = paper == QPageSize::A4 ? QSizeF(595.3, 841.9) : QSizeF(612, 792);
    if (pageSize.startsWith(QLatin1String("7")) || pageSize.startsWith(QLatin1String("8")))
        page.transpose();
    const qreal margin = 15 / 25.4 * 72 - 1;
    int nextBoard = 1;
    for (int p = 0; p < pages; ++p) {
        const PrintedPage &sheet = printed.at(p);
        const QStringList words = texts(sheet);
        // The title line stands above everything else.
        QCOMPARE(sheet.lines(0, margin + 20).value(0),
                 QStringLiteral("Club Pairs, Monday, December 7, 2026 page %1 of %2").arg(p + 1).arg(pages));
        // Boards in order, each whole: its number, dealer and four hands on
        // this page and no part of it on another.
        // Read as a person reads the page: row by row, left to right.
        QList<std::pair<QPointF, int>> boards;
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (words.at(i) == QLatin1String("Board"))
                boards.append({sheet.words.at(i).box.topLeft(), words.at(i + 1).toInt()});
        }
        std::sort(boards.begin(), boards.end(), [](const auto &a, const auto &b) {
            return qRound(a.first.y()) != qRound(b.first.y()) ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
        });
        QList<int> numbers;
        for (const auto &board : boards)
            numbers << board.second;
        QList<int> expected;
        for (int i = 0; i < perPage && nextBoard <= 12; ++i)
            expected << nextBoard++;
        QCOMPARE(numbers, expected);
        QCOMPARE(words.count(QStringLiteral("Dealer:")), expected.size());
        for (const char *seat : {"North", "East", "South", "West"})
            QCOMPARE(handHeadings(words, QString::fromLatin1(seat)).size(), expected.size());
        // Nothing runs into the margins or off the paper.
        for (const PrintedWord &w : sheet.words) {
            QVERIFY2(w.box.left() >= margin && w.box.top() >= margin && w.box.right() <= page.width() - margin
                         && w.box.bottom() <= page.height() - margin,
                     qPrintable(QStringLiteral("page %1: \"%2\" at %3,%4")
                                    .arg(p + 1)
                                    .arg(w.text)
                                    .arg(w.box.left())
                                    .arg(w.box.top())));
        }

        // Under the title line the page is the layout's cells; the words of
        // each board fill all but a quarter of its cell at most, and the
        // boards of a column start at one left edge.
        const qreal titleBottom = sheet.word(QStringLiteral("page"))->box.bottom();
        const QRectF content(margin, titleBottom, page.width() - 2 * margin, page.height() - margin - titleBottom);
        const QSizeF cell(content.width() / columns, content.height() / rows);
        QList<QRectF> inked(columns * rows);
        for (const PrintedWord &w : sheet.words) {
            if (w.box.top() <= titleBottom)
                continue;
            const QPointF centre = w.box.center() - content.topLeft();
            const int column = qBound(0, int(centre.x() / cell.width()), columns - 1);
            const int row = qBound(0, int(centre.y() / cell.height()), rows - 1);
            QRectF &box = inked[row * columns + column];
            box = box.isNull() ? w.box : box.united(w.box);
        }
        for (int i = 0; i < expected.size(); ++i) {
            const QRectF &box = inked.at(i);
            const qreal filled = box.width() * box.height() / (cell.width() * cell.height());
            QVERIFY2(filled >= 0.75, qPrintable(QStringLiteral("page %1, board %2 fills %3% of its cell (%4% wide, %5% high)")
                                                    .arg(p + 1)
                                                    .arg(expected.at(i))
                                                    .arg(qRound(filled * 100))
                                                    .arg(qRound(box.width() / cell.width() * 100))
                                                    .arg(qRound(box.height() / cell.height() * 100))));
            if (i >= columns) {
                QVERIFY2(qAbs(box.left() - inked.at(i - columns).left()) < 0.5,
                         qPrintable(QStringLiteral("page %1: board %2 starts at %3, the board above at %4")
                                        .arg(p + 1)
                                        .arg(expected.at(i))
                                        .arg(box.left())
                                        .arg(inked.at(i - columns).left())));
            }
        }
    }
    QCOMPARE(nextBoard, 13);
}

// Board 7 alone on its page: every hand's points, the table and par.
void TestHandRecordPrinter::pointsAndPar()
{
    const HandRecord record = OutputBoards::session();
    const QString path = m_dir.filePath(QStringLiteral("seven.pdf"));
    QCOMPARE(HandRecordPrinter({record.boards.at(6)}, QStringLiteral("seven"), 1).writePdf(path, QPageSize::A4),
             QString());
    QString error;
    const QList<PrintedPage> printed = readPrintedPages(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(printed.size(), 1);
    const QStringList words = texts(printed.first());
    QCOMPARE(after(words, QStringLiteral("Board"), 1), QStringList{"7"});
    QCOMPARE(pointsOf(words, QStringLiteral("North")), QStringLiteral("13"));
    QCOMPARE(pointsOf(words, QStringLiteral("East")), QStringLiteral("20"));
    QCOMPARE(pointsOf(words, QStringLiteral("South")), QStringLiteral("6"));
    QCOMPARE(pointsOf(words, QStringLiteral("West")), QStringLiteral("1"));
    QCOMPARE(after(words, QStringLiteral("Par:"), 4), (QStringList{"NS", "4\u2660", "(NS", "620)"}));
    QCOMPARE(after(words, QStringLiteral("NT"), 4), (QStringList{"\u2660", "\u2665", "\u2666", "\u2663"}));
    // Declarer East makes 11 tricks in diamonds.
    QString east;
    for (qsizetype i = 0; i + 1 < words.size() && east.isEmpty(); ++i) {
        if (words.at(i) == QLatin1String("E") && words.at(i + 1).toInt() > 0)
            east = words.mid(i + 1, 5).join(u' ');
    }
    QCOMPARE(east, QStringLiteral("8 3 4 11 7"));
}

void TestHandRecordPrinter::blackAndWhite()
{
    const HandRecord record = OutputBoards::session();
    const QString path = m_dir.filePath(QStringLiteral("mono.pdf"));
    const HandRecordPrinter printer({record.boards.at(6)}, QStringLiteral("seven"), 1, {SuitStyle::Outline});
    QCOMPARE(printer.writePdf(path, QPageSize::A4), QString());
    QString error;
    const QList<PrintedPage> printed = readPrintedPages(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList words = texts(printed.first());
    QVERIFY(words.contains(QStringLiteral("\u2661")));
    QVERIFY(words.contains(QStringLiteral("\u2662")));
    QVERIFY(!words.contains(QStringLiteral("\u2665")));
}

namespace {

// Boards 1 to 4 of the session, bid: 3NT by North, passed out, 4S by South,
// 4H by West.
QList<RecordBoard> bidBoards()
{
    const char *const auctions[] = {"1NT Pass 3NT AP", "Pass Pass Pass Pass", "1S Pass 4S AP", "1H X 4H AP"};
    QList<RecordBoard> boards = OutputBoards::session().boards.mid(0, 4);
    for (int i = 0; i < boards.size(); ++i)
        boards[i].setTagWithSection(QStringLiteral("Auction"), Deck::seatLetter(boards[i].dealer()),
                                    {QString::fromLatin1(auctions[i])});
    return boards;
}

// The seats whose hands a page shows, by the points after their names:
// "N1 E1 S0 W1" for one North, one East, no South and one West.
QString shownHands(const QStringList &words)
{
    QStringList counts;
    for (const char *seat : {"North", "East", "South", "West"}) {
        int shown = 0;
        for (qsizetype at : handHeadings(words, QString::fromLatin1(seat))) {
            bool number = false;
            words.value(at + 1).toInt(&number);
            shown += number;
        }
        counts << QStringLiteral("%1%2").arg(QChar::fromLatin1(seat[0])).arg(shown);
    }
    return counts.join(u' ');
}

}

// Each layout's pages read back: which boards and which hands stand on
// each, the auction where the layout has it, the answers at the end.
void TestHandRecordPrinter::problemLayouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("pages");   // per page: heading; boards; hands shown
    QTest::addColumn<bool>("auction");        // on the problem pages
    using Layout = HandRecordPrinter::Layout;
    QTest::newRow("bidding sheets") << int(Layout::BiddingSheets)
                                    << QStringList{"North; 1 2 3 4; N4 E0 S0 W0", "South; 1 2 3 4; N0 E0 S4 W0"}
                                    << false;
    QTest::newRow("lead problems")
        << int(Layout::LeadProblems)
        << QStringList{"Lead problems; 1 3 4; N1 E1 S0 W1", "Answers; 1; N1 E1 S1 W1", "Answers; 3; N1 E1 S1 W1",
                       "Answers; 4; N1 E1 S1 W1"}
        << true;
    QTest::newRow("declarer problems")
        << int(Layout::DeclarerProblems)
        << QStringList{"Declarer problems; 1 3 4; N2 E1 S2 W1", "Answers; 1; N1 E1 S1 W1", "Answers; 3; N1 E1 S1 W1",
                       "Answers; 4; N1 E1 S1 W1"}
        << false;
}

void TestHandRecordPrinter::problemLayouts()
{
    QFETCH(int, layout);
    QFETCH(QStringList, pages);
    QFETCH(bool, auction);
    const QList<RecordBoard> boards = bidBoards();
    HandRecordPrinter printer(boards, QStringLiteral("Lesson"), 4, {}, HandRecordPrinter::Layout(layout));
    QList<QStringList> answers(boards.size());
    for (int i = 0; i < boards.size(); ++i)
        answers[i] = QStringList{QStringLiteral("Opening lead: the answer to %1.").arg(boards.at(i).number())};
    printer.setAnswers(answers);
    const bool problems = HandRecordPrinter::hasAnswers(HandRecordPrinter::Layout(layout));
    QCOMPARE(printer.leftOut(), problems ? QList<int>{1} : QList<int>{});
    QCOMPARE(printer.pageCount(), pages.size());
    const QString path = m_dir.filePath(QStringLiteral("layout-%1.pdf").arg(layout));
    QCOMPARE(printer.writePdf(path, QPageSize::A4), QString());
    QString error;
    const QList<PrintedPage> printed = readPrintedPages(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(printed.size(), pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList words = texts(printed.at(p));
        const QStringList expected = pages.at(p).split(QStringLiteral("; "));
        QVERIFY2(printed.at(p).lines(0, 60).value(0).startsWith(QStringLiteral("Lesson: %1 page").arg(expected.at(0))),
                 qPrintable(printed.at(p).lines(0, 60).value(0)));
        QStringList numbers;
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (words.at(i) == QLatin1String("Board"))
                numbers << words.at(i + 1);
        }
        numbers.sort();
        QCOMPARE(numbers.join(u' '), expected.at(1));
        QCOMPARE(shownHands(words), expected.at(2));
        const bool answerPage = expected.at(0) == QLatin1String("Answers");
        if (answerPage)
            QVERIFY(printed.at(p).lines(0, 1000).contains(QStringLiteral("Opening lead: the answer to %1.").arg(expected.at(1))));
        QCOMPARE(words.contains(QStringLiteral("Pass")), answerPage || auction);
        QCOMPARE(words.contains(QStringLiteral("Contract:")), answerPage || problems);
    }
    // The problem pages give the lead the answer names, and only that line.
    if (layout == int(HandRecordPrinter::Layout::DeclarerProblems))
        QCOMPARE(texts(printed.first()).count(QStringLiteral("lead:")), 3);
}

// The auction under the hands, its alerts marked and explained, the
// contract, then the commentary.
void TestHandRecordPrinter::auctionAndCommentary()
{
    const RecordBoard board = OutputBoards::parse(QByteArray(OutputBoards::SevenText).chopped(1)
                                                  + "[Auction \"S\"]\nPass Pass 1S =1= 2D {a weak jump}\n4S AP\n"
                                                    "[Note \"1:five or more spades\"]\n"
                                                    "{Bid the spade game; a [bracket] is no tag.}\n\n")
                                  .boards.first();
    const QString path = m_dir.filePath(QStringLiteral("auction.pdf"));
    QCOMPARE(HandRecordPrinter({board}, QStringLiteral("seven"), 1).writePdf(path, QPageSize::A4), QString());
    QString error;
    const QList<PrintedPage> printed = readPrintedPages(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList lines = printed.first().lines(0, 1000);
    const qsizetype header = lines.indexOf(QStringLiteral("West North East South"));
    QVERIFY2(header > 0, qPrintable(lines.join(u'\n')));
    // The note's number stands raised, a line of its own to the reader.
    // The commentary that explains 2D is its note, not commentary again.
    QCOMPARE(lines.mid(header + 1, 10),
             (QStringList{"Pass", "1 2", "Pass 1\u2660 2\u2666 4\u2660", "All Pass", "1", "five or more spades", "2",
                          "a weak jump", "Contract: 4\u2660 by North", "Bid the spade game; a [bracket] is no tag."}));
}

// A PDF that cannot be made replaces nothing.
void TestHandRecordPrinter::failureLeavesTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("old.pdf"));
    QVERIFY(SafeFile::write(path, "old").isEmpty());
    QCOMPARE(HandRecordPrinter({}, QStringLiteral("empty")).writePdf(path, QPageSize::A4),
             QStringLiteral("There are no boards to print."));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));

    const QString missing = m_dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
    const QString error =
        HandRecordPrinter(OutputBoards::session().boards, QStringLiteral("x")).writePdf(missing, QPageSize::A4);
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(missing));
}

TETRAHAND_TEST_MAIN(TestHandRecordPrinter)
#include "tst_handrecordprinter.moc"

/*
 * Tests the PBN hand record: how RecordFile reads boards with their tags, sections, commentary and
 * line ends, how PbnFile writes them back, and how RandomDealer deals. Text goes through
 * RecordFile::parseAs or RecordFile::read into a HandRecord of RecordBoards plus a header, and
 * PbnFile::serialize or saveFile writes it out again. Most tests require the written bytes to
 * equal the bytes read, with any problems reported by line. Edits made through RecordBoard setters
 * and AnalysisTags must change only their own tags, keep directives in the board they stood in and
 * leave the header alone. The last tests check the board cycle and the spread, repeatability and
 * completion of random deals.
 */
#include "analysistags.h"
#include "pbnfile.h"
#include "recordfile.h"
#include "randomdeal.h"
#include "testmain.h"
#include "tinydisk.h"

#include <QStringEncoder>

using Deck::Vulnerability;

namespace {

// North holds every ace, king, queen and jack, so card 1, the ace of spades, is North's wherever
// this deal is used.
const QString SampleDeal = QStringLiteral("N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432");

// A hand record as another program might write it: directives, commentary
// holding tag-like text, an unknown tag, auction and play sections, and a
// board that leans on "#" for its event.
const char RichFile[] =
    "% PBN 2.1\n"
    "% EXPORT\n"
    "%Creator: a scoring program\n"
    "\n"
    "{ Hand record of the club's Monday pairs. [Deal \"N:- - - -\"] is not a tag here. }\n"
    "[Event \"Monday Pairs\"]\n"
    "[Site \"Club\"]\n"
    "[Date \"2026.12.07\"]\n"
    "[Board \"1\"]\n"
    "[Dealer \"N\"]\n"
    "[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n"
    "[ScoringProgramsOwnTag \"x=1; y=\\\"2\\\"\"]\n"
    "[Declarer \"N\"]\n"
    "[Contract \"7NT\"]\n"
    "[Result \"13\"]\n"
    "[Auction \"N\"]\n"
    "7NT Pass Pass Pass\n"
    "[Play \"E\"]\n"
    "CJ C2 CA C7\n"
    "*\n"
    "; a comment line with [Deal \"E:- - - -\"] in it\n"
    "\n"
    "[Event \"#\"]\n"
    "[Board \"2\"]\n"
    "[Deal \"E:T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432 AKQJ.AKQ.AKQ.AKQ\"]\n"
    "{ East deals; N-S vulnerable by the cycle. }\n"
    "\n";

RecordFile::ReadResult read(const QString &text)
{
    // Encodes the text as UTF-8 and parses it as PBN, so the tests can write their input as
    // QString.
    return RecordFile::parseAs(RecordFile::Format::Pbn, text.toUtf8());
}

// Every tag of every board as "name=value" and its section, but those of
// the names given.
QStringList tagsBut(const HandRecord &record, const QStringList &names)
{
    QStringList tags;
    // Each kept tag adds its name=value and then its section lines, and "--" closes each board. A
    // tag or section line that changes or moves to another board therefore shows up as a
    // difference.
    for (const RecordBoard &board : record.boards) {
        for (const RecordBoard::Tag &tag : board.tags()) {
            if (!names.contains(tag.name, Qt::CaseInsensitive))
                tags << tag.name + u'=' + tag.value << board.sectionLines(tag.name);
        }
        tags << QStringLiteral("--");
    }
    return tags;
}

// Twenty table rows: declarers N, S, E and W, each in no trump, spades, hearts, diamonds and
// clubs.
const QString TableRows = QStringLiteral(
    "N NT 10\nN  S  9\nN  H  8\nN  D  7\nN  C  6\nS NT 10\nS  S  9\nS  H  8\nS  D  7\nS  C  6\n"
    "E NT  3\nE  S  4\nE  H  5\nE  D  6\nE  C  7\nW NT  3\nW  S  4\nW  H  5\nW  D  6\nW  C  7\n");

}

class TestHandRecord : public QObject {
    Q_OBJECT
private slots:
    void boardCycle_data();
    void boardCycle();
    void readingShapes_data();
    void readingShapes();
    void encodings_data();
    void encodings();
    void brokenBoardsKeepTheOthers();
    void roundTripIsByteForByte_data();
    void roundTripIsByteForByte();
    void editKeepsEverythingElse();
    void editsTouchNoOtherTag_data();
    void editsTouchNoOtherTag();
    void directivesStayInTheirBoard();
    void vulnerabilityWords_data();
    void vulnerabilityWords();
    void saveOnAFullDisk();
    void freshBoardsFollowTheCycle();
    void randomDealsAreFair();
    void keyGivesTheSameDeals();
    void completeKeepsPlacedCards();
};

void TestHandRecord::boardCycle_data()
{
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("dealer");
    QTest::addColumn<int>("vulnerability");
    const int n = Deck::North, e = Deck::East, s = Deck::South, w = Deck::West;
    const int none = int(Vulnerability::None), ns = int(Vulnerability::NS), ew = int(Vulnerability::EW),
              all = int(Vulnerability::All);
    // The sixteen-board cycle: the dealer turns N, E, S, W and the vulnerability follows this
    // pattern; board 17 starts it again.
    const int dealers[16] = {n, e, s, w, n, e, s, w, n, e, s, w, n, e, s, w};
    const int vulnerable[16] = {none, ns, ew, all, ns, ew, all, none, ew, all, none, ns, all, none, ns, ew};
    for (int board = 1; board <= 16; ++board)
        QTest::addRow("board %d", board) << board << dealers[board - 1] << vulnerable[board - 1];
    QTest::newRow("board 17 starts again") << 17 << n << none;
    // Board 36 is 2 × 16 + 4, so it takes board 4's West and All.
    QTest::newRow("board 36") << 36 << w << all;
}

void TestHandRecord::boardCycle()
{
    QFETCH(int, board);
    QFETCH(int, dealer);
    QFETCH(int, vulnerability);
    QCOMPARE(Deck::dealerOfBoard(board), dealer);
    QCOMPARE(int(Deck::vulnerabilityOfBoard(board)), vulnerability);
}

void TestHandRecord::readingShapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boards");
    QTest::addColumn<int>("number");        // of the last board
    QTest::addColumn<int>("dealer");
    QTest::addColumn<int>("vulnerability");
    QTest::addColumn<int>("holderOfSpadeAce");   // 0: the deal does not say

    const QString deal = QStringLiteral("[Deal \"") + SampleDeal + QStringLiteral("\"]\n");
    const int none = int(Vulnerability::None), all = int(Vulnerability::All), ns = int(Vulnerability::NS);
    // Dealer S and All on board 5 override the cycle, which would give North and NS.
    QTest::newRow("any tag order")
        << QStringLiteral("[Vulnerable \"All\"]\n") + deal + QStringLiteral("[Dealer \"S\"]\n[Board \"5\"]\n") << 1
        << 5 << int(Deck::South) << all << int(Deck::North);
    // Board 2 without those tags takes the cycle's East and NS.
    QTest::newRow("no dealer or vulnerability: the cycle")
        << QStringLiteral("[Board \"2\"]\n") + deal << 1 << 2 << int(Deck::East) << ns << int(Deck::North);
    // '?' falls back to the cycle: board 4 gives West and All.
    QTest::newRow("question marks: the cycle")
        << QStringLiteral("[Board \"4\"]\n[Dealer \"?\"]\n[Vulnerable \"?\"]\n") + deal << 1 << 4 << int(Deck::West)
        << all << int(Deck::North);
    // Love, and "-" in the next row, both read as no one vulnerable; Both reads as All.
    QTest::newRow("Love") << QStringLiteral("[Board \"4\"]\n[Vulnerable \"Love\"]\n") + deal << 1 << 4
                          << int(Deck::West) << none << int(Deck::North);
    QTest::newRow("dash") << QStringLiteral("[Board \"4\"]\n[Vulnerable \"-\"]\n") + deal << 1 << 4 << int(Deck::West)
                          << none << int(Deck::North);
    QTest::newRow("Both") << QStringLiteral("[Board \"1\"]\n[Vulnerable \"Both\"]\n") + deal << 1 << 1
                          << int(Deck::North) << all << int(Deck::North);
    // Text in braces, even over two lines, and text after ';' are not read, so only the last Deal
    // counts; with no Board tag, the number reads 0.
    QTest::newRow("commented-out deals are not tags")
        << QStringLiteral("{ [Deal \"E:AKQJ.AKQ.AKQ.AKQ - - -\"]\nover two lines }\n; [Deal \"S:AKQJ.AKQ.AKQ.AKQ - - -\"]\n")
               + deal
        << 1 << 0 << int(Deck::North) << none << int(Deck::North);
    // The deal starts at East, so its third hand, which holds the spade ace, is West's; board 3's
    // cycle gives South and EW.
    QTest::newRow("CRLF") << QStringLiteral("[Board \"3\"]\r\n[Deal \"E:- - AKQJ.AKQ.AKQ.AKQ -\"]\r\n\r\n") << 1 << 3
                          << int(Deck::South) << int(Vulnerability::EW) << int(Deck::West);
    // Lone CRs end the lines, and the empty line between them separates two boards; the second
    // board has no deal, hence 0.
    QTest::newRow("CR") << QStringLiteral("[Board \"1\"]\r[Deal \"S:AKQJ.AKQ.AKQ.AKQ - - -\"]\r\r[Board \"2\"]\r") << 2
                        << 2 << int(Deck::East) << ns << 0;
    // Starting from West, the second hand is North's; the three hands given as '-' hold no cards.
    QTest::newRow("hands not given stay undealt")
        << QStringLiteral("[Deal \"W:- AKQJ.AKQ.AKQ.AKQ - -\"]\n") << 1 << 0 << int(Deck::North) << none
        << int(Deck::North);
    // '#' copies East from board 7 instead of board 8's cycle dealer, West; the vulnerability, not
    // given, still follows board 8's cycle: none.
    QTest::newRow("hash repeats the previous board")
        << QStringLiteral("[Board \"7\"]\n[Dealer \"E\"]\n") + deal + QStringLiteral("\n[Board \"8\"]\n[Dealer \"#\"]\n")
        << 2 << 8 << int(Deck::East) << none << 0;
    // The blank line inside the braces does not end board 9.
    QTest::newRow("blank lines inside commentary do not end a board")
        << QStringLiteral("[Board \"9\"]\n{ first line\n\nafter a blank line }\n") + deal << 1 << 9 << int(Deck::North)
        << int(Vulnerability::EW) << int(Deck::North);
}

void TestHandRecord::readingShapes()
{
    QFETCH(QString, text);
    QFETCH(int, boards);
    QFETCH(int, number);
    QFETCH(int, dealer);
    QFETCH(int, vulnerability);
    QFETCH(int, holderOfSpadeAce);

    const RecordFile::ReadResult result = read(text);
    QVERIFY2(result.problems.isEmpty(), qPrintable(PbnFile::problemList(result.problems)));
    QCOMPARE(result.record.boards.size(), boards);
    const RecordBoard &board = result.record.boards.last();
    QCOMPARE(board.number(), number);
    QCOMPARE(board.dealer(), dealer);
    QCOMPARE(int(board.vulnerability()), vulnerability);
    const auto dealt = board.deal();
    // 0 stands for a board with no deal, matching the data rows.
    QCOMPARE(dealt ? dealt->seatOfCard[1] : 0, holderOfSpadeAce);
    // Every shape, CR and CRLF included, must be written back exactly as read.
    QCOMPARE(PbnFile::serialize(result.record), text.toUtf8());
}

void TestHandRecord::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("encoding");

    // Accented letters and a spade symbol, which need more than ASCII.
    const QString event = QStringLiteral("Coupe d'\u00e9t\u00e9 \u2660");
    const QString file = QStringLiteral("[Event \"%1\"]\n[Deal \"%2\"]\n").arg(event, SampleDeal);
    QTest::newRow("UTF-8") << file.toUtf8() << event << QByteArray("UTF-8");
    QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xEF\xBB\xBF") + file.toUtf8() << event
                                                  << QByteArray("UTF-8");
    // Little-endian UTF-16 with its byte order mark in front.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-16 with a byte order mark") << QByteArray(utf16(file)) << event << QByteArray("UTF-16LE");

    // Without the spade symbol, which ISO-8859-1 cannot encode.
    const QString latinEvent = QStringLiteral("Coupe d'\u00e9t\u00e9");
    const QString latin = QStringLiteral("[Event \"%1\"]\n[Deal \"%2\"]\n").arg(latinEvent, SampleDeal);
    // The %Content-type directive names the charset.
    QTest::newRow("declared ISO-8859-1")
        << QByteArray("%Content-type: text/x-pbn; charset=ISO-8859-1\n") + latin.toLatin1() << latinEvent
        << QByteArray("ISO-8859-1");
    // The same bytes, undeclared, are not valid UTF-8 and are read as ISO-8859-1.
    QTest::newRow("not UTF-8: ISO-8859-1") << latin.toLatin1() << latinEvent << QByteArray("ISO-8859-1");
}

void TestHandRecord::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, event);
    QFETCH(QByteArray, encoding);
    const RecordFile::ReadResult result = RecordFile::parseAs(RecordFile::Format::Pbn, bytes);
    QCOMPARE(result.record.boards.size(), 1);
    QCOMPARE(result.record.boards.first().value(QStringLiteral("Event")), event);
    QVERIFY(result.record.boards.first().deal().has_value());
    // The record keeps the encoding it was read in, so serialize writes the same bytes, mark
    // included.
    QCOMPARE(result.record.encoding, encoding);
    QCOMPARE(PbnFile::serialize(result.record), bytes);
}

// Each problem is reported with its line, and every board that could be
// read is kept, the broken ones too.
void TestHandRecord::brokenBoardsKeepTheOthers()
{
    // Board 2 gives the same hand twice, board 3's Board tag lacks its ']', and board 4's deal
    // stops short of four hands.
    const QString text = QStringLiteral(
        "[Board \"1\"]\n[Deal \"%1\"]\n\n"
        "[Board \"2\"]\n[Deal \"N:AKQJ.AKQ.AKQ.AKQ AKQJ.AKQ.AKQ.AKQ - -\"]\n\n"
        "[Board \"3\"\n[Deal \"%1\"]\n\n"
        "[Board \"4\"]\n[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9\"]\n\n"
        "[Board \"5\"]\n[Deal \"%1\"]\n").arg(SampleDeal);
    const RecordFile::ReadResult result = read(text);
    QCOMPARE(result.record.boards.size(), 5);
    QList<int> lines;
    for (const PbnFile::Problem &problem : result.problems)
        lines << problem.line;
    QCOMPARE(lines, (QList<int>{5, 7, 11}));
    // Board 2's problem mentions the ace of spades, the first card that both of its hands hold.
    QVERIFY(result.problems[0].text.contains(QStringLiteral("ace of spades")));
    QVERIFY(result.record.boards[0].deal().has_value());
    // A board whose deal is refused is kept, but without a deal.
    QVERIFY(!result.record.boards[1].deal().has_value());
    // The unclosed tag does not cost the later boards their numbers.
    QCOMPARE(result.record.boards[4].number(), 5);
    QCOMPARE(PbnFile::serialize(result.record), text.toUtf8());
}

void TestHandRecord::roundTripIsByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray lf(RichFile);
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QTest::newRow("LF") << lf;
    QTest::newRow("CRLF") << crlf;
    // chopped(2) removes the two final newlines, so the file ends on the commentary's '}'.
    QTest::newRow("no line end at the end") << lf.chopped(2);
    // A no-break space of zero width right behind the byte order mark is
    // text, not a second mark.
    const QByteArray utf8Mark("\xEF\xBB\xBF");
    QTest::newRow("UTF-8, the mark twice") << utf8Mark + utf8Mark + lf;
    // Marks for UTF-16LE, UTF-16BE and UTF-32LE, each written twice before text the encoder writes
    // without a mark.
    const QList<std::pair<QStringConverter::Encoding, QByteArray>> marks = {
        {QStringConverter::Utf16LE, QByteArray("\xFF\xFE")},
        {QStringConverter::Utf16BE, QByteArray("\xFE\xFF")},
        {QStringConverter::Utf32LE, QByteArray("\xFF\xFE\0\0", 4)},
    };
    for (const auto &[encoding, mark] : marks) {
        QStringEncoder encoder(encoding);
        QTest::addRow("%s, the mark twice", QStringConverter::nameForEncoding(encoding))
            << mark + mark + QByteArray(encoder(QString::fromUtf8(lf)));
    }
}

void TestHandRecord::roundTripIsByteForByte()
{
    QFETCH(QByteArray, bytes);
    const RecordFile::ReadResult result = RecordFile::parseAs(RecordFile::Format::Pbn, bytes);
    QVERIFY2(result.problems.isEmpty(), qPrintable(PbnFile::problemList(result.problems)));
    // Whatever the encoding, marks and line ends, the same two boards come out.
    QCOMPARE(result.record.boards.size(), 2);
    // Board 2's Event "#" takes the previous board's Monday Pairs.
    QCOMPARE(result.record.boards[1].value(QStringLiteral("Event")), QStringLiteral("Monday Pairs"));
    // Escaped quotes in an unknown tag's value are unescaped on reading.
    QCOMPARE(result.record.boards[0].value(QStringLiteral("ScoringProgramsOwnTag")), QStringLiteral("x=1; y=\"2\""));
    QCOMPARE(result.record.boards[1].dealer(), int(Deck::East));
    // Board 2's deal starts at East, so its fourth hand, which holds the spade ace, is North's.
    QCOMPARE(result.record.boards[1].deal()->seatOfCard[1], int(Deck::North));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("monday.pbn"));
    // saveFile returns an empty string on success; reading the saved file back by path must give
    // the same bytes again.
    QCOMPARE(PbnFile::saveFile(path, result.record), QString());
    const RecordFile::ReadResult again = RecordFile::read(path);
    QVERIFY(again.ok());
    QCOMPARE(PbnFile::serialize(again.record), bytes);
}

void TestHandRecord::editKeepsEverythingElse()
{
    RecordFile::ReadResult result = RecordFile::parseAs(RecordFile::Format::Pbn, QByteArray(RichFile));
    RecordBoard &board = result.record.boards[0];
    const QString before = board.text();
    // Both edits change their tag in place: the Dealer and Event lines stay where they are, and
    // the quotes in the new event are written escaped.
    board.setDealer(Deck::West);
    board.setValue(QStringLiteral("Event"), QStringLiteral("Monday \"Open\" Pairs"));
    QVERIFY(board.edited());
    QString expected = before;
    expected.replace(QStringLiteral("[Dealer \"N\"]"), QStringLiteral("[Dealer \"W\"]"));
    expected.replace(QStringLiteral("[Event \"Monday Pairs\"]"), QStringLiteral("[Event \"Monday \\\"Open\\\" Pairs\"]"));
    QCOMPARE(board.text(), expected);
    // value() gives the text unescaped.
    QCOMPARE(board.value(QStringLiteral("Event")), QStringLiteral("Monday \"Open\" Pairs"));

    // A tag the board lacks goes before its deal, in the board's line ends;
    // the tags after it are still found.
    RecordBoard &second = result.record.boards[1];
    second.setVulnerability(Vulnerability::All);
    QVERIFY(second.text().contains(QStringLiteral("[Board \"2\"]\n[Vulnerable \"All\"]\n[Deal \"E:")));
    QCOMPARE(int(second.vulnerability()), int(Vulnerability::All));
    second.setDealer(Deck::South);
    // Changing the dealer does not move the cards: the deal still starts at East, and the spade
    // ace stays North's.
    QCOMPARE(second.deal()->seatOfCard[1], int(Deck::North));
    // The commentary and the blank line that close the board stay at its end.
    QVERIFY(second.text().endsWith(QStringLiteral("{ East deals; N-S vulnerable by the cycle. }\n\n")));

    // Written and read again, the edits hold and nothing else moved.
    const RecordFile::ReadResult again = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(result.record));
    QCOMPARE(again.record.boards.size(), 2);
    QCOMPARE(again.record.boards[0].text(), board.text());
    QCOMPARE(again.record.boards[1].dealer(), int(Deck::South));
    // The header keeps the file's directives in their order.
    QVERIFY(again.record.header.startsWith(QStringLiteral("% PBN 2.1\n% EXPORT\n%Creator")));
}

// Whatever surrounds a tag (a section, commentary, a tag further on the same
// line), editing it changes that tag alone: written and read again, every
// other tag is there with its value.
void TestHandRecord::editsTouchNoOtherTag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("edit");

    const QString head = QStringLiteral("[Event \"Club\"]\n[Board \"1\"]\n[Deal \"%1\"]\n").arg(SampleDeal);
    const QString table = QStringLiteral("[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n") + TableRows;
    // '*' and a ParContract tag follow the rows on one line of text, and that tag must still be
    // found.
    QTest::newRow("a tag after a table, on a line of its own text")
        << head + table + QStringLiteral("* [ParContract \"NS 4H\"]\n[OptimumScore \"NS 420\"]\n") << "analysis";
    // The table comes before any board tag, and the Event and Deal tags sit on the line of its
    // last row.
    QTest::newRow("the table first, then the other tags on its last line")
        << table.chopped(1) + QStringLiteral(" [Event \"Club\"] [Deal \"%1\"]\n").arg(SampleDeal) << "analysis";
    // A commentary opened on the last row holds a ParContract that is not a tag; the Result after
    // it is a real one.
    QTest::newRow("commentary opened in a table, a tag-like text inside")
        << head + table.chopped(1) + QStringLiteral(" { worked out by hand\n[ParContract \"fake\"] }\n[Result \"9\"]\n")
        << "analysis";
    // Text after ';' on the last row is a comment, so its Site is not a tag.
    QTest::newRow("a comment in a table") << head + table.chopped(1) + QStringLiteral(" ; [Site \"x\"]\n[Result \"9\"]\n")
                                          << "analysis";
    // Three tags share one line, and the edited Dealer is in the middle.
    QTest::newRow("two tags on one line, the second edited")
        << QStringLiteral("[Board \"1\"] [Dealer \"N\"] [Event \"Club\"]\n[Deal \"%1\"]\n").arg(SampleDeal) << "dealer";
    // A new Result tag must not end up inside the auction section.
    QTest::newRow("a new tag after an auction, no deal")
        << QStringLiteral("[Board \"1\"]\n[Auction \"N\"]\n1S Pass Pass Pass\n") << "result";
    // The table tag is followed on its line by the first seven characters of a row.
    QTest::newRow("a table's tag with text after it")
        << head + QStringLiteral("[OptimumResultTable \"x\"] %1\n[Result \"9\"]\n").arg(TableRows.left(7)) << "analysis";
    QTest::newRow("the par taken from after a table")
        << head + table + QStringLiteral("* [ParContract \"NS 4H\"]\n[OptimumScore \"NS 420\"]\n") << "no analysis";
    QTest::newRow("text after the last tag on its line") << head + QStringLiteral("[Own \"x\"] and more\n") << "analysis";
    // A commentary left open to the end of the text hides the Fake tag on the next line.
    QTest::newRow("commentary never closed after the last tag")
        << head + QStringLiteral("[Own \"x\"]%{ never closed\n[Fake \"y\"]\n") << "analysis";
    // The new value contains a line break followed by tag-like text.
    QTest::newRow("a line break in a new value")
        << head << "event with a line break";
    // A '%' line after the play section holds tag-like text, which must stay a directive.
    QTest::newRow("a directive line after the last section, a tag-like text inside")
        << head + QStringLiteral("[Play \"E\"]\nCJ C2 CA *\n% not a tag: [Deal \"N:- - - -\"]\n") << "analysis";
    // The header is the "%" lines before the first board: directives the
    // first board held must not become the file's once its first tag goes.
    QTest::newRow("the first board's first tag taken away, directives after it")
        << QStringLiteral("% PBN 2.1\n[OptimumScore \"NS 0\"]\n% EXPORT\n% by hand\n[Board \"1\"]\n[Deal \"%1\"]\n")
               .arg(SampleDeal)
        << "dealer";
    // Here the directive stands before a line that holds two tags and opens a section.
    QTest::newRow("the first board's first tag taken away, directives before two tags and a section")
        << QStringLiteral("[ParContract \"NS 4H\"]\n% EXPORT\n[Board \"1\"] [Auction \"W\"]\n1S Pass Pass Pass\n") << "dealer";
    // Here a table follows the directive, and the Board tag comes after the table rows.
    QTest::newRow("the first board's first tag taken away, directives before a table")
        << QStringLiteral("[ParContract \"NS 4H\"]\n% EXPORT\n") + table + QStringLiteral("[Board \"1\"]\n") << "dealer";
}

void TestHandRecord::editsTouchNoOtherTag()
{
    QFETCH(QString, text);
    QFETCH(QString, edit);
    RecordFile::ReadResult result = read(text);
    QCOMPARE(result.record.boards.size(), 1);
    // The record as first read, to compare with after the edit.
    const HandRecord before = result.record;
    RecordBoard &board = result.record.boards[0];
    QStringList edited;
    if (edit == QLatin1String("analysis")) {
        // Only the par is set; the trick values are whatever a default BoardAnalysis holds.
        BoardAnalysis analysis;
        analysis.optimumScore = QStringLiteral("NS 110");
        analysis.parContract = QStringLiteral("NS 1S");
        AnalysisTags::write(board, analysis);
        // Each branch lists the tags its edit may change or remove, and only those are left out of
        // the comparison.
        edited = QStringList{"OptimumResultTable", "OptimumScore", "ParContract", "DoubleDummyTricks"};
    } else if (edit == QLatin1String("no analysis")) {
        AnalysisTags::remove(board);
        edited = QStringList{"OptimumResultTable", "OptimumScore", "ParContract", "DoubleDummyTricks"};
    } else if (edit == QLatin1String("dealer")) {
        board.setDealer(Deck::West);
        // Changing the dealer may take the par tags away as well, so they are left out too.
        edited = QStringList{"Dealer", "OptimumScore", "ParContract"};
    } else if (edit == QLatin1String("result")) {
        board.setValue(QStringLiteral("Result"), QStringLiteral("9"));
        edited = QStringList{"Result"};
    } else {
        board.setValue(QStringLiteral("Event"), QStringLiteral("Club\n[Deal \"N:- - - -\"]"));
        edited = QStringList{"Event"};
    }
    const RecordFile::ReadResult again = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(result.record));
    // The edit may add no problems: the count must equal that from reading the unedited text,
    // which some rows already have.
    QVERIFY2(again.problems.size() == read(text).problems.size(), qPrintable(PbnFile::problemList(again.problems)));
    // Every other tag keeps its value, its section lines and its board.
    QCOMPARE(tagsBut(again.record, edited), tagsBut(before, edited));
    QCOMPARE(again.record.header, before.header);
    QCOMPARE(again.record.boards.size(), 1);
    const RecordBoard &back = again.record.boards.first();
    // Every directive stays in the board.
    for (const QString &line : QString::fromUtf8(before.boards.first().utf8()).split(u'\n')) {
        if (line.startsWith(u'%'))
            QVERIFY2(QString::fromUtf8(back.utf8()).contains(line), qPrintable(line));
    }
    if (edit == QLatin1String("analysis")) {
        QCOMPARE(AnalysisTags::read(back)->parContract, QStringLiteral("NS 1S"));
    } else if (edit == QLatin1String("result")) {
        QCOMPARE(back.value(QStringLiteral("Result")), QStringLiteral("9"));
        QCOMPARE(back.sectionLines(QStringLiteral("Auction")), QStringList{"1S Pass Pass Pass"});
    } else if (edit == QLatin1String("event with a line break")) {
        // The line break comes back as a blank, so the tag-like text stays inside the Event value.
        QCOMPARE(back.value(QStringLiteral("Event")), QStringLiteral("Club [Deal \"N:- - - -\"]"));
    }
}

// A board whose only tag goes keeps its directives, before the empty line
// that ends it; the next board is as it was.
void TestHandRecord::directivesStayInTheirBoard()
{
    // Board 1 holds one tag, OptimumScore, between the header line and its own directive; board 2
    // follows after a blank line.
    const QString text = QStringLiteral("% PBN 2.1\n[OptimumScore \"NS 0\"]\n% EXPORT\n\n[Event \"#\"]\n[Board \"2\"]\n");
    RecordFile::ReadResult result = read(text);
    QCOMPARE(result.record.boards.size(), 2);
    // Board 2's bytes, to check that they do not change.
    const QByteArray second = result.record.boards[1].utf8();
    result.record.boards[0].setVulnerability(Deck::Vulnerability::NS);
    const RecordFile::ReadResult again = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(result.record));
    QCOMPARE(again.record.header, result.record.header);
    QCOMPARE(again.record.boards.size(), 2);
    // The new vulnerability drops the par, so Vulnerable takes the place of the only tag, and the
    // directive and the blank line stay in board 1.
    QCOMPARE(again.record.boards[0].utf8(), QByteArray("[Vulnerable \"NS\"]\n% EXPORT\n\n"));
    QCOMPARE(again.record.boards[1].utf8(), second);
}

void TestHandRecord::vulnerabilityWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("vulnerability");   // -1: not understood, told
    QTest::newRow("NS") << "NS" << int(Vulnerability::NS);
    // Hyphens, lower case and a trailing blank are accepted.
    QTest::newRow("N-S") << "N-S" << int(Vulnerability::NS);
    QTest::newRow("N-S and a blank") << "N-S " << int(Vulnerability::NS);
    QTest::newRow("E-W") << "E-W" << int(Vulnerability::EW);
    QTest::newRow("ew") << "ew" << int(Vulnerability::EW);
    QTest::newRow("Both") << "Both" << int(Vulnerability::All);
    QTest::newRow("Love") << "Love" << int(Vulnerability::None);
    // '?' uses board 3's cycle, which gives EW.
    QTest::newRow("unknown") << "?" << int(Vulnerability::EW);
    QTest::newRow("not understood") << "Vul" << -1;
    // NE is refused like any other word not in the list.
    QTest::newRow("NE") << "NE" << -1;
}

// A word nobody understands is told with its line, and the board keeps
// the cycle's vulnerability only as a stand-in.
void TestHandRecord::vulnerabilityWords()
{
    QFETCH(QString, word);
    QFETCH(int, vulnerability);
    const RecordFile::ReadResult result =
        read(QStringLiteral("[Board \"3\"]\n[Vulnerable \"%1\"]\n[Deal \"%2\"]\n").arg(word, SampleDeal));
    QCOMPARE(result.record.boards.size(), 1);
    if (vulnerability >= 0) {
        QVERIFY2(result.problems.isEmpty(), qPrintable(PbnFile::problemList(result.problems)));
        QCOMPARE(int(result.record.boards.first().vulnerability()), vulnerability);
    } else {
        QCOMPARE(result.problems.size(), 1);
        // The problem points at the Vulnerable tag's line.
        QCOMPARE(result.problems.first().line, 2);
        QCOMPARE(result.problems.first().text,
                 QStringLiteral("The vulnerability \"%1\" is not understood: it is one of None, NS, EW and All.")
                     .arg(word));
    }
}

// A save that does not fit says so and leaves the old file as it was.
void TestHandRecord::saveOnAFullDisk()
{
    TestSupport::TinyDisk disk;
    TETRAHAND_REQUIRE_TINY_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("monday.pbn"));
    RecordFile::ReadResult result = RecordFile::parseAs(RecordFile::Format::Pbn, QByteArray(RichFile));
    // The first save fits and writes RichFile byte for byte.
    QCOMPARE(PbnFile::saveFile(path, result.record), QString());
    // fill() returns an error text, which is empty when the disk was filled.
    const QString filled = disk.fill();
    QVERIFY2(filled.isEmpty(), qPrintable(filled));

    // Thirty-seven fresh boards, numbered 3 to 39, make the record too large for the space left.
    RandomDealer dealer(3);
    for (int n = 3; n < 40; ++n)
        result.record.append(RecordBoard::fresh(n, dealer.deal()));
    // The message names the path in native separators and gives the system's error.
    QCOMPARE(PbnFile::saveFile(path, result.record),
             QStringLiteral("The hand record could not be saved to \"%1\": No space left on device")
                 .arg(QDir::toNativeSeparators(path)));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The failed save must leave the earlier file intact.
    QCOMPARE(kept.readAll(), QByteArray(RichFile));
}

void TestHandRecord::freshBoardsFollowTheCycle()
{
    const Deal deal = Pbn::parseDeal(SampleDeal).deal;
    // By the cycle, board 6 is dealt by East with EW vulnerable, and its Deal tag starts at the
    // dealer.
    const RecordBoard board = RecordBoard::fresh(6, deal);
    QCOMPARE(board.number(), 6);
    QCOMPARE(board.dealer(), int(Deck::East));
    QCOMPARE(int(board.vulnerability()), int(Vulnerability::EW));
    QCOMPARE(board.value(QStringLiteral("Deal")).left(2), QStringLiteral("E:"));
    QCOMPARE(*board.deal(), deal);
    // Read back from its own text, it is the same board.
    HandRecord record = HandRecord::fresh();
    record.boards << board;
    const RecordFile::ReadResult again = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(record));
    QCOMPARE(again.record.boards.size(), 1);
    QCOMPARE(again.record.boards.first().text(), board.text());
    // Serializing what was read back gives the same bytes as the first serialization.
    QCOMPARE(PbnFile::serialize(again.record), PbnFile::serialize(record));
}

// Over many deals from a fixed key, each seat receives each card about a
// quarter of the time. With 20,000 deals a count is 5,000 with a standard
// deviation of 61; the bounds are six of those, and the key is fixed, so
// the test cannot flake.
void TestHandRecord::randomDealsAreFair()
{
    RandomDealer dealer(20261212);
    constexpr int Deals = 20000;
    // Indexed directly by card number 1 to 52 and by seat up to South; row 0 stays unused.
    std::array<std::array<int, Deck::South + 1>, Deck::CardCount + 1> counts{};
    for (int i = 0; i < Deals; ++i) {
        const Deal deal = dealer.deal();
        // Every deal must place all 52 cards.
        QVERIFY(deal.isComplete());
        for (int card = 1; card <= Deck::CardCount; ++card)
            ++counts[card][deal.seatOfCard[card]];
    }
    for (int card = 1; card <= Deck::CardCount; ++card) {
        for (int seat = Deck::North; seat <= Deck::South; ++seat) {
            // 370 is just over six standard deviations, 6 × 61 = 366, from the expected 5,000.
            QVERIFY2(qAbs(counts[card][seat] - Deals / 4) < 370,
                     qPrintable(QStringLiteral("card %1 seat %2: %3").arg(card).arg(seat).arg(counts[card][seat])));
        }
    }
}

void TestHandRecord::keyGivesTheSameDeals()
{
    // Two dealers with key 7 must agree deal by deal; key 8 must give at least one different deal
    // in ten.
    RandomDealer first(7), second(7), other(8);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        const Deal deal = first.deal();
        QCOMPARE(second.deal(), deal);
        differs = differs || other.deal() != deal;
    }
    QVERIFY(differs);
}

void TestHandRecord::completeKeepsPlacedCards()
{
    RandomDealer dealer(1);
    Deal partial;
    for (int card = 1; card <= 13; ++card)
        partial.seatOfCard[card] = Deck::North;   // all the spades
    // Fourteen cards are placed, and complete must deal the remaining 38 without moving them.
    partial.seatOfCard[14] = Deck::West;          // the ace of hearts
    const auto deal = dealer.complete(partial);
    QVERIFY(deal && deal->isComplete());
    for (int card = 1; card <= 14; ++card)
        QCOMPARE(deal->seatOfCard[card], partial.seatOfCard[card]);

    for (int card = 15; card <= 28; ++card)
        partial.seatOfCard[card] = Deck::East;    // fourteen
    // East now has fourteen cards, more than a hand holds, so the deal cannot be completed.
    QVERIFY(!dealer.complete(partial));
}

TETRAHAND_TEST_MAIN(TestHandRecord)
#include "tst_handrecord.moc"

/*
 * Renders parsed boards with textDiagram and compares the result character for character: whole
 * diagrams, the tail that follows the hands (auction, notes and contract), and the first line of a
 * deal that has no board number. The same file checks three BoardFacts helpers: the title built
 * from a record's Event, Site and Date, that title turned into a file name, and the parsing of
 * board ranges into indexes. Boards come either from short PBN-style texts passed to
 * OutputBoards::parse or from the fixed session and board seven. In the Letters style the output
 * must hold nothing but ASCII.
 */
#include "outputboards.h"
#include "testmain.h"
#include "textdiagram.h"

// The text diagram as a reader of a forum post sees it, character for
// character.
class TestTextDiagram : public QObject {
    Q_OBJECT
private slots:
    void wholeDiagram_data();
    void wholeDiagram();
    void auctionAndContract_data();
    void auctionAndContract();
    void facts_data();
    void facts();
    void titles_data();
    void titles();
    void titlesAsFileNames_data();
    void titlesAsFileNames();
    void boardRanges_data();
    void boardRanges();
};

void TestTextDiagram::wholeDiagram_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");

    // A suit with no cards shows "-", a T in the deal prints as 10, and the table lists NT and
    // then the suits, one row of tricks per seat; the par line spells its contract with the letter
    // S even in the colour style.
    QTest::newRow("symbols, voids, tens, table and par")
        << QByteArray(OutputBoards::SevenText) << int(SuitStyle::Colour)
        << QStringLiteral("Board 7   Dealer: South   Vul: Both\n"
                          "\n"
                          "                 North (13)\n"
                          "                 \u2660 A K 10 5\n"
                          "                 \u2665 Q J 10 9 8\n"
                          "                 \u2666 -\n"
                          "                 \u2663 K 10 3 2\n"
                          "West (1)                          East (20)\n"
                          "\u2660 -                               \u2660 Q J 9 8\n"
                          "\u2665 4 3 2                           \u2665 A K\n"
                          "\u2666 4 3 2                           \u2666 A K Q J 10 9 8\n"
                          "\u2663 J 9 8 7 6 5 4                   \u2663 -\n"
                          "                 South (6)\n"
                          "                 \u2660 7 6 4 3 2\n"
                          "                 \u2665 7 6 5\n"
                          "                 \u2666 7 6 5\n"
                          "                 \u2663 A Q\n"
                          "\n"
                          "    NT   \u2660   \u2665   \u2666   \u2663\n"
                          "N    5  10   9   2   6\n"
                          "S    5  10   9   2   6\n"
                          "E    8   3   4  11   7\n"
                          "W    8   3   4  11   7\n"
                          "Par: NS 4S (NS 620)\n");
    // Short hands keep the hands 12 columns apart; no table, no par.
    QTest::newRow("letters, no table")
        << QByteArray("[Board \"14\"]\n[Dealer \"E\"]\n[Vulnerable \"None\"]\n"
                      "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n\n")
        << int(SuitStyle::Letters)
        << QStringLiteral("Board 14   Dealer: East   Vul: None\n"
                          "\n"
                          "            North (37)\n"
                          "            S A K Q J\n"
                          "            H A K Q\n"
                          "            D A K Q\n"
                          "            C A K Q\n"
                          "West (0)                East (3)\n"
                          "S 4 3 2                 S 10 9 8\n"
                          "H 4 3 2                 H J 10 9\n"
                          "D 4 3 2                 D J 10 9\n"
                          "C 5 4 3 2               C J 10 9 8\n"
                          "            South (0)\n"
                          "            S 7 6 5\n"
                          "            H 8 7 6 5\n"
                          "            D 8 7 6 5\n"
                          "            C 7 6\n");
    // A board whose deal gives only North: the others keep their places.
    QTest::newRow("hands not given")
        << QByteArray("[Board \"2\"]\n[Deal \"N:AKQJ.AKQ.AKQ.AKQ - - -\"]\n\n") << int(SuitStyle::Letters)
        << QStringLiteral("Board 2   Dealer: East   Vul: N-S\n"
                          "\n"
                          "            North (37)\n"
                          "            S A K Q J\n"
                          "            H A K Q\n"
                          "            D A K Q\n"
                          "            C A K Q\n"
                          "West                    East\n"
                          "S                       S\n"
                          "H                       H\n"
                          "D                       D\n"
                          "C                       C\n"
                          "            South\n"
                          "            S\n"
                          "            H\n"
                          "            D\n"
                          "            C\n");
}

void TestTextDiagram::wholeDiagram()
{
    QFETCH(QByteArray, board);
    QFETCH(int, style);
    QFETCH(QString, expected);
    const QString text = textDiagram(OutputBoards::parse(board).boards.first(), SuitStyle(style));
    QCOMPARE(text, expected);
    // In the Letters style every character must be ASCII, so no suit symbol or other non-ASCII
    // character may slip into the text.
    if (SuitStyle(style) == SuitStyle::Letters) {
        for (QChar c : text)
            QVERIFY2(c.unicode() < 128, qPrintable(text));
    }
}

// The main window's deal is no numbered board: no number, its own dealer
// and vulnerability.
// What follows the hands (and the table, which these boards lack): the
// auction in columns from West, the notes, and the contract line last.
void TestTextDiagram::auctionAndContract_data()
{
    QTest::addColumn<QByteArray>("tags");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");

    // Each column is seven characters wide, West first, and the first call sits under the dealer,
    // so with South dealing three empty columns come before 1S; "AP" is written out as "All Pass".
    QTest::newRow("South declares, all pass")
        << QByteArray("[Dealer \"S\"]\n[Auction \"S\"]\n1S Pass 2S Pass\n4S AP\n") << int(SuitStyle::Letters)
        << QStringLiteral("West   North  East   South\n"
                          "                     1S\n"
                          "Pass   2S     Pass   4S\n"
                          "All Pass\n"
                          "\n"
                          "Contract: 4S by South\n");
    // The three passes after a double close the auction on the same row, and the contract carries
    // the X; NT stays as letters in the colour style.
    QTest::newRow("doubled notrump, symbols")
        << QByteArray("[Dealer \"W\"]\n[Auction \"W\"]\n3NT X Pass Pass\nPass\n") << int(SuitStyle::Colour)
        << QStringLiteral("West   North  East   South\n"
                          "3NT    X      All Pass\n"
                          "\n"
                          "Contract: 3NTX by West\n");
    // In the colour style the suit symbol stands in both the calls and the contract, with XX after
    // it.
    QTest::newRow("redoubled in symbols")
        << QByteArray("[Dealer \"N\"]\n[Auction \"N\"]\n1H X XX AP\n") << int(SuitStyle::Colour)
        << QStringLiteral("West   North  East   South\n"
                          "       1\u2665     X      XX\n"
                          "All Pass\n"
                          "\n"
                          "Contract: 1\u2665XX by North\n");
    // Four passes are each written out rather than shown as "All Pass", and there is no declarer
    // to name.
    QTest::newRow("passed out")
        << QByteArray("[Dealer \"E\"]\n[Auction \"E\"]\nPass Pass Pass Pass\n") << int(SuitStyle::Letters)
        << QStringLiteral("West   North  East   South\n"
                          "              Pass   Pass\n"
                          "Pass   Pass\n"
                          "\n"
                          "Contract: passed out\n");
    // "=1=" becomes "(1)" after the call and its note follows the auction; "2S!" keeps its mark
    // and adds no note, because it has none.
    QTest::newRow("alerts, a note and an alert without one")
        << QByteArray("[Dealer \"N\"]\n[Auction \"N\"]\n1NT Pass 2H =1= Pass\n2S! Pass 4S AP\n"
                      "[Note \"1:transfer to spades\"]\n")
        << int(SuitStyle::Letters)
        << QStringLiteral("West   North  East   South\n"
                          "       1NT    Pass   2H(1)\n"
                          "Pass   2S!    Pass   4S\n"
                          "All Pass\n"
                          "(1) transfer to spades\n"
                          "\n"
                          "Contract: 4S by North\n");
    // An auction that has not ended still gets its contract line, saying none has been reached.
    QTest::newRow("an auction under way")
        << QByteArray("[Dealer \"W\"]\n[Auction \"W\"]\n1C Pass\n") << int(SuitStyle::Letters)
        << QStringLiteral("West   North  East   South\n"
                          "1C     Pass\n"
                          "\n"
                          "Contract: not yet reached\n");
    // Declarer and Contract tags without an Auction give the contract line alone, with no column
    // header.
    QTest::newRow("a contract without an auction")
        << QByteArray("[Dealer \"N\"]\n[Declarer \"E\"]\n[Contract \"4HX\"]\n") << int(SuitStyle::Letters)
        << QStringLiteral("Contract: 4HX by East\n");
}

void TestTextDiagram::auctionAndContract()
{
    QFETCH(QByteArray, tags);
    QFETCH(int, style);
    QFETCH(QString, expected);
    // Each row's tags go into one fixed board 3, and the closing newline ends the board's tag
    // block.
    const QByteArray text = "[Board \"3\"]\n[Vulnerable \"None\"]\n"
                            "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n"
        + tags + "\n";
    const QString diagram = textDiagram(OutputBoards::parse(text).boards.first(), SuitStyle(style));
    // The hands end with South's clubs, the seven and six.
    const qsizetype hands = diagram.indexOf(QStringLiteral(" 7 6\n"));
    QVERIFY(hands > 0);
    // The 5 skips the five characters of " 7 6\n", so what remains starts with the blank line that
    // separates the hands from what follows. No earlier line in this deal ends in " 7 6", so
    // indexOf finds South's clubs.
    QCOMPARE(diagram.mid(hands + 5), QStringLiteral("\n") + expected);
}

void TestTextDiagram::facts_data()
{
    QTest::addColumn<int>("dealer");
    QTest::addColumn<int>("vulnerability");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("north, none") << Deck::North << int(Deck::Vulnerability::None)
                                 << QStringLiteral("Dealer: North   Vul: None");
    QTest::newRow("west, e-w") << Deck::West << int(Deck::Vulnerability::EW) << QStringLiteral("Dealer: West   Vul: E-W");
}

void TestTextDiagram::facts()
{
    QFETCH(int, dealer);
    QFETCH(int, vulnerability);
    QFETCH(QString, firstLine);
    // looseBoard combines board seven's deal with the given dealer and vulnerability, and section
    // keeps only the text before the first newline.
    const RecordBoard board = BoardFacts::looseBoard(*OutputBoards::seven().deal(),
                                                     {dealer, Deck::Vulnerability(vulnerability)});
    QCOMPARE(textDiagram(board).section(u'\n', 0, 0), firstLine);
}

void TestTextDiagram::titles_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("title");
    // Dates as the reader's locale writes them.
    const QString day = QLocale().toString(QDate(2026, 12, 7), QLocale::LongFormat);
    // A "?" counts as unknown, the same as an empty value. A date of only question marks is left
    // out, a year alone prints as that year, and a partly known date stays exactly as written.
    QTest::newRow("both") << "Club Pairs" << "?" << "2026.12.07" << "Club Pairs, " + day;
    QTest::newRow("all three") << "Club Pairs" << "Riverside" << "2026.12.07" << "Club Pairs, Riverside, " + day;
    QTest::newRow("event only") << "Club Pairs" << "" << "????.??.??" << "Club Pairs";
    QTest::newRow("site only") << "?" << "Riverside" << "????.??.??" << "Riverside";
    QTest::newRow("date only") << "?" << "?" << "2026.12.07" << day;
    QTest::newRow("a year alone") << "" << "" << "2026.??.??" << "2026";
    QTest::newRow("a date in part") << "" << "" << "2026.12.??" << "2026.12.??";
    // When event, site and date are all unknown, the title falls back to the file name given to
    // recordTitle.
    QTest::newRow("neither") << "?" << "?" << "????.??.??" << "monday.pbn";
}

void TestTextDiagram::titles()
{
    QFETCH(QString, event);
    QFETCH(QString, site);
    QFETCH(QString, date);
    QFETCH(QString, title);
    HandRecord record = OutputBoards::session();
    // Every board in the session gets the same three values before the title is built.
    for (RecordBoard &board : record.boards) {
        board.setValue(QStringLiteral("Event"), event);
        board.setValue(QStringLiteral("Site"), site);
        board.setValue(QStringLiteral("Date"), date);
    }
    QCOMPARE(BoardFacts::recordTitle(record, QStringLiteral("monday.pbn")), title);
}

void TestTextDiagram::titlesAsFileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("as it is") << "Club Pairs, 7 December 2026" << "Club Pairs, 7 December 2026";
    // Colons turn into hyphens, so "19:30" becomes "19-30", while the blank after the colon stays.
    QTest::newRow("a time") << "Club Pairs: 19:30" << "Club Pairs- 19-30";
    // Both kinds of slash become hyphens, and nothing of the leading "../" is left in the name.
    QTest::newRow("folders") << "../a/b\\c" << "a-b-c";
    QTest::newRow("refused characters") << "a*b?c\"d<e>f|g" << "a-b-c-d-e-f-g";
    // Tab and newline become blanks, and the zero-width space after c disappears entirely.
    QTest::newRow("control characters") << "a\tb\nc\u200bd" << "a b cd";
    QTest::newRow("dots and blanks at the ends") << "  .hidden. " << "hidden";
    // Trimming the dots at the ends leaves nothing, so the fixed name "hand record" is used.
    QTest::newRow("nothing left") << "..." << "hand record";
}

void TestTextDiagram::titlesAsFileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(BoardFacts::fileNameOf(title), name);
}

void TestTextDiagram::boardRanges_data()
{
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("numbers");
    // The session holds boards 1 to 12, so a range reaching past 12 ("11-40") yields only 11 and
    // 12, and "20-30" is valid but selects none.
    QTest::newRow("all") << "1-12" << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("one") << "7" << true << QList<int>{7};
    QTest::newRow("several") << "1-3, 9,11-40" << true << QList<int>{1, 2, 3, 9, 11, 12};
    QTest::newRow("none there") << "20-30" << true << QList<int>{};
    // Each of these texts is rejected as a whole: a range running backwards, board zero, a word,
    // an empty item between commas, or a number too large for the parser.
    QTest::newRow("backwards") << "4-2" << false << QList<int>{};
    QTest::newRow("zero") << "0" << false << QList<int>{};
    QTest::newRow("words") << "one" << false << QList<int>{};
    QTest::newRow("empty part") << "1,,2" << false << QList<int>{};
    QTest::newRow("too large") << "1-99999999999" << false << QList<int>{};
}

void TestTextDiagram::boardRanges()
{
    QFETCH(QString, ranges);
    QFETCH(bool, valid);
    QFETCH(QList<int>, numbers);
    const HandRecord record = OutputBoards::session();
    // selectBoards returns no value at all for text it rejects, which is different from an empty
    // list for valid ranges that match no board; the values it returns are indexes into
    // record.boards, turned into board numbers below.
    const auto indexes = BoardFacts::selectBoards(record, ranges);
    QCOMPARE(indexes.has_value(), valid);
    if (!valid)
        return;
    QList<int> chosen;
    for (int index : *indexes)
        chosen << record.boards.at(index).number();
    QCOMPARE(chosen, numbers);
}

TETRAHAND_TEST_MAIN(TestTextDiagram)
#include "tst_textdiagram.moc"

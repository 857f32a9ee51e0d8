/*
 * Checks how AnalysisTags turns a board's double-dummy table and par tags into a BoardAnalysis and
 * back again. Each test parses PBN text into a RecordBoard through boardOf, then calls
 * AnalysisTags::read, write or remove on it and compares either the board's text or the analysis
 * read back. The tests rely on three behaviours: write replaces whatever analysis tags the board
 * already holds, remove restores the text as it was before, and later edits to the deal, dealer or
 * vulnerability drop the parts of the analysis they make wrong.
 */
#include "analysistags.h"
#include "recordfile.h"
#include "pbnfile.h"

#include <QTest>

namespace {

// A board as a scoring program leaves it: an auction and play section,
// commentary after them, LF line ends.
const char Board[] =
    "[Board \"3\"]\n"
    "[Dealer \"S\"]\n"
    "[Vulnerable \"EW\"]\n"
    "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n"
    "[Auction \"S\"]\n"
    "Pass 7NT Pass Pass\n"
    "Pass\n"
    "[Play \"E\"]\n"
    "CJ C2 CA C7\n"
    "*\n"
    "{ played at table 4 }\n"
    "\n";

// Parses the text as PBN whatever it holds and stops the whole run with qFatal unless exactly one
// board comes out, so a broken fixture cannot pass as a missing analysis.
RecordBoard boardOf(const QByteArray &text)
{
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, text);
    if (read.record.boards.size() != 1)
        qFatal("the fixture must hold one board");
    return read.record.boards.first();
}

// A table in which every result is different, so that a row in the wrong
// place shows.
BoardAnalysis sampleAnalysis()
{
    BoardAnalysis analysis;
    int tricks = 0;
    // The counter runs through the strains and, within each, the seats from North to South,
    // wrapped by % 14 so that each entry stays a legal trick count. North's no-trump entry is the
    // seventeenth, and 16 % 14 = 2, which is the "N NT  2" row expected further down.
    for (int strain = 0; strain < 5; ++strain) {
        for (int seat = Deck::North; seat <= Deck::South; ++seat)
            analysis.tricks[strain][seat] = tricks++ % 14;
    }
    // Setting par text makes write emit the OptimumScore and ParContract tags as well as the
    // table.
    analysis.optimumScore = QStringLiteral("EW 300");
    analysis.parContract = QStringLiteral("EW 4Hx");
    return analysis;
}

}

class TestAnalysisTags : public QObject {
    Q_OBJECT

private slots:
    void readsTheStandardTable()
    {
        // Twenty rows, one for each declarer and strain; the board has no ParContract tag, so only
        // the score comes back.
        const RecordBoard board = boardOf(
            "[Board \"1\"]\n[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n"
            "[OptimumScore \"NS 2220\"]\n"
            "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"
            "N NT 13\nN  S 12\nN  H 11\nN  D 10\nN  C  9\n"
            "S NT 13\nS  S 12\nS  H 11\nS  D 10\nS  C  9\n"
            "E NT  0\nE  S  1\nE  H  2\nE  D  3\nE  C  4\n"
            "W NT  0\nW  S  1\nW  H  2\nW  D  3\nW  C  4\n"
            "\n");
        const std::optional<BoardAnalysis> analysis = AnalysisTags::read(board);
        QVERIFY(analysis);
        // North's no-trump entry comes from the "N NT 13" row.
        QCOMPARE(analysis->tricks[Deck::NoTrump][Deck::North], 13);
        QCOMPARE(analysis->tricks[0][Deck::South], 12);   // spades
        QCOMPARE(analysis->tricks[3][Deck::South], 9);    // clubs
        QCOMPARE(analysis->tricks[1][Deck::East], 2);     // hearts
        QCOMPARE(analysis->tricks[2][Deck::West], 3);     // diamonds
        QCOMPARE(analysis->optimumScore, QStringLiteral("NS 2220"));
        QVERIFY(analysis->parContract.isEmpty());
    }

    void readsTheOlderDigits()
    {
        // Declarers N S E W, each NT S H D C.
        const RecordBoard board = boardOf("[Board \"1\"]\n[DoubleDummyTricks \"dcba9dcba90123401234\"]\n\n");
        // Each digit is one hexadecimal trick count. The first 'd' is North's 13 in no trump, the
        // fifth digit '9' is his clubs, and the third group "01234" gives East 1 in spades.
        const std::optional<BoardAnalysis> analysis = AnalysisTags::read(board);
        QVERIFY(analysis);
        QCOMPARE(analysis->tricks[Deck::NoTrump][Deck::North], 13);
        QCOMPARE(analysis->tricks[3][Deck::North], 9);
        QCOMPARE(analysis->tricks[0][Deck::East], 1);
        QCOMPARE(analysis->tricks[3][Deck::West], 4);
        // With no OptimumScore or ParContract tag, the analysis carries no par.
        QVERIFY(!analysis->hasPar());
    }

    void incompleteTablesAreNone_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Each row must make read return no analysis: no tags at all, a table without West's
        // clubs, twenty rows where West's diamonds repeat and his clubs are absent, a digit 'e'
        // worth fourteen tricks, and only five of the twenty digits.
        QTest::newRow("nothing") << QByteArray("[Board \"1\"]\n\n");
        QTest::newRow("nineteen rows") << QByteArray(
            "[Board \"1\"]\n[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"
            "N NT 13\nN  S 12\nN  H 11\nN  D 10\nN  C  9\nS NT 13\nS  S 12\nS  H 11\nS  D 10\nS  C  9\n"
            "E NT  0\nE  S  1\nE  H  2\nE  D  3\nE  C  4\nW NT  0\nW  S  1\nW  H  2\nW  D  3\n\n");
        QTest::newRow("a row twice") << QByteArray(
            "[Board \"1\"]\n[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"
            "N NT 13\nN  S 12\nN  H 11\nN  D 10\nN  C  9\nS NT 13\nS  S 12\nS  H 11\nS  D 10\nS  C  9\n"
            "E NT  0\nE  S  1\nE  H  2\nE  D  3\nE  C  4\nW NT  0\nW  S  1\nW  H  2\nW  D  3\nW  D  3\n\n");
        QTest::newRow("fourteen tricks") << QByteArray("[Board \"1\"]\n[DoubleDummyTricks \"ecba9dcba90123401234\"]\n\n");
        QTest::newRow("short digits") << QByteArray("[Board \"1\"]\n[DoubleDummyTricks \"dcba9\"]\n\n");
    }

    void incompleteTablesAreNone()
    {
        QFETCH(QByteArray, text);
        // boardOf still yields exactly one board, so only the analysis is missing.
        QVERIFY(!AnalysisTags::read(boardOf(text)));
    }

    // Written once, the tags follow the board's other sections and
    // commentary untouched; written again, they replace themselves.
    void writesAfterEverythingAndReplaces()
    {
        RecordBoard board = boardOf(Board);
        // Kept so that the test can check that remove gives back exactly this text.
        const QString before = board.text();
        AnalysisTags::write(board, sampleAnalysis());
        QString expected = QString::fromLatin1(Board);
        // The new tags go right after the play section's "*" and before the "{" commentary line:
        // table first, then score, then par, all in the board's LF line ends.
        expected.insert(expected.indexOf(QStringLiteral("\n{")),
                        QStringLiteral("\n[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"
                                       "N NT  2\nN  S  0\nN  H  4\nN  D  8\nN  C 12\n"
                                       "S NT  5\nS  S  3\nS  H  7\nS  D 11\nS  C  1\n"
                                       "E NT  4\nE  S  2\nE  H  6\nE  D 10\nE  C  0\n"
                                       "W NT  3\nW  S  1\nW  H  5\nW  D  9\nW  C 13\n"
                                       "[OptimumScore \"EW 300\"]\n[ParContract \"EW 4Hx\"]"));
        QCOMPARE(board.text(), expected);
        QCOMPARE(AnalysisTags::read(board), std::optional<BoardAnalysis>(sampleAnalysis()));

        BoardAnalysis other = sampleAnalysis();
        other.tricks[Deck::NoTrump][Deck::North] = 7;
        other.optimumScore = QStringLiteral("NS 0");
        other.parContract = QStringLiteral("Pass");
        AnalysisTags::write(board, other);
        // One of each tag and a single "N NT" row show that the second write removed the first
        // table rather than adding another.
        QCOMPARE(board.text().count(QStringLiteral("[OptimumResultTable")), 1);
        QCOMPARE(board.text().count(QStringLiteral("[OptimumScore")), 1);
        QCOMPARE(board.text().count(QStringLiteral("[ParContract")), 1);
        QCOMPARE(board.text().count(QStringLiteral("N NT")), 1);
        QCOMPARE(AnalysisTags::read(board), std::optional<BoardAnalysis>(other));

        // remove takes out everything write added, leaving the text byte for byte as it was
        // parsed.
        AnalysisTags::remove(board);
        QCOMPARE(board.text(), before);
    }

    // Written into a file and read back by the file reader, the tags give
    // the same analysis.
    void survivesTheFile()
    {
        // The "% PBN 2.1" header makes this a whole file, which PbnFile::serialize can write and
        // the reader can parse again.
        HandRecord record = RecordFile::parseAs(RecordFile::Format::Pbn, QByteArray("% PBN 2.1\n\n") + Board).record;
        AnalysisTags::write(record.boards[0], sampleAnalysis());
        const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(record));
        QVERIFY(read.problems.isEmpty());
        // value(0) gives a default board if none was read, so the comparison fails instead of
        // indexing out of range.
        QCOMPARE(AnalysisTags::read(read.record.boards.value(0)), std::optional<BoardAnalysis>(sampleAnalysis()));
        // The table rows written after the play section must not be read back as more play lines.
        QCOMPARE(read.record.boards[0].sectionLines(QStringLiteral("Play")),
                 QStringList({QStringLiteral("CJ C2 CA C7"), QStringLiteral("*")}));
    }

    void olderDigitsAreReplaced()
    {
        // The Deal tag holds no cards; writing the table must take the older digits tag away.
        RecordBoard board = boardOf("[Board \"1\"]\n[DoubleDummyTricks \"dcba9dcba90123401234\"]\n[Deal \"N:- - - -\"]\n\n");
        AnalysisTags::write(board, sampleAnalysis());
        QVERIFY(!board.hasTag(QStringLiteral("DoubleDummyTricks")));
        QCOMPARE(AnalysisTags::read(board), std::optional<BoardAnalysis>(sampleAnalysis()));
    }

    // A board that gives its par twice: a table written without par leaves
    // neither behind, and the second does not come to stand for the first.
    void parGivenTwiceGoesWhole()
    {
        RecordBoard board = boardOf("[Board \"1\"]\n[OptimumScore \"NS 420\"]\n[ParContract \"NS 4S\"]\n"
                                    "[OptimumScore \"NS 450\"]\n[ParContract \"NS 4S+1\"]\n[Deal \"N:- - - -\"]\n\n");
        BoardAnalysis withoutPar = sampleAnalysis();
        withoutPar.optimumScore.clear();
        withoutPar.parContract.clear();
        AnalysisTags::write(board, withoutPar);
        // Both copies of each par tag go, while unrelated tags such as Board stay.
        QCOMPARE(AnalysisTags::read(board), std::optional<BoardAnalysis>(withoutPar));
        QVERIFY(!board.hasTag(QStringLiteral("OptimumScore")));
        QVERIFY(!board.hasTag(QStringLiteral("ParContract")));
        QCOMPARE(board.value(QStringLiteral("Board")), QStringLiteral("1"));
    }

    // A new deal makes the whole analysis wrong; a new dealer or
    // vulnerability only the par.
    void changesTakeAwayWhatTheyMakeWrong()
    {
        RecordBoard board = boardOf(Board);
        AnalysisTags::write(board, sampleAnalysis());
        // South is already the fixture's dealer, so the par survives.
        board.setDealer(Deck::South);   // the same dealer
        QVERIFY(AnalysisTags::read(board)->hasPar());
        // The fixture is EW vulnerable; changing it to All keeps the trick table but drops the
        // par.
        board.setVulnerability(Deck::Vulnerability::All);
        QVERIFY(AnalysisTags::read(board));
        QVERIFY(!AnalysisTags::read(board)->hasPar());

        AnalysisTags::write(board, sampleAnalysis());
        // Setting the deal the board already has takes nothing away.
        board.setDeal(*board.deal());   // the same deal
        QVERIFY(AnalysisTags::read(board));
        Deal other = *board.deal();
        // Swapping the holders of cards 1 and 52 must count as a new deal: read then returns
        // nothing, and the par tags are gone too.
        std::swap(other.seatOfCard[1], other.seatOfCard[52]);
        board.setDeal(other);
        QVERIFY(!AnalysisTags::read(board));
        QVERIFY(!board.hasTag(QStringLiteral("OptimumScore")));
    }
};

// Builds a main that runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestAnalysisTags)
#include "tst_analysistags.moc"

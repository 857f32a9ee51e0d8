/*
 * Tests BoardAuction, which reads a board's PBN Auction section into an Auction, an ending and the
 * annotations it keeps. It also writes an Auction back along with the Contract and Declarer tags,
 * and reports where those tags disagree with the auction. Boards come from RecordFile::parseAs
 * through pbnBoard, and callsText and keptText flatten the calls and kept words into strings, so
 * each data row can state its expected result in one line. Reading and then writing with the kept
 * list must reproduce a standard section exactly. Errors carry their line within the board, which
 * the file reader shifts by the header's lines, and the last test walks the fixture directory's
 * PBN and LIN files.
 */
#include "boardauction.h"
#include "pbnfile.h"
#include "recordfile.h"

#include <QDirIterator>
#include <QtTest>

namespace {

// The first board of a PBN text.
RecordBoard pbnBoard(const QString &text)
{
    // Parses the text as PBN and aborts the run with qFatal if no board results.
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, text.toUtf8());
    if (read.record.boards.isEmpty())
        qFatal("no board in the test text");
    return read.record.boards.first();
}

// The calls as a test writes them: "2H!(transfer)" for an alerted call with
// its explanation.
QString callsText(const Auction &auction)
{
    QStringList words;
    for (const MadeCall &made : auction.calls()) {
        // An alert shows as '!' and an explanation follows in parentheses, so "1NT(15-17)" is an
        // explanation without an alert.
        QString word = Deck::callText(made.call);
        if (made.alerted)
            word += u'!';
        if (!made.explanation.isEmpty())
            word += u'(' + made.explanation + u')';
        words << word;
    }
    return words.join(u' ');
}

// "1:?" for a word kept after the second call, "1:~?" when written onto it.
QString keptText(const QList<BoardAuction::Kept> &kept)
{
    // after is the index of the call the word follows, or -1 before the first call; '~' marks a
    // word attached to the call itself, like the '?' in "3NT?".
    QStringList words;
    for (const BoardAuction::Kept &k : kept)
        words << QStringLiteral("%1:%2%3").arg(QString::number(k.after), k.attached ? QStringLiteral("~") : QString(), k.word);
    return words.join(u' ');
}

QString endingText(BoardAuction::Ending ending)
{
    switch (ending) {
    case BoardAuction::Ending::Complete: return QStringLiteral("complete");
    case BoardAuction::Ending::Unfinished: return QStringLiteral("unfinished");
    case BoardAuction::Ending::Continued: return QStringLiteral("continued");
    }
    // Reached only with a value outside the three enumerators; the empty text then fails any
    // comparison.
    return {};
}

Auction auctionOf(int dealer, const QList<MadeCall> &calls)
{
    // Builds the auction from the calls, starting at the dealer, and aborts the run with the
    // reading's error if any call is refused.
    const Auction::Reading read = Auction::fromCalls(calls, dealer);
    if (!read.ok())
        qFatal("bad test auction: %s", qPrintable(read.error));
    return read.auction;
}

// The suits as the deck numbers them.
constexpr int Spades = 0;
constexpr int Diamonds = 2;
constexpr int Clubs = 3;

}

class TestBoardAuction : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void refusesWithTheLine_data();
    void refusesWithTheLine();
    void writtenAsTheStandardWritesIt_data();
    void writtenAsTheStandardWritesIt();
    void writeRewritesTheAuctionAndItsTagsOnly();
    void editedAuctionKeepsItsAnnotations();
    void disagreement_data();
    void disagreement();
    void readerTellsWhatDisagrees();
    void everyFixtureAgreesWithItsTags();
};

void TestBoardAuction::reads_data()
{
    QTest::addColumn<QString>("board");     // after [Board "1"] (dealer North)
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("dealer");

    // AP expands to the three passes that end the auction after 2S; "=1=" links 2H to Note 1,
    // whose text becomes its explanation.
    QTest::newRow("a transfer, AP")
        << "[Auction \"N\"]\n1NT Pass 2H! =1= Pass\n2S AP\n[Note \"1:transfer\"]\n"
        << "1NT Pass 2H!(transfer) Pass 2S Pass Pass Pass" << "complete" << "" << int(Deck::North);
    // Single letters and lower case are read too: D is a double, r a redouble, and p or P a pass.
    QTest::newRow("other programs' spellings")
        << "[Auction \"N\"]\n1n p 2h pass\n2s D r Pass\nP p\n"
        << "1NT Pass 2H Pass 2S X XX Pass Pass Pass" << "complete" << "" << int(Deck::North);
    QTest::newRow("words in full, any case")
        << "[Auction \"N\"]\n1nt Dbl redouble pass\n" << "1NT X XX Pass" << "unfinished" << "" << int(Deck::North);
    // 1C has a note but no '!', so it gets an explanation without an alert. "{15-17}" on the
    // call's line explains 1NT, while the commentary on its own line after AP is kept after call
    // 7, the last of the three passes.
    QTest::newRow("an explanation without an alert, and one by commentary on the call's line")
        << "[Auction \"N\"]\n1C =1= Pass 1NT {15-17} Pass\n3NT AP\n{a fine contract}\n[Note \"1:natural\"]\n"
        << "1C(natural) Pass 1NT(15-17) Pass 3NT Pass Pass Pass" << "complete" << "7:{a fine contract}"
        << int(Deck::North);
    // Note 4 does not exist, so "=4=" stays as a word kept after call 0 instead of becoming an
    // explanation.
    QTest::newRow("a note that is missing stays as written")
        << "[Auction \"N\"]\n1C =4= AP\n" << "1C Pass Pass Pass" << "complete" << "0:=4=" << int(Deck::North);
    // '+' ends the section with the ending Continued, and '*' with Unfinished.
    QTest::newRow("more to come") << "[Auction \"N\"]\n1S Pass 2S +\n" << "1S Pass 2S" << "continued" << ""
                                  << int(Deck::North);
    QTest::newRow("stopped") << "[Auction \"N\"]\n1S Pass *\n" << "1S Pass" << "unfinished" << "" << int(Deck::North);
    // $1 precedes the first call, so it is kept at -1. The '?' is attached to 3NT, which is call
    // 2, and $4 and ^S follow that call.
    QTest::newRow("annotations and irregularities kept where they stood")
        << "[Auction \"N\"]\n$1 1NT Pass 3NT? $4\n^S AP\n"
        << "1NT Pass 3NT Pass Pass Pass" << "complete" << "-1:$1 2:~? 2:$4 2:^S" << int(Deck::North);
    // A '!' separated by a blank is kept as a word after the call before it, not taken as that
    // call's alert.
    QTest::newRow("a mark standing alone is an annotation, not an alert")
        << "[Auction \"N\"]\n1NT ! Pass 3NT !!\nAP\n" << "1NT Pass 3NT Pass Pass Pass" << "complete" << "0:! 2:!!"
        << int(Deck::North);
    // The section starts at North, but "-" fills North's place, so the first call belongs to East,
    // the dealer.
    QTest::newRow("seats passed over before the dealer")
        << "[Dealer \"E\"]\n[Auction \"N\"]\n- 1S Pass 2S\nAP\n" << "1S Pass 2S Pass Pass Pass" << "complete" << ""
        << int(Deck::East);
    // AP alone passes the board out with four passes; after Pass and 1D it adds three.
    QTest::newRow("passed out with AP") << "[Auction \"N\"]\nAP\n" << "Pass Pass Pass Pass" << "complete" << ""
                                        << int(Deck::North);
    QTest::newRow("AP after a pass") << "[Auction \"W\"]\nPass 1D AP\n" << "Pass 1D Pass Pass Pass" << "complete" << ""
                                     << int(Deck::West);
    // An Auction tag with no calls is present but unfinished, with the dealer taken from its "S".
    QTest::newRow("an empty section") << "[Auction \"S\"]\n" << "" << "unfinished" << "" << int(Deck::South);
}

void TestBoardAuction::reads()
{
    QFETCH(QString, board);
    QFETCH(QString, calls);
    QFETCH(QString, ending);
    QFETCH(QString, kept);
    QFETCH(int, dealer);
    const RecordBoard read = pbnBoard(QStringLiteral("[Board \"1\"]\n") + board);
    const BoardAuction::Reading reading = BoardAuction::read(read);
    QVERIFY2(reading.ok(), qPrintable(reading.error));
    QVERIFY(reading.present);
    QCOMPARE(callsText(reading.auction), calls);
    QCOMPARE(endingText(reading.ending), ending);
    QCOMPARE(keptText(reading.kept), kept);
    QCOMPARE(reading.auction.dealer(), dealer);
    // A board with no Auction section reads as not present.
    QVERIFY(!BoardAuction::read(pbnBoard(QStringLiteral("[Board \"1\"]\n"))).present);
}

void TestBoardAuction::refusesWithTheLine_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("calls");   // read before it

    QTest::newRow("no call") << "[Auction \"N\"]\n1NT Pass\n2Z Pass\n" << "\"2Z\" in the auction is not a call." << 4
                             << "1NT Pass";
    QTest::newRow("not higher") << "[Auction \"N\"]\n1H Pass 2H Pass\n2C\n"
                                << "Call 5 of the auction is refused: 2♣ is not higher than 2♥." << 4
                                << "1H Pass 2H Pass";
    // North bids 1S and East doubles, so South's double, call 3, is refused.
    QTest::newRow("partner's bid doubled")
        << "[Auction \"N\"]\n1S X X\n" << "Call 3 of the auction is refused: South cannot double: the last bid is his "
                                          "partner's."
        << 3 << "1S X";
    // AP already gives three passes after 1S, so 2S is call 5 and is refused.
    QTest::newRow("a call after the end") << "[Auction \"N\"]\n1S AP 2S\n"
                                          << "Call 5 of the auction is refused: The auction is over: three passes "
                                             "followed the last call."
                                          << 3 << "1S Pass Pass Pass";
    // A letter that is no seat is reported on the Auction tag's own line, with no calls read.
    QTest::newRow("no seat") << "[Auction \"Z\"]\n1S\n" << "The auction starts with \"Z\", which is no seat." << 2 << "";
}

void TestBoardAuction::refusesWithTheLine()
{
    QFETCH(QString, section);
    QFETCH(QString, error);
    QFETCH(int, line);
    QFETCH(QString, calls);
    const BoardAuction::Reading reading = BoardAuction::read(pbnBoard(QStringLiteral("[Board \"1\"]\n") + section));
    QCOMPARE(reading.error, error);
    QCOMPARE(reading.line, line);
    QCOMPARE(callsText(reading.auction), calls);

    // The file's reader tells it at the file's line.
    const QString file = QStringLiteral("% PBN 2.1\n\n[Board \"1\"]\n") + section;
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, file.toUtf8());
    // The "% PBN 2.1" line and the blank line after it put the board two lines further down the
    // file, hence line + 2.
    QCOMPARE(PbnFile::problemList(read.problems), QStringLiteral("line %1: %2").arg(QString::number(line + 2), error));
}

// A section in the standard's form comes back byte for byte from what was
// read of it, line ends and notes included.
void TestBoardAuction::writtenAsTheStandardWritesIt_data()
{
    QTest::addColumn<QString>("board");
    // CRLF line ends and the Note tag after the section must come back unchanged.
    QTest::newRow("a transfer")
        << "[Board \"1\"]\r\n[Dealer \"N\"]\r\n[Declarer \"N\"]\r\n[Contract \"2S\"]\r\n[Auction \"N\"]\r\n"
           "1NT Pass 2H! =1= Pass\r\n2S AP\r\n[Note \"1:transfer\"]\r\n[Play \"E\"]\r\n*\r\n\r\n";
    QTest::newRow("passed out") << "[Board \"2\"]\n[Contract \"Pass\"]\n[Auction \"E\"]\nAP\n\n";
    // With the closing passes alerted, the section is written call by call rather than as AP.
    QTest::newRow("an alerted pass keeps its passes")
        << "[Board \"3\"]\n[Declarer \"W\"]\n[Contract \"1DXX\"]\n[Auction \"S\"]\nPass 1D X XX\nPass! =1= Pass "
           "Pass\n[Note \"1:forcing\"]\n\n";
    QTest::newRow("not over, explanations without alerts")
        << "[Board \"4\"]\n[Auction \"W\"]\n1C =1= 1H =2= Pass 1S\n*\n[Note \"1:natural\"]\n[Note \"2:weak\"]\n\n";
    // Contract stands before Declarer and both already agree with the auction, so write must leave
    // them and their order alone.
    QTest::newRow("annotations kept") << "[Board \"5\"]\n[Contract \"3NT\"]\n[Declarer \"N\"]\n[Auction \"N\"]\n1NT Pass 3NT? $4 AP\n\n";
}

void TestBoardAuction::writtenAsTheStandardWritesIt()
{
    QFETCH(QString, board);
    const RecordBoard read = pbnBoard(board);
    const BoardAuction::Reading reading = BoardAuction::read(read);
    QVERIFY2(reading.ok(), qPrintable(reading.error));
    RecordBoard written = read;
    // Passing the kept words puts the annotations back where they stood.
    BoardAuction::write(written, reading.auction, reading.kept);
    QCOMPARE(written.text(), board);
    // Reading what was written must give the same auction again.
    QCOMPARE(BoardAuction::read(written).auction, reading.auction);
}

void TestBoardAuction::writeRewritesTheAuctionAndItsTagsOnly()
{
    const QString head = QStringLiteral("[Event \"Lesson\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Declarer \"?\"]\n"
                                        "[Contract \"?\"]\n[Result \"?\"]\n");
    // The Play section has its own Note 1, which must survive the auction's notes being rewritten.
    const QString play = QStringLiteral("[Play \"W\"]\nD2 =1= - - -\n*\n[Note \"1:count\"]\n{ lead problem }\n\n");
    RecordBoard board = pbnBoard(head + QStringLiteral("[Auction \"N\"]\n1C =1= Pass 1D =2=\n*\n"
                                                       "[Note \"1:strong\"]\n[Note \"2:negative\"]\n")
                                 + play);
    // Each empty brace is a default MadeCall, which the expected text shows written as Pass.
    const Auction auction = auctionOf(Deck::North, {{Call::bid(1, Deck::NoTrump), false, {}},
                                                    {},
                                                    {Call::bid(2, Clubs), true, QStringLiteral("Stayman")},
                                                    {},
                                                    {Call::bid(2, Diamonds), false, {}},
                                                    {},
                                                    {Call::bid(3, Deck::NoTrump), false, {}},
                                                    {},
                                                    {},
                                                    {}});
    BoardAuction::write(board, auction);
    // Declarer and Contract change from "?" to North and 3NT, while Result stays "?". The old
    // notes go, the calls are laid out four to a line, and the closing passes become AP, with
    // Stayman as note 1.
    QCOMPARE(board.text(), QStringLiteral("[Event \"Lesson\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Declarer \"N\"]\n"
                                          "[Contract \"3NT\"]\n[Result \"?\"]\n[Auction \"N\"]\n1NT Pass 2C! =1= Pass\n"
                                          "2D Pass 3NT AP\n[Note \"1:Stayman\"]\n")
                 + play);

    // Taken back to nothing, the board has no auction and no contract.
    BoardAuction::write(board, Auction(Deck::North));
    QCOMPARE(board.text(), head + play);

    // A board without the tags gets them once the auction ends.
    RecordBoard bare = pbnBoard(QStringLiteral("[Board \"2\"]\n[Deal \"N:- - - -\"]\n\n"));
    // East bids 4S and three passes follow, so the contract is 4S by East and the single line ends
    // in AP.
    BoardAuction::write(bare, auctionOf(Deck::East, {{Call::bid(4, Spades), false, {}}, {}, {}, {}}));
    QCOMPARE(bare.value(QStringLiteral("Contract")), QStringLiteral("4S"));
    QCOMPARE(bare.value(QStringLiteral("Declarer")), QStringLiteral("E"));
    QCOMPARE(bare.sectionLines(QStringLiteral("Auction")), QStringList{"4S AP"});
}

// The bidding box changes the end of an auction: what the file said of the
// calls still there stays with them.
void TestBoardAuction::editedAuctionKeepsItsAnnotations()
{
    const RecordBoard board = pbnBoard(QStringLiteral("[Board \"1\"]\n[Auction \"N\"]\n$1 1NT Pass 3NT? $4\n^S AP\n\n"));
    const BoardAuction::Reading reading = BoardAuction::read(board);
    Auction auction = reading.auction;
    // Taking back four calls leaves 1NT Pass; the annotations that stood on 3NT and after it go
    // with those calls.
    for (int i = 0; i < 4; ++i)
        QVERIFY(auction.takeBack());
    QVERIFY(auction.add(Call::bid(2, Clubs)));
    RecordBoard edited = board;
    BoardAuction::write(edited, auction, reading.kept);
    // 2C stands where 3NT stood but gets none of its annotations, and the unfinished auction ends
    // in "*".
    QCOMPARE(edited.sectionLines(QStringLiteral("Auction")), QStringList{"$1 1NT Pass 2C *"});
}

void TestBoardAuction::disagreement_data()
{
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("sentence");

    // The auction ends in 3NT doubled, declared by North.
    const QString auction = QStringLiteral("[Auction \"N\"]\n1NT Pass 3NT X\nAP\n");
    QTest::newRow("agree") << "[Contract \"3NTX\"]\n[Declarer \"N\"]\n" << auction << "";
    // A "?" contract and an empty declarer count as unknown and disagree with nothing.
    QTest::newRow("unknown tags") << "[Contract \"?\"]\n[Declarer \"\"]\n" << auction << "";
    // One disagreeing tag gives the singular wording; two give the plural.
    QTest::newRow("no double") << "[Contract \"3NT\"]\n[Declarer \"N\"]\n" << auction
                               << "[Contract \"3NT\"] disagrees with the auction, which ends in 3NTx by North.";
    QTest::newRow("both") << "[Contract \"4S\"]\n[Declarer \"S\"]\n" << auction
                          << "[Contract \"4S\"] and [Declarer \"S\"] disagree with the auction, which ends in 3NTx by "
                             "North.";
    QTest::newRow("passed out") << "[Contract \"Pass\"]\n" << "[Auction \"N\"]\nAP\n" << "";
    QTest::newRow("played, but passed out") << "[Contract \"1C\"]\n[Declarer \"N\"]\n" << "[Auction \"N\"]\nAP\n"
                                            << "[Contract \"1C\"] disagrees with the auction, which passes the board out.";
    // An unfinished auction is not compared with the Contract tag.
    QTest::newRow("not over") << "[Contract \"4S\"]\n" << "[Auction \"N\"]\n1NT Pass\n" << "";
    // Dealer E contradicts the auction's North start, even with no Contract tag.
    QTest::newRow("another dealer") << "[Dealer \"E\"]\n" << "[Auction \"N\"]\nAP\n"
                                    << "The auction starts with North, but the dealer is \"E\".";
}

void TestBoardAuction::disagreement()
{
    QFETCH(QString, tags);
    QFETCH(QString, section);
    QFETCH(QString, sentence);
    const RecordBoard board = pbnBoard(QStringLiteral("[Board \"1\"]\n") + tags + section);
    // The one-argument overload reads the auction itself.
    QCOMPARE(BoardAuction::disagreement(board), sentence);
}

// The reader says so at the auction's line, and changes nothing.
void TestBoardAuction::readerTellsWhatDisagrees()
{
    const QByteArray file = "% PBN 2.1\n\n[Board \"1\"]\n[Contract \"4S\"]\n[Declarer \"S\"]\n"
                            "[Auction \"N\"]\n1NT Pass 3NT AP\n\n[Board \"2\"]\n[Auction \"E\"]\n1H AP\n\n";
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, file);
    QCOMPARE(PbnFile::problemList(read.problems),
             QStringLiteral("line 6: [Contract \"4S\"] and [Declarer \"S\"] disagree with the auction, which ends in "
                            "3NT by North."));
    // Reporting leaves the record alone: serializing gives back the same bytes.
    QCOMPARE(PbnFile::serialize(read.record), file);
}

// Every auction in the project's own files, read and its contract reached,
// agrees with what the file says of it.
void TestBoardAuction::everyFixtureAgreesWithItsTags()
{
    int auctions = 0;
    // TETRAHAND_FIXTURES names the fixture directory, and PBN and LIN files are walked in every
    // subdirectory.
    QDirIterator files(QStringLiteral(TETRAHAND_FIXTURES), {QStringLiteral("*.pbn"), QStringLiteral("*.lin")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const RecordFile::ReadResult read = RecordFile::read(path);
        for (const RecordBoard &board : read.record.boards) {
            const BoardAuction::Reading reading = BoardAuction::read(board);
            if (!reading.present)
                continue;
            ++auctions;
            // Names the file and board in each failure message.
            const QString where = QStringLiteral("%1, board %2").arg(path, QString::number(board.number()));
            QVERIFY2(reading.ok(), qPrintable(where + u' ' + reading.error));
            // The two-argument overload takes the reading already made instead of reading the
            // auction again.
            QVERIFY2(BoardAuction::disagreement(board, reading).isEmpty(),
                     qPrintable(where + u' ' + BoardAuction::disagreement(board, reading)));
            const std::optional<Contract> contract = reading.auction.contract();
            // An auction without a contract is left out of the tag comparison.
            if (!contract)
                continue;
            QCOMPARE(contract->passedOut(), board.value(QStringLiteral("Contract")) == QLatin1String("Pass"));
            // Declarer is compared only on a board that was played and whose file gives the tag.
            if (!contract->passedOut() && board.hasTag(QStringLiteral("Declarer")))
                QCOMPARE(Deck::seatLetter(contract->declarer), board.value(QStringLiteral("Declarer")));
        }
    }
    // The walk found the files.
    QVERIFY(auctions > 0);
}

QTEST_GUILESS_MAIN(TestBoardAuction)
#include "tst_boardauction.moc"

/*
 * Checks the one-line text format that carries requests to the solver and answers back. It covers
 * the greeting and the version read from it, round trips of every request kind, the exact error
 * text for each malformed request, and answers whose payloads hold arbitrary bytes. Each request
 * is built as a Request value, written with formatRequest and read back with parseRequest. The
 * test then compares the fields that matter for that kind. The SampleDeals fixtures supply the
 * deals throughout.
 */
#include "solverprotocol.h"
#include "sampledeals.h"

#include <QTest>

using namespace SampleDeals;
using SolverProtocol::Request;

// Registers the Kind enum with Qt's meta-type system so values of it can be held in a QVariant.
Q_DECLARE_METATYPE(SolverProtocol::Request::Kind)

class TestSolverProtocol : public QObject {
    Q_OBJECT
private slots:
    void greeting()
    {
        // The greeting is a single newline-terminated line whose trailing number is the protocol
        // version.
        QCOMPARE(SolverProtocol::greeting(), QByteArray("tetrahand-solver 2\n"));
        QCOMPARE(SolverProtocol::versionOfGreeting(SolverProtocol::greeting()), std::optional<int>(2));
        // The number is read whether or not the newline is present.
        QCOMPARE(SolverProtocol::versionOfGreeting("tetrahand-solver 7"), std::optional<int>(7));
        // Without the expected name, or with a non-numeric version, the result is an empty
        // optional.
        QVERIFY(!SolverProtocol::versionOfGreeting("nonsense"));
        QVERIFY(!SolverProtocol::versionOfGreeting("tetrahand-solver x"));
    }

    // What one side writes, the other reads back as it was meant.
    void requestsRoundTrip()
    {
        // Kind is left at its default, which the comparison below shows to be Tables.
        Request tables;
        tables.id = 12;
        tables.deals = {deal(Sample1), deal(Sample2), deal(Sample3)};
        const QByteArray line = SolverProtocol::formatRequest(tables);
        // Exactly one newline, at the end, so a reader can split the stream on newlines.
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1);
        const auto read = SolverProtocol::parseRequest(line);
        QVERIFY(read);
        QCOMPARE(read->kind, Request::Tables);
        QCOMPARE(read->id, quint64(12));
        QCOMPARE(read->deals, tables.deals);

        Request leads;
        leads.kind = Request::Leads;
        leads.id = 13;
        leads.deals = {deal(Sample3)};
        leads.declarer = Deck::East;
        leads.strain = 1;
        // East is written as E and strain 1 as H; the final N is the start of the deal text.
        QCOMPARE(SolverProtocol::formatRequest(leads).left(14), QByteArray("leads 13 E H N"));
        const auto readLeads = SolverProtocol::parseRequest(SolverProtocol::formatRequest(leads));
        QVERIFY(readLeads);
        QCOMPARE(readLeads->declarer, int(Deck::East));
        QCOMPARE(readLeads->strain, 1);
        QCOMPARE(readLeads->deals, leads.deals);

        Request play;
        play.kind = Request::Play;
        play.id = 15;
        play.play = CardPlay(deal(Sample1), Deck::NoTrump, Deck::South);
        QVERIFY(playWords(play.play, QStringLiteral("S2 S6 S3 SK H3"), nullptr));
        // A play line holds id, declarer, strain, the played cards joined by commas, then the deal
        // text, which starts at North.
        QCOMPARE(SolverProtocol::formatRequest(play).left(34), QByteArray("play 15 S NT S2,S6,S3,SK,H3 N:QJ6."));
        const auto readPlay = SolverProtocol::parseRequest(SolverProtocol::formatRequest(play));
        QVERIFY(readPlay);
        QCOMPARE(readPlay->kind, Request::Play);
        QCOMPARE(readPlay->play.played(), play.play.played());
        QCOMPARE(readPlay->play.deal(), play.play.deal());
        QCOMPARE(readPlay->play.declarer(), int(Deck::South));
        QCOMPARE(readPlay->play.strain(), int(Deck::NoTrump));
        // Strain 0 is written as S.
        play.play = CardPlay(deal(Sample1), 0, Deck::West);
        // With no cards played the card list is written as a single dash.
        QCOMPARE(SolverProtocol::formatRequest(play).left(16), QByteArray("play 15 W S - N:"));
        QVERIFY(SolverProtocol::parseRequest(SolverProtocol::formatRequest(play))->play.played().isEmpty());
        // A play line without a lane field gives lane 0.
        QCOMPARE(SolverProtocol::laneOfLine(SolverProtocol::formatRequest(play)), 0);
        play.lane = 2;
        // A nonzero lane is appended as a trailing " lane=N" field.
        QVERIFY(SolverProtocol::formatRequest(play).endsWith(" lane=2\n"));
        QCOMPARE(SolverProtocol::parseRequest(SolverProtocol::formatRequest(play))->lane, 2);
        QCOMPARE(SolverProtocol::parseRequest(SolverProtocol::formatRequest(play))->play.deal(), play.play.deal());
        QCOMPARE(SolverProtocol::laneOfLine(SolverProtocol::formatRequest(play)), 2);
        // A tables line with a lane field still yields 0, so laneOfLine only takes the lane from
        // play lines.
        QCOMPARE(SolverProtocol::laneOfLine("tables 1 lane=2\n"), 0);

        // As many deals as a request takes, each as long as a deal can be
        // written, fit in a line the solver reads.
        Request tricks;
        tricks.kind = Request::Tricks;
        tricks.id = 16;
        tricks.declarer = Deck::West;
        tricks.strain = Deck::NoTrump;
        // Alternating two fixtures fills the request to its limit, so the check below bounds the
        // longest line such a request produces.
        for (int i = 0; i < SolverProtocol::MaxTricksPerRequest; ++i)
            tricks.deals << deal(i % 2 ? Sample2 : OneSuitEach);
        const QByteArray tricksLine = SolverProtocol::formatRequest(tricks);
        QCOMPARE(tricksLine.left(19), QByteArray("tricks 16 W NT N:AK"));
        QVERIFY(tricksLine.size() <= SolverProtocol::LongestLine);
        const auto readTricks = SolverProtocol::parseRequest(tricksLine);
        QVERIFY(readTricks);
        QCOMPARE(readTricks->kind, Request::Tricks);
        QCOMPARE(readTricks->declarer, int(Deck::West));
        QCOMPARE(readTricks->strain, int(Deck::NoTrump));
        QCOMPARE(readTricks->deals, tricks.deals);
        // The opening leads of as many deals, the same way.
        tricks.kind = Request::Leads;
        const QByteArray leadsLine = SolverProtocol::formatRequest(tricks);
        QCOMPARE(leadsLine.left(18), QByteArray("leads 16 W NT N:AK"));
        QVERIFY(leadsLine.size() <= SolverProtocol::LongestLine);
        const auto readManyLeads = SolverProtocol::parseRequest(leadsLine);
        QVERIFY(readManyLeads);
        QCOMPARE(readManyLeads->kind, Request::Leads);
        QCOMPARE(readManyLeads->deals, tricks.deals);

        Request cancel;
        cancel.kind = Request::Cancel;
        cancel.id = 14;
        // A cancel carries only its kind and id.
        QCOMPARE(SolverProtocol::formatRequest(cancel), QByteArray("cancel 14\n"));
        QCOMPARE(SolverProtocol::parseRequest("cancel 14\n")->kind, Request::Cancel);
    }

    void badRequests_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("error");
        const QByteArray one = Pbn::formatDealValue(deal(Sample1)).toLatin1();
        // Deals are joined with '|'; the loop adds MaxTablesPerRequest deals after the first, one
        // more than a tables request allows.
        QByteArray tooMany = "tables 1 " + one;
        for (int i = 0; i < SolverProtocol::MaxTablesPerRequest; ++i)
            tooMany += '|' + one;
        // In the same way this builds one deal more than MaxTricksPerRequest.
        QByteArray tooManyTricks = "tricks 1 S NT " + one;
        for (int i = 0; i < SolverProtocol::MaxTricksPerRequest; ++i)
            tooManyTricks += '|' + one;
        QTest::newRow("no number") << QByteArray("tables " + one) << "A request needs a number above 0.";
        QTest::newRow("number 0") << QByteArray("tables 0 " + one) << "A request needs a number above 0.";
        QTest::newRow("unknown") << QByteArray("solve 3 " + one) << "\"solve\" is not a request.";
        QTest::newRow("no deals") << QByteArray("tables 3") << "A tables request takes 1 to 40 deals.";
        QTest::newRow("41 deals") << tooMany << "A tables request takes 1 to 40 deals.";
        QTest::newRow("bad strain") << QByteArray("leads 3 N X " + one) << "\"N X\" is not a declarer and a strain.";
        QTest::newRow("bad seat") << QByteArray("leads 3 Q S " + one) << "\"Q S\" is not a declarer and a strain.";
        QTest::newRow("tricks, no deals") << QByteArray("tricks 3 S NT")
                                          << "A tricks request names declarer, strain and deals.";
        QTest::newRow("tricks, 201 deals") << tooManyTricks << "A tricks request takes 1 to 200 deals.";
        // mid(6) drops the word "tricks", so the same deals become a leads request.
        QTest::newRow("leads, 201 deals") << "leads" + tooManyTricks.mid(6) << "A leads request takes 1 to 200 deals.";
        QTest::newRow("tricks, bad seat") << QByteArray("tricks 3 X NT " + one)
                                          << "\"X NT\" is not a declarer and a strain.";
        QTest::newRow("tricks, bad strain") << QByteArray("tricks 3 N 5 " + one)
                                            << "\"N 5\" is not a declarer and a strain.";
        // The empty text between the two bars reaches the deal reader, whose own message is
        // reported.
        QTest::newRow("tricks, an empty place among the deals")
            << QByteArray("tricks 3 N S " + one + "||" + one) << "There is no deal to read: the text is empty.";
        QTest::newRow("cancel with more") << QByteArray("cancel 3 4") << "A cancel names only its request.";
        QTest::newRow("play, no cards, no deal") << QByteArray("play 3 S NT")
                                        << "A play request names declarer, strain, the cards played and deal.";
        QTest::newRow("play, a card not to be played")
            << QByteArray("play 3 S NT S2,H2 " + one) << "Card 2, H2: North must follow suit in spades.";
        // Lane 0 is rejected when written, although laneOfLine reports 0 for a line with no lane.
        QTest::newRow("play, lane 0") << QByteArray("play 3 S NT - " + one + " lane=0")
                                      << "A lane is a number from 1 to 2.";
        QTest::newRow("play, lane 3") << QByteArray("play 3 S NT - " + one + " lane=3")
                                      << "A lane is a number from 1 to 2.";
        QTest::newRow("play, a card twice") << QByteArray("play 3 S NT S2,S6,S3,SK,S2 " + one)
                                            << "Card 5, S2: The two of spades has been played.";
    }

    void badRequests()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, error);
        QString why;
        // On failure parseRequest returns an empty result and writes the reason into why.
        QVERIFY(!SolverProtocol::parseRequest(line, &why));
        QCOMPARE(why, error);
    }

    void answers()
    {
        SolverProtocol::Answer answer;
        answer.id = 5;
        answer.index = 2;
        // The explicit length of 11 keeps the leading NUL byte, which would otherwise end the
        // literal.
        answer.payload = QByteArray("\x00\x01 binary\n\xff", 11);
        const QByteArray line = SolverProtocol::formatAnswer(answer);
        // The newline inside the payload does not split the line, so the payload must be encoded
        // on the way out.
        QCOMPARE(line.count('\n'), 1);
        const auto read = SolverProtocol::parseAnswer(line);
        QVERIFY(read);
        QCOMPARE(read->id, quint64(5));
        QCOMPARE(read->index, 2);
        QCOMPARE(read->payload, answer.payload);
        QVERIFY(read->error.isEmpty());

        // An error stays on its line, whatever its text holds.
        SolverProtocol::Answer failed;
        failed.id = 6;
        failed.error = QStringLiteral("out of memory\nreally");
        const QByteArray errorLine = SolverProtocol::formatAnswer(failed);
        // An error answer is written as error, id, index and text; the index defaults to 0 and the
        // newline in the text becomes a space.
        QCOMPARE(errorLine, QByteArray("error 6 0 out of memory really\n"));
        QCOMPARE(SolverProtocol::parseAnswer(errorLine)->error, QStringLiteral("out of memory really"));

        // Each is rejected: a missing payload, a non-numeric id, a negative index, a payload that
        // cannot be decoded, and an unknown leading word.
        for (const QByteArray &bad : {QByteArray("answer 5 2"), QByteArray("answer x 2 AAAA"),
                                      QByteArray("answer 5 -1 AAAA"), QByteArray("answer 5 2 !!!"),
                                      QByteArray("reply 5 2 AAAA")})
            QVERIFY2(!SolverProtocol::parseAnswer(bad), bad.constData());
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestSolverProtocol)
#include "tst_solverprotocol.moc"

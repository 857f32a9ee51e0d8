#include "pbn.h"
#include "testmain.h"
#include "tinydisk.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// North, East, South, West of the deal in the bridge notes: each hand has
// one top sequence, so a rotation or a mixed-up hand is easy to see.
const QString Ladder = QStringLiteral(
    "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765");
// A published hand record, with two voids.
const QString Voids = QStringLiteral(
    "N:.63.AKQ987.A9732 A8654.KQ5.T.QJT6 J973.J98742.3.K4 KQT2.AT.J6542.85");

}

class TestPbn : public QObject {
    Q_OBJECT
private slots:
    void import_data();
    void import();
    void badInput_data();
    void badInput();
    void roundTrip_data();
    void roundTrip();
    void exportText();
    void handAccessors();
    void commentsAreNoTags_data();
    void commentsAreNoTags();
    void saveFile();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void saveOnAFullDisk_data();
    void saveOnAFullDisk();
};

void TestPbn::import_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("north");   // the same deal, North first

    QTest::newRow("North first") << Ladder << Ladder;
    QTest::newRow("East first")
        << "E:T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765 AKQJ.T98.765.432" << Ladder;
    QTest::newRow("South first")
        << "S:765.432.AKQJ.T98 432.AKQJ.T98.765 AKQJ.T98.765.432 T98.765.432.AKQJ" << Ladder;
    QTest::newRow("West first")
        << "W:432.AKQJ.T98.765 AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98" << Ladder;
    QTest::newRow("lower case, ranks in any order")
        << "n:jqka.89t.567.234 t98.765.432.kajq 765.432.AKQJ.T98 432.AKQJ.T98.765" << Ladder;
    QTest::newRow("10 for the ten")
        << "N:AKQJ.1098.765.432 1098.765.432.AKQJ 765.432.AKQJ.1098 432.AKQJ.1098.765" << Ladder;
    QTest::newRow("North left out") << "N:- T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765" << Ladder;
    QTest::newRow("West left out, West first")
        << "W:- AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98" << Ladder;
    QTest::newRow("South left out") << "N:AKQJ.T98.765.432 T98.765.432.AKQJ - 432.AKQJ.T98.765" << Ladder;
    QTest::newRow("voids") << Voids << Voids;
    QTest::newRow("blanks and line breaks around the hands")
        << "  N :  AKQJ.T98.765.432\tT98.765.432.AKQJ\n765.432.AKQJ.T98   432.AKQJ.T98.765 \n" << Ladder;
    QTest::newRow("in quotes") << "\"" + Ladder + "\"" << Ladder;
    QTest::newRow("deal tag") << "[Deal \"" + Ladder + "\"]" << Ladder;
    QTest::newRow("whole file, first deal taken")
        << "% PBN 2.1\n[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"E\"]\n"
           "[Deal \"E:T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765 AKQJ.T98.765.432\"]\n"
           "[Board \"2\"]\n[Deal \"" + Voids + "\"]\n"
        << Ladder;
}

void TestPbn::import()
{
    QFETCH(QString, text);
    QFETCH(QString, north);
    const Pbn::ParseResult result = Pbn::parseDeal(text);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.deal.isComplete());
    QCOMPARE(Pbn::formatDealValue(result.deal), north);
}

void TestPbn::badInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << " \n " << "There is no deal to read: the text is empty.";
    QTest::newRow("not a deal") << "hello world"
        << "The deal does not begin with its first seat and a colon, such as \"N:\".";
    QTest::newRow("no first seat") << "AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"
        << "The deal does not begin with its first seat and a colon, such as \"N:\".";
    QTest::newRow("unknown first seat") << "X:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"
        << "The deal begins with \"X:\"; the first seat must be N, E, S or W.";
    QTest::newRow("three hands") << "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98"
        << "The deal gives 3 hands; it needs four, separated by blanks (\"-\" for a hand left out).";
    QTest::newRow("five hands") << "N:- - - - -"
        << "The deal gives 5 hands; it needs four, separated by blanks (\"-\" for a hand left out).";
    QTest::newRow("three suits in East") << "N:AKQJ.T98.765.432 T98.765.432AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"
        << "East's hand \"T98.765.432AKQJ\" has 3 suits; a hand needs four, separated by \".\" "
           "(nothing between two dots for a void).";
    QTest::newRow("an escape in a hand")
        << "N:AKQJ.T98.765.432 T98.765.432\x1b[2JAKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"
        << "East's hand \"T98.765.432\\x1b[2JAKQJ\" has 3 suits; a hand needs four, separated by \".\" "
           "(nothing between two dots for a void).";
    QTest::newRow("x for a small card") << "N:AKQJ.T98.765.43x T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"
        << "North's clubs contain \"x\", which is not a card rank (A K Q J T 9 8 7 6 5 4 3 2).";
    QTest::newRow("1 without 0") << "W:432.AKQJ.198.765 AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98"
        << "West's diamonds contain \"1\", which is not a card rank (A K Q J T 9 8 7 6 5 4 3 2).";
    QTest::newRow("card twice in one hand") << "N:AKQJ.T98.765.442 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"
        << "The four of clubs is given twice in North's hand.";
    QTest::newRow("card in two hands") << "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.76A"
        << "The ace of clubs is given twice, to East and to West.";
    QTest::newRow("twice, with a hand left out") << "N:AKQJ.T98.765.432 AT98.765.432.KQJ - 432.AKQJ.T98.765"
        << "The ace of spades is given twice, to North and to East.";
    QTest::newRow("hand of 12") << "N:AKQJ.T98.765.43 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"
        << "North's hand has 12 cards; each hand needs 13.";
    QTest::newRow("hand of 14, one left out") << "S:765.432.AKQJ.T982 - AKQJ.T98.765.43 T98.765.432.AKQJ"
        << "South's hand has 14 cards; each hand needs 13.";
    QTest::newRow("two hands left out") << "N:AKQJ.T98.765.432 - 765.432.AKQJ.T98 -"
        << "The deal leaves out 2 hands; only one hand may be left out, to be completed from the cards left.";
    QTest::newRow("tags without a deal") << "[Event \"?\"]\n[Board \"1\"]"
        << "The text has PBN tags but no [Deal] tag.";
    QTest::newRow("empty deal tag") << "[Deal \"\"]"
        << "The deal does not begin with its first seat and a colon, such as \"N:\".";
}

void TestPbn::badInput()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const Pbn::ParseResult result = Pbn::parseDeal(text);
    QVERIFY(!result.ok());
    QCOMPARE(result.error, message);
}

void TestPbn::roundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ladder") << Ladder;
    QTest::newRow("voids") << Voids;
    QTest::newRow("one suit each")
        << "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";
    QTest::newRow("one hand of one suit")
        << "N:AKQJT98765432... .AKQJT.AKQJ.AKQJ .98765432.T98.T9 ..765432.8765432";
}

void TestPbn::roundTrip()
{
    QFETCH(QString, value);
    const Pbn::ParseResult first = Pbn::parseDeal(value);
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(Pbn::formatDealValue(first.deal), value);

    const Pbn::ParseResult again = Pbn::parseDeal(Pbn::exportPbn(first.deal));
    QVERIFY2(again.ok(), qPrintable(again.error));
    QVERIFY(again.deal == first.deal);
}

void TestPbn::exportText()
{
    const Deal deal = Pbn::parseDeal(Voids).deal;
    const QString expected = QStringLiteral(
        "% PBN 2.1\r\n"
        "% EXPORT\r\n"
        "\r\n"
        "[Event \"?\"]\r\n"
        "[Site \"?\"]\r\n"
        "[Date \"????.??.??\"]\r\n"
        "[Board \"?\"]\r\n"
        "[West \"?\"]\r\n"
        "[North \"?\"]\r\n"
        "[East \"?\"]\r\n"
        "[South \"?\"]\r\n"
        "[Dealer \"N\"]\r\n"
        "[Vulnerable \"?\"]\r\n"
        "[Deal \"N:.63.AKQ987.A9732 A8654.KQ5.T.QJT6 J973.J98742.3.K4 KQT2.AT.J6542.85\"]\r\n"
        "[Scoring \"?\"]\r\n"
        "[Declarer \"?\"]\r\n"
        "[Contract \"?\"]\r\n"
        "[Result \"?\"]\r\n"
        "\r\n");
    QCOMPARE(Pbn::exportPbn(deal), expected);
}

void TestPbn::handAccessors()
{
    const Deal deal = Pbn::parseDeal(Voids).deal;
    QCOMPARE(Deck::holdingText(deal.holding(Deck::North, 0)), QString());
    QCOMPARE(Deck::holdingText(deal.holding(Deck::West, 1)), QStringLiteral("A 10 "));
    QCOMPARE(deal.cardCount(Deck::East), 13);

    Deal partial = deal;
    partial.seatOfCard[1] = 0;
    QVERIFY(!partial.isComplete());
    partial.seatOfCard[1] = Deck::North;   // North 14, and West, who had it, 12
    QVERIFY(!partial.isComplete());
}

void TestPbn::commentsAreNoTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("north");
    const QString old = QStringLiteral("[Deal \"") + Voids + QStringLiteral("\"]");
    const QString real = QStringLiteral("[Deal \"") + Ladder + QStringLiteral("\"]\n");

    QTest::newRow("commentary on the line") << "{ was " + old + " }\n" + real << Ladder;
    QTest::newRow("commentary over lines") << "[Event \"?\"]\n{ the first try:\n" + old + "\n}\n" + real << Ladder;
    QTest::newRow("commentary before the tag on its line") << "{" + old + "} " + real << Ladder;
    QTest::newRow("commentary ends in the line of the tag") << "{ old:\n" + old + " } " + real << Ladder;
    QTest::newRow("semicolon comment line") << "; " + old + "\n" + real << Ladder;
    QTest::newRow("semicolon comment after a tag") << "[Board \"1\"] ; " + old + "\n" + real << Ladder;
    QTest::newRow("percent line") << "% " + old + "\n" + real << Ladder;
    QTest::newRow("percent line, CRLF") << "% PBN 2.1\r\n%" + old + "\r\n" + real << Ladder;
    QTest::newRow("comment marks inside a tag value") << "[Event \"a ; b { c % d\"]\n" + real << Ladder;
    QTest::newRow("a brace closing in a tag value") << "[Event \"}\"]\n{ " + old + " }\n" + real << Ladder;
    QTest::newRow("comment after the real tag") << real.trimmed() + " ; " + old + "\n" << Ladder;
}

void TestPbn::commentsAreNoTags()
{
    QFETCH(QString, text);
    QFETCH(QString, north);

    const Pbn::ParseResult parsed = Pbn::parseDeal(text);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(Pbn::formatDealValue(parsed.deal), north);
}

void TestPbn::saveFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deal.pbn"));
    // A longer file is replaced whole, with nothing of it left at the end.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'z'));
    old.close();

    const Deal deal = Pbn::parseDeal(Ladder).deal;
    QCOMPARE(Pbn::savePbnFile(path, Pbn::exportPbn(deal)), QString());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(saved.readAll()), Pbn::exportPbn(deal));

    QVERIFY(saved.seek(0));
    const Pbn::ParseResult back = Pbn::parseDeal(QString::fromUtf8(saved.readAll()));
    QVERIFY2(back.ok(), qPrintable(back.error));
    QVERIFY(back.deal == deal);
}

void TestPbn::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("read-only folder") << "readonly";
}

void TestPbn::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("deal.pbn"));
    const QByteArray good = Pbn::exportPbn(Pbn::parseDeal(Voids).deal).toLatin1();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(good);
    }
    if (how == QLatin1String("missing")) {
        path = dir.filePath(QStringLiteral("no such folder/deal.pbn"));
    } else if (how == QLatin1String("folder")) {
        path = dir.path();
    } else {
        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }

    const QString error = Pbn::savePbnFile(path, Pbn::exportPbn(Pbn::parseDeal(Ladder).deal));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(error.startsWith(QStringLiteral("The deal could not be saved to \"%1\": ")
                                 .arg(QDir::toNativeSeparators(path))));
    QVERIFY(error.size() > QStringLiteral("The deal could not be saved to \"\": ").size() + path.size());

    QFile kept(dir.filePath(QStringLiteral("deal.pbn")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), good);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("deal.pbn")});
}

void TestPbn::saveOnAFullDisk_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("over an old file") << true;
    QTest::newRow("under a new name") << false;
}

void TestPbn::saveOnAFullDisk()
{
    QFETCH(bool, oldFile);
    TestSupport::TinyDisk disk;
    TETRAHAND_REQUIRE_TINY_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("deal.pbn"));
    const QByteArray good = Pbn::exportPbn(Pbn::parseDeal(Voids).deal).toLatin1();
    if (oldFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(good), good.size());
        QVERIFY(file.flush());
    }
    const QString filled = disk.fill();
    QVERIFY2(filled.isEmpty(), qPrintable(filled));
    const QStringList before = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    const QString error = Pbn::savePbnFile(path, Pbn::exportPbn(Pbn::parseDeal(Ladder).deal));
    QCOMPARE(error, QStringLiteral("The deal could not be saved to \"%1\": No space left on device")
                        .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    if (oldFile) {
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), good);
    }
}

TETRAHAND_TEST_MAIN(TestPbn)
#include "tst_pbn.moc"

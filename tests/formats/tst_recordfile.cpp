/*
 * Checks RecordFile, which reads a file or text of deals in PBN or LIN form into a HandRecord of
 * RecordBoard entries. The tests cover how the format is chosen, which files are refused, how the
 * encoding is detected and written back, and how long or unprintable text is quoted in problems.
 * They also check that memory and time stay bounded and how firstDeal finds a single deal. Helpers
 * build files of many alike boards, write them into a QTemporaryDir, and the slots compare boards,
 * boardsRead counts, error strings and serialized bytes. Several rows place a character across the
 * 64 KiB pieces that reading works in.
 */
#include "heappeak.h"
#include "lin.h"
#include "pbnfile.h"
#include "printable.h"
#include "recordfile.h"
#include "testfiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::writeFile;

namespace {

// North, East, South, West: each hand has one top sequence, so a rotation or
// a mixed-up hand is easy to see.
const QString Ladder = QStringLiteral("N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765");
// A published hand record, with two voids.
const QString Voids = QStringLiteral("N:.63.AKQ987.A9732 A8654.KQ5.T.QJT6 J973.J98742.3.K4 KQT2.AT.J6542.85");
// Four hands separated by commas; matched against LinDeal, they are South's, West's, North's and
// East's in that order.
const QString LinHands = QStringLiteral("S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,ST98HJT9DJT9CJT98");
// North makes all thirteen tricks in 3NT, as a played board's line from an
// online table gives it.
const QByteArray LinPlay = "mb|2N|mb|p|mb|3N|mb|p|mb|p|mb|p|pc|CJ|pc|C7|pc|C5|pc|CA|pc|SA|pc|ST|pc|S7|pc|S4|pc|SK|pc|S9|"
                           "pc|S6|pc|S3|pc|SQ|pc|S8|pc|S5|pc|S2|pc|SJ|pc|HJ|pc|H8|pc|H4|pc|HA|pc|HT|pc|H7|pc|H3|pc|HK|pc|"
                           "H9|pc|H6|pc|H2|pc|HQ|pc|DJ|pc|H5|pc|D4|pc|DA|pc|DT|pc|D8|pc|D3|pc|DK|pc|D9|pc|D7|pc|D2|pc|DQ|"
                           "pc|CT|pc|D6|pc|C4|pc|CK|pc|C9|pc|C6|pc|C3|pc|CQ|pc|C8|pc|D5|pc|C2|";
// The same hands as PBN gives them from North.
const QString LinDeal = QStringLiteral("N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432");

// Boards numbered from 1, each with the Ladder deal, after the export header, all with CRLF line
// ends. At roughly a hundred bytes a board, 3000 boards run well past the first 64 KiB piece.
QByteArray pbnBoards(int count)
{
    QByteArray text = "% PBN 2.1\r\n% EXPORT\r\n\r\n";
    for (int board = 1; board <= count; ++board)
        text += "[Board \"" + QByteArray::number(board) + "\"]\r\n[Deal \"" + Ladder.toLatin1() + "\"]\r\n\r\n";
    return text;
}

// One line per board, with the same names and hands and the board number in the ah field, but no
// auction or play.
QByteArray linBoards(int count)
{
    QByteArray text;
    for (int board = 1; board <= count; ++board)
        text += "pn|Sue,Walt,Nora,Ed|md|3" + LinHands.toLatin1() + "|ah|Board " + QByteArray::number(board) + "|sv|o|\n";
    return text;
}

// As linBoards, but with the LinPlay auction and play on each line, so each board is several times
// longer.
QByteArray playedLinBoards(int count)
{
    QByteArray text;
    for (int board = 1; board <= count; ++board)
        text += "pn|Sue,Walt,Nora,Ed|st||md|3" + LinHands.toLatin1() + "|rh||ah|Board " + QByteArray::number(board)
                + "|sv|o|" + LinPlay + "\n";
    return text;
}

// The bytes as a file of that name in the folder; its path.
QString fileOf(const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = QStringLiteral("deals.pbn"))
{
    const QString path = dir.filePath(name);
    // An empty path tells the caller that the write failed; every caller checks for it.
    return writeFile(path, bytes) ? path : QString();
}

// Board numbers in the order the boards were kept, for comparing with a literal list.
QList<int> numbers(const HandRecord &record)
{
    QList<int> list;
    for (const RecordBoard &board : record.boards)
        list << board.number();
    return list;
}

// The process's peak resident memory in KiB since it was last reset.
}

class TestRecordFile : public QObject {
    Q_OBJECT
private slots:
    void formatByContentThenExtension_data();
    void formatByContentThenExtension();
    void keepsTheBoardsAsked();
    void refusedFiles_data();
    void refusedFiles();
    void fifoIsRefusedWithoutWaiting();
    void encodings_data();
    void unitsBeyondUnicodeAreTold_data();
    void unitsBeyondUnicodeAreTold();
    void encodings();
    void quotedTextIsShortAndPrintable_data();
    void quotedTextIsShortAndPrintable();
    void memoryFollowsTheBoardsKept_data();
    void memoryFollowsTheBoardsKept();
    void oneLongLineIsReadInTime();
    void firstDeal_data();
    void firstDeal();
    void firstDealKeepsItsBoard();
    void firstDealOfText_data();
    void firstDealOfText();
};

void TestRecordFile::formatByContentThenExtension_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lin");
    QTest::addColumn<int>("boards");   // -1: an error

    QTest::newRow("PBN") << pbnBoards(3) << "a.pbn" << false << 3;
    QTest::newRow("LIN, 32 boards") << linBoards(32) << "a.lin" << true << 32;
    // Content outweighs the name: LIN text named .pbn and PBN text named .LIN are each read in
    // their own form.
    QTest::newRow("LIN named .pbn") << linBoards(2) << "a.pbn" << true << 2;
    QTest::newRow("PBN named .lin") << pbnBoards(2) << "a.LIN" << false << 2;
    // An empty file has no content to judge by, so the extension decides. The .pbn file gives zero
    // boards with no error, while the .lin file fails for want of "md|".
    QTest::newRow("empty .pbn") << QByteArray() << "a.pbn" << false << 0;
    QTest::newRow("empty .lin") << QByteArray() << "a.lin" << true << -1;
    // The byte 0xE9 is not valid UTF-8, yet the line is still read as one board.
    QTest::newRow("LIN, not UTF-8") << QByteArray("pn|Ren\xe9,B,C,D|md|3") + LinHands.toLatin1() + "|\n" << "a.lin" << true
                                    << 1;
}

void TestRecordFile::formatByContentThenExtension()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(bool, lin);
    QFETCH(int, boards);
    QTemporaryDir dir;
    const QString path = fileOf(dir, bytes, name);
    QVERIFY(!path.isEmpty());
    const RecordFile::ReadResult read = RecordFile::read(path);
    QCOMPARE(read.format == RecordFile::Format::Lin, lin);
    if (boards < 0) {
        // The error quotes the path exactly as it was given.
        QCOMPARE(read.error, QStringLiteral("The file \"%1\" holds no deal in LIN form (no \"md|\").").arg(path));
        return;
    }
    QVERIFY2(read.ok() && read.problems.isEmpty(), qPrintable(read.error + PbnFile::problemList(read.problems)));
    QCOMPARE(read.record.boards.size(), boards);
    QCOMPARE(read.boardsRead, boards);
    // Parsing the same bytes in memory, with the path for its name, must give the same count as
    // reading the file.
    QCOMPARE(RecordFile::parse(bytes, path).record.boards.size(), boards);
    // Only the non-UTF-8 row holds this byte; the first LIN name lands in the South tag.
    if (bytes.contains('\xe9'))
        QCOMPARE(read.record.boards.first().value(QStringLiteral("South")), QStringLiteral("Ren\u00e9"));
}

void TestRecordFile::keepsTheBoardsAsked()
{
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("a.pbn"), QStringLiteral("a.lin")}) {
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path, name.endsWith(QLatin1String("pbn")) ? pbnBoards(40) : linBoards(40)));

        RecordFile::ReadOptions seventh;
        // boardsRead counts every board that was seen, 40, even though only board 7 is kept.
        seventh.keep = [](const RecordBoard &board) { return board.number() == 7; };
        const RecordFile::ReadResult one = RecordFile::read(path, seventh);
        QCOMPARE(numbers(one.record), QList<int>{7});
        QCOMPARE(one.boardsRead, 40);

        // Reading stops at the limit.
        RecordFile::ReadOptions firstTwo;
        firstTwo.limit = 2;
        const RecordFile::ReadResult two = RecordFile::read(path, firstTwo);
        QCOMPARE(numbers(two.record), (QList<int>{1, 2}));
        // A limit of 2 keeps boards 1 and 2 and stops reading, so fewer than 40 boards are seen.
        QVERIFY2(two.boardsRead < 40, qPrintable(QString::number(two.boardsRead)));
    }
}

void TestRecordFile::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");   // %1 is the path
    QTest::newRow("missing") << "missing" << "The file \"%1\" does not exist.";
    QTest::newRow("folder") << "folder" << "The file \"%1\" is not a file of deals: it is not a regular file.";
    // 300 MiB is over the 256 MB that read accepts, so the size alone refuses the file.
    QTest::newRow("over the size limit")
        << "large" << "The file \"%1\" is too large to read deals from: it has 300 MB; at most 256 MB are read.";
}

void TestRecordFile::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("deals.pbn"));
    if (kind == QLatin1String("folder")) {
        // The path is the temporary folder itself, not a file inside it.
        path = dir.path();
    } else if (kind == QLatin1String("large")) {
        // Sparse: the size costs no disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(300 * 1024 * 1024));
    }
    const RecordFile::ReadResult result = RecordFile::read(path);
    // read quotes the path with native separators and firstDeal quotes it as given. For a missing
    // file, firstDeal instead reports the failed open with the system's message.
    QCOMPARE(result.error, error.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(RecordFile::firstDeal(path).parsed.error,
             kind == QLatin1String("missing")
                 ? QStringLiteral("The file \"%1\" could not be opened: No such file or directory").arg(path)
                 : error.arg(path));
}

void TestRecordFile::fifoIsRefusedWithoutWaiting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deals.pbn"));
    // A POSIX FIFO with no writer: a plain open or read of it would wait for one.
    QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    // The read runs on another thread, so a reader blocked in the FIFO cannot hang the test; the
    // test waits up to 5 s.
    QFuture<RecordFile::ReadResult> reading = QtConcurrent::run([path] { return RecordFile::read(path); });
    const bool returned = QTest::qWaitFor([&] { return reading.isFinished(); }, 5000);
    if (!returned) {
        // Let a reader stuck in the FIFO go: a writer that leaves at once
        // makes its open or read return.
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        // Opening the write end with O_NONBLOCK fails while no reader has the FIFO open, so close
        // runs only when the open succeeded.
        if (writer >= 0)
            ::close(writer);
        // Waiting here lets the thread end before QVERIFY can return from the test and the
        // temporary folder goes away.
        reading.waitForFinished();
    }
    QVERIFY2(returned, "the reader waited for a writer to the FIFO");
    QCOMPARE(reading.result().error,
             QStringLiteral("The file \"%1\" is not a file of deals: it is not a regular file.").arg(path));
}

void TestRecordFile::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("encoding");

    const QString event = QStringLiteral("Caf\u00e9 \u2660");
    const QString text = QStringLiteral("%Content-type: text/x-pbn\r\n[Event \"%1\"]\r\n[Deal \"%2\"]\r\n").arg(event, Voids);
    // Each encoding is written with its byte order mark. The row is named after the encoding, and
    // the record must report that same name and serialize back to the same bytes.
    for (auto encoding : {QStringConverter::Utf8, QStringConverter::Utf16LE, QStringConverter::Utf16BE,
                          QStringConverter::Utf32LE}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        QTest::newRow(QStringEncoder::nameForEncoding(encoding))
            << QByteArray(encoder(text)) << event << QByteArray(QStringEncoder::nameForEncoding(encoding));
    }
    // A byte the declared charset cannot read: the file is read as
    // ISO-8859-1, as a file that declares nothing, and is written back
    // byte for byte.
    QTest::newRow("declared UTF-8, holds ISO-8859-1")
        << QByteArray("%Content-type: text/x-pbn; charset=UTF-8\n[Event \"Caf\xe9\"]\n[Deal \"") + Voids.toLatin1() + "\"]\n"
        << QStringLiteral("Caf\u00e9") << QByteArray("ISO-8859-1");
    // pbnBoards(3000) gives a few hundred KB of plain ASCII before the one 0xE9 byte, so the
    // file's start alone gives no sign that it is not UTF-8.
    QTest::newRow("not UTF-8 only at the end")
        << pbnBoards(3000) + "[Event \"Caf\xe9\"]\r\n[Deal \"" + Voids.toLatin1() + "\"]\r\n" << QStringLiteral("Caf\u00e9")
        << QByteArray("ISO-8859-1");
    // A character cut at a piece's end is read whole.
    QByteArray late = pbnBoards(3000);
    // The padding makes the size plus 10 a multiple of 65536, and the character begins 9 bytes
    // later, on a piece's last byte. For example, at size 65530 there are 65532 semicolons, and
    // the character starts at byte 131071 with two of its bytes in the next piece.
    late += QByteArray((65536 - (late.size() + 10) % 65536) % 65536, ';') + "\n[Event \"\xe2\x99\xa0\"]\r\n[Deal \"" + Voids.toLatin1()
        + "\"]\r\n";
    QTest::newRow("UTF-8 across pieces") << late << QStringLiteral("\u2660") << QByteArray("UTF-8");
    // The mark and 32,766 characters fill the first piece but for the
    // second half of the pair of surrogates.
    const QString card = QString::fromUcs4(U"\U0001F0A1");
    // The mark, 32756 semicolons and the 10 units of the line end and "[Event \"" make 32767
    // UTF-16 units. The high surrogate is therefore unit 32768, ending at byte 65536, and the low
    // surrogate opens the second piece.
    const QString filled = QString(32756, u';') + QStringLiteral("\r\n[Event \"%1\"]\r\n[Deal \"%2\"]\r\n").arg(card, Voids);
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-16 across pieces") << QByteArray(utf16(filled)) << card << QByteArray("UTF-16LE");
}

void TestRecordFile::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, event);
    QFETCH(QByteArray, encoding);
    QTemporaryDir dir;
    const QString path = fileOf(dir, bytes);
    QVERIFY(!path.isEmpty());
    const RecordFile::ReadResult read = RecordFile::read(path);
    QVERIFY2(read.ok() && read.problems.isEmpty(), qPrintable(read.error + PbnFile::problemList(read.problems)));
    // The rows put their Event and the Voids deal in the last board.
    QCOMPARE(read.record.boards.last().value(QStringLiteral("Event")), event);
    QCOMPARE(Pbn::formatDealValue(*read.record.boards.last().deal()), Voids);
    QCOMPARE(read.record.encoding, encoding);
    // Written back byte for byte, with the byte order mark and line ends as read.
    QCOMPARE(PbnFile::serialize(read.record), bytes);
    // Rows built on pbnBoards have Ladder as their first deal; the rest hold only Voids.
    QCOMPARE(Pbn::formatDealValue(RecordFile::firstDeal(path).parsed.deal),
             bytes.startsWith("% PBN") ? Ladder : Voids);
}

// A UTF-32 unit that is no character (beyond U+10FFFF, or a surrogate) is
// told, and shown as the replacement character; the file is not written
// back as if it had been read whole.
void TestRecordFile::unitsBeyondUnicodeAreTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    const QString text = QStringLiteral("[Event \"x\"]\r\n[Deal \"%1\"]\r\n").arg(Voids);
    QStringEncoder little(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom);
    QStringEncoder big(QStringConverter::Utf32BE, QStringConverter::Flag::WriteBom);
    // The text before the appended four-byte unit encodes cleanly, so only that unit can cause the
    // problem.
    QTest::newRow("little-endian, beyond U+10FFFF")
        << QByteArray(little(text)) + QByteArray("\x6e\x00\x04\x04", 4) << "The file is not all UTF-32LE";
    QTest::newRow("big-endian, a surrogate")
        << QByteArray(big(text)) + QByteArray("\x00\x00\xd8\x00", 4) << "The file is not all UTF-32BE";
}

void TestRecordFile::unitsBeyondUnicodeAreTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    // parseAs takes the format as given, without judging by content or name.
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, bytes);
    QVERIFY(read.ok());
    QVERIFY(!read.problems.isEmpty());
    QVERIFY2(read.problems.first().text.startsWith(problem), qPrintable(read.problems.first().text));
    // The bad unit comes after the tags, so the board is still read with its Event intact.
    QCOMPARE(read.record.boards.first().value(QStringLiteral("Event")), QStringLiteral("x"));
}

void TestRecordFile::quotedTextIsShortAndPrintable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Two MiB of 'x' ending in an escape byte: quoting it whole would make a problem both very
    // long and not printable.
    const QByteArray junk = QByteArray(2 * 1024 * 1024, 'x') + "\x1b[2J";
    QTest::newRow("PBN: a long line that is no tag") << "[Board \"1\"]\n[ " + junk + "\n";
    QTest::newRow("PBN: a long deal") << "[Board \"1\"]\n[Deal \"N:" + junk + " - - -\"]\n";
    QTest::newRow("PBN: a long vulnerability") << "[Board \"1\"]\n[Vulnerable \"" + junk + "\"]\n";
    QTest::newRow("LIN: a long deal") << "md|3S" + junk + ",,,|\n";
    QTest::newRow("LIN: a long hand") << "md|3" + junk + ",,,|\n";
    // Each shown as an escape several times its length.
    QByteArray zeroWidth;
    QByteArray tagCharacters;
    for (int i = 0; i < 60; ++i) {
        zeroWidth += "\xe2\x80\x8b";
        tagCharacters += "\xf3\xa0\x80\x81";
    }
    QTest::newRow("PBN: a vulnerability of zero-width spaces") << "[Board \"1\"]\n[Vulnerable \"" + zeroWidth + "\"]\n";
    QTest::newRow("PBN: no tag, but tag characters") << "[Board \"1\"]\n[ " + tagCharacters + "\n";
}

void TestRecordFile::quotedTextIsShortAndPrintable()
{
    QFETCH(QByteArray, bytes);
    const RecordFile::ReadResult read = RecordFile::parse(bytes);
    QVERIFY(read.ok());
    QVERIFY(!read.problems.isEmpty());
    for (const PbnFile::Problem &problem : read.problems) {
        // Each problem stays under 250 characters and already equals what printable makes of it.
        QVERIFY2(problem.text.size() < 250, qPrintable(problem.text.left(300)));
        QCOMPARE(printable(problem.text), problem.text);
    }
}

void TestRecordFile::memoryFollowsTheBoardsKept_data()
{
    QTest::addColumn<QByteArray>("hundredBoards");
    QTest::addColumn<int>("hundreds");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("timesFile");
    // Files of about 2 MB: large beside what reading needs whatever the
    // file, small enough for the sanitizer build.
    QTest::newRow("PBN") << pbnBoards(100) << 225 << "big.pbn" << 3;
    // A played LIN board is far longer, so 45 blocks give a file of similar size.
    QTest::newRow("LIN, boards played") << playedLinBoards(100) << 45 << "big.lin" << 3;
    // A line of nothing but names and the deal becomes a board of the export
    // format's fifteen tags, nearly three times its length.
    QTest::newRow("LIN, deals only") << linBoards(100) << 200 << "bare.lin" << 4;
}

// A command that needs one board holds no more than that board; a whole
// record costs at most three times its file.
void TestRecordFile::memoryFollowsTheBoardsKept()
{
    QFETCH(QByteArray, hundredBoards);
    QFETCH(int, hundreds);
    QFETCH(QString, name);
    QFETCH(int, timesFile);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < hundreds; ++i)
            QVERIFY(file.write(hundredBoards) == hundredBoards.size());
    }
    const qint64 fileKib = QFileInfo(path).size() / 1024;
    // What reading needs whatever it keeps is there before measuring.
    QCOMPARE(RecordFile::read(fileOf(dir, hundredBoards, QStringLiteral("small.") + QFileInfo(name).suffix()))
                 .record.boards.size(),
             100);
    // Skipped when the peak cannot be reset or read; a negative reading means it is unavailable.
    if (!HeapPeak::reset() || HeapPeak::kibSinceReset() < 0)
        QSKIP("this system does not tell a process's peak memory");
    auto said = [&](qint64 kib) {
        return QStringLiteral("%1 KiB for a file of %2 KiB (%3)").arg(kib).arg(fileKib).arg(QLatin1String(HeapPeak::method()));
    };

    const RecordFile::ReadResult whole = RecordFile::read(path);
    QCOMPARE(whole.record.boards.size(), 100 * hundreds);
    const qint64 forAll = HeapPeak::kibSinceReset();
    qInfo("%s", qPrintable(said(forAll)));

    QVERIFY(HeapPeak::reset());
    RecordFile::ReadOptions one;
    // Board 99 appears once in each block of 100, so with 225 blocks, 225 of 22,500 boards are
    // kept.
    one.keep = [](const RecordBoard &board) { return board.number() == 99; };
    const RecordFile::ReadResult kept = RecordFile::read(path, one);
    QCOMPARE(kept.record.boards.size(), hundreds);
    const qint64 forOne = HeapPeak::kibSinceReset();
    // Keeping one board in a hundred must peak below a quarter of what the whole read took.
    QVERIFY2(forOne < forAll / 4, qPrintable(said(forOne)));
    QVERIFY2(forAll < timesFile * fileKib, qPrintable(said(forAll)));
}

// A file with no line break (a disk image chosen by mistake) is looked
// through once, not again with each piece read.
void TestRecordFile::oneLongLineIsReadInTime()
{
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("zeros.pbn"), QStringLiteral("zeros.lin")}) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // Sparse: the size costs no disk. Looking through it again with each
        // 64 KiB piece would scan 8 GB.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(32 * 1024 * 1024));
        file.close();
        QElapsedTimer clock;
        clock.start();
        const RecordFile::ReadResult read = RecordFile::read(path);
        // Only the absence of boards is checked, not any error.
        QVERIFY(read.record.boards.isEmpty());
        // Room for the sanitizer build on a busy machine, far below what
        // scanning again would take.
        QVERIFY2(clock.elapsed() < 25000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    }
}

void TestRecordFile::firstDeal_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("north");     // empty: an error is expected
    QTest::addColumn<QString>("error");     // with %1 for the file's path
    QTest::addColumn<int>("boards");

    // The boards column counts every board in the file, not only those up to the first deal. This
    // row takes its deal from board 7 yet counts 2.
    QTest::newRow("file of boards")
        << QByteArray("% PBN 2.1\r\n% EXPORT\r\n\r\n[Event \"?\"]\r\n[Board \"7\"]\r\n[Deal \"")
               + Voids.toLatin1() + "\"]\r\n\r\n[Board \"8\"]\r\n[Deal \"" + Ladder.toLatin1() + "\"]\r\n"
        << Voids << QString() << 2;
    // A deal with no tags is read as is and counts as no board.
    QTest::newRow("bare deal") << Ladder.toLatin1() + "\n" << Ladder << QString() << 0;
    QTest::newRow("bare deal in quotes") << "\"" + Ladder.toLatin1() + "\"" << Ladder << QString() << 0;
    QTest::newRow("LIN") << linBoards(3) << LinDeal << QString() << 3;
    QTest::newRow("tags but no deal") << QByteArray("[Event \"?\"]\n[Board \"1\"]\n") << QString()
                                      << "The text has PBN tags but no [Deal] tag." << 1;
    // 100,000 semicolons with no tag. Both long rows report the file's path, while the short
    // tagged row speaks of "the text".
    QTest::newRow("long file without a deal") << QByteArray(100000, ';') << QString()
                                              << "The file \"%1\" has no [Deal] tag." << 0;
    QTest::newRow("long file of boards without a deal")
        << QByteArray("[Board \"1\"]\n") + QByteArray(100000, ';') << QString() << "The file \"%1\" has no [Deal] tag."
        << 1;
    QTest::newRow("bad deal in the file")
        << QByteArray("[Deal \"N:AKQJ.T98.765.43 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n")
        << QString() << "North's hand has 12 cards; each hand needs 13." << 1;
    // The deal inside braces is commentary, so the first deal is Ladder from board 3.
    QTest::newRow("first deal in a late board")
        << QByteArray("[Board \"1\"]\n\n[Board \"2\"]\n{ [Deal \"") + Voids.toLatin1() + "\"] }\n\n[Board \"3\"]\n[Deal \""
               + Ladder.toLatin1() + "\"]\n"
        << Ladder << QString() << 3;
    // The Deal tag is found even after a tag, a ";" note and a braced comment on earlier text.
    QTest::newRow("deal tag after other text on its line")
        << QByteArray("[Board \"1\"] ; note\n{ a } [Deal \"") + Voids.toLatin1() + "\"]\n" << Voids << QString() << 1;
}

void TestRecordFile::firstDeal()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, north);
    QFETCH(QString, error);
    QFETCH(int, boards);

    QTemporaryDir dir;
    const QString path = fileOf(dir, contents);
    QVERIFY(!path.isEmpty());
    const RecordFile::FirstDeal found = RecordFile::firstDeal(path);
    if (north.isEmpty()) {
        // The path is put in only where the message has a %1.
        QCOMPARE(found.parsed.error, error.contains(QLatin1String("%1")) ? error.arg(path) : error);
    } else {
        QVERIFY2(found.parsed.ok(), qPrintable(found.parsed.error));
        QCOMPARE(Pbn::formatDealValue(found.parsed.deal), north);
    }
    QCOMPARE(found.boards, boards);
}

void TestRecordFile::firstDealKeepsItsBoard()
{
    QTemporaryDir dir;
    // Board 1 has no deal, board 6 holds the first one, and board 7 follows it.
    const QString path = fileOf(dir, QByteArray("[Board \"1\"]\n\n[Board \"6\"]\n[Dealer \"W\"]\n[Vulnerable \"#\"]\n[Deal \"")
                                + Ladder.toLatin1() + "\"]\n\n[Board \"7\"]\n[Deal \"" + Voids.toLatin1() + "\"]\n");
    const RecordFile::FirstDeal found = RecordFile::firstDeal(path);
    QCOMPARE(found.boards, 3);
    // The dealer comes from board 6's own tag, not from board 1 or 7.
    QCOMPARE(found.conditions.dealer, int(Deck::West));
    // "#" with nothing before it: board 6's place in the cycle.
    QCOMPARE(int(found.conditions.vulnerability), int(Deck::Vulnerability::EW));
}

void TestRecordFile::firstDealOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("north");
    QTest::addColumn<QString>("error");
    QTest::newRow("bare") << Ladder << Ladder << QString();
    QTest::newRow("deal tag") << "[Deal \"" + Voids + "\"]" << Voids << QString();
    QTest::newRow("LIN") << QString::fromLatin1(linBoards(1)) << LinDeal << QString();
    // Text of only blanks counts as empty.
    QTest::newRow("empty") << " \n" << QString() << "There is no deal to read: the text is empty.";
    // With no "md|" the text is read as a bare deal, which then fails at its opening.
    QTest::newRow("a pair, but no deal") << "pn|A,B,C,D|" << QString()
                                         << "The deal does not begin with its first seat and a colon, such as \"N:\".";
    QTest::newRow("tags without a deal") << "[Event \"?\"]\n[Board \"1\"]" << QString()
                                         << "The text has PBN tags but no [Deal] tag.";
}

void TestRecordFile::firstDealOfText()
{
    QFETCH(QString, text);
    QFETCH(QString, north);
    QFETCH(QString, error);
    // With no file, errors speak of "the text" rather than a path.
    const RecordFile::FirstDeal found = RecordFile::firstDealOfText(text);
    QCOMPARE(found.parsed.error, error);
    if (!north.isEmpty())
        QCOMPARE(Pbn::formatDealValue(found.parsed.deal), north);
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"

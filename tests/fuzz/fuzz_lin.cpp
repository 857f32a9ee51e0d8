// Feeds arbitrary bytes, as a LIN file, through the reader, and checks:
//  - the hand record it gives is PBN that reads back the same, without a
//    problem: what the reader writes is the notation's;
//  - reading that keeps some boards keeps exactly those, as read whole;
//  - written as LIN and read again, every board with a deal comes back with
//    its deal, dealer and vulnerability;
//  - what a problem quotes of the file is short and printable.
#include "lin.h"
#include "fuzzcheck.h"
#include "recordfile.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Lin, bytes);
    checkProblems(read.problems);
    if (!read.ok())
        return 0;

    const RecordFile::ReadResult pbn = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(read.record));
    check(pbn.problems.isEmpty(), "the PBN written from LIN has a problem");
    check(pbn.record.boards.size() == read.record.boards.size(), "the PBN written from LIN has other boards");
    for (qsizetype i = 0; i < pbn.record.boards.size(); ++i)
        check(pbn.record.boards[i].utf8() == read.record.boards[i].utf8(), "a board of the PBN reads differently");

    RecordFile::ReadOptions everyOther;
    everyOther.keep = [n = 0](const RecordBoard &) mutable { return n++ % 2 == 1; };
    const RecordFile::ReadResult some = RecordFile::parseAs(RecordFile::Format::Lin, bytes, everyOther);
    check(some.boardsRead == read.record.boards.size(), "reading some boards met another number of boards");
    for (qsizetype i = 0; i < some.record.boards.size(); ++i)
        check(some.record.boards[i].utf8() == read.record.boards[2 * i + 1].utf8(), "a board kept is not as read whole");

    QStringList leftOut;
    const QString lin = Lin::handRecordToLin(read.record, &leftOut);
    QList<const RecordBoard *> dealt;
    for (const RecordBoard &board : read.record.boards) {
        if (board.deal())
            dealt << &board;
    }
    check(leftOut.size() >= read.record.boards.size() - dealt.size(), "a board left out of the LIN is not told");
    if (dealt.isEmpty())
        return 0;
    const RecordFile::ReadResult again = RecordFile::parseAs(RecordFile::Format::Lin, lin.toUtf8());
    check(again.ok() && again.record.boards.size() == dealt.size(), "the LIN written has other boards");
    for (qsizetype i = 0; i < dealt.size(); ++i) {
        const RecordBoard &back = again.record.boards[i];
        check(back.deal() == dealt[i]->deal(), "a deal changed through LIN");
        check(back.dealer() == dealt[i]->dealer(), "a dealer changed through LIN");
        check(back.vulnerability() == dealt[i]->vulnerability(), "a vulnerability changed through LIN");
    }
    return 0;
}

// Boards the output tests share: one whose every hand is known (voids, tens,
// a long suit, a double-dummy table and par), and a twelve-board session.
#pragma once

#include "handrecord.h"
#include "recordfile.h"
#include "pbnfile.h"
#include "randomdeal.h"

namespace OutputBoards {

// Board 7, South deals, both vulnerable. North 13 points, East 20, South 6,
// West 1; West and North hold voids.
inline const char SevenText[] =
    "[Event \"Monday Duplicate\"]\n"
    "[Date \"2026.12.07\"]\n"
    "[Board \"7\"]\n"
    "[Dealer \"S\"]\n"
    "[Vulnerable \"All\"]\n"
    "[Deal \"N:AKT5.QJT98..KT32 QJ98.AK.AKQJT98. 76432.765.765.AQ .432.432.J987654\"]\n"
    "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"
    "N NT 5\nN S 10\nN H 9\nN D 2\nN C 6\n"
    "S NT 5\nS S 10\nS H 9\nS D 2\nS C 6\n"
    "E NT 8\nE S 3\nE H 4\nE D 11\nE C 7\n"
    "W NT 8\nW S 3\nW H 4\nW D 11\nW C 7\n"
    "[OptimumScore \"NS 620\"]\n"
    "[ParContract \"NS 4S\"]\n"
    "\n";

inline HandRecord parse(const QByteArray &text)
{
    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, text);
    if (!read.ok() || !read.problems.isEmpty())
        qFatal("the fixture must read cleanly");
    return read.record;
}

inline RecordBoard seven()
{
    return parse(SevenText).boards.first();
}

// Boards 1 to 12 of the club's session, the same deals every run; board 7
// is the one above.
inline HandRecord session()
{
    HandRecord record = HandRecord::fresh();
    RandomDealer dealer(quint64(12));
    for (int number = 1; number <= 12; ++number) {
        if (number == 7) {
            record.append(seven());
            continue;
        }
        RecordBoard board = RecordBoard::fresh(number, dealer.deal(), record.lineEnd());
        board.setValue(QStringLiteral("Event"), QStringLiteral("Club Pairs"));
        board.setValue(QStringLiteral("Date"), QStringLiteral("2026.12.07"));
        record.append(board);
    }
    return parse(PbnFile::serialize(record));
}

}

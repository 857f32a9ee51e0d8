// Feeds arbitrary bytes, as a PBN file, through the reader, then edits its
// boards the ways the program does and checks what an edit may change:
//  - read and written back unchanged, a file is the same bytes;
//  - reading that keeps some boards keeps exactly those, as read whole;
//  - edited, written and read again, every tag that was not edited is there
//    with its value and its section, every board not edited is its old
//    text, and an edited tag reads back as it was set;
//  - what a problem quotes of the file is short and printable.
// The first byte chooses the edits; the rest is the file.
#include "analysistags.h"
#include "fuzzcheck.h"
#include "lin.h"
#include "pbnfile.h"
#include "recordfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Every tag of a board but those named, with its value as written and its
// section.
QStringList tagsBut(const RecordBoard &board, const QStringList &edited)
{
    QStringList tags;
    QStringList seen;
    for (const RecordBoard::Tag &tag : board.tags()) {
        if (edited.contains(tag.name, Qt::CaseInsensitive))
            continue;
        tags << tag.name + u'=' + tag.value;
        // A section belongs to the first tag of its name.
        if (!seen.contains(tag.name, Qt::CaseInsensitive)) {
            seen << tag.name;
            tags << board.sectionLines(tag.name);
        }
    }
    return tags;
}

const QStringList Values = {
    QStringLiteral("1"),
    QStringLiteral("?"),
    QStringLiteral("#"),
    QStringLiteral(""),
    QStringLiteral("a \"quoted\" \\ value"),
    QStringLiteral("two\nlines [Deal \"N:- - - -\"]"),
    QStringLiteral("{ ; % ] ["),
    QStringLiteral("Caf\u00e9 \u2660"),
    QStringLiteral("N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765"),
};

const QStringList Names = {
    QStringLiteral("Event"), QStringLiteral("Board"),  QStringLiteral("Dealer"), QStringLiteral("Vulnerable"),
    QStringLiteral("Deal"),  QStringLiteral("Result"), QStringLiteral("Note"),   QStringLiteral("Fuzz_1"),
};

const QStringList AnalysisNames = {QStringLiteral("OptimumResultTable"), QStringLiteral("OptimumScore"),
                                   QStringLiteral("ParContract"), QStringLiteral("DoubleDummyTricks")};
const QStringList ParNames = {QStringLiteral("OptimumScore"), QStringLiteral("ParContract")};

struct Edit {
    QStringList names;                    // the tags it may change
    QString name;                         // a tag set to a value
    QString value;
    std::optional<BoardAnalysis> analysis;
};

// Edits the board as chosen; what it may change.
Edit edit(RecordBoard &board, unsigned choice)
{
    Edit done;
    const QList<RecordBoard::Tag> tags = board.tags();
    switch (choice % 9) {
    case 0:
    case 1: {
        // A tag of the board, or one of the usual names.
        done.name = !tags.isEmpty() && choice % 2 ? tags.at((choice / 9) % tags.size()).name
                                                  : Names.at((choice / 9) % Names.size());
        done.value = Values.at((choice / 97) % Values.size());
        done.names = QStringList{done.name};
        board.setValue(done.name, done.value);
        // Written without line breaks, which would end the tag.
        done.value.replace(u'\n', u' ');
        break;
    }
    case 2:
        done.names = QStringList{QStringLiteral("Dealer")} + ParNames;
        board.setDealer(Deck::North + int(choice / 9) % 4);
        break;
    case 3:
        done.names = QStringList{QStringLiteral("Vulnerable")} + ParNames;
        board.setVulnerability(Deck::Vulnerability(int(choice / 9) % 4));
        break;
    case 4:
        done.names = QStringList{QStringLiteral("Deal")} + AnalysisNames;
        board.setDeal(Pbn::parseDealValue(Values.last(), false).deal);
        break;
    case 5:
    case 6: {
        BoardAnalysis analysis;
        for (int strain = 0; strain < 5; ++strain) {
            for (int seat = Deck::North; seat <= Deck::South; ++seat)
                analysis.tricks[strain][seat] = int(choice + strain * 3 + seat) % 14;
        }
        if (choice % 9 == 5) {
            analysis.optimumScore = QStringLiteral("NS 110");
            analysis.parContract = QStringLiteral("NS 1S");
        }
        done.names = AnalysisNames;
        done.analysis = analysis;
        AnalysisTags::write(board, analysis);
        break;
    }
    case 7:
        done.names = AnalysisNames;
        AnalysisTags::remove(board);
        break;
    case 8:
        if (!tags.isEmpty()) {
            done.name = tags.at((choice / 9) % tags.size()).name;
            done.names = QStringList{done.name};
            board.removeTag(done.name);
            done.name.clear();
        }
        break;
    }
    return done;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned seed = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, bytes);
    check(read.ok(), "PBN bytes were not read");
    checkProblems(read.problems);
    const bool replaced = !read.problems.isEmpty() && read.problems.first().text.startsWith(QLatin1String("The file is not all"));
    if (!replaced)
        check(PbnFile::serialize(read.record) == bytes, "read and written, the file changed");

    // Keeping every other board keeps those, as they are read whole.
    RecordFile::ReadOptions everyOther;
    everyOther.keep = [n = 0](const RecordBoard &) mutable { return n++ % 2 == 0; };
    const RecordFile::ReadResult some = RecordFile::parseAs(RecordFile::Format::Pbn, bytes, everyOther);
    check(some.boardsRead == read.record.boards.size(), "reading some boards met another number of boards");
    for (qsizetype i = 0; i < some.record.boards.size(); ++i) {
        check(some.record.boards[i].utf8() == read.record.boards[2 * i].utf8(), "a board kept is not as read whole");
        check(some.record.boards[i].value(QStringLiteral("Event")) == read.record.boards[2 * i].value(QStringLiteral("Event")),
              "a board kept repeats another value");
    }

    // Edits, written and read again.
    HandRecord edited = read.record;
    const qsizetype count = qMin<qsizetype>(edited.boards.size(), 6);
    QList<Edit> edits;
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned choice = seed * 31 + unsigned(i) * 7919;
        edits << ((seed + i) % 3 == 0 ? edit(edited.boards[i], choice) : Edit());
    }
    // A board left without tags is commentary of the one before.
    for (const RecordBoard &board : std::as_const(edited.boards)) {
        if (board.tags().isEmpty())
            return 0;
    }
    const RecordFile::ReadResult again = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(edited));
    // An edit that takes out a Latin-1 file's only bytes that are not UTF-8
    // leaves bytes that read as UTF-8, and its other accented letters read
    // differently: a file that does not say its character set can only be
    // judged by its bytes. Real names seldom make valid UTF-8 by chance.
    if (again.record.encoding != edited.encoding)
        return 0;
    check(again.record.boards.size() == read.record.boards.size(), "an edit changed the number of boards");
    check(again.record.header == read.record.header, "an edit changed the header");
    for (qsizetype i = 0; i < read.record.boards.size(); ++i) {
        const RecordBoard &before = read.record.boards[i];
        const RecordBoard &after = again.record.boards[i];
        const Edit done = edits.value(i);
        if (done.names.isEmpty() && !edited.boards[i].edited()) {
            check(after.utf8() == before.utf8(), "a board not edited changed");
            continue;
        }
        check(tagsBut(after, done.names) == tagsBut(before, done.names), "an edit changed another tag");
        // A file in ISO-8859-1 writes what that cannot hold as "?".
        const bool encodable = edited.encoding != "ISO-8859-1"
            || std::all_of(done.value.cbegin(), done.value.cend(), [](QChar c) { return c.unicode() < 256; });
        if (!done.name.isEmpty() && encodable) {
            QString value;
            for (const RecordBoard::Tag &tag : after.tags()) {
                if (tag.name.compare(done.name, Qt::CaseInsensitive) == 0) {
                    value = tag.value;
                    break;
                }
            }
            check(value == done.value, "an edited tag does not read back as set");
        }
        if (done.analysis) {
            const std::optional<BoardAnalysis> analysis = AnalysisTags::read(after);
            check(analysis && *analysis == *done.analysis, "the analysis written does not read back");
        }
    }

    // Every board can be given as LIN.
    QStringList leftOut;
    Lin::handRecordToLin(edited, &leftOut);
    return 0;
}

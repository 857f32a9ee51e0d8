// Whole PBN files: reading a hand record as other programs wrote it, and
// writing it back without losing what we do not use.
//
// Reading is lenient, as real files need: any tag order, tags anywhere on a
// line, commentary in braces (over several lines too) and ";" comments are
// not tags, CRLF, LF and CR line ends, any of the encodings Charset reads. A
// broken board is reported with its line and kept; it never costs the
// others. Reading goes a piece at a time and hands each board over as soon
// as it is complete, so that a reader keeping few boards holds few.
#pragma once

#include "handrecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace PbnFile {

struct Problem {
    int line = 0;            // from 1
    QString text;
};

// A file larger than this is refused before it is read; a whole hand record
// of it takes at most about three times as much memory.
inline constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

// Reads PBN text, given as UTF-8 in pieces of any size.
class Reader {
public:
    // Takes each board once it is complete; false to read no more.
    using Take = std::function<bool(RecordBoard &&board)>;

    // The header goes to the record, the problems to the list.
    Reader(HandRecord &record, QList<Problem> &problems, Take take);

    // Reads the next piece; false once the boards' taker wants no more.
    bool feed(QByteArrayView utf8);
    // The end of the text: the last board is handed over.
    void finish();

private:
    struct TagSeen {
        QString name;
        QString value;
        int line = 0;
    };

    void readLine(qsizetype start, qsizetype end);
    // The game read so far ends at `end`: it becomes a board, or joins the
    // one before it when it has no tags.
    void closeGame(qsizetype end);
    bool handOver();

    HandRecord &m_record;
    QList<Problem> &m_problems;
    Take m_take;

    QByteArray m_text;            // the game being read, and what follows it so far
    qsizetype m_base = 0;         // where the game being read starts in it
    qsizetype m_scanned = 0;      // where the lines not read yet start
    QByteArray m_header;
    bool m_inHeader = true;
    bool m_stopped = false;
    int m_line = 1;               // of the line at m_scanned
    bool m_inCommentary = false;
    int m_commentaryLine = 0;
    bool m_gameHasContent = false;
    bool m_gameClosed = false;
    QList<TagSeen> m_tags;        // of the game being read
    QList<Problem> m_tagProblems;

    // The last board read, handed over when the next one starts: text
    // between boards still belongs to it, and "#" in the next one repeats
    // its values.
    std::optional<RecordBoard> m_pending;
};

// The file's bytes: the header and every board's text, in the file's own
// encoding. A hand record read and not changed gives back the same bytes.
QByteArray serialize(const HandRecord &record);
// Writes through a temporary file that replaces the old one only when
// complete. Returns an empty text on success, else what went wrong.
QString saveFile(const QString &path, const HandRecord &record);

// "line 12: ..." lines, one per problem.
QString problemList(const QList<Problem> &problems);

}

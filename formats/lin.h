// LIN, the line format of the big online bridge servers and their hand
// viewer: pipe-separated pairs such as "md|3SAK2H...,...|sv|o|ah|Board 1|".
//
// Writing gives one line per board: the names when the board has them, the
// deal with its dealer digit (1 South, 2 West, 3 North, 4 East) and the
// hands South, West, North, East, the board's heading, the vulnerability,
// then the calls and the cards played when the board records them.
//
// Reading is lenient, since these files come from many programs: keys in
// either case, a line's last pipe left out, three hands where the fourth is
// the rest, a dealer digit of 0 or none. Pairs the program does not use are
// kept in the board as commentary, so nothing in the file is lost; a pair
// the board has already (a second "sv|", which belongs to another game) is
// told as a problem and kept the same way. A match record's eight names
// give each board its room's four.
#pragma once

#include "handrecord.h"
#include "pbnfile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace Lin {

// One board as one line, without a line end. What of the board LIN cannot
// hold (an annotation, a play that stops at a word that is no card) is told
// in leftOut, one sentence each.
QString boardToLin(const RecordBoard &board, QStringList *leftOut = nullptr);
// Every board of the record that has a deal, each on a line of its own; a
// board without one has no line, and is told in leftOut.
QString handRecordToLin(const HandRecord &record, QStringList *leftOut = nullptr);

// Reads LIN text, given as UTF-8 in pieces of any size, and hands over each
// board, in PBN, as soon as it is complete.
class Reader {
public:
    // Takes each board; false to read no more.
    using Take = std::function<bool(RecordBoard &&board)>;

    struct Pair {
        QString key;       // lower case, trimmed; empty for text that is no pair
        QString written;   // the pair as the file has it
        QString value;
        int line = 0;
    };

    Reader(QList<PbnFile::Problem> &problems, Take take);
    // Reads the next piece; false once the boards' taker wants no more.
    bool feed(QByteArrayView utf8);
    // The end of the text: the last board is handed over.
    void finish();
    // Whether the text held a deal ("md|") at all.
    bool sawDeal() const { return m_sawDeal; }

private:
    void readPairs(bool last);
    void addPair(Pair &&pair);
    void takeBoard(QList<Pair> pairs);

    QList<PbnFile::Problem> &m_problems;
    Take m_take;
    QByteArray m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QList<Pair> m_current;       // the pairs of the board being read
    qsizetype m_dealAt = -1;     // its "md" pair
    bool m_played = false;       // it has calls or cards
    int m_number = 0;            // of the last board
    QStringList m_roomNames;     // a match record's eight players
    bool m_sawDeal = false;
    bool m_stopped = false;
};

// The hand viewer's address that shows the board.
QUrl handviewerUrl(const RecordBoard &board);

// The LIN dealer digit of a seat, and the seat of a digit (0 when it is
// none).
int dealerDigit(int seat);
int seatOfDealerDigit(int digit);

}

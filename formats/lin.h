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
// kept in the board as commentary, so nothing in the file is lost.
#pragma once

#include "handrecord.h"
#include "pbnfile.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace Lin {

struct ReadResult {
    HandRecord record;
    QList<PbnFile::Problem> problems;   // line numbers in the LIN text
    QString error;                      // the file could not be read at all
    bool ok() const { return error.isEmpty(); }
};

// One board as one line, without a line end.
QString boardToLin(const RecordBoard &board);
// Every board of the record, each on a line of its own.
QString handRecordToLin(const HandRecord &record);

// Reads the boards of a LIN text into a hand record in PBN, as the Hand
// Record window saves it.
ReadResult readLin(const QString &text);
// Reads a LIN file: UTF-8 when the bytes are valid UTF-8, else ISO-8859-1.
// Only regular files are opened.
ReadResult readFile(const QString &path);

// Whether the path names a LIN file, by its extension.
bool isLinPath(const QString &path);

// The hand viewer's address that shows the board.
QUrl handviewerUrl(const RecordBoard &board);

// The LIN dealer digit of a seat, and the seat of a digit (0 when it is
// none).
int dealerDigit(int seat);
int seatOfDealerDigit(int digit);

}

// A board's auction as its PBN text holds it: the [Auction] section, its
// notes, and the [Contract] and [Declarer] it ends in. Every part of the
// program that reads or writes a board's auction (the LIN converter, the
// auction and rotate commands, the diagrams, the bidding box) goes through
// here; the rules of the calls are the core's Auction.
#pragma once

#include "auction.h"
#include "handrecord.h"

#include <QList>
#include <QString>

namespace BoardAuction {

// How the section ends.
enum class Ending {
    Complete,     // the auction is over: "AP", or the passes that end it
    Unfinished,   // it stops before its end, with "*" or with nothing
    Continued,    // "+": more calls follow that the section does not give
};

// What the section holds that an Auction has no place for: annotations
// ("$12", "?", "!!"), irregularity markers ("^S") and commentary that
// explains no call, and where each stood. Kept so that an auction written
// back after an edit loses none of it.
struct Kept {
    qsizetype after = -1;   // the index of the call it follows; -1 before the first
    Call call;              // that call: said of another call, it is not written
    QString word;
    bool attached = false;  // written onto the call ("2H?"), not after a blank
};

struct Reading {
    bool present = false;   // the board has an [Auction] tag
    Auction auction;        // the calls read, up to an error; from the tag's seat
    Ending ending = Ending::Unfinished;
    QList<Kept> kept;
    QString error;          // a word that is no call, or a call the Laws refuse
    int line = 0;           // the error's line in the board's text, from 1
    int tagLine = 0;        // the [Auction] tag's line in the board's text
    // Seats the section passes over before its first call with "-": the
    // auction's dealer is the seat after them.
    int skippedSeats = 0;

    bool ok() const { return error.isEmpty(); }
    bool complete() const { return ending == Ending::Complete; }
};

// The board's auction. Lenient as files are: "P", "Pass", "pass", "D",
// "Dbl", "X", "R", "XX", "1N", "1nt", in any case; "!" written onto a call
// alerts it; "=1=" after it gives its explanation from [Note "1:..."], and
// so does commentary on its line.
Reading read(const RecordBoard &board);
// Calls as a person types them, separated by blanks or commas, in the same
// words, from the dealer given: "1NT P 2H! P 2S AP".
Reading fromText(const QString &calls, int dealer);

// Rewrites the board's auction: the [Auction] section (four calls a line,
// "AP" for the passes that end it, "*" when it is not over, "=n=" for each
// explanation), its [Note] tags, and [Contract] and [Declarer] from where
// it ends; no auction at all when it is empty. The kept words of a reading
// go back after the calls they followed, as far as those calls are still
// there. Every other tag and line stays as it was.
void write(RecordBoard &board, const Auction &auction, const QList<Kept> &kept = {});

// The section write() writes, its [Note] tags after the calls, each line
// without its end.
QStringList sectionLines(const Auction &auction, const QList<Kept> &kept = {});

// A sentence when the board's [Contract] or [Declarer], or its dealer,
// disagree with its complete auction; empty when they agree, or when there
// is no complete auction or no tag to compare.
QString disagreement(const RecordBoard &board);
QString disagreement(const RecordBoard &board, const Reading &reading);

// Both at once, as the file's reader tells them of every board.
struct Checked {
    Reading reading;
    QString disagreement;
};
Checked check(const RecordBoard &board);

}

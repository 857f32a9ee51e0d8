// What every kind of diagram says about a board besides its cards, worded
// once so that the picture, the printed page and the text agree.
#pragma once

#include "handrecord.h"
#include "strain.h"

#include <QList>
#include <QString>
#include <optional>

// Seats as a set: bit (1 << seat) for each, Deck::North to Deck::South.
using SeatSet = unsigned;
constexpr SeatSet seatBit(int seat) { return SeatSet(1) << seat; }

// How a board is drawn. Suits (SuitStyle): red suits in colour on screen;
// on a black-and-white printer as outlined symbols.
struct DiagramOptions {
    SuitStyle suits = SuitStyle::Colour;
    // Hands shown by their seat's name alone, on every board, besides those
    // a board's own [Hidden] tag hides. Nothing their cards would tell is
    // shown either: no points, no double-dummy table, no par.
    SeatSet hidden = 0;
    bool auction = true;        // the bidding diagram, its notes and the contract
    bool commentary = true;     // the board's {...} text, under the rest
};

namespace BoardFacts {

// The diagram in words, in the order players read a hand record: the
// board's facts, then North, East, South and West.
QString spokenText(const RecordBoard &board);

// "Board 7", or nothing for a deal that is no numbered board.
QString boardCaption(const RecordBoard &board);
// "Dealer: South" and "Vul: E-W".
QString dealerCaption(const RecordBoard &board);
QString vulnerabilityCaption(const RecordBoard &board);

// The seats a text of seat letters names, "EW", "nsw", blanks and "-"
// allowed ("" and "-" name none); nothing for any other letter.
std::optional<SeatSet> seatsOfLetters(const QString &letters);
// The hands the board is drawn without: the options' and those its
// [Hidden] tag names.
SeatSet hiddenSeats(const RecordBoard &board, const DiagramOptions &options);
// The deal as it may be shown: the cards of hidden hands left out.
std::optional<Deal> shownDeal(const RecordBoard &board, const DiagramOptions &options);

// The board's commentary, the text of its {...} outside tags and
// comments: a paragraph for each, its blanks and line breaks folded.
QStringList commentary(const RecordBoard &board);

// The board of a deal shown outside any hand record: no number, the given
// dealer and vulnerability.
RecordBoard looseBoard(const Deal &deal, const BoardConditions &conditions);

// The double-dummy table as it is laid out: declarers N S E W down, strains
// NT, spades, hearts, diamonds, clubs across.
struct TrickTable {
    QList<int> seats;                          // in row order
    QList<int> strains;                        // 4 = notrump, else the suit
    int tricks[4][5] = {};                     // [row][column]
    QString par;                               // "Par: NS 4S (NS 420)", or empty
};
// Nothing when the board carries no complete table.
std::optional<TrickTable> trickTable(const RecordBoard &board);
// The double-dummy table when no hand is hidden.
std::optional<TrickTable> shownTrickTable(const RecordBoard &board, const DiagramOptions &options);
// The par the board's tags hold, "NS 4S (NS 420)"; empty when they hold none.
QString parText(const RecordBoard &board);

// The first value of the tag in the record's boards that tells something
// (not "?", "#" or "????.??.??"), trimmed; empty when none does.
QString recordValue(const HandRecord &record, const QString &tag);
// The title of a printed hand record: its event, site and date (as the
// user's locale writes dates), else the file's name. Unknown values ("?",
// "????.??.??") count as none.
QString recordTitle(const HandRecord &record, const QString &fileName);
// A title as a file's name on any system: no folder separators, no
// characters some systems refuse (: * ? " < > |), no control characters,
// no blanks or dots at either end; "hand record" when nothing is left.
QString fileNameOf(const QString &title);

// Board numbers chosen as "1-12", "5" or "1-4,9,11-16".
struct BoardRanges {
    QList<std::pair<int, int>> ranges;   // first and last, each from 1
    bool contains(int number) const;
};
// The ranges the text names; nothing when it is no such list. A range whose
// ends are the wrong way round ("5-3") is none, and is named in backwards.
std::optional<BoardRanges> parseBoardRanges(const QString &text, QString *backwards = nullptr);

// The indexes of the boards with the numbers the ranges name, in the
// record's order. Nothing when the text is no such list.
std::optional<QList<int>> selectBoards(const HandRecord &record, const QString &ranges);

}

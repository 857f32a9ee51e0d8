// Portable Bridge Notation: reading a deal that other bridge programs wrote,
// and writing the shown deal for them.
//
// Reading follows the notation's import format (any first seat, ranks in any
// order and either case, "10" as well as "T", one hand left out as "-");
// writing follows its export format (North first, ranks highest first, the
// mandatory tags, CRLF line ends).
#pragma once

#include "cards.h"
#include "deal.h"

#include <QString>
#include <array>

namespace Pbn {

struct ParseResult {
    Deal deal;
    QString error;   // empty when the text was a valid deal
    bool ok() const { return error.isEmpty(); }
};

// Reads a deal from a bare deal value ("N:AKQJ.T98.765.432 ..."), a
// [Deal "..."] tag, or the text of a whole PBN file (its first [Deal] tag
// outside "{...}" commentary, ";" comments and "%" lines).
// On failure the error says in plain words what is wrong.
ParseResult parseDeal(const QString &text);

// Reads a bare deal value. Partial, any number of hands may be left out as
// "-" and their cards stay undealt; else at most one, which is completed
// from the cards left.
ParseResult parseDealValue(const QString &value, bool partial);

// The deal value in export format: the first seat's letter and the hands
// clockwise from it, ranks highest first, the ten as "T", a hand with no
// cards as "-".
QString formatDealValue(const Deal &deal, int first = Deck::North);

// One game in export format: the two header lines, then the mandatory tags
// in the standard's order with the unknown values written as "?", dealer
// North, and the deal; lines end in CRLF.
QString exportPbn(const Deal &deal);

// Writes the text to the file through a temporary file that replaces it only
// once complete, so a failed write never leaves a truncated file in place of
// a good one. Returns an empty text on success, else what went wrong.
QString savePbnFile(const QString &path, const QString &text);

// What the program says wherever it meets a deal that is not complete.
QString incompleteDealError();

}

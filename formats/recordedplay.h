// The play a board records: its contract, and the cards of its [Play]
// section (PBN, or LIN's "pc" pairs once read) in the order played. The
// Play window replays it, the play command reviews it, and both write the
// play back for sharing.
#pragma once

#include "cardplay.h"
#include "contract.h"
#include "handrecord.h"

#include <QList>
#include <QString>
#include <optional>

namespace RecordedPlay {

// The board's contract: [Contract] with [Declarer], else where its auction
// ends; passed out included. Nothing, and no error, when neither says (no
// tag or "?", an auction that is not over); an error when [Contract] holds
// what is no contract, or a contract whose declarer neither [Declarer] nor
// the auction names.
Deck::ContractReading readContract(const RecordBoard &board);
// The contract readContract reads; nothing when it reads none, or the board
// was passed out.
std::optional<Contract> contract(const RecordBoard &board);
// The cards of the board's play section in the order played. The section
// lists each trick by seat from the opening leader; who won each trick,
// which needs the trumps, tells the order. A word that is no card ends the
// play, and *stoppedAt, when given, holds that word.
QList<int> cards(const RecordBoard &board, int trump, QString *stoppedAt = nullptr);
// The play so far as PBN writes it: the [Play] tag and its section, a line
// a trick, "*" after a play that stops before the end. Lines end in CRLF.
QString section(const CardPlay &play);
// The board with the play and its contract written in ([Contract],
// [Declarer], [Play], and an auction that reaches the contract when it has
// none), for the hand viewer's link and for saving.
RecordBoard withPlay(const RecordBoard &board, const CardPlay &play);

}

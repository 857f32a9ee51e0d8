// The duplicate score of a contract's result, by the scoring table of the
// Laws, and how hand records write a score.
#pragma once

#include "boardconditions.h"
#include "contract.h"

#include <QString>
#include <optional>

namespace Deck {

// What declarer's side scores when declarer takes `tricks` (0 to 13):
// above 0 when the contract makes, below when it goes down; 0 for a board
// passed out.
int contractScore(const Contract &contract, bool vulnerable, int tricks);
// The same from North-South's side, vulnerable as the board says.
int northSouthScore(const Contract &contract, Vulnerability vulnerability, int tricks);

// How a contract ended, with declarer's side's score: "4♥ by North made
// with an overtrick: +450", "3NT by South made exactly: +400", "4♠x by
// East went 2 down: -300"; "Passed out" for a board passed out.
QString resultText(const Contract &contract, bool vulnerable, int tricks, SuitStyle style);

// A score difference in international match points, with its sign: 0 for
// up to 10, 1 from 20 (anything above 10) to 40, ... 24 from 4000 on. A
// difference between the table's steps counts as the next step up.
int imps(int scoreDifference);

// "NS 420", "EW 300", "NS 0" for North-South's score, as a hand record
// states par.
QString sideScoreText(int northSouthScore);
// North-South's score from "NS 420" or "EW 300", in either case and with
// any blanks; nothing when it is no such text.
std::optional<int> northSouthScoreOfText(const QString &text);

}

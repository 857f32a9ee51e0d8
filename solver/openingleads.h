// The opening leads against a contract: the default contract from par, the
// leader and each lead's result in words, and the leads as plain text. The
// Analysis window and the hand record's Opening Leads window show them, and
// the command line prints them.
#pragma once

#include "analysistags.h"
#include "contract.h"
#include "doubledummy.h"

#include <QString>

namespace OpeningLeads {

// The contract the leads are shown against when nothing suggests one.
inline constexpr Contract FallbackContract{3, Deck::NoTrump, Deck::South};

// "makes", or "2 down": the contract's fate when the defence takes that
// many tricks.
QString resultText(int level, int defenceTricks);
// "East leads against 4♠ by North."
QString leaderText(const Contract &contract, SuitStyle style);

// Who declares for a side of a par contract: a seat as named; of a side
// ("NS", "EW") the seat that takes more tricks in the strain, the side's
// first seat (North, East) when both take the same. 0 for anything else.
int declarerForSide(const QString &side, int strain, const DoubleDummy::Table &table);
// The contract the leads are shown against until the user picks one: the
// first par contract for the dealer and vulnerability, 3NT by South when
// the deal is passed out or its analysis failed.
Contract defaultContract(const DoubleDummy::Analysis &analysis, Deck::Vulnerability vulnerability, int dealer);
// The same from a board's analysis tags ("NS 4S", "EW 5Dx", "N 3NT+1",
// "Pass"); 3NT by South when they give no par contract.
Contract defaultContract(const BoardAnalysis &analysis);

// The leads as plain text, for the command line: the contract and leader,
// then a line per card with the defence's tricks and the result.
QString leadsText(const DoubleDummy::Leads &leads, int level, SuitStyle style);

}

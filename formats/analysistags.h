// Double-dummy results kept in a board as PBN tags, so that a hand record
// carries its analysis to every program that reads it:
//   [OptimumResultTable "Declarer;Denomination\2R;Result\2R"]  and 20 rows,
//       "N NT 10", "N  S  9", ... declarers N S E W, strains NT S H D C
//   [OptimumScore "NS 420"]   par, from North-South's side
//   [ParContract "NS 4S"]     the par contracts
// Older files give the tricks as [DoubleDummyTricks "..."], 20 hexadecimal
// digits; they are read too, and replaced when the board is analysed.
#pragma once

#include "handrecord.h"
#include "strain.h"

#include <QString>
#include <array>
#include <optional>

struct BoardAnalysis {
    // Tricks for each declarer, [strain][seat]: strains our suits 0 to 3
    // and notrump 4; seats Deck::North to Deck::South, index 0 unused.
    std::array<std::array<int, Deck::South + 1>, 5> tricks{};
    QString optimumScore;    // "NS 420"; empty when the board has none
    QString parContract;     // as written; empty when the board has none

    bool hasPar() const { return !optimumScore.isEmpty(); }
    bool operator==(const BoardAnalysis &other) const
    {
        return tricks == other.tricks && optimumScore == other.optimumScore && parContract == other.parContract;
    }
};

namespace AnalysisTags {

// The table (and par, when given) the board's tags hold; nothing when they
// do not give all twenty results.
std::optional<BoardAnalysis> read(const RecordBoard &board);
// Writes the tags, replacing any of those names already there; the older
// tricks tag goes, as it would say the same or contradict.
void write(RecordBoard &board, const BoardAnalysis &analysis);
// Takes every analysis tag off the board: its deal has changed.
void remove(RecordBoard &board);
// Only the par: dealer or vulnerability have changed, the tricks have not.
void removePar(RecordBoard &board);

}

// Simulations: many deals dealt to a condition script, each solved double
// dummy for what one question needs, and the figures that answer it.
//
// A question is either contracts (one or more: how often each makes, its
// tricks and average score; two or more are also compared board by board
// in IMPs and matchpoints) or the opening leads against one contract. The
// figures are whole-number sums (SimStats), so a simulation split into
// shards, each the K-th of N equal parts of the same seeded job, adds up to
// exactly the figures of the whole, and a report of the parts merged is the
// report of the whole, byte for byte.
#pragma once

#include "dealscript.h"
#include "handrecord.h"
#include "simstats.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace Simulation {

struct Question {
    enum class Kind { Contracts, Lead };
    Kind kind = Kind::Contracts;
    QList<Contract> contracts;      // Lead: the one contract led against
};

// Contracts with their declarers as the core reads them ("4SS", "4S by S",
// "3NS", "5Dx W"), several joined by commas; nothing for anything else, and
// *error, when given, says why.
std::optional<QList<Contract>> parseContracts(const QString &text, QString *error = nullptr);
// "4SS", "3NTS", "5DXW": the contract as the report and the file write it.
QString contractWord(const Contract &contract);

// The most deals one simulation is asked for, all parts together.
inline constexpr quint64 MaxDeals = 100'000'000;
// The most contracts one question compares: each pair is compared, and a
// report of many more would be too long to read.
inline constexpr int MaxContracts = 12;
// Why the contracts cannot be asked together: too many, or one given twice,
// in a sentence that names it; empty when they can.
QString contractsProblem(const QList<Contract> &contracts);

// "none", "ns", "ew", "all": the vulnerability as the report writes it.
// The core's reader reads it, and every other word for it.
QString vulnerabilityWord(Deck::Vulnerability vulnerability);

// Which part of the job a run does: the K-th of N equal parts of its deals.
struct Shard {
    int index = 1;                  // 1 to count
    int count = 1;
    // "K/N" with 1 <= K <= N; nothing for anything else.
    static std::optional<Shard> parse(const QString &text);
    QString text() const;
    // The deals of a job of `total` that this part solves: [first, end).
    quint64 first(quint64 total) const;
    quint64 end(quint64 total) const;
    bool operator==(const Shard &other) const { return index == other.index && count == other.count; }
};

// What identifies a job, so that only parts of the same job are merged.
struct JobKey {
    QString scriptDigest;           // of the script's text
    quint64 seed = 0;
    quint64 deals = 0;              // the whole job's, all shards together
    Deck::Vulnerability vulnerability = Deck::Vulnerability::None;
    Question question;
};

struct Results {
    JobKey job;
    QList<Shard> shards;            // the parts added up here
    quint64 deals = 0;              // deals solved
    QList<SimStats::ContractTally> contracts;
    QList<SimStats::Comparison> comparisons;     // each pair of contracts, in the order given
    std::optional<SimStats::LeadTally> leads;

    // Empty figures for the job's question.
    static Results forJob(const JobKey &job, const Shard &shard);
    // Declarer's tricks in each of the question's contracts on one deal.
    void addContractDeal(const QList<int> &tricks);
    // The defence's tricks after each opening lead on one deal.
    void addLeadDeal(const QList<std::pair<int, int>> &cardAndDefenceTricks);
    // Adds another part of the same job; why not, when it cannot.
    QString merge(const Results &other);
    // Whether every part of the job is here.
    bool whole() const;
};

// The report as one JSON object: "deals", "contracts" (each with
// "contract", "histogram" of 14 counts, "make", "ci95", "average_score"),
// "comparisons", "lead", and what merging needs ("job", "shards").
QJsonObject toJson(const Results &results);
std::optional<Results> fromJson(const QJsonObject &object, QString *error);
// The report for a person.
QString reportText(const Results &results, SuitStyle style);
// "62.5%": a share as the report writes it; "59.4% to 65.3%" its interval.
QString percentText(double share);
QString intervalText(const SimStats::Share &share);
// "1.21 (95% interval 0.8 to 1.6)": a mean with its 95% interval, the
// interval a decimal shorter; the mean alone when it has none.
QString meanText(const SimStats::Mean &mean, int decimals);
// The answer to the question in sentences, one a line: how often each
// contract makes, how the first of each pair compares with the second
// ("4♠ by North scores 0.35 IMPs a board more than 3NT by North (95%
// interval 0.0 to 0.8); 50.5% of the matchpoints."), or the best lead. Empty
// before any deal is solved.
QStringList answerText(const Results &results, SuitStyle style);

// The leads a chart has room for: the best `room` of them, the rest as one
// group with the range of their figures; every lead when they all fit, or
// when grouping would only save one row.
struct LeadChart {
    QList<SimStats::LeadGroup> best;
    int others = 0;                 // leads in the rest
    SimStats::Share othersLowest;   // the rest's lowest and highest share that beats the contract
    SimStats::Share othersHighest;
    double othersFewestTricks = 0;  // the rest's lowest and highest average tricks
    double othersMostTricks = 0;
};
LeadChart leadChart(const SimStats::LeadTally &leads, int room);

// A deal of the job with what it gave, as board `number` of a hand record:
// each contract's tricks for declarer, or the defence's tricks after each
// lead, in a tag of its own, so that another program can check them.
RecordBoard keptBoard(int number, const Deal &deal, const JobKey &job, const QList<std::pair<int, int>> &figures);

}

// What a simulation keeps of its deals: running sums that take the same
// memory whatever the number of deals, and that add up, so that parts of a
// simulation run apart give, added, exactly the figures of the whole. Every
// sum is a whole number, so the order in which parts are added never
// changes a figure.
#pragma once

#include "boardconditions.h"
#include "cards.h"
#include "contract.h"

#include <QList>
#include <QMap>
#include <QtGlobal>
#include <array>

namespace SimStats {

// A share of trials with its 95% confidence interval.
struct Share {
    double value = 0;       // successes / trials; 0 without trials
    double low = 0;
    double high = 1;
};
// The share of `successes` in `trials`, with the Wilson score interval:
// unlike the textbook interval around the share it stays inside [0, 1] and
// does not shrink to nothing at 0 or all of the trials. Without trials the
// interval is the whole of [0, 1].
Share shareOf(qint64 successes, qint64 trials);

// A mean with its standard error (the sample standard deviation over the
// square root of the count), which needs two values or more.
struct Mean {
    double value = 0;
    double standardError = 0;
    bool hasStandardError = false;

    // The 95% interval of the mean, 1.96 standard errors either side of it;
    // the mean alone without a standard error.
    double low() const;
    double high() const;
};

// The count, sum and sum of squares of whole numbers.
struct Sums {
    qint64 count = 0;
    qint64 sum = 0;
    qint64 squares = 0;

    void add(qint64 value);
    Sums &operator+=(const Sums &other);
    bool operator==(const Sums &other) const
    {
        return count == other.count && sum == other.sum && squares == other.squares;
    }
    // The mean of the values times `unit`.
    Mean mean(double unit = 1) const;
};

// Declarer's tricks in one contract over the deals: the histogram, from
// which the share that makes and the average score follow.
struct ContractTally {
    Contract contract;
    Deck::Vulnerability vulnerability = Deck::Vulnerability::None;
    // Deals on which declarer took 0 to 13 tricks.
    std::array<qint64, Deck::HandSize + 1> histogram{};

    // False, and nothing counted, for tricks outside 0 to 13.
    bool add(int declarerTricks);
    // Adds the deals of the same contract at the same vulnerability; false,
    // and nothing added, for another.
    bool merge(const ContractTally &other);
    bool operator==(const ContractTally &other) const
    {
        return contract == other.contract && vulnerability == other.vulnerability && histogram == other.histogram;
    }

    qint64 deals() const;
    qint64 makes() const;
    Share make() const;
    // Declarer's side's duplicate scores added up, and their average.
    qint64 scoreSum() const;
    double averageScore() const;
};

// Two contracts on the same deals, one board at a time, from the side of
// the first contract's declarer; a contract of the other side scores for
// them with the opposite sign.
int boardScoreDifference(const Contract &first, const Contract &second, Deck::Vulnerability vulnerability,
                         int firstTricks, int secondTricks);
// The first contract's matchpoints on a board of two results, in halves:
// 2 for the better score, 1 each when equal, 0 for the worse.
int boardHalfMatchpoints(int scoreDifference);

// Two contracts compared over the deals: IMPs and matchpoints per board.
struct Comparison {
    Contract first;
    Contract second;
    Deck::Vulnerability vulnerability = Deck::Vulnerability::None;
    Sums imps;
    Sums halfMatchpoints;

    // Declarer's tricks in each contract on one deal; false, and nothing
    // counted, for tricks outside 0 to 13.
    bool add(int firstTricks, int secondTricks);
    // False, and nothing added, for another pair of contracts or another
    // vulnerability.
    bool merge(const Comparison &other);
    bool operator==(const Comparison &other) const
    {
        return first == other.first && second == other.second && vulnerability == other.vulnerability
            && imps == other.imps && halfMatchpoints == other.halfMatchpoints;
    }

    qint64 boards() const { return imps.count; }
    Mean averageImps() const { return imps.mean(); }
    // Between 0 and 1 a board.
    Mean averageMatchpoints() const { return halfMatchpoints.mean(0.5); }
};

// One opening lead over the deals on which the leader held it.
struct LeadFigures {
    qint64 deals = 0;
    qint64 defenceTricks = 0;
    qint64 beats = 0;       // deals on which the defence defeats the contract
    // Deals on which the leader also held the card a rank lower in the suit:
    // on those the two are the same lead.
    qint64 withNextLower = 0;

    LeadFigures &operator+=(const LeadFigures &other);
    bool operator==(const LeadFigures &other) const
    {
        return deals == other.deals && defenceTricks == other.defenceTricks && beats == other.beats
            && withNextLower == other.withNextLower;
    }
    double averageTricks() const;
    Share beat() const;
};

// Cards that were always the same lead: touching cards of one suit that
// the leader held together on every deal that had either.
struct LeadGroup {
    QList<int> cards;       // from the highest
    LeadFigures figures;    // the highest card's, which are every card's

    // "SKQJ", or "♠KQJ".
    QString text(SuitStyle style = SuitStyle::Letters) const;
};

// The opening leads against one contract, by card.
struct LeadTally {
    Contract contract;
    QMap<int, LeadFigures> leads;

    // The tricks the defence takes after leading the card (1 to 52) on one
    // deal; false, and nothing counted, for a card or tricks out of range.
    bool add(int card, int defenceTricks);
    // Every card of the leader's hand on one deal, with the defence's tricks
    // after leading it; counts which cards the leader held touching. False,
    // and nothing counted, when a card or tricks are out of range.
    bool addDeal(const QList<std::pair<int, int>> &cardAndDefenceTricks);
    // The leads with equal cards together, from the highest spade down.
    QList<LeadGroup> groups() const;
    // The same, the best for the defence first: the lead that beats the
    // contract most often, then the one after which the defence takes the
    // most tricks, then the higher card.
    QList<LeadGroup> bestFirst() const;
    // False, and nothing added, against another contract.
    bool merge(const LeadTally &other);
    bool operator==(const LeadTally &other) const { return contract == other.contract && leads == other.leads; }
};

}

#include "simstats.h"

#include "score.h"

#include <algorithm>
#include <cmath>

namespace SimStats {

namespace {

// The normal distribution's 97.5th percentile: two-sided 95%.
constexpr double Z95 = 1.959963984540054;

bool isTricks(int tricks)
{
    return tricks >= 0 && tricks <= Deck::HandSize;
}

}

Share shareOf(qint64 successes, qint64 trials)
{
    Share share;
    if (trials <= 0)
        return share;
    const double n = double(trials);
    const double p = double(successes) / n;
    const double zz = Z95 * Z95;
    const double denominator = 1 + zz / n;
    const double centre = (p + zz / (2 * n)) / denominator;
    const double half = Z95 / denominator * std::sqrt(p * (1 - p) / n + zz / (4 * n * n));
    share.value = p;
    // At none or all of the trials the interval ends exactly at 0 or 1;
    // rounding would leave it a hair outside or short.
    share.low = successes <= 0 ? 0.0 : std::max(0.0, centre - half);
    share.high = successes >= trials ? 1.0 : std::min(1.0, centre + half);
    return share;
}

void Sums::add(qint64 value)
{
    ++count;
    sum += value;
    squares += value * value;
}

Sums &Sums::operator+=(const Sums &other)
{
    count += other.count;
    sum += other.sum;
    squares += other.squares;
    return *this;
}

Mean Sums::mean(double unit) const
{
    Mean mean;
    if (count <= 0)
        return mean;
    const long double n = count;
    const long double average = sum / n;
    mean.value = double(average * unit);
    if (count >= 2) {
        // Whole-number sums keep this exact up to the last subtraction;
        // rounding must not make a variance of none negative.
        const long double variance = std::max<long double>(0, (squares - sum * average) / (n - 1));
        mean.standardError = double(std::sqrt(variance / n) * unit);
        mean.hasStandardError = true;
    }
    return mean;
}

double Mean::low() const
{
    return value - Z95 * standardError;
}

double Mean::high() const
{
    return value + Z95 * standardError;
}

bool ContractTally::add(int declarerTricks)
{
    if (!isTricks(declarerTricks))
        return false;
    ++histogram[declarerTricks];
    return true;
}

bool ContractTally::merge(const ContractTally &other)
{
    if (other.contract != contract || other.vulnerability != vulnerability)
        return false;
    for (int tricks = 0; tricks <= Deck::HandSize; ++tricks)
        histogram[tricks] += other.histogram[tricks];
    return true;
}

qint64 ContractTally::deals() const
{
    qint64 deals = 0;
    for (const qint64 count : histogram)
        deals += count;
    return deals;
}

qint64 ContractTally::makes() const
{
    qint64 makes = 0;
    for (int tricks = std::max(0, contract.tricksNeeded()); tricks <= Deck::HandSize; ++tricks)
        makes += histogram[tricks];
    return makes;
}

Share ContractTally::make() const
{
    return shareOf(makes(), deals());
}

qint64 ContractTally::scoreSum() const
{
    const bool vulnerable = Deck::isVulnerable(vulnerability, contract.declarer);
    qint64 sum = 0;
    for (int tricks = 0; tricks <= Deck::HandSize; ++tricks)
        sum += histogram[tricks] * Deck::contractScore(contract, vulnerable, tricks);
    return sum;
}

double ContractTally::averageScore() const
{
    const qint64 count = deals();
    return count > 0 ? double(scoreSum()) / double(count) : 0.0;
}

int boardScoreDifference(const Contract &first, const Contract &second, Deck::Vulnerability vulnerability,
                         int firstTricks, int secondTricks)
{
    const int firstScore =
        Deck::contractScore(first, Deck::isVulnerable(vulnerability, first.declarer), firstTricks);
    const int secondScore =
        Deck::contractScore(second, Deck::isVulnerable(vulnerability, second.declarer), secondTricks);
    return firstScore - (Deck::sameSide(first.declarer, second.declarer) ? secondScore : -secondScore);
}

int boardHalfMatchpoints(int scoreDifference)
{
    return scoreDifference > 0 ? 2 : scoreDifference == 0 ? 1 : 0;
}

bool Comparison::add(int firstTricks, int secondTricks)
{
    if (!isTricks(firstTricks) || !isTricks(secondTricks))
        return false;
    const int difference = boardScoreDifference(first, second, vulnerability, firstTricks, secondTricks);
    imps.add(Deck::imps(difference));
    halfMatchpoints.add(boardHalfMatchpoints(difference));
    return true;
}

bool Comparison::merge(const Comparison &other)
{
    if (other.first != first || other.second != second || other.vulnerability != vulnerability)
        return false;
    imps += other.imps;
    halfMatchpoints += other.halfMatchpoints;
    return true;
}

LeadFigures &LeadFigures::operator+=(const LeadFigures &other)
{
    deals += other.deals;
    defenceTricks += other.defenceTricks;
    beats += other.beats;
    withNextLower += other.withNextLower;
    return *this;
}

double LeadFigures::averageTricks() const
{
    return deals > 0 ? double(defenceTricks) / double(deals) : 0.0;
}

Share LeadFigures::beat() const
{
    return shareOf(beats, deals);
}

bool LeadTally::add(int card, int defenceTricks)
{
    if (card < 1 || card > Deck::CardCount || !isTricks(defenceTricks))
        return false;
    LeadFigures &figures = leads[card];
    ++figures.deals;
    figures.defenceTricks += defenceTricks;
    // The contract fails when declarer is left fewer tricks than it needs.
    if (Deck::HandSize - defenceTricks < contract.tricksNeeded())
        ++figures.beats;
    return true;
}

bool LeadTally::addDeal(const QList<std::pair<int, int>> &cardAndDefenceTricks)
{
    std::array<bool, Deck::CardCount + 2> held{};
    for (const auto &[card, tricks] : cardAndDefenceTricks) {
        if (card < 1 || card > Deck::CardCount || !isTricks(tricks))
            return false;
        held[card] = true;
    }
    for (const auto &[card, tricks] : cardAndDefenceTricks) {
        add(card, tricks);
        // Ranks run from the ace down, so the next lower card is the next number.
        if (Deck::rankOfCard(card) < Deck::RankCount && held[card + 1])
            ++leads[card].withNextLower;
    }
    return true;
}

QString LeadGroup::text(SuitStyle style) const
{
    QString text = Deck::cardText(cards.value(0), style);
    for (qsizetype i = 1; i < cards.size(); ++i)
        text += Deck::rankCaption(Deck::rankOfCard(cards[i]));
    return text;
}

QList<LeadGroup> LeadTally::groups() const
{
    QList<LeadGroup> groups;
    for (auto lead = leads.cbegin(); lead != leads.cend(); ++lead) {
        const int card = lead.key();
        if (!groups.isEmpty()) {
            const int above = groups.last().cards.last();
            const LeadFigures &aboveFigures = leads.value(above);
            if (above + 1 == card && Deck::suitOfCard(above) == Deck::suitOfCard(card)
                && aboveFigures.withNextLower == aboveFigures.deals && lead->deals == aboveFigures.deals) {
                groups.last().cards << card;
                continue;
            }
        }
        groups << LeadGroup{{card}, lead.value()};
    }
    return groups;
}

QList<LeadGroup> LeadTally::bestFirst() const
{
    QList<LeadGroup> ranked = groups();
    // Compared on the whole-number sums, so that equal figures stay equal.
    std::stable_sort(ranked.begin(), ranked.end(), [](const LeadGroup &a, const LeadGroup &b) {
        const qint64 beatsA = a.figures.beats * b.figures.deals;
        const qint64 beatsB = b.figures.beats * a.figures.deals;
        if (beatsA != beatsB)
            return beatsA > beatsB;
        return a.figures.defenceTricks * b.figures.deals > b.figures.defenceTricks * a.figures.deals;
    });
    return ranked;
}

bool LeadTally::merge(const LeadTally &other)
{
    if (other.contract != contract)
        return false;
    for (auto it = other.leads.cbegin(); it != other.leads.cend(); ++it)
        leads[it.key()] += it.value();
    return true;
}

}

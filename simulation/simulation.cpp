/*
 * Keeps, reads and writes the figures of a simulation: what each contract made, how pairs of
 * contracts compare in IMPs and matchpoints, and what each opening lead did. Results::forJob sets
 * up empty tallies for a job's question, addContractDeal or addLeadDeal adds one deal at a time,
 * and merge joins the results of other parts of the same job. toJson writes a report and fromJson
 * reads one back, checking every count against what that part could hold before anything is kept.
 * answerText, reportText and leadChart turn results into sentences, a text report and a chart's
 * rows.
 */
#include "simulation.h"

#include "cardplay.h"

#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace Simulation {

namespace {

QJsonArray sumsJson(const SimStats::Sums &sums)
{
    // Count, sum and sum of squares, in the order CountReader::sums reads them back; JSON holds
    // them as doubles.
    return QJsonArray{double(sums.count), double(sums.sum), double(sums.squares)};
}

QJsonObject meanJson(const SimStats::Mean &mean)
{
    // standard_error is written only when the mean has one.
    QJsonObject object{{QStringLiteral("average"), mean.value}};
    if (mean.hasStandardError)
        object.insert(QStringLiteral("standard_error"), mean.standardError);
    return object;
}

QJsonArray intervalJson(const SimStats::Share &share)
{
    return QJsonArray{share.low, share.high};
}

}

QString percentText(double share)
{
    // A share from 0 to 1 as a percentage with one decimal: 0.4567 gives "45.7%".
    return QStringLiteral("%1%").arg(share * 100, 0, 'f', 1);
}

QString intervalText(const SimStats::Share &share)
{
    return QStringLiteral("%1 to %2").arg(percentText(share.low), percentText(share.high));
}

namespace {

QString intervalOf(double low, double high, int decimals)
{
    // The bounds get one decimal fewer than the mean, never fewer than one: a mean shown with 2
    // decimals gets bounds like "0.8 to 2.4".
    const int shorter = qMax(1, decimals - 1);
    return QStringLiteral("95% interval %1 to %2")
        .arg(QString::number(low, 'f', shorter), QString::number(high, 'f', shorter));
}

QString comparisonSentence(const SimStats::Comparison &comparison, SuitStyle style)
{
    const SimStats::Mean imps = comparison.averageImps();
    const QString first = Deck::contractText(comparison.first, style);
    const QString second = Deck::contractText(comparison.second, style);
    QString sentence;
    // Said as the first contract's gain or loss, its interval turned with it.
    if (imps.value > 0) {
        sentence = QStringLiteral("%1 scores %2 IMPs a board more than %3")
                       .arg(first, QString::number(imps.value, 'f', 2), second);
    } else if (imps.value < 0) {
        sentence = QStringLiteral("%1 scores %2 IMPs a board less than %3")
                       .arg(first, QString::number(-imps.value, 'f', 2), second);
    } else {
        sentence = QStringLiteral("%1 scores as many IMPs as %2").arg(first, second);
    }
    if (imps.hasStandardError) {
        // For a loss the bounds are negated and swapped, so they stay in order: an average of -1.5
        // with bounds -2.3 and -0.7 reads as 1.50 IMPs less, 95% interval 0.7 to 2.3.
        sentence += imps.value < 0 ? QStringLiteral(" (%1)").arg(intervalOf(-imps.high(), -imps.low(), 2))
                                   : QStringLiteral(" (%1)").arg(intervalOf(imps.low(), imps.high(), 2));
    }
    // averageMatchpoints() is a share of the board's matchpoints, so it goes through percentText.
    return sentence + QStringLiteral("; %1 of the matchpoints.").arg(percentText(comparison.averageMatchpoints().value));
}

}

QString meanText(const SimStats::Mean &mean, int decimals)
{
    QString text = QString::number(mean.value, 'f', decimals);
    if (mean.hasStandardError)
        text += QStringLiteral(" (%1)").arg(intervalOf(mean.low(), mean.high(), decimals));
    return text;
}

// No deals give no sentences. A lead question gives one sentence about the first group of
// bestFirst() and nothing about contracts; otherwise there is one sentence a contract, then one a
// comparison, in the order forJob made them.
QStringList answerText(const Results &results, SuitStyle style)
{
    QStringList sentences;
    if (results.deals == 0)
        return sentences;
    if (results.leads) {
        const QList<SimStats::LeadGroup> ranked = results.leads->bestFirst();
        if (ranked.isEmpty())
            return sentences;
        const SimStats::LeadGroup &best = ranked.first();
        const SimStats::Share beat = best.figures.beat();
        sentences << QStringLiteral("The best lead against %1 is %2: it beats the contract on %3 of the deals it "
                                    "was held (95% interval %4), the defence taking %5 tricks on average.")
                         .arg(Deck::contractText(results.leads->contract, style), best.text(style),
                              percentText(beat.value), intervalText(beat),
                              QString::number(best.figures.averageTricks(), 'f', 2));
        return sentences;
    }
    for (const SimStats::ContractTally &tally : results.contracts) {
        const SimStats::Share make = tally.make();
        sentences << QStringLiteral("%1 makes on %2 of the deals (95% interval %3).")
                         .arg(Deck::contractText(tally.contract, style), percentText(make.value), intervalText(make));
    }
    for (const SimStats::Comparison &comparison : results.comparisons)
        sentences << comparisonSentence(comparison, style);
    return sentences;
}

LeadChart leadChart(const SimStats::LeadTally &leads, int room)
{
    LeadChart chart;
    chart.best = leads.bestFirst();
    // When at most one group would be left over it is shown rather than summed up: with room 5,
    // six groups are all kept, while eight keep five and summarise the other three.
    if (chart.best.size() <= room + 1)
        return chart;
    const QList<SimStats::LeadGroup> rest = chart.best.mid(room);
    chart.best.resize(room);
    chart.others = int(rest.size());
    // The others' bounds start from the first left-over group and widen over all of them; lowest
    // and highest compare by the share's value but keep the whole Share, interval too.
    chart.othersLowest = chart.othersHighest = rest.first().figures.beat();
    chart.othersFewestTricks = chart.othersMostTricks = rest.first().figures.averageTricks();
    for (const SimStats::LeadGroup &group : rest) {
        const SimStats::Share beat = group.figures.beat();
        if (beat.value < chart.othersLowest.value)
            chart.othersLowest = beat;
        if (beat.value > chart.othersHighest.value)
            chart.othersHighest = beat;
        chart.othersFewestTricks = qMin(chart.othersFewestTricks, group.figures.averageTricks());
        chart.othersMostTricks = qMax(chart.othersMostTricks, group.figures.averageTricks());
    }
    return chart;
}

RecordBoard keptBoard(int number, const Deal &deal, const JobKey &job, const QList<std::pair<int, int>> &figures)
{
    BoardConditions conditions = BoardConditions::ofBoard(number);
    // The dealer comes from the board's number but the vulnerability from the job, so the board
    // carries the conditions its tricks were found under.
    conditions.vulnerability = job.vulnerability;
    RecordBoard board = RecordBoard::fresh(number, deal, conditions);
    const bool leads = job.question.kind == Question::Kind::Lead;
    QStringList words;
    // Each pair is a card and the defence's tricks for a lead question, or a contract's index in
    // the question and declarer's tricks; the tag's value is these words joined with ", ".
    for (const auto &[what, tricks] : figures) {
        words << QStringLiteral("%1 %2")
                     .arg(leads ? Deck::cardText(what) : contractWord(job.question.contracts.value(what)))
                     .arg(tricks);
    }
    board.setValue(leads ? QStringLiteral("SimulationDefenceTricks") : QStringLiteral("SimulationDeclarerTricks"),
                   words.join(QStringLiteral(", ")));
    return board;
}

QString vulnerabilityWord(Deck::Vulnerability vulnerability)
{
    return Deck::vulnerabilityWord(vulnerability).toLower();
}

std::optional<QList<Contract>> parseContracts(const QString &text, QString *error)
{
    QList<Contract> contracts;
    // The parts are separated by commas; the first part that fails stops the reading, with its
    // reason in *error when error is given.
    for (const QString &part : text.split(u',')) {
        const Deck::ContractReading read = Deck::readContract(part);
        QString why = read.error;
        // A passed-out board reads as a contract but has no play, so it is refused here.
        if (read.ok() && read.contract->passedOut())
            why = QStringLiteral("A board passed out has no play to simulate: give a contract, as 4SN.");
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        contracts << *read.contract;
    }
    return contracts;
}

QString contractWord(const Contract &contract)
{
    // The contract's code with the declarer's letter; reports use this as a contract's key, and
    // fromJson compares it as text.
    return Deck::contractCode(contract) + Deck::seatLetter(contract.declarer);
}

QString contractsProblem(const QList<Contract> &contracts)
{
    // An empty text means the list is acceptable.
    if (contracts.size() > MaxContracts)
        return QStringLiteral("at most %1 contracts are compared at once; %2 are given.")
            .arg(QString::number(MaxContracts), QString::number(contracts.size()));
    for (qsizetype i = 0; i < contracts.size(); ++i) {
        // indexOf finds the first equal contract, so a duplicate is reported at its second
        // appearance, whose index is above the one found.
        if (contracts.indexOf(contracts[i]) < i)
            return QStringLiteral("%1 is given twice.").arg(contractWord(contracts[i]));
    }
    return {};
}

std::optional<Shard> Shard::parse(const QString &text)
{
    // Text such as "2/4", part 2 of 4; spaces around either number are allowed, and the index must
    // be from 1 to the count.
    const QStringList parts = text.split(u'/');
    if (parts.size() != 2)
        return std::nullopt;
    bool indexOk = false, countOk = false;
    const int index = parts[0].trimmed().toInt(&indexOk);
    const int count = parts[1].trimmed().toInt(&countOk);
    if (!indexOk || !countOk || count < 1 || index < 1 || index > count)
        return std::nullopt;
    return Shard{index, count};
}

QString Shard::text() const
{
    return QStringLiteral("%1/%2").arg(index).arg(count);
}

// Integer division spreads the boards: 10 boards in 3 parts give part 1 boards 0 to 3, part 2
// boards 3 to 6 and part 3 boards 6 to 10. One part's end is the next part's first, so the parts
// cover each board once.
quint64 Shard::first(quint64 total) const
{
    return total * quint64(index - 1) / quint64(count);
}

quint64 Shard::end(quint64 total) const
{
    return total * quint64(index) / quint64(count);
}

// A lead question gets only a lead tally, for its first contract. Otherwise each contract gets a
// tally, and each pair i < j a comparison, in the order (0,1), (0,2), (1,2) for three contracts;
// addContractDeal and merge rely on that order.
Results Results::forJob(const JobKey &job, const Shard &shard)
{
    Results results;
    results.job = job;
    results.shards = {shard};
    const QList<Contract> &contracts = job.question.contracts;
    if (job.question.kind == Question::Kind::Lead) {
        results.leads = SimStats::LeadTally{contracts.value(0), {}};
        return results;
    }
    for (const Contract &contract : contracts)
        results.contracts << SimStats::ContractTally{contract, job.vulnerability, {}};
    for (qsizetype i = 0; i < contracts.size(); ++i) {
        for (qsizetype j = i + 1; j < contracts.size(); ++j)
            results.comparisons << SimStats::Comparison{contracts[i], contracts[j], job.vulnerability, {}, {}};
    }
    return results;
}

void Results::addContractDeal(const QList<int> &tricks)
{
    ++deals;
    // tricks[i] is declarer's tricks in contracts[i]; pair walks the comparisons in the same i < j
    // order forJob made them.
    for (qsizetype i = 0; i < contracts.size() && i < tricks.size(); ++i)
        contracts[i].add(tricks[i]);
    qsizetype pair = 0;
    for (qsizetype i = 0; i < contracts.size(); ++i) {
        for (qsizetype j = i + 1; j < contracts.size(); ++j)
            comparisons[pair++].add(tricks.value(i), tricks.value(j));
    }
}

void Results::addLeadDeal(const QList<std::pair<int, int>> &cardAndDefenceTricks)
{
    // For a lead question only: forJob sets leads only then.
    ++deals;
    leads->addDeal(cardAndDefenceTricks);
}

QString Results::merge(const Results &other)
{
    // Reports of the same job carry the same key; beyond that, the shards must split the job the
    // same way and share no part.
    const auto sameJob = [](const JobKey &a, const JobKey &b) {
        return a.scriptDigest == b.scriptDigest && a.seed == b.seed && a.deals == b.deals
            && a.vulnerability == b.vulnerability && a.question.kind == b.question.kind
            && a.question.contracts == b.question.contracts;
    };
    // All checks come before any change, so a refused merge leaves these results as they were; an
    // empty return means the merge was made.
    if (!sameJob(job, other.job))
        return QStringLiteral("the reports are of different simulations (script, seed, deals, vulnerability or question).");
    for (const Shard &shard : other.shards) {
        if (shard.count != shards.value(0).count)
            return QStringLiteral("the reports split the simulation into different numbers of parts.");
        if (shards.contains(shard))
            return QStringLiteral("part %1 is given twice.").arg(shard.text());
    }
    // Both sides were made by forJob from the same contracts, so tallies and comparisons match
    // index for index.
    for (qsizetype i = 0; i < contracts.size(); ++i)
        contracts[i].merge(other.contracts.value(i));
    for (qsizetype i = 0; i < comparisons.size(); ++i)
        comparisons[i].merge(other.comparisons.value(i));
    if (leads && other.leads)
        leads->merge(*other.leads);
    deals += other.deals;
    shards += other.shards;
    // Parts are kept in index order; when they are all present, say 1/4 to 4/4, whole() holds and
    // they become 1/1.
    std::sort(shards.begin(), shards.end(), [](const Shard &a, const Shard &b) { return a.index < b.index; });
    // All the parts make the whole job, written as one part.
    if (whole())
        shards = {Shard{1, 1}};
    return {};
}

bool Results::whole() const
{
    // True when there are as many parts as the split has; merge and fromJson refuse a part given
    // twice, so this means every part is present.
    return !shards.isEmpty() && shards.size() == shards.first().count;
}

QJsonObject toJson(const Results &results)
{
    // The seed is written as text, as a 64-bit seed may not fit a JSON number exactly; the counts
    // are written as doubles.
    QJsonObject job{
        {QStringLiteral("script_sha256"), results.job.scriptDigest},
        {QStringLiteral("seed"), QString::number(results.job.seed)},
        {QStringLiteral("deals"), double(results.job.deals)},
        {QStringLiteral("vulnerability"), Simulation::vulnerabilityWord(results.job.vulnerability)},
        {QStringLiteral("question"), results.job.question.kind == Question::Kind::Lead ? QStringLiteral("lead")
                                                                                      : QStringLiteral("contracts")},
    };
    QJsonArray contractWords;
    for (const Contract &contract : results.job.question.contracts)
        contractWords << contractWord(contract);
    job.insert(QStringLiteral("contracts"), contractWords);
    QJsonArray shards;
    for (const Shard &shard : results.shards)
        shards << shard.text();

    QJsonArray contracts;
    for (const SimStats::ContractTally &tally : results.contracts) {
        QJsonArray histogram;
        // The counts for 0 to 13 tricks, in order, as fromJson expects them.
        for (const qint64 count : tally.histogram)
            histogram << double(count);
        const SimStats::Share make = tally.make();
        contracts << QJsonObject{{QStringLiteral("contract"), contractWord(tally.contract)},
                                 {QStringLiteral("histogram"), histogram},
                                 {QStringLiteral("make"), make.value},
                                 {QStringLiteral("ci95"), intervalJson(make)},
                                 {QStringLiteral("average_score"), tally.averageScore()}};
    }
    QJsonArray comparisons;
    for (const SimStats::Comparison &comparison : results.comparisons) {
        // The raw sums are written beside the averages so that fromJson can rebuild a comparison
        // and merge can add to it.
        comparisons << QJsonObject{{QStringLiteral("first"), contractWord(comparison.first)},
                                   {QStringLiteral("second"), contractWord(comparison.second)},
                                   {QStringLiteral("boards"), double(comparison.boards())},
                                   {QStringLiteral("imps"), meanJson(comparison.averageImps())},
                                   {QStringLiteral("matchpoints"), meanJson(comparison.averageMatchpoints())},
                                   {QStringLiteral("sums"),
                                    QJsonObject{{QStringLiteral("imps"), sumsJson(comparison.imps)},
                                                {QStringLiteral("half_matchpoints"), sumsJson(comparison.halfMatchpoints)}}}};
    }
    QJsonObject object{{QStringLiteral("deals"), double(results.deals)},
                       {QStringLiteral("contracts"), contracts},
                       {QStringLiteral("comparisons"), comparisons},
                       {QStringLiteral("job"), job},
                       {QStringLiteral("shards"), shards}};
    if (results.leads) {
        const auto figuresJson = [](QJsonObject object, const SimStats::LeadFigures &figures) {
            const SimStats::Share beat = figures.beat();
            object.insert(QStringLiteral("deals"), double(figures.deals));
            object.insert(QStringLiteral("average_defence_tricks"), figures.averageTricks());
            object.insert(QStringLiteral("beat"), beat.value);
            object.insert(QStringLiteral("ci95"), intervalJson(beat));
            return object;
        };
        // Every card's sums, for merging; the leads as a person sees them,
        // equal cards together, for reading.
        QJsonArray cards;
        for (auto lead = results.leads->leads.cbegin(); lead != results.leads->leads.cend(); ++lead) {
            // Each card writes the raw counts that fromJson reads back, beside figuresJson's
            // averages.
            cards << figuresJson({{QStringLiteral("card"), Deck::cardText(lead.key())},
                                  {QStringLiteral("defence_tricks"), double(lead->defenceTricks)},
                                  {QStringLiteral("beats"), double(lead->beats)},
                                  {QStringLiteral("with_next_lower"), double(lead->withNextLower)}},
                                 lead.value());
        }
        QJsonArray groups;
        for (const SimStats::LeadGroup &group : results.leads->groups())
            groups << figuresJson({{QStringLiteral("cards"), group.text()}}, group.figures);
        object.insert(QStringLiteral("lead"), QJsonObject{{QStringLiteral("contract"), contractWord(results.leads->contract)},
                                                          {QStringLiteral("cards"), cards},
                                                          {QStringLiteral("groups"), groups}});
    }
    return object;
}

namespace {

// The IMP scale ends at 24, and a board gives 0 to 2 half matchpoints.
constexpr qint64 MostImps = 24;
constexpr qint64 MostHalfMatchpoints = 2;

// A report's field, as a message names it: a number as written, text quoted.
QString shownValue(const QJsonValue &value)
{
    // Whole numbers under 1e15 are written without a point and other numbers in their shortest
    // form; text is quoted and cut to 40 characters; booleans, null, arrays and objects all show
    // as "not a number".
    if (value.isUndefined())
        return QStringLiteral("missing");
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::abs(number) < 1e15 && number == std::floor(number))
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    if (value.isString())
        return QStringLiteral("\"%1\"").arg(value.toString().left(40));
    return QStringLiteral("not a number");
}

// Reads the counts of a report, each checked against what a part of a
// simulation can hold: a report is text anyone can edit, and a count out of
// range would turn into nonsense, or worse, once converted and added up.
class CountReader {
public:
    // A whole number from least to most; nothing, and why, naming the field,
    // for anything else.
    std::optional<qint64> read(const QJsonValue &value, const QString &field, qint64 least, qint64 most)
    {
        // Passes only a finite double with no fraction, from least to most; anything else, digits
        // given as a string too, sets why and gives nothing. 3.5 gives "is 3.5; it must be a whole
        // number from ...".
        const double number = value.toDouble();
        if (value.isDouble() && std::isfinite(number) && number == std::floor(number) && number >= double(least)
            && number <= double(most))
            return qint64(number);
        why = QStringLiteral("\"%1\" is %2; it must be a whole number from %3 to %4.")
                  .arg(field, shownValue(value), QString::number(least), QString::number(most));
        return std::nullopt;
    }
    // Sums of count values from least to most each, count being `count`.
    std::optional<SimStats::Sums> sums(const QJsonValue &value, const QString &field, qint64 count, qint64 least,
                                       qint64 most)
    {
        // The count must equal `count` exactly, the sum lie within count times the bounds, and the
        // squares lie between the sum's size and count times the larger bound squared: 10 deals of
        // IMPs from -24 to 24 allow a sum from -240 to 240 and squares up to 5760. Each read runs
        // only when the one before passed, so why names the first wrong field.
        const QJsonArray array = value.toArray();
        if (array.size() != 3) {
            why = QStringLiteral("\"%1\" must be three numbers: the count, the sum and the sum of squares.").arg(field);
            return std::nullopt;
        }
        const qint64 largest = qMax(qAbs(least), qAbs(most));
        const auto n = read(array[0], field + QStringLiteral("[0]"), count, count);
        const auto sum = n ? read(array[1], field + QStringLiteral("[1]"), least * count, most * count) : std::nullopt;
        // Whole numbers' squares are at least the numbers' sizes.
        const auto squares =
            sum ? read(array[2], field + QStringLiteral("[2]"), qAbs(*sum), largest * largest * count) : std::nullopt;
        if (!squares)
            return std::nullopt;
        SimStats::Sums sums;
        sums.count = *n;
        sums.sum = *sum;
        sums.squares = *squares;
        return sums;
    }
    QString why;
};

}

std::optional<Results> fromJson(const QJsonObject &object, QString *error)
{
    // Sets *error when error is given and returns nothing; every failure of the reading goes
    // through this or through sameContract.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    CountReader counts;
    // The job is read first, because its key decides how many tallies and comparisons the rest of
    // the report must hold.
    const QJsonObject job = object.value(QStringLiteral("job")).toObject();
    JobKey key;
    key.scriptDigest = job.value(QStringLiteral("script_sha256")).toString();
    bool seedOk = false;
    // The seed is read from text, as toJson writes it.
    key.seed = job.value(QStringLiteral("seed")).toString().toULongLong(&seedOk);
    const auto vulnerability = Deck::vulnerabilityOfWord(job.value(QStringLiteral("vulnerability")).toString());
    QStringList words;
    for (const QJsonValue &word : job.value(QStringLiteral("contracts")).toArray())
        words << word.toString();
    const auto contracts = parseContracts(words.join(u','));
    const QString kind = job.value(QStringLiteral("question")).toString();
    if (key.scriptDigest.isEmpty() || !seedOk || !vulnerability || !contracts || contracts->isEmpty()
        || (kind != QLatin1String("lead") && kind != QLatin1String("contracts")))
        return fail(QStringLiteral("it is not a simulation report of this program (its \"job\" is missing or wrong)."));
    const QString contractsWrong = contractsProblem(*contracts);
    if (!contractsWrong.isEmpty())
        return fail(QStringLiteral("\"job.contracts\": %1").arg(contractsWrong));
    if (kind == QLatin1String("lead") && contracts->size() != 1)
        return fail(QStringLiteral("\"job.contracts\" must be one contract for the question \"lead\"."));
    // The job's deals must be from 1 to MaxDeals.
    const auto jobDeals = counts.read(job.value(QStringLiteral("deals")), QStringLiteral("job.deals"), 1, qint64(MaxDeals));
    if (!jobDeals)
        return fail(counts.why);
    key.deals = quint64(*jobDeals);
    key.vulnerability = *vulnerability;
    key.question = Question{kind == QLatin1String("lead") ? Question::Kind::Lead : Question::Kind::Contracts, *contracts};
    // A report marked partial is refused before its counts are read.
    if (object.value(QStringLiteral("partial")).toBool())
        return fail(QStringLiteral("it is the report of a simulation stopped before its end (\"partial\"); run that "
                                   "part again."));

    QList<Shard> shards;
    quint64 share = 0;
    // share adds up the deals of the named parts: for a job of 10 deals, parts 1/3 and 3/3 hold 3
    // and 4, so the report may count at most 7.
    for (const QJsonValue &value : object.value(QStringLiteral("shards")).toArray()) {
        const auto shard = Shard::parse(value.toString());
        if (!shard)
            return fail(QStringLiteral("its \"shards\" are not parts such as \"1/4\"."));
        if (!shards.isEmpty() && shard->count != shards.first().count)
            return fail(QStringLiteral("its \"shards\" are parts of different splits (%1 and %2).")
                            .arg(shards.first().text(), shard->text()));
        if (shards.contains(*shard))
            return fail(QStringLiteral("its \"shards\" name part %1 twice.").arg(shard->text()));
        shards << *shard;
        share += shard->end(key.deals) - shard->first(key.deals);
    }
    if (shards.isEmpty())
        return fail(QStringLiteral("it names no part of the simulation (\"shards\")."));
    // forJob with the first part sets up the tallies, and the full list of parts then replaces its
    // one-part list.
    Results results = Results::forJob(key, shards.first());
    results.shards = shards;
    // A part that ran out of tries holds fewer deals than its share, never more.
    const auto deals = counts.read(object.value(QStringLiteral("deals")), QStringLiteral("deals"), 0, qint64(share));
    if (!deals)
        return fail(counts.why);
    results.deals = quint64(*deals);
    // Sets the error through fail but returns a bool, so its callers return nothing themselves.
    const auto sameContract = [&fail](const QJsonValue &value, const QString &field, const Contract &contract) {
        if (value.toString() == contractWord(contract))
            return true;
        fail(QStringLiteral("\"%1\" is %2, not %3 as the job says.").arg(field, shownValue(value), contractWord(contract)));
        return false;
    };

    const QJsonArray contractArray = object.value(QStringLiteral("contracts")).toArray();
    if (contractArray.size() != results.contracts.size())
        return fail(QStringLiteral("its contracts are not those of its question."));
    for (qsizetype i = 0; i < contractArray.size(); ++i) {
        const QString field = QStringLiteral("contracts[%1]").arg(i);
        const QJsonObject tally = contractArray[i].toObject();
        if (!sameContract(tally.value(QStringLiteral("contract")), field + QStringLiteral(".contract"),
                          results.contracts[i].contract))
            return std::nullopt;
        const QJsonArray histogram = tally.value(QStringLiteral("histogram")).toArray();
        // One count for each number of tricks, from 0 to 13.
        if (histogram.size() != Deck::HandSize + 1)
            return fail(QStringLiteral("\"%1.histogram\" does not have 14 counts.").arg(field));
        qint64 total = 0;
        for (int tricks = 0; tricks <= Deck::HandSize; ++tricks) {
            const auto count = counts.read(histogram[tricks], QStringLiteral("%1.histogram[%2]").arg(field, QString::number(tricks)),
                                           0, *deals);
            if (!count)
                return fail(counts.why);
            results.contracts[i].histogram[tricks] = *count;
            total += *count;
        }
        // Every deal counts once in each contract's histogram.
        if (total != *deals)
            return fail(QStringLiteral("\"%1.histogram\" counts %2 deals, not the report's %3.")
                            .arg(field, QString::number(total), QString::number(*deals)));
    }
    const QJsonArray comparisonArray = object.value(QStringLiteral("comparisons")).toArray();
    if (comparisonArray.size() != results.comparisons.size())
        return fail(QStringLiteral("its comparisons are not those of its question."));
    for (qsizetype i = 0; i < comparisonArray.size(); ++i) {
        const QString field = QStringLiteral("comparisons[%1]").arg(i);
        const QJsonObject comparison = comparisonArray[i].toObject();
        SimStats::Comparison &into = results.comparisons[i];
        if (!sameContract(comparison.value(QStringLiteral("first")), field + QStringLiteral(".first"), into.first)
            || !sameContract(comparison.value(QStringLiteral("second")), field + QStringLiteral(".second"), into.second))
            return std::nullopt;
        const QJsonObject sums = comparison.value(QStringLiteral("sums")).toObject();
        // A comparison adds one value a deal, so its count must be the report's deals; each board
        // gives -24 to 24 IMPs and 0 to 2 half matchpoints.
        const auto imps =
            counts.sums(sums.value(QStringLiteral("imps")), field + QStringLiteral(".sums.imps"), *deals, -MostImps, MostImps);
        const auto halves = imps ? counts.sums(sums.value(QStringLiteral("half_matchpoints")),
                                               field + QStringLiteral(".sums.half_matchpoints"), *deals, 0,
                                               MostHalfMatchpoints)
                                 : std::nullopt;
        if (!halves)
            return fail(counts.why);
        into.imps = *imps;
        into.halfMatchpoints = *halves;
    }
    if (results.leads) {
        const QJsonObject lead = object.value(QStringLiteral("lead")).toObject();
        if (!sameContract(lead.value(QStringLiteral("contract")), QStringLiteral("lead.contract"), results.leads->contract))
            return std::nullopt;
        const QJsonArray cards = lead.value(QStringLiteral("cards")).toArray();
        qint64 held = 0;
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const QString field = QStringLiteral("lead.cards[%1]").arg(i);
            const QJsonObject card = cards[i].toObject();
            // cardOfText gives 0 for text that is no card.
            const int number = Deck::cardOfText(card.value(QStringLiteral("card")).toString());
            if (!number)
                return fail(QStringLiteral("\"%1.card\" is %2, which is no card.")
                                .arg(field, shownValue(card.value(QStringLiteral("card")))));
            if (results.leads->leads.contains(number))
                return fail(QStringLiteral("\"%1.card\" is %2, given before.").arg(field, Deck::cardText(number)));
            SimStats::LeadFigures figures;
            // A card's deals are at most the report's, its defence tricks at most 13 a deal, and
            // its beats and with_next_lower at most its deals; the reads stop at the first
            // failure.
            const auto cardDeals = counts.read(card.value(QStringLiteral("deals")), field + QStringLiteral(".deals"), 0, *deals);
            const auto tricks = cardDeals ? counts.read(card.value(QStringLiteral("defence_tricks")),
                                                        field + QStringLiteral(".defence_tricks"), 0,
                                                        Deck::HandSize * *cardDeals)
                                          : std::nullopt;
            const auto beats = tricks ? counts.read(card.value(QStringLiteral("beats")), field + QStringLiteral(".beats"),
                                                    0, *cardDeals)
                                      : std::nullopt;
            const auto lower = beats ? counts.read(card.value(QStringLiteral("with_next_lower")),
                                                   field + QStringLiteral(".with_next_lower"), 0, *cardDeals)
                                     : std::nullopt;
            if (!lower)
                return fail(counts.why);
            figures.deals = *cardDeals;
            figures.defenceTricks = *tricks;
            figures.beats = *beats;
            figures.withNextLower = *lower;
            results.leads->leads.insert(number, figures);
            held += *cardDeals;
        }
        // The leader holds thirteen cards on each deal.
        if (held > Deck::HandSize * *deals)
            return fail(QStringLiteral("\"lead.cards\" lead %1 cards on %2 deals, more than the leader held.")
                            .arg(QString::number(held), QString::number(*deals)));
    }
    return results;
}

QString reportText(const Results &results, SuitStyle style)
{
    QStringList lines;
    // A part names itself after the count of deals; a whole job adds nothing there.
    lines << QStringLiteral("%1 deals%2, vulnerable: %3")
                 .arg(results.deals)
                 .arg(results.whole() ? QString() : QStringLiteral(" (part %1 of the simulation)").arg(results.shards.value(0).text()),
                      Simulation::vulnerabilityWord(results.job.vulnerability));
    for (const SimStats::ContractTally &tally : results.contracts) {
        const SimStats::Share make = tally.make();
        lines << QString();
        lines << QStringLiteral("%1: makes %2 (95% interval %3), average score %4 for declarer's side")
                     .arg(Deck::contractText(tally.contract, style), percentText(make.value), intervalText(make),
                          QString::number(tally.averageScore(), 'f', 1));
        QStringList counts;
        // Only the trick counts that occurred are listed.
        for (int tricks = 0; tricks <= Deck::HandSize; ++tricks) {
            if (tally.histogram[tricks] > 0)
                counts << QStringLiteral("%1: %2").arg(tricks).arg(tally.histogram[tricks]);
        }
        lines << QStringLiteral("  declarer's tricks  %1").arg(counts.join(QStringLiteral(", ")));
    }
    for (const SimStats::Comparison &comparison : results.comparisons) {
        const SimStats::Mean imps = comparison.averageImps();
        const SimStats::Mean matchpoints = comparison.averageMatchpoints();
        lines << QString();
        lines << QStringLiteral("%1 against %2: %3 IMPs a board, %4 matchpoints a board")
                     .arg(Deck::contractText(comparison.first, style), Deck::contractText(comparison.second, style),
                          meanText(imps, 2), meanText(matchpoints, 3));
    }
    if (results.leads) {
        lines << QString();
        lines << QStringLiteral("Leads against %1: the defence's average tricks, and how often the lead beats it")
                     .arg(Deck::contractText(results.leads->contract, style));
        const QList<SimStats::LeadGroup> groups = results.leads->groups();
        // Each group's text is padded to the widest, so the columns line up.
        qsizetype width = 0;
        for (const SimStats::LeadGroup &group : groups)
            width = qMax(width, group.text(style).size());
        for (const SimStats::LeadGroup &group : groups) {
            const SimStats::Share beat = group.figures.beat();
            lines << QStringLiteral("  %1  %2 tricks  beats %3 (95% interval %4), on %5 deals")
                         .arg(group.text(style).leftJustified(width),
                              QStringLiteral("%1").arg(group.figures.averageTricks(), 5, 'f', 2),
                              percentText(beat.value), intervalText(beat), QString::number(group.figures.deals));
        }
    }
    // The lines are joined with line breaks, and the last line is ended too.
    return lines.join(u'\n') + u'\n';
}

}

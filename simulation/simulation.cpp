#include "simulation.h"

#include "cardplay.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace Simulation {

namespace {

QJsonArray sumsJson(const SimStats::Sums &sums)
{
    return QJsonArray{double(sums.count), double(sums.sum), double(sums.squares)};
}

SimStats::Sums sumsOf(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    SimStats::Sums sums;
    sums.count = qint64(array.at(0).toDouble());
    sums.sum = qint64(array.at(1).toDouble());
    sums.squares = qint64(array.at(2).toDouble());
    return sums;
}

QJsonObject meanJson(const SimStats::Mean &mean)
{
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
    return QStringLiteral("%1%").arg(share * 100, 0, 'f', 1);
}

QString intervalText(const SimStats::Share &share)
{
    return QStringLiteral("%1 to %2").arg(percentText(share.low), percentText(share.high));
}

namespace {

QString intervalOf(double low, double high, int decimals)
{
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
        sentence += imps.value < 0 ? QStringLiteral(" (%1)").arg(intervalOf(-imps.high(), -imps.low(), 2))
                                   : QStringLiteral(" (%1)").arg(intervalOf(imps.low(), imps.high(), 2));
    }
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
    if (chart.best.size() <= room + 1)
        return chart;
    const QList<SimStats::LeadGroup> rest = chart.best.mid(room);
    chart.best.resize(room);
    chart.others = int(rest.size());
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
    conditions.vulnerability = job.vulnerability;
    RecordBoard board = RecordBoard::fresh(number, deal, conditions);
    const bool leads = job.question.kind == Question::Kind::Lead;
    QStringList words;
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

std::optional<Deck::Vulnerability> vulnerabilityOfWord(const QString &word)
{
    for (const auto vulnerability : {Deck::Vulnerability::None, Deck::Vulnerability::NS, Deck::Vulnerability::EW,
                                     Deck::Vulnerability::All}) {
        if (word.trimmed().compare(Simulation::vulnerabilityWord(vulnerability), Qt::CaseInsensitive) == 0)
            return vulnerability;
    }
    return std::nullopt;
}

std::optional<QList<Contract>> parseContracts(const QString &text)
{
    // The strain may be a lone N, since the declarer's letter comes last.
    static const QRegularExpression compact(QStringLiteral("^\\s*([1-7])(NT|N|S|H|D|C)(XX|X)?\\s*(?:BY\\s*)?([NESW])\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<Contract> contracts;
    for (const QString &part : text.split(u',')) {
        std::optional<Contract> contract = Deck::parseContract(part);
        if (!contract) {
            const QRegularExpressionMatch match = compact.match(part);
            if (!match.hasMatch())
                return std::nullopt;
            const QString doubling = match.captured(3).toUpper();
            contract = Contract{match.captured(1).toInt(), Deck::strainOfText(match.captured(2)),
                                Deck::seatOfLetter(match.captured(4)),
                                doubling == QLatin1String("XX") ? Doubling::Redoubled
                                    : doubling == QLatin1String("X") ? Doubling::Doubled
                                                                     : Doubling::Undoubled};
        }
        if (contract->passedOut())
            return std::nullopt;
        contracts << *contract;
    }
    return contracts;
}

QString contractWord(const Contract &contract)
{
    const QString doubling = contract.doubling == Doubling::Redoubled ? QStringLiteral("XX")
        : contract.doubling == Doubling::Doubled                    ? QStringLiteral("X")
                                                                      : QString();
    return Deck::bidText(contract.level, contract.strain) + doubling + Deck::seatLetter(contract.declarer);
}

std::optional<Shard> Shard::parse(const QString &text)
{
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

quint64 Shard::first(quint64 total) const
{
    return total * quint64(index - 1) / quint64(count);
}

quint64 Shard::end(quint64 total) const
{
    return total * quint64(index) / quint64(count);
}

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
    ++deals;
    leads->addDeal(cardAndDefenceTricks);
}

QString Results::merge(const Results &other)
{
    const auto sameJob = [](const JobKey &a, const JobKey &b) {
        return a.scriptDigest == b.scriptDigest && a.seed == b.seed && a.deals == b.deals
            && a.vulnerability == b.vulnerability && a.question.kind == b.question.kind
            && a.question.contracts == b.question.contracts;
    };
    if (!sameJob(job, other.job))
        return QStringLiteral("the reports are of different simulations (script, seed, deals, vulnerability or question).");
    for (const Shard &shard : other.shards) {
        if (shard.count != shards.value(0).count)
            return QStringLiteral("the reports split the simulation into different numbers of parts.");
        if (shards.contains(shard))
            return QStringLiteral("part %1 is given twice.").arg(shard.text());
    }
    for (qsizetype i = 0; i < contracts.size(); ++i)
        contracts[i].merge(other.contracts.value(i));
    for (qsizetype i = 0; i < comparisons.size(); ++i)
        comparisons[i].merge(other.comparisons.value(i));
    if (leads && other.leads)
        leads->merge(*other.leads);
    deals += other.deals;
    shards += other.shards;
    std::sort(shards.begin(), shards.end(), [](const Shard &a, const Shard &b) { return a.index < b.index; });
    // All the parts make the whole job, written as one part.
    if (whole())
        shards = {Shard{1, 1}};
    return {};
}

bool Results::whole() const
{
    return !shards.isEmpty() && shards.size() == shards.first().count;
}

QJsonObject toJson(const Results &results)
{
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

std::optional<Results> fromJson(const QJsonObject &object, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QJsonObject job = object.value(QStringLiteral("job")).toObject();
    JobKey key;
    key.scriptDigest = job.value(QStringLiteral("script_sha256")).toString();
    bool seedOk = false;
    key.seed = job.value(QStringLiteral("seed")).toString().toULongLong(&seedOk);
    key.deals = quint64(job.value(QStringLiteral("deals")).toDouble());
    const auto vulnerability = Simulation::vulnerabilityOfWord(job.value(QStringLiteral("vulnerability")).toString());
    QStringList words;
    for (const QJsonValue &word : job.value(QStringLiteral("contracts")).toArray())
        words << word.toString();
    const auto contracts = parseContracts(words.join(u','));
    const QString kind = job.value(QStringLiteral("question")).toString();
    if (key.scriptDigest.isEmpty() || !seedOk || !vulnerability || !contracts || contracts->isEmpty()
        || (kind != QLatin1String("lead") && kind != QLatin1String("contracts")))
        return fail(QStringLiteral("it is not a simulation report of this program (its \"job\" is missing or wrong)."));
    key.vulnerability = *vulnerability;
    key.question = Question{kind == QLatin1String("lead") ? Question::Kind::Lead : Question::Kind::Contracts, *contracts};

    QList<Shard> shards;
    for (const QJsonValue &value : object.value(QStringLiteral("shards")).toArray()) {
        const auto shard = Shard::parse(value.toString());
        if (!shard)
            return fail(QStringLiteral("its \"shards\" are not parts such as \"1/4\"."));
        shards << *shard;
    }
    if (shards.isEmpty())
        return fail(QStringLiteral("it names no part of the simulation (\"shards\")."));
    Results results = Results::forJob(key, shards.first());
    results.shards = shards;
    results.deals = quint64(object.value(QStringLiteral("deals")).toDouble());
    const QJsonArray contractArray = object.value(QStringLiteral("contracts")).toArray();
    if (contractArray.size() != results.contracts.size())
        return fail(QStringLiteral("its contracts are not those of its question."));
    for (qsizetype i = 0; i < contractArray.size(); ++i) {
        const QJsonArray histogram = contractArray[i].toObject().value(QStringLiteral("histogram")).toArray();
        if (histogram.size() != Deck::HandSize + 1)
            return fail(QStringLiteral("a histogram does not have 14 counts."));
        for (int tricks = 0; tricks <= Deck::HandSize; ++tricks)
            results.contracts[i].histogram[tricks] = qint64(histogram[tricks].toDouble());
    }
    const QJsonArray comparisonArray = object.value(QStringLiteral("comparisons")).toArray();
    if (comparisonArray.size() != results.comparisons.size())
        return fail(QStringLiteral("its comparisons are not those of its question."));
    for (qsizetype i = 0; i < comparisonArray.size(); ++i) {
        const QJsonObject sums = comparisonArray[i].toObject().value(QStringLiteral("sums")).toObject();
        results.comparisons[i].imps = sumsOf(sums.value(QStringLiteral("imps")));
        results.comparisons[i].halfMatchpoints = sumsOf(sums.value(QStringLiteral("half_matchpoints")));
    }
    if (results.leads) {
        for (const QJsonValue &value : object.value(QStringLiteral("lead")).toObject().value(QStringLiteral("cards")).toArray()) {
            const QJsonObject card = value.toObject();
            const int number = Deck::cardOfText(card.value(QStringLiteral("card")).toString());
            if (!number)
                return fail(QStringLiteral("a lead is no card."));
            SimStats::LeadFigures &figures = results.leads->leads[number];
            figures.deals = qint64(card.value(QStringLiteral("deals")).toDouble());
            figures.defenceTricks = qint64(card.value(QStringLiteral("defence_tricks")).toDouble());
            figures.beats = qint64(card.value(QStringLiteral("beats")).toDouble());
            figures.withNextLower = qint64(card.value(QStringLiteral("with_next_lower")).toDouble());
        }
    }
    return results;
}

QString reportText(const Results &results, SuitStyle style)
{
    QStringList lines;
    lines << QStringLiteral("%1 deals%2, vulnerable: %3")
                 .arg(results.deals)
                 .arg(results.whole() ? QString() : QStringLiteral(" (part %1 of the simulation)").arg(results.shards.value(0).text()),
                      Simulation::vulnerabilityWord(results.job.vulnerability));
    for (const SimStats::ContractTally &tally : results.contracts) {
        const SimStats::Share make = tally.make();
        lines << QString();
        lines << QStringLiteral("%1: makes %2 (95% interval %3), average score %4 for declarer's side")
                     .arg(Deck::contractText(tally.contract, style), percentText(make.value), intervalText(make))
                     .arg(tally.averageScore(), 0, 'f', 1);
        QStringList counts;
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
        qsizetype width = 0;
        for (const SimStats::LeadGroup &group : groups)
            width = qMax(width, group.text(style).size());
        for (const SimStats::LeadGroup &group : groups) {
            const SimStats::Share beat = group.figures.beat();
            lines << QStringLiteral("  %1  %2 tricks  beats %3 (95% interval %4), on %5 deals")
                         .arg(group.text(style).leftJustified(width))
                         .arg(group.figures.averageTricks(), 5, 'f', 2)
                         .arg(percentText(beat.value), intervalText(beat))
                         .arg(group.figures.deals);
        }
    }
    return lines.join(u'\n') + u'\n';
}

}

#include "openingleads.h"

#include "call.h"

namespace OpeningLeads {

QString resultText(int level, int defenceTricks)
{
    // Declarer needs six tricks above the level, and has what the defence does not take.
    const int down = defenceTricks - (7 - level);
    return down > 0 ? QStringLiteral("%1 down").arg(down) : QStringLiteral("makes");
}

QString leaderText(const Contract &contract, SuitStyle style)
{
    return QStringLiteral("%1 leads against %2.")
        .arg(Deck::seatName(Deck::leftHandOpponent(contract.declarer)), Deck::contractText(contract, style));
}

int declarerForSide(const QString &side, int strain, const DoubleDummy::Table &table)
{
    const QString upper = side.trimmed().toUpper();
    int first = 0;
    int second = 0;
    if (upper == QLatin1String("NS")) {
        first = Deck::North;
        second = Deck::South;
    } else if (upper == QLatin1String("EW")) {
        first = Deck::East;
        second = Deck::West;
    } else {
        return upper.size() == 1 ? Deck::seatOfLetter(upper) : 0;
    }
    return table.at(strain, second) > table.at(strain, first) ? second : first;
}

Contract defaultContract(const DoubleDummy::Analysis &analysis, Deck::Vulnerability vulnerability, int dealer)
{
    if (!analysis.ok())
        return FallbackContract;
    const DoubleDummy::Par &par = analysis.parFor(vulnerability, dealer);
    if (par.contracts.isEmpty())
        return FallbackContract;
    const DoubleDummy::ParContract &first = par.contracts.first();
    const int declarer = declarerForSide(first.side, first.strain, analysis.table);
    if (declarer == 0 || first.level < 1 || first.level > 7)
        return FallbackContract;
    return {first.level, first.strain, declarer};
}

Contract defaultContract(const BoardAnalysis &analysis)
{
    // Other programs write the same tag: take the first contract of any list
    // and ignore what follows the strain (doubled, over- or undertricks);
    // some write notrump as "N".
    const QString written = analysis.parContract.simplified();
    const qsizetype blank = written.indexOf(u' ');
    const std::optional<Deck::BidRead> bid =
        blank > 0 ? Deck::readBid(written, blank + 1) : std::optional<Deck::BidRead>();
    if (!bid)
        return FallbackContract;
    DoubleDummy::Table table;
    table.tricks = analysis.tricks;
    const int declarer = declarerForSide(written.left(blank), bid->strain, table);
    if (declarer == 0)
        return FallbackContract;
    return {bid->level, bid->strain, declarer};
}

QString leadsText(const DoubleDummy::Leads &leads, int level, SuitStyle style)
{
    const Contract contract{level, leads.strain, leads.declarer};
    QString text = leaderText(contract, style) + u'\n';
    for (const DoubleDummy::Lead &lead : leads.leads) {
        text += QStringLiteral("%1 %2  %3\n")
                    .arg(Deck::cardText(lead.card, style), -4)
                    .arg(lead.tricks, 2)
                    .arg(resultText(level, lead.tricks));
    }
    return text;
}

}

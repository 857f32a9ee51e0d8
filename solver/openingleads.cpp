#include "openingleads.h"

#include <QRegularExpression>

namespace OpeningLeads {

QString strainText(int strain, SuitStyle style)
{
    if (strain == DoubleDummy::NoTrump)
        return QStringLiteral("NT");
    return style == SuitStyle::Symbol ? Deck::suitSymbol(strain) : QString(Deck::suitLetter(strain));
}

namespace {

std::optional<int> strainOfLetters(const QString &letters)
{
    const QString upper = letters.toUpper();
    if (upper == QLatin1String("NT") || upper == QLatin1String("N"))
        return DoubleDummy::NoTrump;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        if (upper == QString(Deck::suitLetter(suit)))
            return suit;
    }
    return std::nullopt;
}

}

std::optional<Contract> parseContract(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([1-7])(NT|[SHDC])([NESW])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    Contract contract;
    contract.level = match.captured(1).toInt();
    contract.strain = *strainOfLetters(match.captured(2));
    contract.declarer = Deck::seatOfLetter(match.captured(3).toUpper());
    return contract;
}

QString contractText(const Contract &contract, SuitStyle style)
{
    return QStringLiteral("%1%2 by %3")
        .arg(contract.level)
        .arg(strainText(contract.strain, style), Deck::seatName(contract.declarer));
}

QString cardText(int card, SuitStyle style)
{
    return strainText(Deck::suitOfCard(card), style) + Deck::rankCaption(Deck::rankOfCard(card));
}

QString resultText(int level, int defenceTricks)
{
    // Declarer needs six tricks above the level, and has what the defence does not take.
    const int down = defenceTricks - (7 - level);
    return down > 0 ? QStringLiteral("%1 down").arg(down) : QStringLiteral("makes");
}

QString leaderText(const Contract &contract, SuitStyle style)
{
    return QStringLiteral("%1 leads against %2.")
        .arg(Deck::seatName(DoubleDummy::leftHandOpponent(contract.declarer)), contractText(contract, style));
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
        return {};
    const DoubleDummy::Par &par = analysis.parFor(vulnerability, dealer);
    if (par.contracts.isEmpty())
        return {};
    const DoubleDummy::ParContract &first = par.contracts.first();
    const int declarer = declarerForSide(first.side, first.strain, analysis.table);
    if (declarer == 0 || first.level < 1 || first.level > 7)
        return {};
    return {first.level, first.strain, declarer};
}

Contract defaultContract(const BoardAnalysis &analysis)
{
    // Other programs write the same tag: take the first contract of any list
    // and ignore what follows the strain (doubled, over- or undertricks);
    // some write notrump as "N".
    static const QRegularExpression pattern(QStringLiteral("^\\s*(NS|EW|[NESW])\\s+([1-7])(NT|[NSHDC])"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(analysis.parContract);
    if (!match.hasMatch())
        return {};
    DoubleDummy::Table table;
    table.tricks = analysis.tricks;
    const int strain = *strainOfLetters(match.captured(3));
    const int declarer = declarerForSide(match.captured(1), strain, table);
    if (declarer == 0)
        return {};
    return {match.captured(2).toInt(), strain, declarer};
}

QString leadsText(const DoubleDummy::Leads &leads, int level, SuitStyle style)
{
    const Contract contract{level, leads.strain, leads.declarer};
    QString text = leaderText(contract, style) + u'\n';
    for (const DoubleDummy::Lead &lead : leads.leads) {
        text += QStringLiteral("%1 %2  %3\n")
                    .arg(cardText(lead.card, style), -4)
                    .arg(lead.tricks, 2)
                    .arg(resultText(level, lead.tricks));
    }
    return text;
}

}

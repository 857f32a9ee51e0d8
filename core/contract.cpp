#include "contract.h"

#include <QRegularExpression>

namespace Deck {

std::optional<Contract> parseContract(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([1-7])\\s*(NT|[SHDC])\\s*(X{0,2})\\s*(?:BY\\s*)?(NORTH|EAST|SOUTH|WEST|[NESW])\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Contract contract;
    contract.level = match.captured(1).toInt();
    contract.strain = strainOfText(match.capturedView(2));
    contract.doubling = Doubling(match.capturedView(3).size());
    contract.declarer = seatOfLetter(match.captured(4).left(1));
    return contract;
}

QString contractText(const Contract &contract, SuitStyle style)
{
    if (contract.passedOut())
        return QStringLiteral("Pass");
    return QStringLiteral("%1%2 by %3")
        .arg(bidText(contract.level, contract.strain, style), QString(int(contract.doubling), u'x'),
             seatName(contract.declarer));
}

QString spokenContractText(const QString &written)
{
    QString text = written;
    for (int suit = 0; suit < SuitCount; ++suit)
        text.replace(suitSymbol(suit), strainText(suit));
    static const QRegularExpression bid(QStringLiteral("(?<![A-Za-z0-9])([1-7])\\s*(NT|[SHDCN])(XX|X)?(?![A-Za-z])"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString spoken;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = bid.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        spoken += QStringView(text).mid(at, match.capturedStart() - at);
        const int strain = strainOfText(match.capturedView(2));
        spoken += match.captured(1) + u' ' + (strain == NoTrump ? QStringLiteral("notrump") : suitName(strain));
        if (!match.capturedView(3).isEmpty())
            spoken += match.capturedView(3).size() == 2 ? QStringLiteral(" redoubled") : QStringLiteral(" doubled");
        at = match.capturedEnd();
    }
    spoken += QStringView(text).mid(at);
    static const QRegularExpression northSouth(QStringLiteral("\\bNS\\b"));
    static const QRegularExpression eastWest(QStringLiteral("\\bEW\\b"));
    spoken.replace(northSouth, QStringLiteral("North-South"));
    spoken.replace(eastWest, QStringLiteral("East-West"));
    spoken.replace(u'+', QStringLiteral(" plus "));
    return spoken.simplified();
}

}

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

}

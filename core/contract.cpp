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

namespace {

// The text with each bid in it ("4S", "3NTx", "5♥xx") written anew by
// write(level, strain, doublings); the rest as it was.
template <typename Write>
QString rewriteBids(const QString &written, Write write)
{
    QString text = written;
    for (int suit = 0; suit < SuitCount; ++suit)
        text.replace(suitSymbol(suit), strainText(suit));
    static const QRegularExpression bid(QStringLiteral("(?<![A-Za-z0-9])([1-7])\\s*(NT|[SHDCN])(XX|X)?(?![A-Za-z])"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = bid.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(at, match.capturedStart() - at);
        out += write(match.captured(1).toInt(), strainOfText(match.capturedView(2)), match.captured(3));
        at = match.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

}

QString contractTextInStyle(const QString &written, SuitStyle style)
{
    return rewriteBids(written, [style](int level, int strain, const QString &doublings) {
        return bidText(level, strain, style) + doublings;
    });
}

QString spokenContractText(const QString &written)
{
    QString spoken = rewriteBids(written, [](int level, int strain, const QString &doublings) {
        QString words = QString::number(level) + u' ' + strainName(strain);
        if (!doublings.isEmpty())
            words += doublings.size() == 2 ? QStringLiteral(" redoubled") : QStringLiteral(" doubled");
        return words;
    });
    static const QRegularExpression northSouth(QStringLiteral("\\bNS\\b"));
    static const QRegularExpression eastWest(QStringLiteral("\\bEW\\b"));
    spoken.replace(northSouth, QStringLiteral("North-South"));
    spoken.replace(eastWest, QStringLiteral("East-West"));
    spoken.replace(u'+', QStringLiteral(" plus "));
    return spoken.simplified();
}

}

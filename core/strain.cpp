#include "strain.h"

namespace Deck {

QString strainText(int strain, SuitStyle style)
{
    return strain == NoTrump ? QStringLiteral("NT") : suitText(strain, style);
}

QString strainName(int strain)
{
    return strain == NoTrump ? QStringLiteral("notrump") : suitName(strain);
}

int strainOfText(QStringView text)
{
    if (text.compare(u"NT", Qt::CaseInsensitive) == 0 || text.compare(u"N", Qt::CaseInsensitive) == 0)
        return NoTrump;
    for (int suit = 0; suit < SuitCount; ++suit) {
        if (text.size() == 1 && text.at(0).toUpper() == suitLetter(suit))
            return suit;
    }
    return -1;
}

QString bidText(int level, int strain, SuitStyle style)
{
    return QString::number(level) + strainText(strain, style);
}

}

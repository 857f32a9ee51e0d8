#include "printable.h"

#include <QChar>

namespace {

// Characters that print nothing visible, or change how the text around
// them is laid out: format characters (zero-width spaces and joiners,
// direction marks and overrides, the byte order mark, tags), line and
// paragraph separators, spaces other than the plain one, and code points
// that are not characters.
bool invisible(char32_t u)
{
    switch (QChar::category(u)) {
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return u != U' ';
    default:
        return QChar::isNonCharacter(u) || (u >= 0x115f && u <= 0x1160) || u == 0x3164 || u == 0xffa0;
    }
}

}

QString printable(QStringView text, qsizetype maxChars)
{
    const bool cut = maxChars >= 0 && text.size() > maxChars;
    QStringView kept = cut ? text.first(maxChars) : text;
    // A pair is never cut in two.
    if (cut && !kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    QString shown;
    shown.reserve(kept.size() + 1);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept.at(i);
        const char16_t u = c.unicode();
        char32_t point = u;
        qsizetype width = 1;
        if (c.isHighSurrogate() && i + 1 < kept.size() && kept.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, kept.at(i + 1));
            width = 2;
        }
        if (u == u'\t')
            shown += QLatin1String("\\t");
        else if (u == u'\n')
            shown += QLatin1String("\\n");
        else if (u == u'\r')
            shown += QLatin1String("\\r");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if (invisible(point) && point > 0xffff)
            shown += QStringLiteral("\\U%1").arg(uint(point), 8, 16, QLatin1Char('0'));
        else if (invisible(point))
            shown += QStringLiteral("\\u%1").arg(uint(point), 4, 16, QLatin1Char('0'));
        else
            shown += kept.mid(i, width);
        i += width - 1;
    }
    if (cut)
        shown += u'…';
    return shown;
}

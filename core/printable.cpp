#include "printable.h"

#include <algorithm>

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
    QString shown;
    shown.reserve(maxChars >= 0 ? std::min(text.size(), maxChars) + 1 : text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        char32_t point = u;
        qsizetype width = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, text.at(i + 1));
            width = 2;
        }
        QString piece;
        if (u == u'\t')
            piece = QStringLiteral("\\t");
        else if (u == u'\n')
            piece = QStringLiteral("\\n");
        else if (u == u'\r')
            piece = QStringLiteral("\\r");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            piece = QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if (invisible(point) && point > 0xffff)
            piece = QStringLiteral("\\U%1").arg(uint(point), 8, 16, QLatin1Char('0'));
        else if (invisible(point))
            piece = QStringLiteral("\\u%1").arg(uint(point), 4, 16, QLatin1Char('0'));
        else
            piece = text.mid(i, width).toString();
        // The limit is on what is shown: an escape is several characters
        // long, and a text of invisible characters would be ten times it.
        // A pair is never cut in two, nor an escape.
        if (maxChars >= 0 && shown.size() + piece.size() > maxChars) {
            shown += u'…';
            return shown;
        }
        shown += piece;
        i += width - 1;
    }
    return shown;
}

#include "printable.h"

QString printable(QStringView text, qsizetype maxChars)
{
    const bool cut = maxChars >= 0 && text.size() > maxChars;
    const QStringView kept = cut ? text.first(maxChars) : text;
    QString shown;
    shown.reserve(kept.size() + 1);
    for (const QChar c : kept) {
        const char16_t u = c.unicode();
        if (u == u'\t')
            shown += QLatin1String("\\t");
        else if (u == u'\n')
            shown += QLatin1String("\\n");
        else if (u == u'\r')
            shown += QLatin1String("\\r");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (cut)
        shown += u'…';
    return shown;
}

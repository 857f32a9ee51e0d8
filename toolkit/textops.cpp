#include "textops.h"

#include <QStringList>

namespace TextOps {

double leadingNumber(const QString &text)
{
    // Optional blanks and sign, digits, an optional fraction and exponent:
    // the longest prefix of that shape is the number.
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const int digitsFrom = i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    int digits = i - digitsFrom;
    if (i < n && text[i] == u'.') {
        int j = i + 1;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (digits > 0 || j > i + 1) {
            digits += j - i - 1;
            i = j;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const int expFrom = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (j > expFrom)
            i = j;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

QString nthField(const QString &text, const QString &separator, int n)
{
    if (n < 1 || separator.isEmpty())
        return {};
    const QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    return n <= pieces.size() ? pieces.at(n - 1) : QString();
}

}

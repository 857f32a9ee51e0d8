#include "pbntags.h"

#include "pbnboard.h"
#include "printable.h"

namespace PbnTags {

bool Found::named(QByteArrayView text, QLatin1StringView wanted) const
{
    return QLatin1StringView(name(text)).compare(wanted, Qt::CaseInsensitive) == 0;
}

QString Found::value(QByteArrayView text) const
{
    const QByteArrayView written = text.sliced(valueStart, valueEnd - valueStart);
    if (!written.contains('\\'))
        return QString::fromUtf8(written);
    QByteArray plain;
    plain.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written.at(i) == '\\' && i + 1 < written.size())
            ++i;
        plain += written.at(i);
    }
    return QString::fromUtf8(plain);
}

qsizetype lineEnd(QByteArrayView text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && text.at(i) != '\n' && text.at(i) != '\r')
        ++i;
    return i;
}

qsizetype pastLineBreak(QByteArrayView text, qsizetype at)
{
    if (at < text.size() && text.at(at) == '\r')
        ++at;
    if (at < text.size() && text.at(at) == '\n')
        ++at;
    return at;
}

bool isBlank(QByteArrayView text)
{
    for (const char c : text) {
        if (!Detail::isBlankChar(c))
            return false;
    }
    return true;
}

bool isSectionLine(QByteArrayView line)
{
    if (isBlank(line) || line.startsWith('%'))
        return false;
    for (const char c : line) {
        if (c == '[' || c == '{' || c == ';')
            return false;
    }
    return true;
}

QByteArray escaped(const QString &value)
{
    return PbnBoard::escaped(value.toUtf8());
}

QByteArray tagText(const QString &name, const QString &value)
{
    QByteArray text;
    PbnBoard::appendTag(text, name.toUtf8(), value.toUtf8());
    return text;
}

bool isTagName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.unicode() >= 128 || !Detail::isNameChar(char(c.unicode())))
            return false;
    }
    return true;
}

QString quoted(QByteArrayView text)
{
    // Enough bytes for the characters shown, whatever their length in UTF-8.
    const QByteArrayView trimmed = text.trimmed();
    return printable(QString::fromUtf8(trimmed.first(qMin(trimmed.size(), (QuotedChars + 1) * 4))), QuotedChars);
}

QString notATag(QByteArrayView rest)
{
    return QStringLiteral("\"%1\" is not a tag: a tag is [Name \"value\"].").arg(quoted(rest));
}

QString notClosed(QByteArrayView name)
{
    return QStringLiteral("The tag \"%1\" is not closed with \"\\\"]\".").arg(quoted(name));
}

}

#include "pbndate.h"

#include <QRegularExpression>

namespace PbnDate {

namespace {

struct Parts {
    int year = 0;   // 0 for a part not known
    int month = 0;
    int day = 0;
};

// Both separators are read, one kind in a date; a part is digits or
// question marks only.
std::optional<Parts> parts(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}|\\?{4})([.-])(\\d{1,2}|\\?{2})\\2(\\d{1,2}|\\?{2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    auto number = [&match](int group) { return match.captured(group).startsWith(u'?') ? 0 : match.captured(group).toInt(); };
    Parts p{number(1), number(3), number(4)};
    const bool knownYear = !match.captured(1).startsWith(u'?');
    const bool knownMonth = !match.captured(3).startsWith(u'?');
    const bool knownDay = !match.captured(4).startsWith(u'?');
    if ((knownYear && p.year < 1) || (knownMonth && (p.month < 1 || p.month > 12))
        || (knownDay && (p.day < 1 || p.day > 31)))
        return std::nullopt;
    if (knownYear && knownMonth && knownDay && !QDate(p.year, p.month, p.day).isValid())
        return std::nullopt;
    return p;
}

QString part(int value, int width)
{
    return value > 0 ? QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')) : QString(width, u'?');
}

}

std::optional<QDate> date(const QString &value)
{
    const std::optional<Parts> p = parts(value);
    if (!p || p->year == 0 || p->month == 0 || p->day == 0 || value.contains(u'-'))
        return std::nullopt;
    return QDate(p->year, p->month, p->day);
}

QString tagValue(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

std::optional<QString> fromTyped(const QString &text)
{
    const std::optional<Parts> p = parts(text);
    if (!p)
        return std::nullopt;
    return part(p->year, 4) + u'.' + part(p->month, 2) + u'.' + part(p->day, 2);
}

QString localText(const QString &value, const QLocale &locale)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v == QLatin1String("#"))
        return QString();
    if (const std::optional<QDate> day = date(v))
        return locale.toString(*day, QLocale::LongFormat);
    const std::optional<Parts> p = parts(v);
    if (p && !v.contains(u'-') && p->month == 0 && p->day == 0)
        return p->year > 0 ? QString::number(p->year) : QString();
    return v;
}

}

// The date of a PBN Date tag, "2026.12.17", where a part not known is
// question marks ("2026.12.??", "????.??.??").
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace PbnDate {

// The whole date, when every part is known and makes a real day.
std::optional<QDate> date(const QString &value);
// The tag's value for a day.
QString tagValue(const QDate &date);
// The tag's value for a date as a person types it: YYYY-MM-DD or
// YYYY.MM.DD, a month or day of one digit allowed, a part not known as
// question marks. Nothing when the text is no such date.
std::optional<QString> fromTyped(const QString &text);
// The date as a reader in the locale reads it: a whole date in the locale's
// long form, a year alone as the year, anything else as it is written.
// Empty when the date is not known at all ("????.??.??", "#", nothing).
QString localText(const QString &value, const QLocale &locale = QLocale());

}

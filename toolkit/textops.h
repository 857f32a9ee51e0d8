// Text operations in the exact form the program relies on, where Qt's own
// differ (QString::toDouble rejects trailing text, split() counts from 0).
#pragma once

#include <QString>

namespace TextOps {

// The decimal number the text begins with, as a double; 0 when it begins
// with none. "12abc" -> 12, "1.5.2" -> 1.5, "x" -> 0, "" -> 0.
double leadingNumber(const QString &text);

// Field n (counted from 1) of text split at every separator; empty pieces
// count, and a field past the end is the empty text.
QString nthField(const QString &text, const QString &separator, int n);

}

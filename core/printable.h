// Text a person typed or a file holds, shown in a message or on a terminal:
// it may be any length and may hold control characters (escape sequences
// that retitle or clear a terminal), so it is never shown raw.
#pragma once

#include <QString>
#include <QStringView>

// The text with every control character written as an escape ("\t", "\n",
// "\x1b"), cut after maxChars characters with "…" when longer; maxChars
// below 0 keeps it whole.
QString printable(QStringView text, qsizetype maxChars = -1);

// A quotation of file text in a message: at most a few dozen characters.
inline constexpr qsizetype QuotedChars = 40;

// Text from a file or a person shown back in a message or on a terminal:
// what a file holds may be any length and may hold control characters
// (escape sequences that retitle or clear a terminal) or characters that
// show nothing or turn the text around (zero-width spaces, direction
// marks), so it is never shown raw.
#pragma once

#include <QString>
#include <QStringView>

// The text with every control character written as an escape ("\t", "\n",
// "\x1b") and every character that is invisible or reorders the text as
// "\u200b" ("\U000e0001" beyond the first plane; a lone surrogate too), cut
// with "…" where what is shown would pass maxChars characters, escapes
// counted as they are shown; maxChars below 0 keeps it whole.
QString printable(QStringView text, qsizetype maxChars = -1);

// A quotation of file text in a message: at most a few dozen characters.
inline constexpr qsizetype QuotedChars = 40;

// The one reader of PBN's tag pairs, "[Name "value"]", used wherever a tag
// is looked for: in a file as it is read, in a board as it is edited, in a
// pasted text. It works on UTF-8 text, a line at a time, and passes over
// what is no tag however much it looks like one: a line that begins with
// "%" (a directive or an escape), a ";" comment to the end of its line, and
// "{...}" commentary, which may span lines. A tag may stand anywhere else
// on a line, after other text or after another tag; it never spans lines.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace PbnTags {

// The end of a line of a PBN file this program writes anew.
inline const QString Crlf = QStringLiteral("\r\n");

// A tag as written: offsets in the text scanned.
struct Found {
    qsizetype start = 0;        // the '['
    qsizetype end = 0;          // just past the ']'
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype valueStart = 0;   // the value as written, between its quotes
    qsizetype valueEnd = 0;

    QByteArrayView name(QByteArrayView text) const { return text.sliced(nameStart, nameEnd - nameStart); }
    bool named(QByteArrayView text, QLatin1StringView name) const;
    // The value with its escapes resolved.
    QString value(QByteArrayView text) const;
};

// A '[' that opens no tag. Nothing after it on its line is read.
struct Broken {
    qsizetype start = 0;
    // It got as far as the quote that opens a value: a tag cut short
    // rather than text that happens to hold a bracket.
    bool named = false;
    QString problem;            // in words, quoting the text briefly
};

// Where a scan stands between lines: inside commentary or not.
struct State {
    bool inCommentary = false;
};

// Reads the tags of the line text[from, to) (its line end excluded),
// starting in the state given and leaving in it the state at the line's
// end. onTag(const Found &) returns false to stop the scan; onBroken(const
// Broken &) is told of what is no tag. Returns false when stopped.
template<typename OnTag, typename OnBroken>
bool scanLine(QByteArrayView text, qsizetype from, qsizetype to, State &state, OnTag onTag, OnBroken onBroken);

// Where the line that starts at `from` ends, before its line break (CR, LF
// or CRLF); and past that break.
qsizetype lineEnd(QByteArrayView text, qsizetype from);
qsizetype pastLineBreak(QByteArrayView text, qsizetype at);
bool isBlank(QByteArrayView text);

// A line that can belong to a tag's section (the calls of an auction, the
// rows of a table): not empty, no directive, and nothing a scan would read
// differently from text: no tag, no commentary, no comment. A section is
// replaced whole when its tag is written again, so this keeps every other
// tag and every commentary where it was.
bool isSectionLine(QByteArrayView line);

// A value as a tag writes it: quotes and backslashes escaped, and line
// breaks, which would end the tag early, turned into blanks.
QByteArray escaped(const QString &value);
// The whole tag.
QByteArray tagText(const QString &name, const QString &value);
// Whether the text can name a tag: letters, digits and "_".
bool isTagName(QStringView name);

// File text in a message: at most a few dozen characters, all printable.
QString quoted(QByteArrayView text);
// What the reader found on the line, as problems of the file.
QString notATag(QByteArrayView rest);
QString notClosed(QByteArrayView name);

// --- Implementation of the template --------------------------------------

namespace Detail {
inline bool isBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
inline bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
}

template<typename OnTag, typename OnBroken>
bool scanLine(QByteArrayView text, qsizetype from, qsizetype to, State &state, OnTag onTag, OnBroken onBroken)
{
    using Detail::isBlankChar;
    qsizetype i = from;
    if (!state.inCommentary && i < to && text.at(i) == '%')
        return true;   // an escape or a directive
    while (i < to) {
        if (state.inCommentary) {
            const qsizetype close = text.sliced(i, to - i).indexOf('}');
            if (close < 0)
                return true;
            state.inCommentary = false;
            i += close + 1;
            continue;
        }
        const char c = text.at(i);
        if (c == '{') {
            state.inCommentary = true;
            ++i;
            continue;
        }
        if (c == ';')
            return true;
        if (c != '[') {
            ++i;
            continue;
        }
        // [Name "value"], blanks allowed around its parts.
        qsizetype p = i + 1;
        while (p < to && isBlankChar(text.at(p)))
            ++p;
        const qsizetype nameStart = p;
        while (p < to && Detail::isNameChar(text.at(p)))
            ++p;
        const qsizetype nameEnd = p;
        while (p < to && isBlankChar(text.at(p)))
            ++p;
        if (nameEnd == nameStart || p >= to || text.at(p) != '"') {
            onBroken(Broken{i, false, notATag(text.sliced(i, to - i))});
            return true;
        }
        const qsizetype valueStart = ++p;
        while (p < to && text.at(p) != '"') {
            if (text.at(p) == '\\' && p + 1 < to)
                ++p;
            ++p;
        }
        const qsizetype valueEnd = p;
        if (p < to)
            ++p;
        while (p < to && isBlankChar(text.at(p)))
            ++p;
        if (valueEnd >= to || p >= to || text.at(p) != ']') {
            onBroken(Broken{i, true, notClosed(text.sliced(nameStart, nameEnd - nameStart))});
            return true;
        }
        ++p;
        if (!onTag(Found{i, p, nameStart, nameEnd, valueStart, valueEnd}))
            return false;
        i = p;
    }
    return true;
}

}

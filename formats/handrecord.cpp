#include "handrecord.h"

#include "analysistags.h"
#include "pbnboard.h"
#include "pbntags.h"

namespace {

// The first line end in the text; nothing when it has none.
QByteArray firstLineEnd(QByteArrayView text)
{
    const qsizetype lf = text.indexOf('\n');
    if (lf > 0 && text.at(lf - 1) == '\r')
        return "\r\n";
    if (lf >= 0)
        return "\n";
    return text.contains('\r') ? "\r" : QByteArray();
}

// What keeps the rest of a line apart once the text before it changes: "{}"
// when it would be a section line, which the next rewrite of a section would
// take in, or when it comes to start a line with "%", which would make it a
// directive and hide its tags; else nothing. A "%" line that started its
// line before stays the directive it was.
QByteArray apart(QByteArrayView rest, bool startedALine = false)
{
    const QByteArrayView line = rest.first(PbnTags::lineEnd(rest, 0));
    return PbnTags::isSectionLine(line) || (!startedALine && line.startsWith('%')) ? QByteArray("{}") : QByteArray();
}

}

struct RecordBoard::Place : PbnTags::Found {
};

RecordBoard::RecordBoard(QByteArray utf8)
    : m_text(std::move(utf8))
{
}

RecordBoard RecordBoard::ofTags(const QList<std::pair<QString, QString>> &tags, const QString &after,
                                const QString &newLine)
{
    const QByteArray lineEnd = newLine.toUtf8();
    RecordBoard board;
    for (const auto &[name, value] : tags)
        board.m_text += PbnTags::tagText(name, value) + lineEnd;
    board.m_text += after.toUtf8() + lineEnd;
    // A record of many boards holds many texts: none keeps room to grow.
    board.m_text.squeeze();
    board.m_edited = true;
    return board;
}

RecordBoard RecordBoard::fresh(int number, const Deal &deal, const QString &newLine)
{
    return fresh(number, deal, BoardConditions::ofBoard(number), newLine);
}

RecordBoard RecordBoard::fresh(int number, const Deal &deal, const BoardConditions &conditions, const QString &newLine)
{
    PbnBoard::Roster roster;
    roster.board = QByteArray::number(number);
    roster.setConditions(conditions);
    RecordBoard board;
    board.m_text.reserve(330);
    PbnBoard::append(board.m_text, roster, Deck::holdingsOf(deal), newLine.toUtf8());
    board.m_text.squeeze();
    board.m_edited = true;
    return board;
}

namespace {

// Calls onTag(const PbnTags::Found &) for each tag of the board's text, in
// order, until it returns false. A board's text starts at a line's start,
// outside commentary, as the reader split it from its file.
template<typename OnTag>
void eachTag(QByteArrayView text, OnTag onTag)
{
    PbnTags::State state;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype end = PbnTags::lineEnd(text, at);
        if (!PbnTags::scanLine(text, at, end, state, onTag, [](const PbnTags::Broken &) {}))
            return;
        at = PbnTags::pastLineBreak(text, end);
    }
}

}

QList<RecordBoard::Tag> RecordBoard::tags() const
{
    QList<Tag> tags;
    eachTag(m_text, [&](const PbnTags::Found &found) {
        tags << Tag{QString::fromUtf8(found.name(m_text)), found.value(m_text), found.start, found.end};
        return true;
    });
    return tags;
}

std::optional<RecordBoard::Place> RecordBoard::find(const QString &name) const
{
    std::optional<Place> place;
    const QByteArray wanted = name.toLatin1();
    eachTag(m_text, [&](const PbnTags::Found &found) {
        if (!found.named(m_text, QLatin1StringView(wanted)))
            return true;
        place = Place{found};
        return false;
    });
    return place;
}

bool RecordBoard::hasTag(const QString &name) const
{
    return find(name).has_value();
}

QString RecordBoard::value(const QString &name) const
{
    const std::optional<Place> tag = find(name);
    if (!tag)
        return {};
    const QString value = tag->value(m_text);
    if (value != QLatin1String("#"))
        return value;
    for (const auto &[inheritedName, inheritedValue] : m_inherited) {
        if (inheritedName.compare(name, Qt::CaseInsensitive) == 0)
            return inheritedValue;
    }
    return {};
}

void RecordBoard::setInherited(const QString &name, const QString &value)
{
    for (auto &entry : m_inherited) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    m_inherited.append({name, value});
}

QByteArray RecordBoard::lineEnd() const
{
    // New lines follow the board's own line ends.
    const QByteArray found = firstLineEnd(m_text);
    return found.isEmpty() ? PbnTags::Crlf.toUtf8() : found;
}

void RecordBoard::endWithEmptyLine(const QString &newLine)
{
    const QByteArray end = newLine.toUtf8();
    if (m_text.endsWith(end + end))
        return;
    m_text += m_text.endsWith(end) ? end : end + end;
    m_edited = true;
}

void RecordBoard::replaceText(qsizetype start, qsizetype end, const QByteArray &with)
{
    m_text.replace(start, end - start, with);
    m_edited = true;
}

qsizetype RecordBoard::sectionEnd(const Place &tag) const
{
    const QByteArrayView text(m_text);
    qsizetype lineEnd = PbnTags::lineEnd(text, tag.end);
    // Something else after the tag on its line: no section follows.
    if (!PbnTags::isBlank(text.sliced(tag.end, lineEnd - tag.end)))
        return tag.end;
    qsizetype end = tag.end;
    qsizetype start = PbnTags::pastLineBreak(text, lineEnd);
    while (start > lineEnd && start < text.size()) {
        lineEnd = PbnTags::lineEnd(text, start);
        if (!PbnTags::isSectionLine(text.sliced(start, lineEnd - start)))
            break;
        end = lineEnd;
        start = PbnTags::pastLineBreak(text, lineEnd);
    }
    return end;
}

void RecordBoard::insertAfterTags(const QByteArray &block)
{
    const QByteArray newLine = lineEnd();
    const QByteArrayView text(m_text);
    // The last tag, and where each line starts outside commentary.
    std::optional<Place> last;
    QList<qsizetype> plainLineStarts{0};
    PbnTags::State state;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype end = PbnTags::lineEnd(text, at);
        PbnTags::scanLine(
            text, at, end, state,
            [&](const PbnTags::Found &found) {
                last = Place{found};
                return true;
            },
            [](const PbnTags::Broken &) {});
        at = PbnTags::pastLineBreak(text, end);
        if (at > end && !state.inCommentary)
            plainLineStarts << at;
    }
    if (!last) {
        replaceText(0, 0, block + newLine);
        return;
    }
    // The first line after the last tag and its section that starts outside
    // commentary: what is put there leaves every line as it was.
    const qsizetype after = sectionEnd(*last);
    for (const qsizetype lineStart : std::as_const(plainLineStarts)) {
        if (lineStart > after) {
            replaceText(lineStart, lineStart, block + newLine + apart(text.sliced(lineStart), true));
            return;
        }
    }
    if (!state.inCommentary) {
        replaceText(text.size(), text.size(), newLine + block);
        return;
    }
    // The board ends in commentary that is never closed: the block goes
    // just after the last tag, and what followed it on its line starts the
    // next line.
    replaceText(last->end, last->end, newLine + block + newLine + apart(text.sliced(last->end)));
}

void RecordBoard::cut(qsizetype start, qsizetype end)
{
    const QByteArrayView text(m_text);
    qsizetype lineStart = start;
    while (lineStart > 0 && text.at(lineStart - 1) != '\n' && text.at(lineStart - 1) != '\r')
        --lineStart;
    const QByteArray joined = text.sliced(lineStart, start - lineStart).toByteArray()
        + text.sliced(end, PbnTags::lineEnd(text, end) - end).toByteArray();
    replaceText(start, end, apart(joined));
}

void RecordBoard::setValue(const QString &name, const QString &value)
{
    const std::optional<Place> found = find(name);
    if (found && found->value(m_text) == value)
        return;
    if (found) {
        replaceText(found->valueStart, found->valueEnd, PbnTags::escaped(value));
        return;
    }
    // A new tag goes on a line of its own: before [Deal], else after the
    // last tag and its section, else first.
    const QByteArray newLine = lineEnd();
    const QByteArray written = PbnTags::tagText(name, value);
    if (const std::optional<Place> deal = find(QStringLiteral("Deal"))) {
        replaceText(deal->start, deal->start, written + newLine);
        return;
    }
    insertAfterTags(written);
}

QStringList RecordBoard::sectionLines(const QString &name) const
{
    const std::optional<Place> tag = find(name);
    if (!tag)
        return {};
    const qsizetype end = sectionEnd(*tag);
    if (end == tag->end)
        return {};
    QStringList lines;
    const QByteArrayView text(m_text);
    qsizetype start = PbnTags::pastLineBreak(text, PbnTags::lineEnd(text, tag->end));
    for (;;) {
        const qsizetype lineEnd = PbnTags::lineEnd(text, start);
        lines << QString::fromUtf8(text.sliced(start, lineEnd - start));
        if (lineEnd >= end)
            return lines;
        start = PbnTags::pastLineBreak(text, lineEnd);
    }
}

void RecordBoard::setTagWithSection(const QString &name, const QString &writtenValue, const QStringList &lines)
{
    const QByteArray newLine = lineEnd();
    QByteArray written = '[' + name.toUtf8() + " \"" + writtenValue.toUtf8() + "\"]";
    for (const QString &line : lines)
        written += newLine + line.toUtf8();
    if (const std::optional<Place> found = find(name)) {
        const QByteArrayView text(m_text);
        const bool aloneToItsLineEnd =
            PbnTags::isBlank(text.sliced(found->end, PbnTags::lineEnd(text, found->end) - found->end));
        if (aloneToItsLineEnd || lines.isEmpty()) {
            replaceText(found->start, sectionEnd(*found), written);
            return;
        }
        // What followed the tag on its line goes on after its section.
        replaceText(found->start, found->end, written + newLine + apart(text.sliced(found->end)));
        return;
    }
    insertAfterTags(written);
}

void RecordBoard::removeTag(const QString &name)
{
    for (qsizetype size = m_text.size() + 1; size > m_text.size();) {
        size = m_text.size();
        const std::optional<Place> found = find(name);
        if (!found)
            return;
        removeOne(*found);
    }
}

void RecordBoard::removeTagAt(qsizetype start)
{
    std::optional<Place> place;
    eachTag(m_text, [&](const PbnTags::Found &found) {
        if (found.start == start)
            place = Place{found};
        return !place && found.start < start;
    });
    if (place)
        removeOne(*place);
}

void RecordBoard::removeOne(const Place &found)
{
    const QByteArrayView text(m_text);
    const qsizetype start = found.start;
    const qsizetype end = sectionEnd(found);
    qsizetype lineStart = start;
    while (lineStart > 0 && text.at(lineStart - 1) != '\n' && text.at(lineStart - 1) != '\r')
        --lineStart;
    // A tag alone on its line goes with its line.
    const qsizetype lineEnd = PbnTags::lineEnd(text, end);
    if (PbnTags::isBlank(text.sliced(lineStart, start - lineStart)) && PbnTags::isBlank(text.sliced(end, lineEnd - end)))
        replaceText(lineStart, PbnTags::pastLineBreak(text, lineEnd), QByteArray());
    else
        cut(start, end);
    if (lineStart == 0)
        keepDirectivesInside();
}

void RecordBoard::keepDirectivesInside()
{
    // The "%" lines before a file's first board are its header: a directive
    // that came to start the first board would be read back as the header's.
    const QByteArrayView text(m_text);
    qsizetype start = 0;
    qsizetype lastBreak = 0;
    while (start < text.size() && text.at(start) == '%') {
        lastBreak = PbnTags::lineEnd(text, start);
        start = PbnTags::pastLineBreak(text, lastBreak);
    }
    // Nothing but directives, up to the empty line that ends the board: they
    // are what the board holds, and a tag put in later goes first.
    if (start == 0 || start >= text.size() || PbnTags::isBlank(text.sliced(start, PbnTags::lineEnd(text, start) - start)))
        return;
    // The first line that is not a directive, and the lines of commentary it
    // leaves open, stay together; so do the last tag on them and its section.
    std::optional<Place> lastTag;
    PbnTags::State state;
    qsizetype after = start;
    for (qsizetype line = start;;) {
        after = PbnTags::lineEnd(text, line);
        PbnTags::scanLine(
            text, line, after, state,
            [&](const PbnTags::Found &found) {
                lastTag = Place{found};
                return true;
            },
            [](const PbnTags::Broken &) {});
        if (!state.inCommentary)
            break;
        line = PbnTags::pastLineBreak(text, after);
        if (line == after || line >= text.size())
            return;   // commentary never closed: nothing is moved
    }
    if (lastTag)
        after = std::max(after, sectionEnd(*lastTag));
    m_text = text.sliced(start, after - start).toByteArray() + lineEnd() + text.first(lastBreak).toByteArray()
        + text.sliced(after).toByteArray();
    m_edited = true;
}

int RecordBoard::number() const
{
    bool ok = false;
    const int n = value(QStringLiteral("Board")).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

int RecordBoard::dealer() const
{
    const int seat = Deck::seatOfLetter(value(QStringLiteral("Dealer")));
    return seat ? seat : Deck::dealerOfBoard(number());
}

Deck::Vulnerability RecordBoard::vulnerability() const
{
    if (hasTag(QStringLiteral("Vulnerable"))) {
        if (const auto v = Deck::vulnerabilityOfWord(value(QStringLiteral("Vulnerable"))))
            return *v;
    }
    return Deck::vulnerabilityOfBoard(number());
}

std::optional<Deal> RecordBoard::deal() const
{
    if (!hasTag(QStringLiteral("Deal")))
        return std::nullopt;
    const Pbn::ParseResult parsed = Pbn::parseDealValue(value(QStringLiteral("Deal")), true);
    if (!parsed.ok())
        return std::nullopt;
    return parsed.deal;
}

void RecordBoard::setNumber(int number)
{
    setValue(QStringLiteral("Board"), QString::number(number));
}

// Par depends on the dealer and the vulnerability, the tricks on the deal:
// a change takes away the results it makes wrong.
void RecordBoard::setDealer(int seat)
{
    if (seat != dealer())
        AnalysisTags::removePar(*this);
    setValue(QStringLiteral("Dealer"), Deck::seatLetter(seat));
}

void RecordBoard::setVulnerability(Deck::Vulnerability vulnerability)
{
    if (vulnerability != this->vulnerability())
        AnalysisTags::removePar(*this);
    setValue(QStringLiteral("Vulnerable"), Deck::vulnerabilityWord(vulnerability));
}

void RecordBoard::setDeal(const Deal &deal)
{
    const std::optional<Deal> old = this->deal();
    if (!old || !(*old == deal))
        AnalysisTags::remove(*this);
    setValue(QStringLiteral("Deal"), Pbn::formatDealValue(deal, dealer()));
}

QString HandRecord::lineEnd() const
{
    QByteArray found = firstLineEnd(header.toUtf8());
    if (found.isEmpty() && !boards.isEmpty())
        found = firstLineEnd(boards.first().utf8());
    return found.isEmpty() ? PbnTags::Crlf : QString::fromLatin1(found);
}

void HandRecord::append(const RecordBoard &board)
{
    if (!boards.isEmpty())
        boards.last().endWithEmptyLine(lineEnd());
    else if (!header.isEmpty() && !header.endsWith(lineEnd()))
        header += lineEnd();
    boards << board;
}

HandRecord HandRecord::fresh()
{
    HandRecord record;
    record.header = QStringLiteral("% PBN 2.1") + PbnTags::Crlf + QStringLiteral("% EXPORT") + PbnTags::Crlf + PbnTags::Crlf;
    return record;
}

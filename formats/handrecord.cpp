#include "handrecord.h"

#include "analysistags.h"

#include <QRegularExpression>

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString escaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

QString tagText(const QString &name, const QString &value)
{
    return u'[' + name + QStringLiteral(" \"") + escaped(value) + QStringLiteral("\"]");
}

}

RecordBoard::RecordBoard(QString text, QList<Tag> tags)
    : m_text(std::move(text))
    , m_tags(std::move(tags))
{
}

RecordBoard RecordBoard::fresh(int number, const Deal &deal, const QString &newLine)
{
    const int dealer = Deck::dealerOfBoard(number);
    const QString unknown = QStringLiteral("?");
    const std::pair<const char *, QString> tags[] = {
        {"Event", unknown},
        {"Site", unknown},
        {"Date", QStringLiteral("????.??.??")},
        {"Board", QString::number(number)},
        {"West", unknown},
        {"North", unknown},
        {"East", unknown},
        {"South", unknown},
        {"Dealer", Deck::seatLetter(dealer)},
        {"Vulnerable", Deck::vulnerabilityWord(Deck::vulnerabilityOfBoard(number))},
        {"Deal", Pbn::formatDealValue(deal, dealer)},
        {"Scoring", unknown},
        {"Declarer", unknown},
        {"Contract", unknown},
        {"Result", unknown},
    };
    RecordBoard board;
    for (const auto &[name, value] : tags) {
        Tag tag;
        tag.name = QString::fromLatin1(name);
        tag.value = value;
        tag.start = board.m_text.size();
        board.m_text += tagText(tag.name, value);
        tag.end = board.m_text.size();
        tag.valueStart = tag.start + tag.name.size() + 3;
        tag.valueEnd = tag.end - 2;
        board.m_text += newLine;
        board.m_tags << tag;
    }
    board.m_text += newLine;
    board.m_edited = true;
    return board;
}

const RecordBoard::Tag *RecordBoard::find(const QString &name) const
{
    for (const Tag &tag : m_tags) {
        if (tag.name.compare(name, Qt::CaseInsensitive) == 0)
            return &tag;
    }
    return nullptr;
}

bool RecordBoard::hasTag(const QString &name) const
{
    return find(name) != nullptr;
}

QString RecordBoard::value(const QString &name) const
{
    const Tag *tag = find(name);
    if (!tag)
        return {};
    if (tag->value != QLatin1String("#"))
        return tag->value;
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

namespace {

// The first line end in the text; nothing when it has none.
QString firstLineEnd(const QString &text)
{
    const qsizetype lf = text.indexOf(u'\n');
    if (lf > 0 && text.at(lf - 1) == u'\r')
        return Crlf;
    if (lf >= 0)
        return QStringLiteral("\n");
    return text.contains(u'\r') ? QStringLiteral("\r") : QString();
}

}

QString RecordBoard::lineEnd() const
{
    // New lines follow the board's own line ends.
    const QString found = firstLineEnd(m_text);
    return found.isEmpty() ? Crlf : found;
}

void RecordBoard::endWithEmptyLine(const QString &newLine)
{
    if (m_text.endsWith(newLine + newLine))
        return;
    m_text += m_text.endsWith(newLine) ? newLine : newLine + newLine;
    m_edited = true;
}

void RecordBoard::setValue(const QString &name, const QString &value)
{
    const Tag *found = find(name);
    if (found && found->value == value)
        return;
    m_edited = true;
    if (found) {
        const qsizetype index = found - m_tags.constData();
        Tag &tag = m_tags[index];
        const QString written = escaped(value);
        const qsizetype shift = written.size() - (tag.valueEnd - tag.valueStart);
        m_text.replace(tag.valueStart, tag.valueEnd - tag.valueStart, written);
        tag.value = value;
        tag.valueEnd += shift;
        tag.end += shift;
        for (qsizetype i = index + 1; i < m_tags.size(); ++i) {
            m_tags[i].start += shift;
            m_tags[i].end += shift;
            m_tags[i].valueStart += shift;
            m_tags[i].valueEnd += shift;
        }
        return;
    }

    // A new tag goes on a line of its own: before [Deal], else after the
    // last tag, else first.
    const QString newLine = lineEnd();
    const QString written = tagText(name, value);
    const Tag *deal = find(QStringLiteral("Deal"));
    qsizetype at = 0;
    qsizetype offset = 0;   // of the tag within what is inserted
    QString inserted = written + newLine;
    if (deal) {
        at = deal->start;
    } else if (!m_tags.isEmpty()) {
        at = m_tags.constLast().end;
        inserted = newLine + written;
        offset = newLine.size();
    }
    Tag tag;
    tag.name = name;
    tag.value = value;
    tag.start = at + offset;
    tag.end = tag.start + written.size();
    tag.valueStart = tag.start + name.size() + 3;
    tag.valueEnd = tag.end - 2;
    m_text.insert(at, inserted);
    qsizetype position = m_tags.size();
    for (qsizetype i = 0; i < m_tags.size(); ++i) {
        if (m_tags[i].start < at)
            continue;
        if (position == m_tags.size())
            position = i;
        m_tags[i].start += inserted.size();
        m_tags[i].end += inserted.size();
        m_tags[i].valueStart += inserted.size();
        m_tags[i].valueEnd += inserted.size();
    }
    m_tags.insert(position, tag);
}

namespace {

// The end of the line that starts at `from`, before its line break.
qsizetype lineEndAt(const QString &text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && text.at(i) != u'\n' && text.at(i) != u'\r')
        ++i;
    return i;
}

// Past the line break at `at`, which may be CRLF.
qsizetype pastLineBreak(const QString &text, qsizetype at)
{
    if (at < text.size() && text.at(at) == u'\r')
        ++at;
    if (at < text.size() && text.at(at) == u'\n')
        ++at;
    return at;
}

bool isSectionLine(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QChar first = trimmed.front();
    return first != u'[' && first != u'{' && first != u'%' && first != u';';
}

}

qsizetype RecordBoard::sectionEnd(const Tag &tag) const
{
    qsizetype end = tag.end;
    qsizetype lineEnd = lineEndAt(m_text, tag.end);
    // Something else after the tag on its line: no section follows.
    if (!QStringView(m_text).mid(tag.end, lineEnd - tag.end).trimmed().isEmpty())
        return end;
    qsizetype start = pastLineBreak(m_text, lineEnd);
    while (start > lineEnd && start < m_text.size()) {
        lineEnd = lineEndAt(m_text, start);
        if (!isSectionLine(QStringView(m_text).mid(start, lineEnd - start)))
            break;
        end = lineEnd;
        start = pastLineBreak(m_text, lineEnd);
    }
    return end;
}

QStringList RecordBoard::sectionLines(const QString &name) const
{
    const Tag *tag = find(name);
    if (!tag)
        return {};
    const qsizetype end = sectionEnd(*tag);
    if (end == tag->end)
        return {};
    const qsizetype start = pastLineBreak(m_text, lineEndAt(m_text, tag->end));
    return m_text.mid(start, end - start).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

void RecordBoard::replaceText(qsizetype start, qsizetype end, const QString &with)
{
    const qsizetype shift = with.size() - (end - start);
    m_text.replace(start, end - start, with);
    for (Tag &tag : m_tags) {
        if (tag.start < end)
            continue;
        tag.start += shift;
        tag.end += shift;
        tag.valueStart += shift;
        tag.valueEnd += shift;
    }
    m_edited = true;
}

void RecordBoard::setTagWithSection(const QString &name, const QString &writtenValue, const QStringList &lines)
{
    const QString newLine = lineEnd();
    const QString written = u'[' + name + QStringLiteral(" \"") + writtenValue + QStringLiteral("\"]");
    QString section;
    for (const QString &line : lines)
        section += newLine + line;

    Tag tag;
    tag.name = name;
    tag.value = writtenValue;
    qsizetype index = m_tags.size();
    if (const Tag *found = find(name)) {
        index = found - m_tags.constData();
        tag.start = found->start;
        const qsizetype end = sectionEnd(*found);
        m_tags.removeAt(index);
        replaceText(tag.start, end, written + section);
    } else if (m_tags.isEmpty()) {
        replaceText(0, 0, written + section + newLine);
    } else {
        const qsizetype at = sectionEnd(m_tags.constLast());
        replaceText(at, at, newLine + written + section);
        tag.start = at + newLine.size();
    }
    tag.end = tag.start + written.size();
    tag.valueStart = tag.start + name.size() + 3;
    tag.valueEnd = tag.end - 2;
    m_tags.insert(index, tag);
}

void RecordBoard::removeTag(const QString &name)
{
    const Tag *found = find(name);
    if (!found)
        return;
    const qsizetype index = found - m_tags.constData();
    qsizetype start = found->start;
    qsizetype end = sectionEnd(*found);
    const qsizetype lineStart = [&] {
        qsizetype i = start;
        while (i > 0 && m_text.at(i - 1) != u'\n' && m_text.at(i - 1) != u'\r')
            --i;
        return i;
    }();
    // A tag alone on its line goes with its line.
    const qsizetype lineEnd = lineEndAt(m_text, end);
    if (QStringView(m_text).mid(lineStart, start - lineStart).trimmed().isEmpty()
        && QStringView(m_text).mid(end, lineEnd - end).trimmed().isEmpty()) {
        start = lineStart;
        end = pastLineBreak(m_text, lineEnd);
    }
    m_tags.removeAt(index);
    replaceText(start, end, QString());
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
    QString found = firstLineEnd(header);
    if (found.isEmpty() && !boards.isEmpty())
        found = firstLineEnd(boards.first().text());
    return found.isEmpty() ? Crlf : found;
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
    record.header = QStringLiteral("% PBN 2.1") + Crlf + QStringLiteral("% EXPORT") + Crlf + Crlf;
    return record;
}

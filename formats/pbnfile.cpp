#include "pbnfile.h"

#include "boardauction.h"
#include "charset.h"
#include "pbntags.h"
#include "printable.h"
#include "safefile.h"

#include <QDir>
#include <QStringEncoder>

namespace PbnFile {

Reader::Reader(HandRecord &record, QList<Problem> &problems, Take take)
    : m_record(record)
    , m_problems(problems)
    , m_take(std::move(take))
{
}

bool Reader::feed(QByteArrayView utf8)
{
    if (m_stopped)
        return false;
    // What was read and handed over is let go before more comes in.
    if (m_base > 0) {
        m_text.remove(0, m_base);
        m_scanned -= m_base;
        m_base = 0;
    }
    m_text.append(utf8);
    // A line ends only at a break: a long line is looked through once, not
    // again with every piece.
    if (!utf8.contains('\n') && !utf8.contains('\r'))
        return true;
    while (!m_stopped) {
        const qsizetype end = PbnTags::lineEnd(m_text, m_scanned);
        // A line is complete at its break; a CR at the end may be the
        // first half of a CRLF.
        if (end >= m_text.size() || (m_text.at(end) == '\r' && end + 1 >= m_text.size()))
            break;
        readLine(m_scanned, end);
        m_scanned = PbnTags::pastLineBreak(m_text, end);
        ++m_line;
    }
    return !m_stopped;
}

void Reader::finish()
{
    if (!m_stopped) {
        if (m_scanned < m_text.size())
            readLine(m_scanned, PbnTags::lineEnd(m_text, m_scanned));
        if (m_inHeader) {
            m_header += m_text;
        } else {
            if (m_inCommentary)
                m_tagProblems << Problem{m_commentaryLine,
                                         QStringLiteral("The commentary that starts here is never closed with \"}\".")};
            closeGame(m_text.size());
        }
        if (m_pending)
            handOver();
    }
    m_record.header = Charset::fromUtf8(m_header);
}

void Reader::readLine(qsizetype start, qsizetype end)
{
    const QByteArrayView line = QByteArrayView(m_text).sliced(start, end - start);
    if (m_inHeader) {
        // The header: "%" lines and blank lines before the first game.
        if (line.startsWith('%') || PbnTags::isBlank(line))
            return;
        m_inHeader = false;
        m_header = m_text.left(start);
        m_base = start;
    }
    if (!m_inCommentary) {
        if (PbnTags::isBlank(line)) {
            m_gameClosed = m_gameHasContent;
            return;
        }
        if (m_gameClosed)
            closeGame(start);
        m_gameHasContent = true;
    }
    PbnTags::State state{m_inCommentary};
    PbnTags::scanLine(
        m_text, start, end, state,
        [this](const PbnTags::Found &tag) {
            m_tags << TagSeen{QString::fromUtf8(tag.name(m_text)), tag.value(m_text), m_line};
            return true;
        },
        [this](const PbnTags::Broken &broken) { m_tagProblems << Problem{m_line, broken.problem}; });
    if (state.inCommentary && !m_inCommentary)
        m_commentaryLine = m_line;
    m_inCommentary = state.inCommentary;
}

void Reader::closeGame(qsizetype end)
{
    QByteArray text = m_text.mid(m_base, end - m_base);
    m_base = end;
    m_gameHasContent = false;
    m_gameClosed = false;
    m_problems << m_tagProblems;
    m_tagProblems.clear();
    const QList<TagSeen> tags = std::exchange(m_tags, {});
    if (text.isEmpty())
        return;
    if (tags.isEmpty()) {
        // Commentary or text between games belongs to what comes before.
        if (m_pending)
            m_pending->m_text += text;
        else
            m_header += text;
        return;
    }
    RecordBoard board(std::move(text));
    // "#" repeats the previous game's value of the tag.
    for (const TagSeen &tag : tags) {
        if (tag.value == QLatin1String("#"))
            board.setInherited(tag.name, m_pending ? m_pending->value(tag.name) : QString());
    }
    for (const TagSeen &tag : tags) {
        if (tag.name.compare(QLatin1String("Deal"), Qt::CaseInsensitive) == 0) {
            const Pbn::ParseResult deal = Pbn::parseDealValue(board.value(tag.name), true);
            if (!deal.ok())
                m_problems << Problem{tag.line, deal.error};
        } else if (tag.name.compare(QLatin1String("Auction"), Qt::CaseInsensitive) == 0) {
            // A file may be wrong about its own contract; it is told, not mended.
            const BoardAuction::Checked auction = BoardAuction::check(board);
            if (!auction.reading.ok())
                m_problems << Problem{tag.line + auction.reading.line - auction.reading.tagLine, auction.reading.error};
            else if (!auction.disagreement.isEmpty())
                m_problems << Problem{tag.line, auction.disagreement};
        } else if (tag.name.compare(QLatin1String("Vulnerable"), Qt::CaseInsensitive) == 0) {
            const QString value = tag.value.trimmed();
            if (!value.isEmpty() && value != QLatin1String("?") && value != QLatin1String("#")
                && !Deck::vulnerabilityOfWord(value)) {
                m_problems << Problem{tag.line,
                                      QStringLiteral("The vulnerability \"%1\" is not understood: it is one of None, "
                                                     "NS, EW and All.")
                                          .arg(printable(value, QuotedChars))};
            }
        }
    }
    if (m_pending && !handOver())
        return;
    m_pending = std::move(board);
}

bool Reader::handOver()
{
    RecordBoard board = std::move(*m_pending);
    m_pending.reset();
    if (!m_take(std::move(board)))
        m_stopped = true;
    return !m_stopped;
}

QByteArray serialize(const HandRecord &record)
{
    QByteArray utf8 = record.header.toUtf8();
    for (const RecordBoard &board : record.boards)
        utf8 += board.utf8();
    const auto encoding = QStringConverter::encodingForName(record.encoding.constData());
    if (encoding.value_or(QStringConverter::Utf8) == QStringConverter::Utf8)
        return record.byteOrderMark ? QByteArray("\xEF\xBB\xBF") + utf8 : utf8;
    // The encoder takes a zero-width space at the start of the text for a
    // byte-order mark and drops it, whatever it is told. So the text goes
    // in behind a blank, whose bytes are taken out again after the mark.
    const auto flags = record.byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
    QStringEncoder plain(*encoding);
    QStringEncoder marked(*encoding, flags);
    const qsizetype blank = QByteArray(plain(QStringLiteral(" "))).size();
    const qsizetype mark = QByteArray(marked(QStringLiteral(" "))).size() - blank;
    QStringEncoder encoder(*encoding, flags);
    QByteArray bytes = encoder(u' ' + Charset::fromUtf8(utf8));
    return bytes.remove(mark, blank);
}

QString saveFile(const QString &path, const HandRecord &record)
{
    const auto failed = [&](const QString &why) {
        return QStringLiteral("The hand record could not be saved to \"%1\": %2")
            .arg(QDir::toNativeSeparators(path), why);
    };
    const QString error = SafeFile::write(path, serialize(record));
    return error.isEmpty() ? QString() : failed(error);
}

QString problemList(const QList<Problem> &problems)
{
    QStringList lines;
    for (const Problem &problem : problems)
        lines << QStringLiteral("line %1: %2").arg(problem.line).arg(problem.text);
    return lines.join(u'\n');
}

}

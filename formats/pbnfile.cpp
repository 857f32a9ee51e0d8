#include "pbnfile.h"

#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

namespace PbnFile {

namespace {

// The encoding of the bytes: a byte order mark, else a charset declared in a
// "%" line near the start, else UTF-8 when valid, else ISO-8859-1, which
// reads any bytes and writes them back unchanged.
struct Decoded {
    QString text;
    QByteArray encoding;
    bool byteOrderMark = false;
};

std::optional<QStringConverter::Encoding> declaredEncoding(const QByteArray &bytes, QByteArray *name)
{
    static const QRegularExpression charset(QStringLiteral(R"(^%.*charset\s*=\s*"?([A-Za-z0-9_.:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::MultilineOption);
    const QString head = QString::fromLatin1(bytes.left(4096));
    const QRegularExpressionMatch match = charset.match(head);
    if (!match.hasMatch())
        return std::nullopt;
    *name = match.captured(1).toLatin1();
    return QStringConverter::encodingForName(name->constData());
}

Decoded decode(const QByteArray &bytes)
{
    Decoded decoded;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        decoded.text = decoder(bytes);
        decoded.encoding = QStringConverter::nameForEncoding(*bom);
        decoded.byteOrderMark = true;
        return decoded;
    }
    QByteArray declaredName;
    if (const auto declared = declaredEncoding(bytes, &declaredName)) {
        QStringDecoder decoder(*declared);
        decoded.text = decoder(bytes);
        decoded.encoding = QStringConverter::nameForEncoding(*declared);
        return decoded;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    decoded.text = utf8(bytes);
    decoded.encoding = "UTF-8";
    if (utf8.hasError()) {
        decoded.text = QString::fromLatin1(bytes);
        decoded.encoding = "ISO-8859-1";
    }
    return decoded;
}

bool isBlank(QStringView line)
{
    for (QChar c : line) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Reads the games of the text after the header. Positions in the tags are
// kept relative to their game's start.
class Reader {
public:
    Reader(const QString &text, qsizetype start, int firstLine)
        : m_text(text)
        , m_pos(start)
        , m_line(firstLine)
    {
    }

    void run(ReadResult &result)
    {
        const qsizetype n = m_text.size();
        qsizetype gameStart = m_pos;
        bool gameHasContent = false;
        bool gameClosed = false;
        QList<RecordBoard::Tag> tags;
        QList<int> tagLines;

        auto finishGame = [&](qsizetype end) {
            if (end > gameStart)
                addGame(result, m_text.mid(gameStart, end - gameStart), tags, tagLines);
            tags.clear();
            tagLines.clear();
            gameStart = end;
            gameHasContent = false;
            gameClosed = false;
        };

        while (m_pos < n) {
            qsizetype eol = m_pos;
            while (eol < n && m_text.at(eol) != u'\n' && m_text.at(eol) != u'\r')
                ++eol;
            qsizetype next = eol;
            if (next < n && m_text.at(next) == u'\r')
                ++next;
            if (next < n && m_text.at(next) == u'\n')
                ++next;
            const QStringView line(m_text.constData() + m_pos, eol - m_pos);

            if (m_inCommentary) {
                scanLine(line, m_pos, gameStart, tags, tagLines);
            } else if (isBlank(line)) {
                if (gameHasContent)
                    gameClosed = true;
            } else {
                if (gameClosed)
                    finishGame(m_pos);
                gameHasContent = true;
                scanLine(line, m_pos, gameStart, tags, tagLines);
            }
            m_pos = next;
            ++m_line;
        }
        if (m_inCommentary)
            result.problems << Problem{m_commentaryLine, QStringLiteral("The commentary that starts here is never closed with \"}\".")};
        finishGame(n);
    }

private:
    // Finds the tags of one line, passing over commentary and comments.
    void scanLine(QStringView line, qsizetype lineStart, qsizetype gameStart, QList<RecordBoard::Tag> &tags,
                  QList<int> &tagLines)
    {
        qsizetype i = 0;
        const qsizetype n = line.size();
        if (!m_inCommentary && n > 0 && line.at(0) == u'%')
            return;   // an escape or directive line
        while (i < n) {
            if (m_inCommentary) {
                const qsizetype close = line.indexOf(u'}', i);
                if (close < 0)
                    return;
                m_inCommentary = false;
                i = close + 1;
                continue;
            }
            const QChar c = line.at(i);
            if (c == u'{') {
                m_inCommentary = true;
                m_commentaryLine = m_line;
                ++i;
            } else if (c == u';') {
                return;
            } else if (c == u'[') {
                i = readTag(line, i, lineStart - gameStart, tags, tagLines);
            } else {
                ++i;
            }
        }
    }

    // Reads [Name "value"] from position i; returns where scanning goes on.
    qsizetype readTag(QStringView line, qsizetype i, qsizetype lineOffset, QList<RecordBoard::Tag> &tags,
                      QList<int> &tagLines)
    {
        const qsizetype n = line.size();
        qsizetype p = i + 1;
        while (p < n && line.at(p).isSpace())
            ++p;
        const qsizetype nameStart = p;
        while (p < n && isNameChar(line.at(p)))
            ++p;
        const qsizetype nameEnd = p;
        while (p < n && line.at(p).isSpace())
            ++p;
        if (nameEnd == nameStart || p >= n || line.at(p) != u'"') {
            m_tagProblems << Problem{m_line, QStringLiteral("\"%1\" is not a tag: a tag is [Name \"value\"].")
                                                 .arg(line.mid(i).trimmed().toString())};
            return n;
        }
        const qsizetype valueStart = ++p;
        QString value;
        while (p < n && line.at(p) != u'"') {
            if (line.at(p) == u'\\' && p + 1 < n)
                ++p;
            value += line.at(p);
            ++p;
        }
        const qsizetype valueEnd = p;
        if (p < n)
            ++p;
        while (p < n && line.at(p).isSpace())
            ++p;
        if (valueEnd >= n || p >= n || line.at(p) != u']') {
            m_tagProblems << Problem{m_line, QStringLiteral("The tag \"%1\" is not closed with \"\\\"]\".")
                                                 .arg(line.mid(nameStart, nameEnd - nameStart).toString())};
            return n;
        }
        ++p;
        RecordBoard::Tag tag;
        tag.name = line.mid(nameStart, nameEnd - nameStart).toString();
        tag.value = value;
        tag.start = lineOffset + i;
        tag.end = lineOffset + p;
        tag.valueStart = lineOffset + valueStart;
        tag.valueEnd = lineOffset + valueEnd;
        tags << tag;
        tagLines << m_line;
        return p;
    }

    void addGame(ReadResult &result, const QString &text, const QList<RecordBoard::Tag> &tags,
                 const QList<int> &tagLines)
    {
        result.problems << m_tagProblems;
        m_tagProblems.clear();
        QList<RecordBoard> &boards = result.record.boards;
        if (tags.isEmpty()) {
            // Commentary or text between games belongs to what comes before.
            if (boards.isEmpty())
                result.record.header += text;
            else
                boards.last() = RecordBoard(boards.last().text() + text, boards.last().tags());
            return;
        }
        RecordBoard board(text, tags);
        // "#" repeats the previous game's value of the tag.
        if (!boards.isEmpty()) {
            for (const RecordBoard::Tag &tag : tags) {
                if (tag.value == QLatin1String("#"))
                    board.setInherited(tag.name, boards.last().value(tag.name));
            }
        }
        for (qsizetype i = 0; i < tags.size(); ++i) {
            if (tags[i].name.compare(QLatin1String("Deal"), Qt::CaseInsensitive) != 0)
                continue;
            const Pbn::ParseResult deal = Pbn::parseDealValue(board.value(tags[i].name), true);
            if (!deal.ok())
                result.problems << Problem{tagLines[i], deal.error};
        }
        boards << board;
    }

    const QString &m_text;
    qsizetype m_pos;
    int m_line;
    bool m_inCommentary = false;
    int m_commentaryLine = 0;
    QList<Problem> m_tagProblems;
};

}

ReadResult parse(const QByteArray &bytes)
{
    ReadResult result;
    const Decoded decoded = decode(bytes);
    result.record.encoding = decoded.encoding;
    result.record.byteOrderMark = decoded.byteOrderMark;
    const QString &text = decoded.text;

    // The header: "%" lines and blank lines before the first game.
    qsizetype pos = 0;
    int line = 1;
    while (pos < text.size()) {
        qsizetype eol = pos;
        while (eol < text.size() && text.at(eol) != u'\n' && text.at(eol) != u'\r')
            ++eol;
        const QStringView content(text.constData() + pos, eol - pos);
        if (!content.startsWith(u'%') && !isBlank(content))
            break;
        if (eol < text.size() && text.at(eol) == u'\r')
            ++eol;
        if (eol < text.size() && text.at(eol) == u'\n')
            ++eol;
        pos = eol;
        ++line;
    }
    result.record.header = text.left(pos);
    Reader(text, pos, line).run(result);
    return result;
}

QString readBytes(const QString &path, QByteArray &bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path))
        return QStringLiteral("The file \"%1\" does not exist.").arg(shown);
    QFile file;
    const SafeFile::Opened opened = SafeFile::openRegular(path, file);
    switch (opened.problem) {
    case SafeFile::Opened::Problem::None:
        break;
    case SafeFile::Opened::Problem::NotRegular:
        return QStringLiteral("\"%1\" is not a file of deals.").arg(shown);
    case SafeFile::Opened::Problem::CannotOpen:
        return QStringLiteral("The file \"%1\" could not be opened: %2").arg(shown, opened.error);
    case SafeFile::Opened::Problem::CannotRead:
        return QStringLiteral("The file \"%1\" could not be read: %2").arg(shown, opened.error);
    }
    if (opened.size > MaxFileBytes) {
        return QStringLiteral("The file \"%1\" is too large to be a file of deals (%2 MB).")
            .arg(shown)
            .arg(opened.size / (1024 * 1024));
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("The file \"%1\" could not be read: %2").arg(shown, file.errorString());
    return QString();
}

ReadResult readFile(const QString &path)
{
    QByteArray bytes;
    if (const QString error = readBytes(path, bytes); !error.isEmpty()) {
        ReadResult result;
        result.error = error;
        return result;
    }
    return parse(bytes);
}

QByteArray serialize(const HandRecord &record)
{
    QString text = record.header;
    for (const RecordBoard &board : record.boards)
        text += board.text();
    const auto encoding = QStringConverter::encodingForName(record.encoding.constData());
    QStringEncoder encoder(encoding.value_or(QStringConverter::Utf8),
                           record.byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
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

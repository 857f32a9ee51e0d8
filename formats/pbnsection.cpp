#include "pbnsection.h"

namespace PbnSection {

QList<Word> words(const RecordBoard &board, const QList<RecordBoard::Tag> &tags, qsizetype tagIndex)
{
    const qsizetype start = tags[tagIndex].end;
    const qsizetype end = tagIndex + 1 < tags.size() ? tags[tagIndex + 1].start : board.utf8().size();
    const QByteArrayView utf8(board.utf8());
    int line = 1 + int(utf8.first(start).count('\n'));
    // An old Mac file ends its lines in CR alone.
    if (!utf8.contains('\n'))
        line = 1 + int(utf8.first(start).count('\r'));
    const QString text = QString::fromUtf8(utf8.sliced(start, end - start));
    QList<Word> words;
    Word word;
    bool lineStart = false;
    auto endWord = [&] {
        if (!word.text.isEmpty()) {
            words << std::exchange(word, Word());
            lineStart = false;
        }
    };
    auto newLine = [&](qsizetype i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
            ++line;
        lineStart = lineStart || c == u'\n' || c == u'\r';
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (word.text.isEmpty()) {
            word.line = line;
            word.startsLine = lineStart;
        }
        if (c == u'{') {
            endWord();
            word.line = line;
            word.startsLine = lineStart;
            const qsizetype close = text.indexOf(u'}', i);
            word.text = text.mid(i, close < 0 ? -1 : close - i + 1);
            for (qsizetype k = i; k < (close < 0 ? text.size() : close); ++k)
                newLine(k);
            endWord();
            if (close < 0)
                break;
            i = close;
        } else if (c == u';') {
            endWord();
            while (i + 1 < text.size() && text.at(i + 1) != u'\n' && text.at(i + 1) != u'\r')
                ++i;
        } else if (c.isSpace()) {
            endWord();
            newLine(i);
        } else {
            word.text += c;
        }
    }
    endWord();
    return words;
}

qsizetype tagIndex(const QList<RecordBoard::Tag> &tags, const QString &name)
{
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tags[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString note(const QList<RecordBoard::Tag> &tags, qsizetype sectionTag, const QString &number)
{
    for (qsizetype i = sectionTag + 1; i < tags.size(); ++i) {
        if (tags[i].name.compare(QLatin1String("Note"), Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype colon = tags[i].value.indexOf(u':');
        if (colon > 0 && tags[i].value.left(colon).trimmed() == number)
            return tags[i].value.mid(colon + 1);
    }
    return {};
}

bool isAnnotation(QStringView word)
{
    static const QStringList annotations = {QStringLiteral("!"),  QStringLiteral("?"),  QStringLiteral("!!"),
                                            QStringLiteral("??"), QStringLiteral("!?"), QStringLiteral("?!")};
    return annotations.contains(word);
}

QString withoutSuffix(QString word)
{
    while (word.size() > 1 && (word.endsWith(u'!') || word.endsWith(u'?')))
        word.chop(1);
    return word;
}

bool isNoEntry(const QString &word)
{
    return !word.isEmpty() && word.count(u'-') == word.size();
}

bool isCommentary(const QString &word)
{
    return word.startsWith(u'{');
}

QString noteReference(const QString &word)
{
    if (word.size() > 2 && word.startsWith(u'=') && word.endsWith(u'='))
        return word.mid(1, word.size() - 2);
    return {};
}

}

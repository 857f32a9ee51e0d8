#include "pbn.h"

#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace Pbn {

namespace {

// The notation lists the hands clockwise.
using Deck::Clockwise;

// Ranks in the notation's letters, highest first, as the program numbers them.
const char RankLetters[Deck::RankCount + 1] = "AKQJT98765432";

constexpr qint64 MiB = 1024 * 1024;
// Files of many boards run to a few MB; a file larger than this is refused
// before it is read, so a wrong choice in the file dialog costs nothing.
constexpr qint64 MaxFileBytes = 64 * MiB;
// A file is read in pieces of this size: memory stays small whatever the
// length of its lines.
constexpr qint64 ReadChunkBytes = 64 * 1024;
// A file without tags is taken as a bare deal value only when it is short.
constexpr qint64 MaxBareDealBytes = 4096;
// A deal tag is about 80 characters; a longer tag is kept only in part, to
// tell a tag from other text.
constexpr qsizetype MaxTagChars = 1024;

// A tag pair as read: its name, and its value once the tag is complete.
struct TagParts {
    bool isTag = false;
    QStringView name;
    QStringView value;
};

// Reads a tag pair "[Name "value"]" with blanks allowed around its parts.
// A tag cut short (by its length or its line's end) counts as one when it
// got as far as the quote that opens its value. Written out rather than as
// a pattern: a file of many boards has many tags.
TagParts readTag(QStringView tag, bool complete)
{
    TagParts parts;
    qsizetype i = 1;   // past the "["
    const auto skipBlanks = [&] {
        const qsizetype from = i;
        while (i < tag.size() && tag.at(i).isSpace())
            ++i;
        return i > from;
    };
    skipBlanks();
    const qsizetype nameStart = i;
    if (i >= tag.size() || !(tag.at(i).isLetter() && tag.at(i).unicode() < 128))
        return parts;
    while (i < tag.size() && tag.at(i).unicode() < 128 && (tag.at(i).isLetterOrNumber() || tag.at(i) == u'_'))
        ++i;
    parts.name = tag.mid(nameStart, i - nameStart);
    if (!skipBlanks() || i >= tag.size() || tag.at(i) != u'"')
        return parts;
    if (!complete) {
        parts.isTag = true;
        return parts;
    }
    const qsizetype valueStart = ++i;
    while (i < tag.size() && tag.at(i) != u'"')
        ++i;
    if (i >= tag.size())
        return parts;
    parts.value = tag.mid(valueStart, i - valueStart);
    ++i;
    skipBlanks();
    parts.isTag = i == tag.size() - 1 && tag.at(i) == u']';
    return parts;
}

// Finds the tags in PBN text given in pieces of any size, and passes over
// what is no tag however much it looks like one: a line that begins with
// "%" (a directive or an escape), a ";" comment to the end of its line, and
// "{...}" commentary, which may span lines. It keeps nothing but the tag it
// is in, so reading costs time in proportion to the text and little memory.
class TagScanner {
public:
    // Reads on from where the last piece ended; returns the value of the
    // first [Deal] tag met, and stops there.
    std::optional<QString> findDeal(QStringView text)
    {
        for (const QChar c : text) {
            const bool lineStart = m_lineStart;
            m_lineStart = c == u'\n';
            switch (m_mode) {
            case Mode::Text:
                if (c == u'%' && lineStart) {
                    m_mode = Mode::ToLineEnd;
                } else if (c == u';') {
                    m_mode = Mode::ToLineEnd;
                } else if (c == u'{') {
                    m_mode = Mode::Commentary;
                } else if (c == u'[') {
                    m_mode = Mode::Tag;
                    // One buffer for every tag: no allocation per tag.
                    m_tag.resize(0);
                    m_tag += c;
                    m_inQuotes = false;
                    m_cut = false;
                }
                break;
            case Mode::ToLineEnd:
                if (c == u'\n')
                    m_mode = Mode::Text;
                break;
            case Mode::Commentary:
                if (c == u'}')
                    m_mode = Mode::Text;
                break;
            case Mode::Tag:
                // A tag ends on its own line.
                if (c == u'\n') {
                    m_mode = Mode::Text;
                    noteCutTag();
                    break;
                }
                if (m_tag.size() < MaxTagChars)
                    m_tag += c;
                else
                    m_cut = true;
                if (c == u'"') {
                    m_inQuotes = !m_inQuotes;
                } else if (c == u']' && !m_inQuotes) {
                    m_mode = Mode::Text;
                    if (m_cut) {
                        noteCutTag();
                        break;
                    }
                    const TagParts parts = readTag(m_tag, true);
                    if (parts.isTag) {
                        m_sawTag = true;
                        if (parts.name.compare(QLatin1String("Deal"), Qt::CaseInsensitive) == 0)
                            return parts.value.toString();
                    }
                }
                break;
            }
        }
        return std::nullopt;
    }

    // Whether any tag was met so far.
    bool sawTag() const { return m_sawTag; }

private:
    enum class Mode { Text, ToLineEnd, Commentary, Tag };

    void noteCutTag()
    {
        if (readTag(m_tag, false).isTag)
            m_sawTag = true;
    }

    Mode m_mode = Mode::Text;
    bool m_lineStart = true;
    bool m_inQuotes = false;
    bool m_cut = false;
    bool m_sawTag = false;
    QString m_tag;
};

QString possessive(int seat)
{
    return Deck::seatName(seat) + QStringLiteral("'s");
}

QString cardName(int card)
{
    return QStringLiteral("%1 of %2").arg(Deck::rankName(Deck::rankOfCard(card)),
                                          Deck::suitName(Deck::suitOfCard(card)));
}

// The rank a letter stands for, 0 when it is none.
int rankOfLetter(QChar letter)
{
    const char c = letter.toUpper().toLatin1();
    for (int rank = 1; rank <= Deck::RankCount; ++rank) {
        if (RankLetters[rank - 1] == c && c != 0)
            return rank;
    }
    return 0;
}

int seatOfLetter(QChar letter)
{
    switch (letter.toUpper().toLatin1()) {
    case 'N': return Deck::North;
    case 'E': return Deck::East;
    case 'S': return Deck::South;
    case 'W': return Deck::West;
    default: return 0;
    }
}

// One hand as given: its cards in the order written.
struct GivenHand {
    int seat = 0;
    bool missing = false;
    QList<int> cards;
};

// Reads one hand's four holdings; returns an error text or nothing.
std::optional<QString> readHand(const QString &text, GivenHand &hand)
{
    if (text == QLatin1String("-")) {
        hand.missing = true;
        return std::nullopt;
    }
    const QStringList suits = text.split(u'.');
    if (suits.size() != Deck::SuitCount) {
        return QStringLiteral("%1 hand \"%2\" has %3 suits; a hand needs four, separated by \".\" "
                              "(nothing between two dots for a void).")
            .arg(possessive(hand.seat), text)
            .arg(suits.size());
    }
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        const QString &ranks = suits.at(suit);
        for (qsizetype i = 0; i < ranks.size(); ++i) {
            int rank = rankOfLetter(ranks.at(i));
            if (ranks.at(i) == u'1' && i + 1 < ranks.size() && ranks.at(i + 1) == u'0') {
                rank = 5;
                ++i;
            }
            if (rank == 0) {
                return QStringLiteral("%1 %2 contain \"%3\", which is not a card rank "
                                      "(A K Q J T 9 8 7 6 5 4 3 2).")
                    .arg(possessive(hand.seat), Deck::suitName(suit), ranks.at(i));
            }
            hand.cards << Deck::cardNumber(suit, rank);
        }
    }
    return std::nullopt;
}

ParseResult failure(const QString &error)
{
    ParseResult result;
    result.error = error;
    return result;
}

ParseResult parseValue(const QString &value, bool partial)
{
    static const QRegularExpression firstSeat(QStringLiteral(R"(^\s*(\S)\s*:\s*(.*)$)"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = firstSeat.match(value);
    if (!match.hasMatch()) {
        return failure(QStringLiteral("The deal does not begin with its first seat and a colon, "
                                      "such as \"N:\"."));
    }
    const int first = seatOfLetter(match.captured(1).at(0));
    if (first == 0) {
        return failure(QStringLiteral("The deal begins with \"%1:\"; the first seat must be "
                                      "N, E, S or W.")
                           .arg(match.captured(1)));
    }

    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    const QStringList texts = match.captured(2).split(blanks, Qt::SkipEmptyParts);
    if (texts.size() != 4) {
        return failure(QStringLiteral("The deal gives %1 hands; it needs four, separated by "
                                      "blanks (\"-\" for a hand left out).")
                           .arg(texts.size()));
    }

    int start = 0;
    while (Clockwise[start] != first)
        ++start;
    std::array<GivenHand, 4> hands;
    int missing = 0;
    for (int i = 0; i < 4; ++i) {
        GivenHand &hand = hands[i];
        hand.seat = Clockwise[(start + i) % 4];
        if (const auto error = readHand(texts.at(i), hand))
            return failure(*error);
        missing += hand.missing ? 1 : 0;
    }
    if (missing > 1 && !partial) {
        return failure(QStringLiteral("The deal leaves out %1 hands; only one hand may be left "
                                      "out, to be completed from the cards left.")
                           .arg(missing));
    }

    ParseResult result;
    Deal &deal = result.deal;
    for (const GivenHand &hand : hands) {
        for (int card : hand.cards) {
            const int holder = deal.seatOfCard[card];
            if (holder == hand.seat) {
                return failure(QStringLiteral("The %1 is given twice in %2 hand.")
                                   .arg(cardName(card), possessive(hand.seat)));
            }
            if (holder != 0) {
                return failure(QStringLiteral("The %1 is given twice, to %2 and to %3.")
                                   .arg(cardName(card), Deck::seatName(holder),
                                        Deck::seatName(hand.seat)));
            }
            deal.seatOfCard[card] = hand.seat;
        }
    }
    for (const GivenHand &hand : hands) {
        if (!hand.missing && hand.cards.size() != Deck::HandSize) {
            return failure(QStringLiteral("%1 hand has %2 cards; each hand needs 13.")
                               .arg(possessive(hand.seat))
                               .arg(hand.cards.size()));
        }
    }
    for (const GivenHand &hand : hands) {
        if (!hand.missing || missing > 1)
            continue;
        // Three hands of 13 distinct cards leave exactly 13 for the fourth.
        for (int card = 1; card <= Deck::CardCount; ++card) {
            if (deal.seatOfCard[card] == 0)
                deal.seatOfCard[card] = hand.seat;
        }
    }
    return result;
}

}

ParseResult parseDealValue(const QString &value, bool partial)
{
    return parseValue(value, partial);
}

ParseResult parseDeal(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return failure(QStringLiteral("There is no deal to read: the text is empty."));

    TagScanner scanner;
    if (const auto value = scanner.findDeal(trimmed))
        return parseValue(*value, false);
    if (scanner.sawTag())
        return failure(QStringLiteral("The text has PBN tags but no [Deal] tag."));

    QString value = trimmed;
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return parseValue(value, false);
}

ParseResult readPbnFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto notRegular = [&] {
        return failure(QStringLiteral("The file \"%1\" is not a file of deals: it is not a regular file.")
                           .arg(shown));
    };
    const auto tooLarge = [&](qint64 size) {
        const qint64 mib = qMax((size + MiB / 2) / MiB, MaxFileBytes / MiB + 1);
        return failure(QStringLiteral("The file \"%1\" is too large to read deals from: it has %2 MB; "
                                      "at most %3 MB are read.")
                           .arg(shown)
                           .arg(mib)
                           .arg(MaxFileBytes / MiB));
    };
    const QFileInfo info(path);
    if (info.isFile() && info.size() > MaxFileBytes)
        return tooLarge(info.size());
    QFile file;
    const SafeFile::Opened opened = SafeFile::openRegular(path, file);
    switch (opened.problem) {
    case SafeFile::Opened::Problem::None:
        break;
    case SafeFile::Opened::Problem::NotRegular:
        return notRegular();
    case SafeFile::Opened::Problem::CannotOpen:
        return failure(QStringLiteral("The file \"%1\" could not be opened: %2").arg(shown, opened.error));
    case SafeFile::Opened::Problem::CannotRead:
        return failure(QStringLiteral("The file \"%1\" could not be read: %2").arg(shown, opened.error));
    }
    if (opened.size > MaxFileBytes)
        return tooLarge(opened.size);

    QByteArray chunk(ReadChunkBytes, Qt::Uninitialized);
    std::optional<QStringDecoder> decoder;
    TagScanner scanner;
    QString head;
    qint64 total = 0;
    // A file that grows while it is read stops at the limit all the same.
    while (total <= MaxFileBytes) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0) {
            return failure(QStringLiteral("The file \"%1\" could not be read: %2")
                               .arg(shown, file.errorString()));
        }
        if (got == 0)
            break;
        const QByteArrayView bytes(chunk.constData(), got);
        // A byte order mark tells UTF-16 and UTF-32 files; without one the
        // file is UTF-8, which the tags, plain ASCII, read right in any case.
        if (!decoder)
            decoder.emplace(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
        const QString text = decoder->decode(bytes);
        if (const auto value = scanner.findDeal(text))
            return parseValue(*value, false);
        total += got;
        if (total <= MaxBareDealBytes)
            head += text;
    }
    if (total <= MaxBareDealBytes)
        return parseDeal(head);
    return failure(QStringLiteral("The file \"%1\" has no [Deal] tag.").arg(shown));
}

QString formatDealValue(const Deal &deal, int first)
{
    int start = 0;
    while (start < 3 && Clockwise[start] != first)
        ++start;
    QStringList hands;
    for (int i = 0; i < 4; ++i) {
        const int seat = Clockwise[(start + i) % 4];
        if (deal.cardCount(seat) == 0) {
            hands << QStringLiteral("-");
            continue;
        }
        QStringList suits;
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            const Deck::RankSet held = deal.holding(seat, suit);
            QString ranks;
            for (int rank = 1; rank <= Deck::RankCount; ++rank) {
                if (Deck::hasRank(held, rank))
                    ranks += QLatin1Char(RankLetters[rank - 1]);
            }
            suits << ranks;
        }
        hands << suits.join(u'.');
    }
    return Deck::seatName(first).left(1) + u':' + hands.join(u' ');
}

QString exportPbn(const Deal &deal)
{
    const QString unknown = QStringLiteral("?");
    const std::pair<const char *, QString> tags[] = {
        {"Event", unknown},
        {"Site", unknown},
        {"Date", QStringLiteral("????.??.??")},
        {"Board", unknown},
        {"West", unknown},
        {"North", unknown},
        {"East", unknown},
        {"South", unknown},
        {"Dealer", QStringLiteral("N")},
        {"Vulnerable", unknown},
        {"Deal", formatDealValue(deal)},
        {"Scoring", unknown},
        {"Declarer", unknown},
        {"Contract", unknown},
        {"Result", unknown},
    };
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("% PBN 2.1") + crlf + QStringLiteral("% EXPORT") + crlf + crlf;
    for (const auto &[name, value] : tags)
        text += QStringLiteral("[%1 \"%2\"]").arg(QLatin1String(name), value) + crlf;
    return text + crlf;
}

QString savePbnFile(const QString &path, const QString &text)
{
    const QString error = SafeFile::write(path, text.toUtf8());
    if (error.isEmpty())
        return {};
    return QStringLiteral("The deal could not be saved to \"%1\": %2").arg(QDir::toNativeSeparators(path), error);
}

QString incompleteDealError()
{
    return QStringLiteral("The deal is not complete: each hand needs 13 cards.");
}

}

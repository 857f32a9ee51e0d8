#include "pbn.h"

#include "pbntags.h"
#include "printable.h"
#include "safefile.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace Pbn {

namespace {

// The notation lists the hands clockwise.
using Deck::Clockwise;

// Ranks in the notation's letters, highest first, as the program numbers them.

QString possessive(int seat)
{
    return Deck::seatName(seat) + QStringLiteral("'s");
}

QString cardName(int card)
{
    return QStringLiteral("%1 of %2").arg(Deck::rankName(Deck::rankOfCard(card)),
                                          Deck::suitName(Deck::suitOfCard(card)));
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
            .arg(possessive(hand.seat), printable(text, QuotedChars), QString::number(suits.size()));
    }
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        const QString &ranks = suits.at(suit);
        for (qsizetype i = 0; i < ranks.size(); ++i) {
            int rank = Deck::rankOfLetter(ranks.at(i));
            if (ranks.at(i) == u'1' && i + 1 < ranks.size() && ranks.at(i + 1) == u'0') {
                rank = 5;
                ++i;
            }
            if (rank == 0) {
                return QStringLiteral("%1 %2 contain \"%3\", which is not a card rank "
                                      "(A K Q J T 9 8 7 6 5 4 3 2).")
                    .arg(possessive(hand.seat), Deck::suitName(suit), printable(QString(ranks.at(i))));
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
                           .arg(printable(match.captured(1))));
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

    const QByteArray utf8 = trimmed.toUtf8();
    std::optional<QString> deal;
    bool sawTag = false;
    PbnTags::State state;
    for (qsizetype at = 0; at < utf8.size() && !deal;) {
        const qsizetype end = PbnTags::lineEnd(utf8, at);
        PbnTags::scanLine(
            utf8, at, end, state,
            [&](const PbnTags::Found &tag) {
                sawTag = true;
                if (tag.named(utf8, QLatin1StringView("Deal")))
                    deal = tag.value(utf8);
                return !deal;
            },
            [&](const PbnTags::Broken &broken) { sawTag = sawTag || broken.named; });
        at = PbnTags::pastLineBreak(utf8, end);
    }
    if (deal)
        return parseValue(*deal, false);
    if (sawTag)
        return failure(QStringLiteral("The text has PBN tags but no [Deal] tag."));

    QString value = trimmed;
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return parseValue(value, false);
}

QString formatDealValue(const Deal &deal, int first)
{
    int start = 0;
    while (start < 3 && Clockwise[start] != first)
        ++start;
    // Written into a buffer: dealing writes a hundred thousand of these. The
    // longest is "N:" and four hands of 13 cards, 3 dots and a space each.
    char text[2 + 4 * (Deck::RankCount + 4)];
    int at = 0;
    text[at++] = Deck::seatName(first).at(0).toLatin1();
    text[at++] = ':';
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text[at++] = ' ';
        const int seat = Clockwise[(start + i) % 4];
        if (deal.cardCount(seat) == 0) {
            text[at++] = '-';
            continue;
        }
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            if (suit > 0)
                text[at++] = '.';
            const Deck::RankSet held = deal.holding(seat, suit);
            for (int rank = 1; rank <= Deck::RankCount; ++rank) {
                if (Deck::hasRank(held, rank))
                    text[at++] = Deck::rankLetter(rank);
            }
        }
    }
    return QString::fromLatin1(text, at);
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

#include "pbn.h"

#include "pbnboard.h"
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

QString possessive(int seat)
{
    return Deck::seatName(seat) + QStringLiteral("'s");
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
            qsizetype length = 0;
            const int rank = Deck::rankAt(ranks, i, &length);
            if (rank == 0) {
                return QStringLiteral("%1 %2 contain \"%3\", which is not a card rank "
                                      "(A K Q J T 9 8 7 6 5 4 3 2).")
                    .arg(possessive(hand.seat), Deck::suitName(suit), printable(QString(ranks.at(i))));
            }
            hand.cards << Deck::cardNumber(suit, rank);
            i += length - 1;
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
    const int first = Deck::seatOfLetter(match.captured(1));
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
                                   .arg(Deck::cardName(card), possessive(hand.seat)));
            }
            if (holder != 0) {
                return failure(QStringLiteral("The %1 is given twice, to %2 and to %3.")
                                   .arg(Deck::cardName(card), Deck::seatName(holder),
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
    return QString::fromLatin1(PbnBoard::dealValue(deal, first));
}

QString exportPbn(const Deal &deal)
{
    const QByteArray crlf = "\r\n";
    PbnBoard::Roster roster;
    roster.dealer = "N";
    QByteArray text = "% PBN 2.1" + crlf + "% EXPORT" + crlf + crlf;
    PbnBoard::append(text, roster, Deck::holdingsOf(deal), crlf);
    return QString::fromLatin1(text);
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

#include "rotation.h"

#include "boardconditions.h"
#include "seat.h"

#include <QRegularExpression>
#include <algorithm>

namespace Rotation {

namespace {

const QStringList SeatTags = {QStringLiteral("Dealer"), QStringLiteral("Declarer"), QStringLiteral("Auction"),
                              QStringLiteral("Play")};
const QStringList SideTags = {QStringLiteral("OptimumScore"), QStringLiteral("ParContract")};

// The two sides' names as files write them, each with the other side's in
// the same style.
const std::pair<const char *, const char *> SideSpellings[] = {
    {"NS", "EW"}, {"N-S", "E-W"}, {"N/S", "E/W"}, {"NorthSouth", "EastWest"}, {"North-South", "East-West"},
};

// The other side's name, written as this one is; empty when the word names
// no side.
QString otherSide(const QString &word)
{
    for (const auto &[ns, ew] : SideSpellings) {
        const QString a = QString::fromLatin1(ns);
        const QString b = QString::fromLatin1(ew);
        for (const auto &[from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            if (word == from)
                return to;
            if (word == from.toLower())
                return to.toLower();
            if (word == from.toUpper())
                return to.toUpper();
        }
    }
    return {};
}

// A seat's letter or name, turned, written as it was (case, letter or
// name); empty when the word names no seat.
QString turnedSeatWord(const QString &word, int turns)
{
    int seat = Deck::seatOfLetter(word);
    bool name = false;
    for (int s = Deck::North; !seat && s <= Deck::South; ++s) {
        if (word.compare(Deck::seatName(s), Qt::CaseInsensitive) == 0) {
            seat = s;
            name = true;
        }
    }
    if (!seat)
        return {};
    QString text = name ? Deck::seatName(turned(seat, turns)) : Deck::seatLetter(turned(seat, turns));
    if (word == word.toLower())
        text = text.toLower();
    else if (name && word == word.toUpper())
        text = text.toUpper();
    return text;
}

// Each word of the value that names a side or a seat, turned; blanks and
// everything else as they were. Contracts ("4S") are single words and no
// seat's name.
QString turnedWords(const QString &value, int turns)
{
    static const QRegularExpression word(QStringLiteral("[^\\s;,]+"));
    QString text = value;
    QRegularExpressionMatchIterator words = word.globalMatch(value);
    qsizetype shift = 0;
    while (words.hasNext()) {
        const QRegularExpressionMatch m = words.next();
        QString turnedWord = turns % 2 ? otherSide(m.captured()) : QString();
        if (turnedWord.isEmpty())
            turnedWord = turnedSeatWord(m.captured(), turns);
        if (turnedWord.isEmpty())
            continue;
        text.replace(m.capturedStart() + shift, m.capturedLength(), turnedWord);
        shift += turnedWord.size() - m.capturedLength();
    }
    return text;
}

// The letters of the seats in [Hidden], each turned; put in the order N E
// S W when they were in that order.
QString turnedHidden(const QString &value, int turns)
{
    QString text = value;
    QString letters;
    for (QChar &c : text) {
        const QString turnedLetter = turnedSeatWord(QString(c), turns);
        if (turnedLetter.size() == 1) {
            letters += c;
            c = turnedLetter.at(0);
        }
    }
    auto inOrder = [](const QString &seats) {
        for (qsizetype i = 1; i < seats.size(); ++i) {
            if (Deck::clockwiseIndex(Deck::seatOfLetter(seats.at(i - 1)))
                >= Deck::clockwiseIndex(Deck::seatOfLetter(seats.at(i))))
                return false;
        }
        return true;
    };
    if (!inOrder(letters) || text.trimmed().size() != letters.size())
        return text;
    QString sorted = letters;
    std::sort(sorted.begin(), sorted.end(), [&](QChar a, QChar b) {
        return Deck::clockwiseIndex(turned(Deck::seatOfLetter(a), turns))
            < Deck::clockwiseIndex(turned(Deck::seatOfLetter(b), turns));
    });
    for (QChar &c : sorted)
        c = turnedSeatWord(QString(c), turns).at(0);
    return text.replace(text.indexOf(text.trimmed()), sorted.size(), sorted);
}

// The value of the first tag of the name as it is written, between its
// quotes, escapes and all.
QString writtenValue(const RecordBoard &board, const QString &name)
{
    const QList<RecordBoard::Tag> tags = board.tags();
    const auto tag = std::find_if(tags.begin(), tags.end(), [&name](const RecordBoard::Tag &t) {
        return t.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (tag == tags.end())
        return {};
    const QByteArray text = board.utf8().mid(tag->start, tag->end - tag->start);
    const qsizetype open = text.indexOf('"');
    const qsizetype close = text.lastIndexOf('"');
    return open >= 0 && close > open ? QString::fromUtf8(text.mid(open + 1, close - open - 1)) : QString();
}

// The table's rows with each row's declarer turned.
void turnTable(RecordBoard &board, const QString &name, int turns)
{
    static const QRegularExpression row(QStringLiteral("^(\\s*)([NESWnesw])(?=\\s)"));
    QStringList lines = board.sectionLines(name);
    if (lines.isEmpty())
        return;
    for (QString &line : lines) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch())
            line.replace(m.capturedStart(2), 1, turnedSeatWord(m.captured(2), turns));
    }
    board.setTagWithSection(name, writtenValue(board, name), lines);
}

// The older table's 20 digits, five strains for each of N S E W.
QString turnedDigits(const QString &value, int turns)
{
    const QString digits = value.trimmed();
    if (digits.size() != 20)
        return value;
    QString result = digits;
    for (int from = 0; from < Deck::SeatCount; ++from) {
        const int seat = Deck::SidesOrder[size_t(from)];
        const int to = int(std::find(Deck::SidesOrder.begin(), Deck::SidesOrder.end(), turned(seat, turns))
                           - Deck::SidesOrder.begin());
        result.replace(to * 5, 5, digits.mid(from * 5, 5));
    }
    return QString(value).replace(value.indexOf(digits), digits.size(), result);
}

}

int turned(int seat, int quarterTurns)
{
    if (!Deck::isSeat(seat))
        return seat;
    const int turns = ((quarterTurns % Deck::SeatCount) + Deck::SeatCount) % Deck::SeatCount;
    return Deck::Clockwise[size_t((Deck::clockwiseIndex(seat) + turns) % Deck::SeatCount)];
}

int turnsToSouth(int seat)
{
    return Deck::seatsAfter(seat, Deck::South);
}

void turn(RecordBoard &board, int quarterTurns)
{
    const int turns = ((quarterTurns % Deck::SeatCount) + Deck::SeatCount) % Deck::SeatCount;
    if (turns == 0)
        return;
    // The dealer and vulnerability the board has by its number alone are
    // turned too: they are written once they differ from the cycle's.
    const BoardConditions before = board.conditions();
    const bool dealerWritten = board.hasTag(QStringLiteral("Dealer"));
    const bool vulnerabilityWritten = board.hasTag(QStringLiteral("Vulnerable"));

    // The players' names go round with their seats: each tag of a seat gets
    // the name of the seat that comes to it.
    QString names[Deck::SeatCount + 1];
    bool named[Deck::SeatCount + 1] = {};
    bool repeated = false;
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        named[seat] = board.hasTag(Deck::seatName(seat));
        names[seat] = board.value(Deck::seatName(seat));
        for (const RecordBoard::Tag &tag : board.tags()) {
            if (tag.name.compare(Deck::seatName(seat), Qt::CaseInsensitive) == 0)
                repeated = repeated || tag.value == QLatin1String("#");
        }
    }

    for (const RecordBoard::Tag &tag : board.tags()) {
        if (tag.value == QLatin1String("#"))
            continue;
        const QString &name = tag.name;
        auto is = [&name](const QString &wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; };
        QString value = tag.value;
        if (std::any_of(SeatTags.begin(), SeatTags.end(), is)) {
            value = turnedWords(tag.value, turns);
        } else if (std::any_of(SideTags.begin(), SideTags.end(), is)) {
            value = turnedWords(tag.value, turns);
        } else if (is(QStringLiteral("Vulnerable"))) {
            if (turns % 2) {
                const QString written = tag.value.trimmed();
                const QString other = otherSide(written);
                if (!other.isEmpty())
                    value = QString(tag.value).replace(tag.value.indexOf(written), written.size(), other);
                else if (const auto read = Deck::vulnerabilityOfWord(tag.value);
                         read == Deck::Vulnerability::NS || read == Deck::Vulnerability::EW)
                    value = read == Deck::Vulnerability::NS ? QStringLiteral("EW") : QStringLiteral("NS");
            }
        } else if (is(QStringLiteral("Deal"))) {
            // The hands are listed clockwise from the seat before the colon:
            // that seat alone turns.
            const qsizetype colon = tag.value.indexOf(u':');
            const QString first = tag.value.left(colon).trimmed();
            const QString seat = colon > 0 ? turnedSeatWord(first, turns) : QString();
            if (!seat.isEmpty())
                value = QString(tag.value).replace(tag.value.indexOf(first), first.size(), seat);
        } else if (is(QStringLiteral("Hidden"))) {
            value = turnedHidden(tag.value, turns);
        } else if (is(QStringLiteral("DoubleDummyTricks"))) {
            value = turnedDigits(tag.value, turns);
        } else if (is(QStringLiteral("OptimumResultTable"))) {
            turnTable(board, name, turns);
            continue;
        } else {
            continue;
        }
        if (value != tag.value)
            board.setValue(name, value);
    }

    for (int seat = Deck::North; seat <= Deck::South && !repeated; ++seat) {
        const int from = turned(seat, -turns);
        if (named[from] || named[seat])
            board.setValue(Deck::seatName(seat), named[from] ? names[from] : QStringLiteral("?"));
    }
    // Written as values: the par, turned with the seats, still holds.
    if (!dealerWritten)
        board.setValue(QStringLiteral("Dealer"), Deck::seatLetter(turned(before.dealer, turns)));
    if (!vulnerabilityWritten && turns % 2 && before.vulnerability == Deck::Vulnerability::NS)
        board.setValue(QStringLiteral("Vulnerable"), Deck::vulnerabilityWord(Deck::Vulnerability::EW));
    else if (!vulnerabilityWritten && turns % 2 && before.vulnerability == Deck::Vulnerability::EW)
        board.setValue(QStringLiteral("Vulnerable"), Deck::vulnerabilityWord(Deck::Vulnerability::NS));
}

void turnBoards(QList<RecordBoard> &boards, const QList<int> &turns)
{
    for (qsizetype i = 0; i < boards.size() && i < turns.size(); ++i) {
        RecordBoard &board = boards[i];
        if (i > 0 && turns.at(i) % 4 != turns.at(i - 1) % 4) {
            // Written out only where the value says something by seat: an
            // event or a date repeats as well turned as not.
            QStringList repeats;
            RecordBoard probe = board;
            for (const RecordBoard::Tag &tag : board.tags()) {
                if (tag.value == QLatin1String("#")) {
                    repeats << tag.name;
                    probe.setValue(tag.name, board.value(tag.name));
                }
            }
            RecordBoard turned = probe;
            turn(turned, 1);
            for (const QString &name : repeats) {
                if (turned.value(name) != probe.value(name))
                    board.setValue(name, board.value(name));
            }
        }
        if (turns.at(i) % 4 != 0)
            turn(board, turns.at(i));
    }
}

}

#include "lin.h"

#include "cardplay.h"
#include "contract.h"
#include "safefile.h"
#include "pbntags.h"
#include "printable.h"
#include "recordedplay.h"
#include "recordfile.h"

#include <QRegularExpression>
#include <array>
#include <optional>

namespace Lin {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString HandviewerAddress = QStringLiteral("https://www.bridgebase.com/tools/handviewer.html?lin=");
using Deck::NoTrump;
using Deck::nextSeat;
using Deck::sameSide;
using Deck::seatsAfter;
// LIN lists the hands from South, clockwise.
const int LinOrder[4] = {Deck::South, Deck::West, Deck::North, Deck::East};

// The suit of a letter S, H, D or C in either case; -1 for any other
// character.
QString cardText(int card)
{
    return QString(Deck::suitLetter(Deck::suitOfCard(card))) + QLatin1Char(Deck::rankLetter(Deck::rankOfCard(card)));
}

struct Call {
    enum class Kind { Pass, Double, Redouble, Bid };
    Kind kind = Kind::Pass;
    int level = 0;
    int strain = 0;
    QString note;       // the alert's explanation; empty when none
    bool alerted = false;
};

// A call as either notation writes it, lenient about case and spelling.
std::optional<Call> callOfText(QString text)
{
    Call call;
    text = text.trimmed();
    while (text.endsWith(u'!')) {
        call.alerted = true;
        text.chop(1);
    }
    const QString word = text.toLower();
    if (word == QLatin1String("p") || word == QLatin1String("pass"))
        return call;
    if (word == QLatin1String("d") || word == QLatin1String("x") || word == QLatin1String("dbl")) {
        call.kind = Call::Kind::Double;
        return call;
    }
    if (word == QLatin1String("r") || word == QLatin1String("xx") || word == QLatin1String("rdbl")) {
        call.kind = Call::Kind::Redouble;
        return call;
    }
    static const QRegularExpression bid(QStringLiteral("^([1-7])(s|h|d|c|nt|n)$"));
    const QRegularExpressionMatch match = bid.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    call.kind = Call::Kind::Bid;
    call.level = match.captured(1).toInt();
    const QString strain = match.captured(2);
    call.strain = strain.startsWith(u'n') ? NoTrump : Deck::suitOfLetter(strain.at(0));
    return call;
}

QString pbnCall(const Call &call)
{
    switch (call.kind) {
    case Call::Kind::Pass: return QStringLiteral("Pass");
    case Call::Kind::Double: return QStringLiteral("X");
    case Call::Kind::Redouble: return QStringLiteral("XX");
    case Call::Kind::Bid: return Deck::bidText(call.level, call.strain);
    }
    return {};
}

QString linCall(const Call &call)
{
    switch (call.kind) {
    case Call::Kind::Pass: return QStringLiteral("p");
    case Call::Kind::Double: return QStringLiteral("d");
    case Call::Kind::Redouble: return QStringLiteral("r");
    case Call::Kind::Bid:
        return QString::number(call.level) + (call.strain == NoTrump ? QStringLiteral("N") : QString(Deck::suitLetter(call.strain)));
    }
    return {};
}

// The contract a finished auction reaches; nothing while it goes on, or
// when calls follow its end.
std::optional<Contract> contractOf(const QList<Call> &calls, int dealer)
{
    Contract contract;
    // The first player of each side to name each strain: that side's
    // declarer if the strain is played.
    std::array<std::array<int, 5>, 2> firstToName{};
    int seat = dealer;
    int passes = 0;
    bool bid = false;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const Call &call = calls[i];
        if (call.kind == Call::Kind::Bid) {
            contract.level = call.level;
            contract.strain = call.strain;
            contract.doubling = Doubling::Undoubled;
            int &first = firstToName[sameSide(seat, Deck::North) ? 0 : 1][call.strain];
            if (!first)
                first = seat;
            contract.declarer = first;
            bid = true;
            passes = 0;
        } else if (call.kind == Call::Kind::Pass) {
            ++passes;
        } else {
            contract.doubling = call.kind == Call::Kind::Double ? Doubling::Doubled : Doubling::Redoubled;
            passes = 0;
        }
        seat = nextSeat(seat);
        const bool over = bid ? passes == 3 : passes == 4;
        if (over) {
            if (i + 1 != calls.size())
                return std::nullopt;
            return bid ? contract : Contract{};
        }
    }
    return std::nullopt;
}

QString contractText(const Contract &contract)
{
    if (contract.passedOut())
        return QStringLiteral("Pass");
    return Deck::bidText(contract.level, contract.strain) + QString(int(contract.doubling), u'X');
}

// The strain of a [Contract] value such as "4S", "3NTX"; nothing for "Pass"
// or what is no contract.
std::optional<int> trumpOfContract(const QString &value)
{
    static const QRegularExpression contract(QStringLiteral("^\\s*[1-7](S|H|D|C|NT|N)X{0,2}\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = contract.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    const QString strain = match.captured(1).toUpper();
    return strain.startsWith(u'N') ? NoTrump : Deck::suitOfLetter(strain.at(0));
}

// --- Writing -----------------------------------------------------------

QString pair(const char *key, const QString &value)
{
    // A pipe in a value would end the pair early and shift every pair after it.
    QString safe = value;
    safe.replace(u'|', u'/');
    safe.replace(u'\r', u' ');
    safe.replace(u'\n', u' ');
    return QString::fromLatin1(key) + u'|' + safe + u'|';
}

QString linHand(const Deal &deal, int seat)
{
    if (deal.cardCount(seat) == 0)
        return {};
    QString hand;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        hand += Deck::suitLetter(suit);
        const Deck::RankSet held = deal.holding(seat, suit);
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (Deck::hasRank(held, rank))
                hand += QLatin1Char(Deck::rankLetter(rank));
        }
    }
    return hand;
}

// The words of a section: what follows the tag up to the next tag, split at
// blanks, without comments. A commentary is one word, in its braces, and
// starts with a line break when one came between it and the word before.
QStringList sectionWords(const RecordBoard &board, qsizetype tagIndex)
{
    const QList<RecordBoard::Tag> tags = board.tags();
    const qsizetype start = tags[tagIndex].end;
    const qsizetype end = tagIndex + 1 < tags.size() ? tags[tagIndex + 1].start : board.utf8().size();
    const QString text = QString::fromUtf8(QByteArrayView(board.utf8()).sliced(start, end - start));
    QStringList words;
    QString word;
    bool newLine = false;
    auto endWord = [&] {
        if (!word.isEmpty()) {
            words << std::exchange(word, QString());
            newLine = false;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'{') {
            endWord();
            const qsizetype close = text.indexOf(u'}', i);
            words << (newLine ? QStringLiteral("\n") : QString()) + text.mid(i, close < 0 ? -1 : close - i + 1);
            newLine = false;
            if (close < 0)
                break;
            i = close;
        } else if (c == u';') {
            endWord();
            while (i + 1 < text.size() && text.at(i + 1) != u'\n' && text.at(i + 1) != u'\r')
                ++i;
        } else if (c.isSpace()) {
            endWord();
            newLine = newLine || c == u'\n' || c == u'\r';
        } else {
            word += c;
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

// The texts of the [Note "n:text"] tags that follow a section's tag.
QString noteOf(const QList<RecordBoard::Tag> &tags, qsizetype sectionTag, const QString &number)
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

// Strips the suffix annotations "!", "?" and their pairs from a word.
QString withoutSuffix(QString word)
{
    while (word.size() > 1 && (word.endsWith(u'!') || word.endsWith(u'?')))
        word.chop(1);
    return word;
}

bool isAnnotation(const QString &word)
{
    static const QStringList annotations = {QStringLiteral("!"),  QStringLiteral("?"),  QStringLiteral("!!"),
                                            QStringLiteral("??"), QStringLiteral("!?"), QStringLiteral("?!")};
    return annotations.contains(word);
}

bool isCommentary(const QString &word)
{
    return word.startsWith(u'{') || word.startsWith(QLatin1String("\n{"));
}

// How messages about a board name it.
QString boardName(const RecordBoard &board)
{
    return board.number() > 0 ? QStringLiteral("Board %1").arg(board.number())
                              : QStringLiteral("A board without a number");
}

void tell(QStringList *leftOut, const RecordBoard &board, const QString &what)
{
    if (leftOut)
        *leftOut << QStringLiteral("%1: %2").arg(boardName(board), what);
}

// The calls of the board's auction section; nothing when the board has
// none, the auction does not start with the dealer, or a word of it is not
// understood: a half-read auction would mislead. Annotations, which LIN
// cannot write, are passed over; what is left out is told.
std::optional<QList<Call>> auctionCalls(const RecordBoard &board, QStringList *leftOut)
{
    const QList<RecordBoard::Tag> tags = board.tags();
    const qsizetype tag = tagIndex(tags, QStringLiteral("Auction"));
    if (tag < 0 || Deck::seatOfLetter(tags[tag].value) != board.dealer())
        return std::nullopt;
    QList<Call> calls;
    for (const QString &word : sectionWords(board, tag)) {
        if (word == QLatin1String("*"))
            break;
        if (word.startsWith(u'$') || word == QLatin1String("+") || word == QLatin1String("-"))
            continue;
        if (isCommentary(word)) {
            // On the line of the call before it: its explanation, not an
            // alert. On a line of its own, it is about the board.
            if (word.startsWith(u'{') && !calls.isEmpty() && calls.last().note.isEmpty())
                calls.last().note = word.mid(1, word.endsWith(u'}') ? word.size() - 2 : -1).trimmed();
            continue;
        }
        if (isAnnotation(word)) {
            tell(leftOut, board,
                 QStringLiteral("the annotation \"%1\" of the auction has no LIN form and is left out.").arg(word));
            continue;
        }
        if (word.size() > 2 && word.startsWith(u'=') && word.endsWith(u'=')) {
            if (!calls.isEmpty()) {
                calls.last().alerted = true;
                calls.last().note = noteOf(tags, tag, word.mid(1, word.size() - 2));
            }
            continue;
        }
        if (word.compare(QLatin1String("AP"), Qt::CaseInsensitive) == 0) {
            calls << Call() << Call() << Call();
            continue;
        }
        const auto call = callOfText(withoutSuffix(word));
        if (!call) {
            tell(leftOut, board,
                 QStringLiteral("the auction is left out: \"%1\" is not a call.").arg(printable(word, QuotedChars)));
            return std::nullopt;
        }
        calls << *call;
    }
    return calls;
}

// The calls of the board's auction section as LIN pairs.
QString auctionPairs(const RecordBoard &board, QStringList *leftOut)
{
    const auto calls = auctionCalls(board, leftOut);
    if (!calls)
        return {};
    QString pairs;
    for (const Call &call : *calls) {
        pairs += pair("mb", linCall(call) + (call.alerted ? QStringLiteral("!") : QString()));
        if (!call.note.isEmpty())
            pairs += pair("an", call.note);
    }
    return pairs;
}

// The contract the board's auction reaches; nothing without a whole
// auction, or when the board was passed out.
std::optional<Contract> auctionContract(const RecordBoard &board)
{
    const auto calls = auctionCalls(board, nullptr);
    if (!calls)
        return std::nullopt;
    const auto contract = contractOf(*calls, board.dealer());
    if (!contract || contract->passedOut())
        return std::nullopt;
    return contract;
}

// The trumps of the board's contract: from [Contract], else from the
// auction's last bid.
std::optional<int> trumpOf(const RecordBoard &board)
{
    if (const auto trump = trumpOfContract(board.value(QStringLiteral("Contract"))))
        return trump;
    const auto contract = auctionContract(board);
    return contract ? std::optional<int>(contract->strain) : std::nullopt;
}

// The cards of the board's play section as LIN pairs, in the order played.
// A word that is no card ends the play: the cards before it are written,
// and what is left out is told.
QString playPairs(const RecordBoard &board, QStringList *leftOut)
{
    const auto trump = trumpOf(board);
    if (!trump)
        return {};
    QString stoppedAt;
    QString pairs;
    for (const int card : RecordedPlay::cards(board, *trump, &stoppedAt))
        pairs += pair("pc", cardText(card));
    if (!stoppedAt.isEmpty()) {
        tell(leftOut, board,
             QStringLiteral("the play is written up to \"%1\", which is no card; the rest is left out.")
                 .arg(printable(stoppedAt, QuotedChars)));
    }
    return pairs;
}

// --- Reading -----------------------------------------------------------

// One hand as LIN writes it ("SAK2HQ73DJ3CKQ642") in PBN's form
// ("AK2.Q73.J3.KQ642"); "-" for a hand not given.
std::optional<QString> pbnHand(const QString &hand)
{
    QString suits[Deck::SuitCount];
    int suit = -1;
    bool any = false;
    for (QChar c : hand) {
        if (c.isSpace())
            continue;
        const int letter = Deck::suitOfLetter(c);
        if (letter >= 0) {
            suit = letter;
            any = true;
            continue;
        }
        if (suit < 0)
            return std::nullopt;
        suits[suit] += c;
    }
    if (!any)
        return QStringLiteral("-");
    return QStringList{suits[0], suits[1], suits[2], suits[3]}.join(u'.');
}

struct ReadDeal {
    int dealer = 0;
    Deal deal;
    QString error;
};

ReadDeal dealOf(const QString &value)
{
    ReadDeal read;
    QString rest = value.trimmed();
    if (!rest.isEmpty() && rest.at(0).isDigit()) {
        read.dealer = seatOfDealerDigit(rest.at(0).digitValue());
        rest = rest.mid(1);
    }
    QStringList hands = rest.split(u',');
    while (hands.size() > 4 && hands.last().trimmed().isEmpty())
        hands.removeLast();
    if (hands.size() > 4) {
        read.error = QStringLiteral("The deal \"%1\" gives %2 hands; LIN gives four at most.")
                         .arg(printable(value, QuotedChars), QString::number(hands.size()));
        return read;
    }
    QStringList pbn;
    for (qsizetype i = 0; i < 4; ++i) {
        const auto hand = pbnHand(hands.value(i));
        if (!hand) {
            read.error = QStringLiteral("%1's hand \"%2\" has cards before its first suit letter.")
                             .arg(Deck::seatName(LinOrder[i]), printable(hands.value(i), QuotedChars));
            return read;
        }
        pbn << *hand;
    }
    const Pbn::ParseResult parsed = Pbn::parseDealValue(QStringLiteral("S:") + pbn.join(u' '), true);
    if (!parsed.ok())
        read.error = parsed.error;
    else
        read.deal = parsed.deal;
    return read;
}

// LIN's letters, else PBN's words.
std::optional<Deck::Vulnerability> vulnerabilityOfLin(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("o") || v == QLatin1String("0"))
        return Deck::Vulnerability::None;
    if (v == QLatin1String("n"))
        return Deck::Vulnerability::NS;
    if (v == QLatin1String("e"))
        return Deck::Vulnerability::EW;
    if (v == QLatin1String("b"))
        return Deck::Vulnerability::All;
    return Deck::vulnerabilityOfWord(v);
}

QString tagLine(const QString &name, const QString &value)
{
    return QString::fromUtf8(PbnTags::tagText(name, value)) + Crlf;
}

// Lines of words, at most `perLine` a line.
QString wordLines(const QStringList &words, int perLine)
{
    QString text;
    for (qsizetype i = 0; i < words.size(); i += perLine)
        text += words.mid(i, perLine).join(u' ') + Crlf;
    return text;
}

// The play in PBN's section form: one line a trick, the cards by seat from
// the opening leader. Nothing when the cards do not fit the deal, since then
// the seats they were given to would be a guess.
std::optional<QString> playSection(const QList<int> &cards, const Contract &contract, const Deal &deal,
                                   std::optional<int> *declarerTricks)
{
    const int openingLeader = nextSeat(contract.declarer);
    int leader = openingLeader;
    int tricks = 0;
    QStringList lines;
    for (qsizetype first = 0; first < cards.size(); first += 4) {
        QStringList line(4, QStringLiteral("-"));
        std::array<int, 4> played{};
        std::array<int, 4> seats{};
        int seat = leader;
        const qsizetype count = qMin<qsizetype>(4, cards.size() - first);
        for (qsizetype i = 0; i < count; ++i, seat = nextSeat(seat)) {
            const int card = cards[first + i];
            if (deal.seatOfCard[card] != seat)
                return std::nullopt;
            played[i] = card;
            seats[i] = seat;
            line[seatsAfter(openingLeader, seat)] = cardText(card);
        }
        lines << line.join(u' ');
        if (count == 4) {
            leader = seats[Deck::trickWinner(played, contract.strain)];
            tricks += sameSide(leader, contract.declarer) ? 1 : 0;
        }
    }
    if (cards.size() == 4 * Deck::HandSize)
        *declarerTricks = tricks;
    else
        lines << QStringLiteral("*");
    return tagLine(QStringLiteral("Play"), Deck::seatLetter(openingLeader)) + lines.join(Crlf) + Crlf;
}

// One board's pairs as a PBN board. `number` is the last board's number on
// the way in, this one's on the way out; `roomNames` the eight names of a
// match record's two rooms, kept from board to board.
RecordBoard boardOf(const QList<Reader::Pair> &pairs, int *number, QStringList *roomNames,
                    QList<PbnFile::Problem> &problems)
{
    QList<bool> used(pairs.size(), false);
    std::optional<ReadDeal> deal;
    std::optional<Deck::Vulnerability> vulnerability;
    QStringList names;
    QList<Call> calls;
    QList<qsizetype> callPairs;
    bool callsRead = true;
    QList<int> cards;
    QList<qsizetype> cardPairs;
    bool cardsRead = true;
    std::optional<int> claim;
    qsizetype claimPair = -1;
    int heading = 0;
    int marker = 0;
    bool closedRoom = false;
    // The line each of these was first given on: a second one is told, not
    // used, since it belongs to another game.
    int vulnerabilityLine = 0, headingLine = 0, namesLine = 0;
    static const QRegularExpression boardHeading(QStringLiteral("^\\s*board\\s+(\\d+)\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression boardMarker(QStringLiteral("^\\s*([oc]?)(\\d+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    auto given = [&](const Reader::Pair &p, int *line, const char *what) {
        if (*line == 0) {
            *line = p.line;
            return true;
        }
        problems << PbnFile::Problem{p.line, QStringLiteral("\"%1\" is not used: the board has its %2 from line %3.")
                                                 .arg(printable(p.written, QuotedChars), QLatin1String(what),
                                                      QString::number(*line))};
        return false;
    };

    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const Reader::Pair &p = pairs[i];
        const QString &key = p.key;
        if (key == QLatin1String("md") && !deal) {
            ReadDeal read = dealOf(p.value);
            if (read.error.isEmpty()) {
                deal = read;
                used[i] = true;
            } else {
                problems << PbnFile::Problem{p.line, read.error};
            }
        } else if (key == QLatin1String("sv")) {
            const auto read = vulnerabilityOfLin(p.value);
            if (!read) {
                problems << PbnFile::Problem{
                    p.line, QStringLiteral("The vulnerability \"%1\" is not understood: it is o, n, e or b (None, NS, "
                                           "EW, All).")
                                .arg(printable(p.value, QuotedChars))};
            } else if (given(p, &vulnerabilityLine, "vulnerability")) {
                vulnerability = read;
                used[i] = true;
            }
        } else if (key == QLatin1String("ah")) {
            const QRegularExpressionMatch match = boardHeading.match(p.value);
            if (match.hasMatch() && match.captured(1).toInt() > 0 && given(p, &headingLine, "heading")) {
                heading = match.captured(1).toInt();
                used[i] = true;
            }
        } else if (key == QLatin1String("rh") || key == QLatin1String("st") || key == QLatin1String("pg")) {
            used[i] = p.value.trimmed().isEmpty();
        } else if (key == QLatin1String("pn")) {
            // Four names, or eight for a match record's two rooms; other
            // counts are taken as far as they go, and kept as written.
            const QStringList read = p.value.split(u',');
            const bool whole = read.size() == 4 || read.size() == 8;
            if (whole ? given(p, &namesLine, "names") : names.isEmpty()) {
                names = read;
                used[i] = whole;
            }
        } else if (key == QLatin1String("qx")) {
            const QRegularExpressionMatch match = boardMarker.match(p.value);
            marker = match.hasMatch() ? match.captured(2).toInt() : 0;
            closedRoom = match.hasMatch() && match.captured(1).compare(QLatin1String("c"), Qt::CaseInsensitive) == 0;
        } else if (key == QLatin1String("mb")) {
            const auto call = callOfText(p.value);
            callsRead = callsRead && call.has_value();
            if (call)
                calls << *call;
            callPairs << i;
        } else if (key == QLatin1String("an") && !calls.isEmpty() && callPairs.last() == i - 1) {
            // An explanation; the call is alerted only when its "!" says so.
            calls.last().note = p.value;
            callPairs << i;
        } else if (key == QLatin1String("pc")) {
            const int card = Deck::cardOfText(p.value);
            cardsRead = cardsRead && card != 0;
            cards << card;
            cardPairs << i;
        } else if (key == QLatin1String("mc")) {
            bool ok = false;
            const int tricks = p.value.trimmed().toInt(&ok);
            if (ok && tricks >= 0 && tricks <= Deck::HandSize) {
                claim = tricks;
                claimPair = i;
            }
        }
    }

    *number = heading > 0 ? heading : marker > 0 ? marker : *number + 1;
    // A match record gives the names of both rooms once, for every board.
    if (names.size() == 8)
        *roomNames = names;
    if (names.isEmpty() && !roomNames->isEmpty())
        names = *roomNames;
    if (names.size() == 8)
        names = names.mid(closedRoom ? 4 : 0, 4);

    const int dealer = deal && deal->dealer ? deal->dealer : Deck::dealerOfBoard(*number);
    const Deal dealt = deal ? deal->deal : Deal();
    QString sections;
    std::optional<Contract> contract;
    if (!calls.isEmpty() && callsRead) {
        contract = contractOf(calls, dealer);
        QStringList words;
        QString notes;
        int noteCount = 0;
        for (const Call &call : std::as_const(calls)) {
            words << pbnCall(call);
            if (call.alerted) {
                ++noteCount;
                words.last() += QStringLiteral(" =%1=").arg(noteCount);
                notes += tagLine(QStringLiteral("Note"), QStringLiteral("%1:%2").arg(noteCount).arg(
                                                             call.note.isEmpty() ? QStringLiteral("Alert") : call.note));
            } else if (!call.note.isEmpty()) {
                // Commentary cannot hold its closing brace.
                words.last() += QStringLiteral(" {%1}").arg(QString(call.note).replace(u'}', u')'));
            }
        }
        if (!contract)
            words << QStringLiteral("*");
        sections += tagLine(QStringLiteral("Auction"), Deck::seatLetter(dealer)) + wordLines(words, 4) + notes;
        for (qsizetype i : std::as_const(callPairs))
            used[i] = true;
    }
    std::optional<int> result;
    if (!cards.isEmpty() && cardsRead && contract && !contract->passedOut() && deal && dealt.isComplete()
        && cards.size() <= Deck::CardCount) {
        std::optional<int> tricks;
        if (const auto play = playSection(cards, *contract, dealt, &tricks)) {
            sections += *play;
            for (qsizetype i : std::as_const(cardPairs))
                used[i] = true;
            result = tricks;
        }
    }
    if (claim && contract && !contract->passedOut()) {
        result = claim;
        used[claimPair] = true;
    }

    // What was not used stays with the board as commentary.
    QString kept;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (!used[i])
            kept += pairs[i].written;
    }
    if (!kept.isEmpty())
        sections += kept.contains(u'}') ? QStringLiteral("; ") + kept + Crlf : u'{' + kept + u'}' + Crlf;

    const QString unknown = QStringLiteral("?");
    auto name = [&](int seat) {
        const QString given = names.value(seatsAfter(Deck::South, seat)).trimmed();
        return given.isEmpty() ? unknown : given;
    };
    const bool played = contract && !contract->passedOut();
    return RecordBoard::ofTags(
        {{QStringLiteral("Event"), unknown},
         {QStringLiteral("Site"), unknown},
         {QStringLiteral("Date"), QStringLiteral("????.??.??")},
         {QStringLiteral("Board"), QString::number(*number)},
         {QStringLiteral("West"), name(Deck::West)},
         {QStringLiteral("North"), name(Deck::North)},
         {QStringLiteral("East"), name(Deck::East)},
         {QStringLiteral("South"), name(Deck::South)},
         {QStringLiteral("Dealer"), Deck::seatLetter(dealer)},
         {QStringLiteral("Vulnerable"),
          Deck::vulnerabilityWord(vulnerability.value_or(Deck::vulnerabilityOfBoard(*number)))},
         {QStringLiteral("Deal"), Pbn::formatDealValue(dealt, dealer)},
         {QStringLiteral("Scoring"), unknown},
         {QStringLiteral("Declarer"), played ? Deck::seatLetter(contract->declarer) : unknown},
         {QStringLiteral("Contract"), contract ? contractText(*contract) : unknown},
         {QStringLiteral("Result"), played && result ? QString::number(*result) : unknown}},
        sections, Crlf);
}

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

}

Reader::Reader(QList<PbnFile::Problem> &problems, Take take)
    : m_problems(problems)
    , m_take(std::move(take))
{
}

bool Reader::feed(QByteArrayView utf8)
{
    if (m_stopped)
        return false;
    m_text.remove(0, m_pos);
    m_pos = 0;
    m_text.append(utf8);
    // A pair ends only at a pipe or a line break: a long one is looked
    // through once, not again with every piece.
    if (utf8.contains('|') || utf8.contains('\n') || utf8.contains('\r'))
        readPairs(false);
    return !m_stopped;
}

void Reader::finish()
{
    if (m_stopped)
        return;
    readPairs(true);
    // Without a deal anywhere the text is no LIN: nothing is made of it.
    if (!m_stopped && m_sawDeal && !m_current.isEmpty())
        takeBoard(std::exchange(m_current, {}));
}

// Splits the text into pairs. A value ends at its pipe or, when the pipe
// was left out, at the end of its line. A pair is read only once its end
// has come: more text may follow.
void Reader::readPairs(bool last)
{
    const QByteArrayView text(m_text);
    const qsizetype n = text.size();
    auto isLineEnd = [&](qsizetype at) { return text.at(at) == '\n' || text.at(at) == '\r'; };
    while (m_pos < n && !m_stopped) {
        if (isLineEnd(m_pos)) {
            if (text.at(m_pos) == '\r') {
                if (m_pos + 1 >= n && !last)
                    return;
                if (m_pos + 1 < n && text.at(m_pos + 1) == '\n')
                    ++m_pos;
            }
            ++m_pos;
            ++m_line;
            continue;
        }
        if (isBlankByte(text.at(m_pos))) {
            ++m_pos;
            continue;
        }
        const qsizetype start = m_pos;
        qsizetype p = start;
        while (p < n && text.at(p) != '|' && !isLineEnd(p))
            ++p;
        if (p >= n && !last)
            return;
        Pair pair;
        pair.line = m_line;
        if (p >= n || text.at(p) != '|') {
            pair.written = QString::fromUtf8(text.sliced(start, p - start));
            m_pos = p;
            addPair(std::move(pair));
            continue;
        }
        const qsizetype keyEnd = p++;
        while (p < n && text.at(p) != '|' && !isLineEnd(p))
            ++p;
        if (p >= n && !last)
            return;
        pair.key = QString::fromUtf8(text.sliced(start, keyEnd - start)).trimmed().toLower();
        pair.value = QString::fromUtf8(text.sliced(keyEnd + 1, p - keyEnd - 1));
        if (p < n && text.at(p) == '|')
            ++p;
        pair.written = QString::fromUtf8(text.sliced(start, p - start));
        if (!pair.written.endsWith(u'|'))
            pair.written += u'|';
        m_pos = p;
        addPair(std::move(pair));
    }
}

// Splits the pairs into boards. A board starts at "qx" (the board marker of
// match records) and at a second deal; the names and title written before a
// deal belong to it, as do the pairs on its own line.
void Reader::addPair(Pair &&p)
{
    auto startNext = [&](qsizetype from) {
        QList<Pair> board = m_current.mid(0, from);
        m_current = m_current.mid(from);
        m_dealAt = -1;
        m_played = false;
        for (const Pair &left : std::as_const(m_current))
            m_played = m_played || left.key == QLatin1String("mb") || left.key == QLatin1String("pc");
        takeBoard(std::move(board));
    };
    if (p.key == QLatin1String("qx") && (m_dealAt >= 0 || m_played)) {
        startNext(m_current.size());
    } else if (p.key == QLatin1String("md") && m_dealAt >= 0) {
        qsizetype from = m_current.size();
        if (p.line > m_current[m_dealAt].line) {
            while (from > m_dealAt + 1 && m_current[from - 1].line == p.line)
                --from;
        }
        static const QStringList opening = {QStringLiteral("pn"), QStringLiteral("st"), QStringLiteral("qx")};
        while (from > m_dealAt + 1 && opening.contains(m_current[from - 1].key))
            --from;
        startNext(from);
    }
    if (p.key == QLatin1String("md")) {
        m_dealAt = m_current.size();
        m_sawDeal = true;
    }
    m_played = m_played || p.key == QLatin1String("mb") || p.key == QLatin1String("pc");
    m_current << std::move(p);
}

void Reader::takeBoard(QList<Pair> pairs)
{
    if (pairs.isEmpty() || m_stopped)
        return;
    if (!m_take(boardOf(pairs, &m_number, &m_roomNames, m_problems)))
        m_stopped = true;
}

int dealerDigit(int seat)
{
    for (int i = 0; i < 4; ++i) {
        if (LinOrder[i] == seat)
            return i + 1;
    }
    return 0;
}

int seatOfDealerDigit(int digit)
{
    return digit >= 1 && digit <= 4 ? LinOrder[digit - 1] : 0;
}

QString boardToLin(const RecordBoard &board, QStringList *leftOut)
{
    QString lin;
    QStringList names;
    bool named = false;
    for (int seat : LinOrder) {
        QString name = board.value(Deck::seatName(seat)).trimmed();
        if (name == QLatin1String("?"))
            name.clear();
        // The names are separated by commas.
        name.replace(u',', u' ');
        named = named || !name.isEmpty();
        names << name;
    }
    if (named)
        lin += pair("pn", names.join(u','));
    if (const auto deal = board.deal()) {
        QStringList hands;
        for (int seat : LinOrder)
            hands << linHand(*deal, seat);
        lin += pair("md", QString::number(dealerDigit(board.dealer())) + hands.join(u','));
    }
    if (board.number() > 0)
        lin += pair("ah", QStringLiteral("Board %1").arg(board.number()));
    static const char *const Vulnerable[] = {"o", "n", "e", "b"};
    lin += pair("sv", QString::fromLatin1(Vulnerable[int(board.vulnerability())]));
    const QString auction = auctionPairs(board, leftOut);
    const QString play = playPairs(board, leftOut);
    lin += auction;
    if (!auction.isEmpty() && !play.isEmpty())
        lin += pair("pg", QString());
    lin += play;
    return lin;
}

QString handRecordToLin(const HandRecord &record, QStringList *leftOut)
{
    QString text;
    for (const RecordBoard &board : record.boards) {
        // Its pairs would join the board before it when read.
        if (!board.deal()) {
            if (leftOut)
                *leftOut << QStringLiteral("%1 has no deal: no LIN line is written for it.").arg(boardName(board));
            continue;
        }
        text += boardToLin(board, leftOut) + u'\n';
    }
    return text;
}

ReadResult readLin(const QString &text)
{
    RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Lin, text.toUtf8());
    return ReadResult{std::move(read.record), std::move(read.problems), std::move(read.error)};
}

QUrl handviewerUrl(const RecordBoard &board)
{
    const QByteArray encoded = QUrl::toPercentEncoding(boardToLin(board));
    return QUrl::fromEncoded(HandviewerAddress.toLatin1() + encoded, QUrl::StrictMode);
}

}

// Implemented here, beside the reading of a board's sections that LIN
// writing shares.
namespace RecordedPlay {

using namespace Lin;

std::optional<Contract> contract(const RecordBoard &board)
{
    const QString written = board.value(QStringLiteral("Contract")).trimmed();
    const int declarer = Deck::seatOfLetter(board.value(QStringLiteral("Declarer")));
    if (trumpOfContract(written) && declarer) {
        if (const auto contract = Deck::parseContract(written + u' ' + Deck::seatLetter(declarer)))
            return contract;
    }
    return auctionContract(board);
}

QList<int> cards(const RecordBoard &board, int trump, QString *stoppedAt)
{
    QList<int> cards;
    const QList<RecordBoard::Tag> tags = board.tags();
    const qsizetype tag = tagIndex(tags, QStringLiteral("Play"));
    if (tag < 0)
        return cards;
    const int openingLeader = Deck::seatOfLetter(tags[tag].value);
    if (!openingLeader)
        return cards;
    QList<int> entries;   // by seat from the opening leader; 0 for "-"
    for (const QString &word : sectionWords(board, tag)) {
        if (word == QLatin1String("*"))
            break;
        if (word.startsWith(u'$') || word == QLatin1String("+") || isCommentary(word) || isAnnotation(word)
            || (word.startsWith(u'=') && word.endsWith(u'=')))
            continue;
        if (word == QLatin1String("-")) {
            entries << 0;
            continue;
        }
        const int card = Deck::cardOfText(withoutSuffix(word));
        if (!card) {
            if (stoppedAt)
                *stoppedAt = word;
            break;
        }
        entries << card;
    }
    int leader = openingLeader;
    for (qsizetype first = 0; first < entries.size(); first += 4) {
        std::array<int, 4> played{};
        std::array<int, 4> seats{};
        int seat = leader;
        int count = 0;
        for (int i = 0; i < 4; ++i, seat = nextSeat(seat)) {
            const qsizetype at = first + seatsAfter(openingLeader, seat);
            const int card = at < entries.size() ? entries[at] : 0;
            if (!card)
                break;
            played[i] = card;
            seats[i] = seat;
            cards << card;
            ++count;
        }
        if (count < 4)
            break;
        leader = seats[Deck::trickWinner(played, trump)];
    }
    return cards;
}

QString section(const CardPlay &play)
{
    std::optional<int> declarerTricks;
    const Contract contract{1, play.strain(), play.declarer()};
    return playSection(play.played(), contract, play.deal(), &declarerTricks).value_or(QString());
}

RecordBoard withPlay(const RecordBoard &board, const CardPlay &play)
{
    RecordBoard shared = board;
    std::optional<Contract> contract = RecordedPlay::contract(board);
    const bool sameContract = contract && contract->strain == play.strain() && contract->declarer == play.declarer();
    if (!sameContract) {
        // The contract played is the one the play is against; its level
        // stays the board's when only that is unknown.
        Contract played{contract ? contract->level : 1, play.strain(), play.declarer()};
        shared.setValue(QStringLiteral("Contract"), contractText(played));
        shared.setValue(QStringLiteral("Declarer"), Deck::seatLetter(play.declarer()));
        // An auction the hand viewer can follow: passes up to declarer,
        // the contract, and three passes.
        QStringList calls;
        for (int seat = shared.dealer(); seat != play.declarer(); seat = nextSeat(seat))
            calls << QStringLiteral("Pass");
        calls << Deck::bidText(played.level, played.strain) << QStringLiteral("Pass") << QStringLiteral("Pass")
              << QStringLiteral("Pass");
        shared.setTagWithSection(QStringLiteral("Auction"), Deck::seatLetter(shared.dealer()), {calls.join(u' ')});
    }
    const QStringList lines = section(play).split(Crlf, Qt::SkipEmptyParts);
    shared.setTagWithSection(QStringLiteral("Play"), Deck::seatLetter(Deck::leftHandOpponent(play.declarer())),
                             lines.mid(1));
    return shared;
}

}

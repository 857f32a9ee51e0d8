#include "lin.h"

#include "contract.h"
#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace Lin {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString HandviewerAddress = QStringLiteral("https://www.bridgebase.com/tools/handviewer.html?lin=");
const char RankLetters[] = "AKQJT98765432";
using Deck::NoTrump;
using Deck::nextSeat;
using Deck::sameSide;
using Deck::seatsAfter;
// LIN lists the hands from South, clockwise.
const int LinOrder[4] = {Deck::South, Deck::West, Deck::North, Deck::East};

// The suit of a letter S, H, D or C in either case; -1 for any other
// character.
int suitOfLetter(QChar letter)
{
    switch (letter.unicode()) {
    case 'S': case 's': return 0;
    case 'H': case 'h': return 1;
    case 'D': case 'd': return 2;
    case 'C': case 'c': return 3;
    default: return -1;
    }
}

QString cardText(int card)
{
    return QString(Deck::suitLetter(Deck::suitOfCard(card))) + QLatin1Char(RankLetters[Deck::rankOfCard(card) - 1]);
}

// "SA", "h10", "DT": the card, 0 when the text is none.
int cardOfText(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 2)
        return 0;
    const int suit = suitOfLetter(text.at(0));
    if (suit < 0)
        return 0;
    const QStringView rankText = text.mid(1);
    int rank = 0;
    if (rankText == u"10") {
        rank = 5;
    } else if (rankText.size() == 1) {
        const char c = rankText.at(0).toUpper().toLatin1();
        const char *found = c ? std::strchr(RankLetters, c) : nullptr;
        rank = found ? int(found - RankLetters) + 1 : 0;
    }
    return rank ? Deck::cardNumber(suit, rank) : 0;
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
    call.strain = strain.startsWith(u'n') ? NoTrump : suitOfLetter(strain.at(0));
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
    return strain.startsWith(u'N') ? NoTrump : suitOfLetter(strain.at(0));
}

// Which of the four cards, in the order played, takes the trick.
int trickWinner(const std::array<int, 4> &cards, int trump)
{
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        const int suit = Deck::suitOfCard(cards[i]);
        const int bestSuit = Deck::suitOfCard(cards[best]);
        const bool higher = Deck::rankOfCard(cards[i]) < Deck::rankOfCard(cards[best]);
        if (suit == bestSuit ? higher : suit == trump)
            best = i;
    }
    return best;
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
                hand += QLatin1Char(RankLetters[rank - 1]);
        }
    }
    return hand;
}

// The words of a section: what follows the tag up to the next tag, without
// commentary and comments.
QStringList sectionWords(const RecordBoard &board, qsizetype tagIndex)
{
    const QList<RecordBoard::Tag> &tags = board.tags();
    const qsizetype start = tags[tagIndex].end;
    const qsizetype end = tagIndex + 1 < tags.size() ? tags[tagIndex + 1].start : board.text().size();
    const QString text = board.text().mid(start, end - start);
    QString plain;
    bool commentary = false;
    bool comment = false;
    for (QChar c : text) {
        if (commentary) {
            commentary = c != u'}';
        } else if (comment) {
            comment = c != u'\n' && c != u'\r';
            if (!comment)
                plain += u' ';
        } else if (c == u'{') {
            commentary = true;
            plain += u' ';
        } else if (c == u';') {
            comment = true;
        } else {
            plain += c;
        }
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return plain.split(blanks, Qt::SkipEmptyParts);
}

qsizetype tagIndex(const RecordBoard &board, const QString &name)
{
    const QList<RecordBoard::Tag> &tags = board.tags();
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tags[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The texts of the [Note "n:text"] tags that follow a section's tag.
QString noteOf(const RecordBoard &board, qsizetype sectionTag, const QString &number)
{
    const QList<RecordBoard::Tag> &tags = board.tags();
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

// The calls of the board's auction section as LIN pairs; nothing when the
// board has none, the auction does not start with the dealer, or a word of
// it is not understood: a half-read auction would mislead.
QString auctionPairs(const RecordBoard &board)
{
    const qsizetype tag = tagIndex(board, QStringLiteral("Auction"));
    if (tag < 0 || Deck::seatOfLetter(board.value(QStringLiteral("Auction"))) != board.dealer())
        return {};
    QList<Call> calls;
    for (const QString &word : sectionWords(board, tag)) {
        if (word == QLatin1String("*"))
            break;
        if (word.startsWith(u'$') || word == QLatin1String("+") || word == QLatin1String("-"))
            continue;
        if (word.size() > 2 && word.startsWith(u'=') && word.endsWith(u'=')) {
            if (!calls.isEmpty()) {
                calls.last().alerted = true;
                calls.last().note = noteOf(board, tag, word.mid(1, word.size() - 2));
            }
            continue;
        }
        if (word.compare(QLatin1String("AP"), Qt::CaseInsensitive) == 0) {
            calls << Call() << Call() << Call();
            continue;
        }
        const auto call = callOfText(withoutSuffix(word));
        if (!call)
            return {};
        calls << *call;
    }
    QString pairs;
    for (const Call &call : calls) {
        pairs += pair("mb", linCall(call) + (call.alerted ? QStringLiteral("!") : QString()));
        if (!call.note.isEmpty())
            pairs += pair("an", call.note);
    }
    return pairs;
}

// The cards of the board's play section as LIN pairs, in the order played.
// The section lists each trick by seat from the opening leader, so the
// order comes from who won the trick before, which needs the contract's
// trumps.
QString playPairs(const RecordBoard &board)
{
    const qsizetype tag = tagIndex(board, QStringLiteral("Play"));
    const int openingLeader = Deck::seatOfLetter(board.value(QStringLiteral("Play")));
    const auto trump = trumpOfContract(board.value(QStringLiteral("Contract")));
    if (tag < 0 || !openingLeader || !trump)
        return {};
    QList<int> entries;   // by seat from the opening leader; 0 for "-"
    for (const QString &word : sectionWords(board, tag)) {
        if (word == QLatin1String("*"))
            break;
        if (word.startsWith(u'$') || word == QLatin1String("+") || (word.startsWith(u'=') && word.endsWith(u'=')))
            continue;
        if (word == QLatin1String("-")) {
            entries << 0;
            continue;
        }
        const int card = cardOfText(withoutSuffix(word));
        if (!card)
            return {};
        entries << card;
    }
    QString pairs;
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
            pairs += pair("pc", cardText(card));
            ++count;
        }
        if (count < 4)
            break;
        leader = seats[trickWinner(played, *trump)];
    }
    return pairs;
}

// --- Reading -----------------------------------------------------------

struct Pair {
    QString key;       // lower case, trimmed; empty for text that is no pair
    QString written;   // the pair as the file has it
    QString value;
    int line = 0;
};

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Splits the text into pairs. A value ends at its pipe or, when the pipe
// was left out, at the end of its line.
QList<Pair> pairsOf(const QString &text)
{
    QList<Pair> pairs;
    qsizetype pos = 0;
    int line = 1;
    const qsizetype n = text.size();
    auto skipLineEnd = [&] {
        if (text.at(pos) == u'\r' && pos + 1 < n && text.at(pos + 1) == u'\n')
            ++pos;
        ++pos;
        ++line;
    };
    while (pos < n) {
        if (isLineEnd(text.at(pos))) {
            skipLineEnd();
            continue;
        }
        if (text.at(pos).isSpace()) {
            ++pos;
            continue;
        }
        Pair p;
        p.line = line;
        const qsizetype start = pos;
        while (pos < n && text.at(pos) != u'|' && !isLineEnd(text.at(pos)))
            ++pos;
        if (pos >= n || text.at(pos) != u'|') {
            p.written = text.mid(start, pos - start);
            pairs << p;
            continue;
        }
        p.key = text.mid(start, pos - start).trimmed().toLower();
        ++pos;
        const qsizetype valueStart = pos;
        while (pos < n && text.at(pos) != u'|' && !isLineEnd(text.at(pos)))
            ++pos;
        p.value = text.mid(valueStart, pos - valueStart);
        if (pos < n && text.at(pos) == u'|')
            ++pos;
        p.written = text.mid(start, pos - start);
        if (!p.written.endsWith(u'|'))
            p.written += u'|';
        pairs << p;
    }
    return pairs;
}

// Splits the pairs into boards. A board starts at "qx" (the board marker of
// match records) and at a second deal; the names and title written before a
// deal belong to it, as do the pairs on its own line.
QList<QList<Pair>> boardsOf(const QList<Pair> &pairs)
{
    QList<QList<Pair>> boards;
    QList<Pair> current;
    qsizetype dealAt = -1;
    bool played = false;
    auto startNext = [&](qsizetype from) {
        boards << current.mid(0, from);
        current = current.mid(from);
        dealAt = -1;
        played = false;
        for (const Pair &p : std::as_const(current))
            played = played || p.key == QLatin1String("mb") || p.key == QLatin1String("pc");
    };
    for (const Pair &p : pairs) {
        if (p.key == QLatin1String("qx") && (dealAt >= 0 || played)) {
            startNext(current.size());
        } else if (p.key == QLatin1String("md") && dealAt >= 0) {
            qsizetype from = current.size();
            if (p.line > current[dealAt].line) {
                while (from > dealAt + 1 && current[from - 1].line == p.line)
                    --from;
            }
            static const QStringList opening = {QStringLiteral("pn"), QStringLiteral("st"), QStringLiteral("qx")};
            while (from > dealAt + 1 && opening.contains(current[from - 1].key))
                --from;
            startNext(from);
        }
        if (p.key == QLatin1String("md"))
            dealAt = current.size();
        played = played || p.key == QLatin1String("mb") || p.key == QLatin1String("pc");
        current << p;
    }
    if (!current.isEmpty())
        boards << current;
    return boards;
}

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
        const int letter = suitOfLetter(c);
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
        read.error = QStringLiteral("The deal \"%1\" gives %2 hands; LIN gives four at most.").arg(value).arg(hands.size());
        return read;
    }
    QStringList pbn;
    for (qsizetype i = 0; i < 4; ++i) {
        const auto hand = pbnHand(hands.value(i));
        if (!hand) {
            read.error = QStringLiteral("%1's hand \"%2\" has cards before its first suit letter.")
                             .arg(Deck::seatName(LinOrder[i]), hands.value(i));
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

std::optional<Deck::Vulnerability> vulnerabilityOfLin(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("o") || v == QLatin1String("0") || v == QLatin1String("-") || v == QLatin1String("none"))
        return Deck::Vulnerability::None;
    if (v == QLatin1String("n") || v == QLatin1String("ns"))
        return Deck::Vulnerability::NS;
    if (v == QLatin1String("e") || v == QLatin1String("ew"))
        return Deck::Vulnerability::EW;
    if (v == QLatin1String("b") || v == QLatin1String("both") || v == QLatin1String("all"))
        return Deck::Vulnerability::All;
    return std::nullopt;
}

QString tagLine(const QString &name, const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'[' + name + QStringLiteral(" \"") + escaped + QStringLiteral("\"]") + Crlf;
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
            leader = seats[trickWinner(played, contract.strain)];
            tricks += sameSide(leader, contract.declarer) ? 1 : 0;
        }
    }
    if (cards.size() == 4 * Deck::HandSize)
        *declarerTricks = tricks;
    else
        lines << QStringLiteral("*");
    return tagLine(QStringLiteral("Play"), Deck::seatLetter(openingLeader)) + lines.join(Crlf) + Crlf;
}

// One board's pairs as the text of a PBN board.
QString boardText(const QList<Pair> &pairs, int fallbackNumber, int *number, QList<PbnFile::Problem> &problems)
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
    static const QRegularExpression boardHeading(QStringLiteral("^\\s*board\\s+(\\d+)\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression boardMarker(QStringLiteral("^\\s*[oc]?(\\d+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);

    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const Pair &p = pairs[i];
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
            vulnerability = vulnerabilityOfLin(p.value);
            used[i] = vulnerability.has_value();
        } else if (key == QLatin1String("ah")) {
            const QRegularExpressionMatch match = boardHeading.match(p.value);
            heading = match.hasMatch() ? match.captured(1).toInt() : 0;
            used[i] = heading > 0;
        } else if (key == QLatin1String("rh") || key == QLatin1String("st") || key == QLatin1String("pg")) {
            used[i] = p.value.trimmed().isEmpty();
        } else if (key == QLatin1String("pn")) {
            names = p.value.split(u',');
            used[i] = names.size() == 4;
        } else if (key == QLatin1String("qx")) {
            const QRegularExpressionMatch match = boardMarker.match(p.value);
            marker = match.hasMatch() ? match.captured(1).toInt() : 0;
        } else if (key == QLatin1String("mb")) {
            const auto call = callOfText(p.value);
            callsRead = callsRead && call.has_value();
            if (call)
                calls << *call;
            callPairs << i;
        } else if (key == QLatin1String("an") && !calls.isEmpty() && callPairs.last() == i - 1) {
            calls.last().note = p.value;
            calls.last().alerted = true;
            callPairs << i;
        } else if (key == QLatin1String("pc")) {
            const int card = cardOfText(p.value);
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

    *number = heading > 0 ? heading : marker > 0 ? marker : fallbackNumber;
    const Deal dealt = deal ? deal->deal : Deal();
    RecordBoard board = RecordBoard::fresh(*number, dealt, Crlf);
    if (deal && deal->dealer) {
        board.setDealer(deal->dealer);
        board.setDeal(dealt);
    }
    if (vulnerability)
        board.setVulnerability(*vulnerability);
    for (qsizetype i = 0; i < names.size() && i < 4; ++i) {
        if (!names[i].trimmed().isEmpty())
            board.setValue(Deck::seatName(LinOrder[i]), names[i].trimmed());
    }

    QString sections;
    std::optional<Contract> contract;
    if (!calls.isEmpty() && callsRead) {
        contract = contractOf(calls, board.dealer());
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
            }
        }
        if (!contract)
            words << QStringLiteral("*");
        sections += tagLine(QStringLiteral("Auction"), Deck::seatLetter(board.dealer())) + wordLines(words, 4) + notes;
        for (qsizetype i : std::as_const(callPairs))
            used[i] = true;
        if (contract) {
            board.setValue(QStringLiteral("Contract"), contractText(*contract));
            if (!contract->passedOut())
                board.setValue(QStringLiteral("Declarer"), Deck::seatLetter(contract->declarer));
        }
    }
    if (!cards.isEmpty() && cardsRead && contract && !contract->passedOut() && deal && dealt.isComplete()
        && cards.size() <= Deck::CardCount) {
        std::optional<int> tricks;
        if (const auto play = playSection(cards, *contract, dealt, &tricks)) {
            sections += *play;
            for (qsizetype i : std::as_const(cardPairs))
                used[i] = true;
            if (tricks && !claim)
                board.setValue(QStringLiteral("Result"), QString::number(*tricks));
        }
    }
    if (claim && contract && !contract->passedOut()) {
        board.setValue(QStringLiteral("Result"), QString::number(*claim));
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

    QString text = board.text();
    text.chop(Crlf.size());   // the empty line that ends the board comes last
    return text + sections + Crlf;
}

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

bool isLinPath(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("lin"), Qt::CaseInsensitive) == 0;
}

QString boardToLin(const RecordBoard &board)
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
    const QString auction = auctionPairs(board);
    const QString play = playPairs(board);
    lin += auction;
    if (!auction.isEmpty() && !play.isEmpty())
        lin += pair("pg", QString());
    lin += play;
    return lin;
}

QString handRecordToLin(const HandRecord &record)
{
    QString text;
    for (const RecordBoard &board : record.boards)
        text += boardToLin(board) + u'\n';
    return text;
}

ReadResult readLin(const QString &text)
{
    ReadResult result;
    const QList<Pair> pairs = pairsOf(text);
    const bool anyDeal = std::any_of(pairs.begin(), pairs.end(), [](const Pair &p) { return p.key == QLatin1String("md"); });
    if (!anyDeal) {
        result.error = QStringLiteral("There is no deal in LIN form (\"md|\") in the text.");
        return result;
    }
    const HandRecord fresh = HandRecord::fresh();
    QString pbn = fresh.header;
    int number = 0;
    for (const QList<Pair> &board : boardsOf(pairs))
        pbn += boardText(board, number + 1, &number, result.problems);
    PbnFile::ReadResult read = PbnFile::parse(pbn.toUtf8());
    result.record = read.record;
    // The PBN is ours; a problem reading it back is a fault of this reader,
    // told all the same rather than hidden.
    result.problems << read.problems;
    return result;
}

ReadResult readFile(const QString &path)
{
    ReadResult result;
    QByteArray bytes;
    result.error = PbnFile::readBytes(path, bytes);
    if (!result.error.isEmpty())
        return result;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    result = readLin(text);
    if (!result.ok())
        result.error = QStringLiteral("The file \"%1\" holds no deal in LIN form (no \"md|\").")
                           .arg(QDir::toNativeSeparators(path));
    return result;
}

QUrl handviewerUrl(const RecordBoard &board)
{
    const QByteArray encoded = QUrl::toPercentEncoding(boardToLin(board));
    return QUrl::fromEncoded(HandviewerAddress.toLatin1() + encoded, QUrl::StrictMode);
}

}

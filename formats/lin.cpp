#include "lin.h"

#include "auction.h"
#include "boardauction.h"
#include "call.h"
#include "cardplay.h"
#include "contract.h"
#include "pbnboard.h"
#include "pbnsection.h"
#include "pbntags.h"
#include "printable.h"
#include "recordedplay.h"

#include <QRegularExpression>
#include <array>
#include <optional>

namespace Lin {

namespace {

const QString HandviewerAddress = QStringLiteral("https://www.bridgebase.com/tools/handviewer.html?lin=");
using Deck::NoTrump;
using Deck::nextSeat;
using Deck::sameSide;
using Deck::seatsAfter;
// LIN lists the hands from South, clockwise.
const int LinOrder[4] = {Deck::South, Deck::West, Deck::North, Deck::East};

// A call as LIN writes it, a "!" after it for an alert.
std::optional<MadeCall> callOfText(QString text)
{
    MadeCall call;
    text = text.trimmed();
    while (text.endsWith(u'!')) {
        call.alerted = true;
        text.chop(1);
    }
    const std::optional<Call> read = Deck::readCall(text);
    if (!read)
        return std::nullopt;
    call.call = *read;
    return call;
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

// The strain of a [Contract] value such as "4S", "3NTX"; nothing for "Pass"
// or what is no contract.
std::optional<int> trumpOfContract(const QString &value)
{
    const Deck::ContractReading read = Deck::readContract(value, Deck::ContractForm::WithoutDeclarer);
    if (!read.ok() || read.contract->passedOut())
        return std::nullopt;
    return read.contract->strain;
}

// LIN's vulnerability letters, in the order of Deck::Vulnerability.
const char VulnerabilityLetters[] = "oneb";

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

// The board's auction as LIN can give it: nothing when the board has none,
// it does not start with the dealer, or a word of it is not understood or
// breaks the rules: a half-read auction would mislead. The annotations, which
// LIN cannot write, are told.
std::optional<Auction> linAuction(const RecordBoard &board, QStringList *leftOut)
{
    const BoardAuction::Reading reading = BoardAuction::read(board);
    if (!reading.present)
        return std::nullopt;
    if (!reading.ok()) {
        tell(leftOut, board, QStringLiteral("the auction is left out: %1").arg(reading.error));
        return std::nullopt;
    }
    if (reading.auction.dealer() != board.dealer())
        return std::nullopt;
    for (const BoardAuction::Kept &kept : reading.kept) {
        if (PbnSection::isAnnotation(kept.word)) {
            tell(leftOut, board,
                 QStringLiteral("the annotation \"%1\" of the auction has no LIN form and is left out.").arg(kept.word));
        }
    }
    return reading.auction;
}

// The calls of the board's auction section as LIN pairs.
QString auctionPairs(const RecordBoard &board, QStringList *leftOut)
{
    const auto auction = linAuction(board, leftOut);
    if (!auction)
        return {};
    QString pairs;
    for (const MadeCall &call : auction->calls()) {
        pairs += pair("mb", linCall(call.call) + (call.alerted ? QStringLiteral("!") : QString()));
        if (!call.explanation.isEmpty())
            pairs += pair("an", call.explanation);
    }
    return pairs;
}

// The contract the board's auction reaches; nothing without a whole
// auction, or when the board was passed out.
std::optional<Contract> auctionContract(const RecordBoard &board)
{
    const auto auction = linAuction(board, nullptr);
    const auto contract = auction ? auction->contract() : std::nullopt;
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
        pairs += pair("pc", Deck::cardCode(card));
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

// LIN's letters ("0" for none too), else the words of the other notations.
std::optional<Deck::Vulnerability> vulnerabilityOfLin(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("0"))
        return Deck::Vulnerability::None;
    const qsizetype letter = v.size() == 1 ? QLatin1String(VulnerabilityLetters).indexOf(v.at(0)) : -1;
    if (letter >= 0)
        return Deck::Vulnerability(letter);
    return Deck::vulnerabilityOfWord(v);
}

QString tagLine(const QString &name, const QString &value)
{
    return QString::fromUtf8(PbnTags::tagText(name, value)) + PbnTags::Crlf;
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
            line[seatsAfter(openingLeader, seat)] = Deck::cardCode(card);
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
    return tagLine(QStringLiteral("Play"), Deck::seatLetter(openingLeader)) + lines.join(PbnTags::Crlf) + PbnTags::Crlf;
}

// One board's pairs made into a PBN board: each pair is read into the part
// of the board it gives, then the board is written from what was read. The
// pairs not used stay with the board as commentary, so nothing is lost.
class BoardMaker {
public:
    BoardMaker(const QList<Reader::Pair> &pairs, QList<PbnFile::Problem> &problems)
        : m_pairs(pairs)
        , m_problems(problems)
        , m_used(pairs.size(), false)
    {
    }

    // `number` is the last board's number on the way in, this one's on the
    // way out; `roomNames` the eight names of a match record's two rooms,
    // kept from board to board.
    RecordBoard make(int *number, QStringList *roomNames)
    {
        for (qsizetype i = 0; i < m_pairs.size(); ++i)
            read(i);
        *number = m_heading > 0 ? m_heading : m_marker > 0 ? m_marker : *number + 1;
        takeRoomNames(roomNames);
        const int dealer = m_deal && m_deal->dealer ? m_deal->dealer : Deck::dealerOfBoard(*number);
        const Deal dealt = m_deal ? m_deal->deal : Deal();
        QString sections = auctionSection(dealer);
        sections += playSectionOf(dealt);
        takeClaim();
        sections += keptPairs();
        return RecordBoard::ofTags(PbnBoard::tags(roster(*number, dealer), Deck::holdingsOf(dealt)), sections, PbnTags::Crlf);
    }

private:
    void read(qsizetype i)
    {
        const QString &key = m_pairs[i].key;
        if (key == QLatin1String("md"))
            readDeal(i);
        else if (key == QLatin1String("sv"))
            readVulnerability(i);
        else if (key == QLatin1String("ah"))
            readHeading(i);
        else if (key == QLatin1String("rh") || key == QLatin1String("st") || key == QLatin1String("pg"))
            m_used[i] = m_pairs[i].value.trimmed().isEmpty();
        else if (key == QLatin1String("pn"))
            readNames(i);
        else if (key == QLatin1String("qx"))
            readMarker(i);
        else if (key == QLatin1String("mb"))
            readCall(i);
        else if (key == QLatin1String("an"))
            readExplanation(i);
        else if (key == QLatin1String("pc"))
            readCard(i);
        else if (key == QLatin1String("mc"))
            readClaim(i);
    }

    void problem(int line, const QString &text) { m_problems << PbnFile::Problem{line, text}; }

    // Whether the pair gives the board what it has not been given yet. The
    // line each was first given on is kept: a second one is told, not used,
    // since it belongs to another game.
    bool given(const Reader::Pair &p, int *line, const char *what)
    {
        if (*line == 0) {
            *line = p.line;
            return true;
        }
        problem(p.line, QStringLiteral("\"%1\" is not used: the board has its %2 from line %3.")
                            .arg(printable(p.written, QuotedChars), QLatin1String(what), QString::number(*line)));
        return false;
    }

    void readDeal(qsizetype i)
    {
        if (m_deal)
            return;
        ReadDeal read = dealOf(m_pairs[i].value);
        if (!read.error.isEmpty()) {
            problem(m_pairs[i].line, read.error);
            return;
        }
        m_deal = read;
        m_used[i] = true;
    }

    void readVulnerability(qsizetype i)
    {
        const Reader::Pair &p = m_pairs[i];
        const auto read = vulnerabilityOfLin(p.value);
        if (!read) {
            problem(p.line, QStringLiteral("The vulnerability \"%1\" is not understood: it is o, n, e or b (None, NS, "
                                           "EW, All).")
                                .arg(printable(p.value, QuotedChars)));
        } else if (given(p, &m_vulnerabilityLine, "vulnerability")) {
            m_vulnerability = read;
            m_used[i] = true;
        }
    }

    void readHeading(qsizetype i)
    {
        static const QRegularExpression boardHeading(QStringLiteral("^\\s*board\\s+(\\d+)\\s*$"),
                                                     QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = boardHeading.match(m_pairs[i].value);
        if (match.hasMatch() && match.captured(1).toInt() > 0 && given(m_pairs[i], &m_headingLine, "heading")) {
            m_heading = match.captured(1).toInt();
            m_used[i] = true;
        }
    }

    // Four names, or eight for a match record's two rooms; other counts are
    // taken as far as they go, and kept as written.
    void readNames(qsizetype i)
    {
        const QStringList read = m_pairs[i].value.split(u',');
        const bool whole = read.size() == 4 || read.size() == 8;
        if (whole ? given(m_pairs[i], &m_namesLine, "names") : m_names.isEmpty()) {
            m_names = read;
            m_used[i] = whole;
        }
    }

    // "o1", "c1": the board's number, in the open or the closed room.
    void readMarker(qsizetype i)
    {
        static const QRegularExpression boardMarker(QStringLiteral("^\\s*([oc]?)(\\d+)\\s*$"),
                                                    QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = boardMarker.match(m_pairs[i].value);
        m_marker = match.hasMatch() ? match.captured(2).toInt() : 0;
        m_closedRoom = match.hasMatch() && match.captured(1).compare(QLatin1String("c"), Qt::CaseInsensitive) == 0;
    }

    void readCall(qsizetype i)
    {
        const auto call = callOfText(m_pairs[i].value);
        m_callsRead = m_callsRead && call.has_value();
        if (call)
            m_calls << *call;
        m_callPairs << QList<qsizetype>{i};
    }

    // An explanation of the call just before; the call is alerted only when
    // its "!" says so.
    void readExplanation(qsizetype i)
    {
        if (m_calls.isEmpty() || m_callPairs.last().last() != i - 1)
            return;
        m_calls.last().explanation = m_pairs[i].value;
        m_callPairs.last() << i;
    }

    void readCard(qsizetype i)
    {
        m_cards << Deck::cardOfText(m_pairs[i].value);
        m_cardPairs << i;
    }

    void readClaim(qsizetype i)
    {
        bool ok = false;
        const int tricks = m_pairs[i].value.trimmed().toInt(&ok);
        if (ok && tricks >= 0 && tricks <= Deck::HandSize) {
            m_claim = tricks;
            m_claimPair = i;
        }
    }

    // A match record gives the names of both rooms once, for every board.
    void takeRoomNames(QStringList *roomNames)
    {
        if (m_names.size() == 8)
            *roomNames = m_names;
        if (m_names.isEmpty() && !roomNames->isEmpty())
            m_names = *roomNames;
        if (m_names.size() == 8)
            m_names = m_names.mid(m_closedRoom ? 4 : 0, 4);
    }

    // The [Auction] section and its notes; sets the contract when the
    // auction ends. A call the rules refuse is told, and it and the calls
    // after it stay as commentary.
    QString auctionSection(int dealer)
    {
        if (m_calls.isEmpty() || !m_callsRead)
            return {};
        const Auction::Reading read = Auction::fromCalls(m_calls, dealer);
        if (!read.ok()) {
            const Reader::Pair &p = m_pairs[m_callPairs[read.refusedAt].first()];
            problem(p.line, QStringLiteral("The auction stops at \"%1\", call %2: %3 The calls before it are read.")
                                .arg(printable(p.written, QuotedChars), QString::number(read.refusedAt + 1), read.error));
        }
        if (read.auction.isEmpty())
            return {};
        m_contract = read.auction.contract();
        for (qsizetype k = 0; k < read.auction.calls().size(); ++k) {
            for (qsizetype i : std::as_const(m_callPairs[k]))
                m_used[i] = true;
        }
        return tagLine(QStringLiteral("Auction"), Deck::seatLetter(dealer))
            + BoardAuction::sectionLines(read.auction).join(PbnTags::Crlf) + PbnTags::Crlf;
    }

    // The [Play] section: the cards in the order played, as far as each may
    // be played. The first that may not is told, and it and the cards after
    // it stay as commentary: a play past it would be a guess.
    QString playSectionOf(const Deal &dealt)
    {
        if (m_cards.isEmpty() || !m_contract || m_contract->passedOut() || !dealt.isComplete())
            return {};
        CardPlay play(dealt, m_contract->strain, m_contract->declarer);
        for (qsizetype k = 0; k < m_cards.size(); ++k) {
            const Reader::Pair &p = m_pairs[m_cardPairs[k]];
            const QString why = m_cards[k] ? play.whyNot(m_cards[k]) : QStringLiteral("That is no card.");
            if (!why.isEmpty()) {
                problem(p.line, QStringLiteral("The play stops at \"%1\", card %2: %3 The cards before it are read.")
                                    .arg(printable(p.written, QuotedChars), QString::number(k + 1), why));
                break;
            }
            play.play(m_cards[k]);
            m_used[m_cardPairs[k]] = true;
        }
        if (play.played().isEmpty())
            return {};
        return playSection(play.played(), *m_contract, dealt, &m_result).value_or(QString());
    }

    void takeClaim()
    {
        if (m_claim && m_contract && !m_contract->passedOut()) {
            m_result = m_claim;
            m_used[m_claimPair] = true;
        }
    }

    QString keptPairs() const
    {
        QString kept;
        for (qsizetype i = 0; i < m_pairs.size(); ++i) {
            if (!m_used[i])
                kept += m_pairs[i].written;
        }
        if (kept.isEmpty())
            return {};
        return kept.contains(u'}') ? QStringLiteral("; ") + kept + PbnTags::Crlf : u'{' + kept + u'}' + PbnTags::Crlf;
    }

    PbnBoard::Roster roster(int number, int dealer) const
    {
        PbnBoard::Roster roster;
        roster.board = QByteArray::number(number);
        for (int seat = Deck::North; seat <= Deck::South; ++seat) {
            const QString given = m_names.value(seatsAfter(Deck::South, seat)).trimmed();
            if (!given.isEmpty())
                roster.players[size_t(seat - 1)] = given.toUtf8();
        }
        roster.setConditions({dealer, m_vulnerability.value_or(Deck::vulnerabilityOfBoard(number))});
        const bool played = m_contract && !m_contract->passedOut();
        if (played)
            roster.declarer = Deck::seatLetter(m_contract->declarer).toLatin1();
        if (m_contract)
            roster.contract = Deck::contractCode(*m_contract).toLatin1();
        if (played && m_result)
            roster.result = QByteArray::number(*m_result);
        return roster;
    }

    const QList<Reader::Pair> &m_pairs;
    QList<PbnFile::Problem> &m_problems;
    QList<bool> m_used;

    std::optional<ReadDeal> m_deal;
    std::optional<Deck::Vulnerability> m_vulnerability;
    QStringList m_names;
    int m_heading = 0;
    int m_marker = 0;
    bool m_closedRoom = false;
    int m_vulnerabilityLine = 0;
    int m_headingLine = 0;
    int m_namesLine = 0;

    QList<MadeCall> m_calls;
    QList<QList<qsizetype>> m_callPairs;   // by call: its "mb" pair, then its "an"
    bool m_callsRead = true;
    QList<int> m_cards;         // 0 for a pair that is no card
    QList<qsizetype> m_cardPairs;
    std::optional<int> m_claim;
    qsizetype m_claimPair = -1;

    std::optional<Contract> m_contract;
    std::optional<int> m_result;
};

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
// match records) and at a second deal; the names, title and heading written
// just before either belong to the board it starts, as do the pairs on the
// line of its deal.
void Reader::addPair(Pair &&p)
{
    static const QStringList opening = {QStringLiteral("pn"), QStringLiteral("mn"), QStringLiteral("rh"),
                                        QStringLiteral("st"), QStringLiteral("qx")};
    auto openingFrom = [&](qsizetype from) {
        while (from > m_dealAt + 1 && opening.contains(m_current[from - 1].key))
            --from;
        return from;
    };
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
        startNext(openingFrom(m_current.size()));
    } else if (p.key == QLatin1String("md") && m_dealAt >= 0) {
        qsizetype from = m_current.size();
        if (p.line > m_current[m_dealAt].line) {
            while (from > m_dealAt + 1 && m_current[from - 1].line == p.line)
                --from;
        }
        startNext(openingFrom(from));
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
    if (!m_take(BoardMaker(pairs, m_problems).make(&m_number, &m_roomNames)))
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
    lin += pair("sv", QString(QLatin1Char(VulnerabilityLetters[int(board.vulnerability())])));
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

Deck::ContractReading readContract(const RecordBoard &board)
{
    auto unknown = [](const QString &value) { return value.isEmpty() || value == QLatin1String("?"); };
    const QString written = board.value(QStringLiteral("Contract")).trimmed();
    const std::optional<Contract> auction = auctionContract(board);
    if (unknown(written))
        return {auction, {}};
    Deck::ContractReading read = Deck::readContract(written, Deck::ContractForm::WithoutDeclarer);
    if (!read.ok() || read.contract->passedOut())
        return read;
    const QString declarer = board.value(QStringLiteral("Declarer")).trimmed();
    read.contract->declarer = Deck::seatOfLetter(declarer);
    if (read.contract->declarer)
        return read;
    // The auction may name the declarer the tag leaves out.
    if (auction && auction->level == read.contract->level && auction->strain == read.contract->strain)
        return {auction, {}};
    const QString contract = Deck::contractCode(*read.contract);
    read.contract.reset();
    read.error = unknown(declarer)
        ? QStringLiteral("the contract %1 has no declarer.").arg(contract)
        : QStringLiteral("the contract %1 has no declarer: \"%2\" is no seat.").arg(contract, printable(declarer, QuotedChars));
    return read;
}

std::optional<Contract> contract(const RecordBoard &board)
{
    const std::optional<Contract> read = readContract(board).contract;
    return read && !read->passedOut() ? read : std::nullopt;
}

QList<int> cards(const RecordBoard &board, int trump, QString *stoppedAt)
{
    QList<int> cards;
    const QList<RecordBoard::Tag> tags = board.tags();
    const qsizetype tag = PbnSection::tagIndex(tags, QStringLiteral("Play"));
    if (tag < 0)
        return cards;
    const int openingLeader = Deck::seatOfLetter(tags[tag].value);
    if (!openingLeader)
        return cards;
    QList<int> entries;   // by seat from the opening leader; 0 for "-"
    for (const PbnSection::Word &sectionWord : PbnSection::words(board, tags, tag)) {
        const QString &word = sectionWord.text;
        if (word == QLatin1String("*"))
            break;
        if (word.startsWith(u'$') || word == QLatin1String("+") || PbnSection::isCommentary(word)
            || PbnSection::isAnnotation(word) || !PbnSection::noteReference(word).isEmpty())
            continue;
        if (PbnSection::isNoEntry(word)) {
            entries << 0;
            continue;
        }
        const int card = Deck::cardOfText(PbnSection::withoutSuffix(word));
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
        // An auction the hand viewer can follow: passes up to declarer,
        // the contract, and three passes.
        Auction auction(shared.dealer());
        while (auction.toCall() != play.declarer())
            auction.add(Call());
        auction.add(Call::bid(played.level, played.strain));
        for (int pass = 0; pass < 3; ++pass)
            auction.add(Call());
        BoardAuction::write(shared, auction);
    }
    const QStringList lines = section(play).split(PbnTags::Crlf, Qt::SkipEmptyParts);
    shared.setTagWithSection(QStringLiteral("Play"), Deck::seatLetter(Deck::leftHandOpponent(play.declarer())),
                             lines.mid(1));
    return shared;
}

}

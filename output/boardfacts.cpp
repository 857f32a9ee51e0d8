/*
 * Words and data that every diagram shows about a board besides its drawing: captions, the seats
 * to leave out, the deal and double-dummy table with those seats taken away, commentary
 * paragraphs, a record's title and file name, and chosen board numbers. Hiding runs through
 * hiddenSeats, which joins the options' seats to the board's [Hidden] tag; shownDeal and
 * shownTrickTable both ask it, so a hidden hand's cards and the table go together. trickTable
 * reads the analysis tags once into a fixed row and column order, which spokenText then walks.
 * commentary scans the board's raw UTF-8 again with the PBN tag reader, so that braces inside tag
 * values open nothing.
 */
#include "boardfacts.h"

#include "analysistags.h"
#include "contract.h"
#include "pbndate.h"
#include "pbntags.h"

#include <QRegularExpression>
#include <QStringList>

namespace BoardFacts {

namespace {

// A tag value nobody filled in, as the PBN export writes it.
bool unknown(const QString &value)
{
    const QString v = value.trimmed();
    return v.isEmpty() || v == QLatin1String("#") || v.count(u'?') == v.size() - v.count(u'.');
}


// "contract (score)" when both are given, else whichever one is given, else empty.
QString parOf(const BoardAnalysis &analysis)
{
    const QString contract = analysis.parContract.trimmed();
    const QString score = analysis.optimumScore.trimmed();
    if (!contract.isEmpty() && !score.isEmpty())
        return QStringLiteral("%1 (%2)").arg(contract, score);
    return contract.isEmpty() ? score : contract;
}

}

QString boardCaption(const RecordBoard &board)
{
    // A number of 0 or below marks a deal outside any numbered board, as looseBoard makes it.
    return board.number() > 0 ? QStringLiteral("Board %1").arg(board.number()) : QString();
}

QString dealerCaption(const RecordBoard &board)
{
    return QStringLiteral("Dealer: %1").arg(Deck::seatName(board.dealer()));
}

QString vulnerabilityCaption(const RecordBoard &board)
{
    return QStringLiteral("Vul: %1").arg(Deck::vulnerabilityText(board.vulnerability()));
}

std::optional<SeatSet> seatsOfLetters(const QString &letters)
{
    SeatSet seats = 0;
    // Blanks and '-' are skipped, so "" and "-" give an empty set rather than nothing. Any other
    // character that seatOfLetter does not know fails the whole text.
    for (const QChar c : letters) {
        if (c.isSpace() || c == u'-')
            continue;
        const int seat = Deck::seatOfLetter(QString(c));
        if (!seat)
            return std::nullopt;
        seats |= seatBit(seat);
    }
    return seats;
}

SeatSet hiddenSeats(const RecordBoard &board, const DiagramOptions &options)
{
    // A tag that names no seats hides none: the cards show rather than a
    // board of nothing but names.
    return options.hidden | seatsOfLetters(board.value(QStringLiteral("Hidden"))).value_or(0);
}

std::optional<Deal> shownDeal(const RecordBoard &board, const DiagramOptions &options)
{
    std::optional<Deal> deal = board.deal();
    const SeatSet hidden = hiddenSeats(board, options);
    // In seatOfCard, 0 means the card belongs to no seat. A hidden seat's cards are set to 0,
    // which leaves the other hands whole.
    if (deal && hidden) {
        for (int &seat : deal->seatOfCard) {
            if (seat && (hidden & seatBit(seat)))
                seat = 0;
        }
    }
    return deal;
}

std::optional<TrickTable> shownTrickTable(const RecordBoard &board, const DiagramOptions &options)
{
    // The table tells about every hand, so one hidden seat from either source drops all of it.
    return hiddenSeats(board, options) ? std::nullopt : trickTable(board);
}

QStringList commentary(const RecordBoard &board)
{
    const QByteArray &text = board.utf8();
    QStringList paragraphs;
    QByteArray paragraph;
    PbnTags::State state;
    // One pass per line; the next line starts past the break that follows this line's end.
    for (qsizetype from = 0; from < text.size(); from = PbnTags::pastLineBreak(text, PbnTags::lineEnd(text, from))) {
        const qsizetype to = PbnTags::lineEnd(text, from);
        // What the tag reader passes over as tags, so that a brace in a
        // value opens nothing.
        QList<std::pair<qsizetype, qsizetype>> tags;
        // The tag reader runs on a copy of the state at the line's start. It records where each
        // tag it finds starts and ends, and where the line stops reading as tags. The real state
        // changes only through the brace handling below.
        qsizetype broken = to;
        PbnTags::State scan = state;
        PbnTags::scanLine(
            text, from, to, scan,
            [&tags](const PbnTags::Found &found) {
                tags.append({found.start, found.end});
                return true;
            },
            [&broken](const PbnTags::Broken &b) { broken = b.start; });
        // Outside commentary, a line that begins with '%' is a comment line and is passed over
        // whole.
        if (!state.inCommentary && from < to && text.at(from) == '%')
            continue;
        qsizetype i = from;
        while (i < to) {
            if (state.inCommentary) {
                // The search for '}' covers the whole text. A brace past this line's end counts as
                // none here, so the paragraph goes on from the next line, still in commentary.
                const qsizetype close = text.indexOf('}', i);
                const qsizetype end = close < 0 || close > to ? to : close;
                // The added blank folds the line break. simplified() later collapses runs of
                // blanks.
                paragraph += text.mid(i, end - i) + ' ';
                if (end == to)
                    break;
                state.inCommentary = false;
                paragraphs.append(QString::fromUtf8(paragraph).simplified());
                paragraph.clear();
                i = end + 1;
                continue;
            }
            // Outside commentary, ';' and the point where the tag reader stopped both end what
            // this line can contribute.
            if (i >= broken || text.at(i) == ';')
                break;
            // A tag that starts here is jumped over whole, so a '{' inside its value opens no
            // commentary.
            auto inTag = std::find_if(tags.begin(), tags.end(), [i](const auto &t) { return t.first == i; });
            if (inTag != tags.end()) {
                i = inTag->second;
                continue;
            }
            if (text.at(i) == '{')
                state.inCommentary = true;
            ++i;
        }
    }
    // Commentary still open at the end of the text is kept as the last paragraph.
    if (!paragraph.isEmpty())
        paragraphs.append(QString::fromUtf8(paragraph).simplified());
    // Empty braces simplify to an empty paragraph, which is dropped here.
    paragraphs.removeAll(QString());
    return paragraphs;
}

RecordBoard looseBoard(const Deal &deal, const BoardConditions &conditions)
{
    RecordBoard board = RecordBoard::fresh(0, deal, QStringLiteral("\n"));
    board.setDealer(conditions.dealer);
    board.setVulnerability(conditions.vulnerability);
    return board;
}

std::optional<TrickTable> trickTable(const RecordBoard &board)
{
    const std::optional<BoardAnalysis> analysis = AnalysisTags::read(board);
    if (!analysis)
        return std::nullopt;
    TrickTable table;
    // analysis->tricks is indexed [strain][seat]. It is turned into [row][column] in the seat and
    // strain order the table's lists give.
    table.seats = QList<int>(Deck::SidesOrder.begin(), Deck::SidesOrder.end());
    table.strains = QList<int>(Deck::TableStrains.begin(), Deck::TableStrains.end());
    for (int row = 0; row < table.seats.size(); ++row) {
        for (int column = 0; column < table.strains.size(); ++column)
            table.tricks[row][column] = analysis->tricks[table.strains[column]][table.seats[row]];
    }
    // "Par: " is added only when there is a par, so an empty par means no par line.
    const QString par = parOf(*analysis);
    if (!par.isEmpty())
        table.par = QStringLiteral("Par: ") + par;
    return table;
}

QString parText(const RecordBoard &board)
{
    const std::optional<BoardAnalysis> analysis = AnalysisTags::read(board);
    return analysis ? parOf(*analysis) : QString();
}

QString recordValue(const HandRecord &record, const QString &tag)
{
    // The first board whose value is known wins. Later boards are not read.
    for (const RecordBoard &board : record.boards) {
        const QString value = board.value(tag);
        if (!unknown(value))
            return value.trimmed();
    }
    return QString();
}

QString recordTitle(const HandRecord &record, const QString &fileName)
{
    // Unknown pieces come back empty and are removed. With Event "Club pairs", Site "?" and no
    // date, the title is just "Club pairs". With none known, it is the file's name.
    QStringList parts{recordValue(record, QStringLiteral("Event")), recordValue(record, QStringLiteral("Site")),
                      PbnDate::localText(recordValue(record, QStringLiteral("Date")))};
    parts.removeAll(QString());
    return parts.isEmpty() ? fileName : parts.join(QStringLiteral(", "));
}

QString fileNameOf(const QString &title)
{
    QString name;
    name.reserve(title.size());
    // Format characters are dropped, control characters become blanks, and the listed characters
    // become '-': "Club: 1/2" gives "Club- 1-2".
    for (const QChar c : title) {
        if (c.category() == QChar::Other_Format)
            continue;
        if (c.category() == QChar::Other_Control)
            name += u' ';
        else
            name += QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(u'-') : c;
    }
    name = name.simplified();
    // Each pass drops one trailing dot or one leading dot or dash, then trims. For "..-Pairs.":
    // the end dot goes first, then each leading character in turn, leaving "Pairs".
    while (name.startsWith(u'.') || name.startsWith(u'-') || name.endsWith(u'.'))
        name = (name.endsWith(u'.') ? name.chopped(1) : name.mid(1)).trimmed();
    return name.isEmpty() ? QStringLiteral("hand record") : name;
}

bool BoardRanges::contains(int number) const
{
    // Ranges may overlap; any one that holds the number is enough.
    for (const auto &[first, last] : ranges) {
        if (number >= first && number <= last)
            return true;
    }
    return false;
}

std::optional<BoardRanges> parseBoardRanges(const QString &text, QString *backwards)
{
    // Each comma-separated part is one number or "first-last", with blanks allowed. At most nine
    // digits keeps toInt within int. An empty part, as in "1,,3" or an empty text, fails to match
    // and rejects the whole list.
    static const QRegularExpression range(QStringLiteral("^\\s*(\\d{1,9})\\s*(?:-\\s*(\\d{1,9})\\s*)?$"));
    BoardRanges wanted;
    for (const QString &part : text.split(u',')) {
        const QRegularExpressionMatch match = range.match(part);
        if (!match.hasMatch())
            return std::nullopt;
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        if (first < 1)
            return std::nullopt;
        // backwards is set only for a reversed range, never for the other failures.
        if (last < first) {
            if (backwards)
                *backwards = part.trimmed();
            return std::nullopt;
        }
        wanted.ranges.append({first, last});
    }
    return wanted;
}

std::optional<QList<int>> selectBoards(const HandRecord &record, const QString &ranges)
{
    const std::optional<BoardRanges> wanted = parseBoardRanges(ranges);
    if (!wanted)
        return std::nullopt;
    QList<int> indexes;
    // Indexes come in the record's order. Boards numbered 0 or below never match, as every range
    // starts at 1.
    for (int i = 0; i < record.boards.size(); ++i) {
        if (wanted->contains(record.boards.at(i).number()))
            indexes.append(i);
    }
    return indexes;
}

QString spokenText(const RecordBoard &board)
{
    QString text = board.number() > 0 ? QStringLiteral("Board %1").arg(board.number()) : QStringLiteral("Board");
    text += QStringLiteral(", dealer %1, vulnerable: %2.")
                .arg(Deck::seatName(board.dealer()), Deck::spokenVulnerability(board.vulnerability()));
    const std::optional<Deal> deal = board.deal();
    for (int seat : Deck::Clockwise) {
        // A board without a deal, or a seat without cards, is said as "no cards".
        if (!deal || deal->cardCount(seat) == 0) {
            text += QStringLiteral(" %1: no cards.").arg(Deck::seatName(seat));
            continue;
        }
        QStringList suits;
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            const QString ranks = Deck::holdingText(deal->holding(seat, suit)).trimmed();
            // An empty holding is spoken as "void".
            suits << Deck::suitName(suit) + u' ' + (ranks.isEmpty() ? QStringLiteral("void") : ranks);
        }
        // "point" only for exactly 1: "North, 13 points: …".
        const int points = deal->hand(seat).highCardPoints();
        text += QStringLiteral(" %1, %2 %3: %4.")
                    .arg(Deck::seatName(seat))
                    .arg(points)
                    .arg(points == 1 ? QStringLiteral("point") : QStringLiteral("points"), suits.join(QStringLiteral("; ")));
    }
    if (const std::optional<TrickTable> table = trickTable(board)) {
        text += QStringLiteral(" Double-dummy tricks:");
        for (int row = 0; row < table->seats.size(); ++row) {
            QStringList figures;
            for (int column = 0; column < table->strains.size(); ++column) {
                const int strain = table->strains[column];
                figures << QStringLiteral("%1 %2")
                               .arg(Deck::strainName(strain))
                               .arg(table->tricks[row][column]);
            }
            text += QStringLiteral(" %1: %2.").arg(Deck::seatName(table->seats[row]), figures.join(QStringLiteral(", ")));
        }
        if (!table->par.isEmpty())
            text += u' ' + Deck::spokenContractText(table->par) + u'.';
    }
    return text;
}

}

/*
 * Builds a board's monospace text. Each hand becomes a column of five lines: its name with points,
 * then one line per suit. West and East are padded side by side, with North and South indented
 * over the gap between them. The trick table, par, auction and contract follow as blocks separated
 * by blank lines. Trailing blanks are stripped at the very end, so the padding used for alignment
 * never reaches the output.
 */
#include "textdiagram.h"

#include "auctiontable.h"

namespace {

// The ranks as the picture shows them ("A K 10 2"); a void as a dash.
QString plainHolding(const Deal &deal, int seat, int suit)
{
    const QString text = Deck::holdingText(deal.holding(seat, suit)).trimmed();
    // An empty holding is a void and shows as a dash, so a suit line never ends in its symbol
    // alone when the hand is dealt.
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// A hand's lines: its name and points, then one line per suit. A hand
// without cards keeps its name, so the diagram keeps its shape.
// A hidden hand is its name alone.
QStringList handLines(const std::optional<Deal> &deal, int seat, SuitStyle style, bool hidden)
{
    // A seat with no cards shows its name without points and its suit symbols with nothing after
    // them.
    const bool dealt = deal && deal->cardCount(seat) > 0;
    QStringList lines;
    if (hidden)
        return {Deck::seatName(seat), {}, {}, {}, {}};
    lines << (dealt ? QStringLiteral("%1 (%2)").arg(Deck::seatName(seat)).arg(deal->hand(seat).highCardPoints())
                    : Deck::seatName(seat));
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        lines << Deck::suitText(suit, style) + u' ' + (dealt ? plainHolding(*deal, seat, suit) : QString());
    return lines;
}

qsizetype widest(const QStringList &lines)
{
    qsizetype width = 0;
    for (const QString &line : lines)
        width = qMax(width, line.size());
    return width;
}

QStringList auctionLines(const Auction &auction, SuitStyle style)
{
    const AuctionTable::Table table = AuctionTable::layout(auction);
    if (table.rows.isEmpty())
        return {};
    // "All Pass" ends the auction: nothing stands after it to run into.
    qsizetype width = 5;
    for (const auto &row : table.rows) {
        for (const AuctionTable::Cell &cell : row) {
            if (!cell.allPass)
                width = qMax(width, AuctionTable::cellText(cell, style).size());
        }
    }
    // Two blanks separate the columns: with no cell wider than 5, each column is 7 wide, and the
    // header's seat names are padded to the same width.
    width += 2;
    QStringList lines;
    QString header;
    for (int seat : AuctionTable::Columns)
        header += Deck::seatName(seat).leftJustified(width);
    lines << header;
    for (const auto &row : table.rows) {
        QString line;
        for (const AuctionTable::Cell &cell : row)
            line += AuctionTable::cellText(cell, style).leftJustified(width);
        lines << line;
    }
    lines << AuctionTable::noteLines(table);
    return lines;
}

}

QString textDiagram(const RecordBoard &board, DiagramOptions options)
{
    const SuitStyle style = options.suits == SuitStyle::Letters ? SuitStyle::Letters : SuitStyle::Colour;
    const std::optional<Deal> deal = BoardFacts::shownDeal(board, options);
    const SeatSet hidden = BoardFacts::hiddenSeats(board, options);
    const QStringList north = handLines(deal, Deck::North, style, hidden & seatBit(Deck::North));
    const QStringList west = handLines(deal, Deck::West, style, hidden & seatBit(Deck::West));
    const QStringList east = handLines(deal, Deck::East, style, hidden & seatBit(Deck::East));
    const QStringList south = handLines(deal, Deck::South, style, hidden & seatBit(Deck::South));

    // North and South stand over the gap between West and East; a long West
    // line pushes East along rather than into it.
    const qsizetype middle = qMax<qsizetype>(12, widest(west) + 2);
    const qsizetype right = qMax(middle * 2, middle + widest(west) + 2);
    const QString indent(middle, u' ');

    QStringList out;
    QStringList facts;
    if (const QString number = BoardFacts::boardCaption(board); !number.isEmpty())
        facts << number;
    facts << BoardFacts::dealerCaption(board) << BoardFacts::vulnerabilityCaption(board);
    out << facts.join(QStringLiteral("   ")) << QString();
    for (const QString &line : north)
        out << indent + line;
    for (int i = 0; i < west.size(); ++i)
        out << west.at(i).leftJustified(right) + east.at(i);
    for (const QString &line : south)
        out << indent + line;

    if (const auto table = BoardFacts::shownTrickTable(board, options)) {
        out << QString();
        // Two leading blanks line up with the seat letter and the blank that open each row below;
        // each strain then takes four right-justified columns.
        QString header = QStringLiteral("  ");
        for (int strain : table->strains)
            header += Deck::strainText(strain, style).rightJustified(4);
        out << header;
        for (int row = 0; row < table->seats.size(); ++row) {
            QString line = Deck::seatLetter(table->seats.at(row)) + u' ';
            for (int column = 0; column < table->strains.size(); ++column)
                line += QString::number(table->tricks[row][column]).rightJustified(4);
            out << line;
        }
        if (!table->par.isEmpty())
            out << table->par;
    }
    if (options.auction) {
        if (const std::optional<Auction> auction = AuctionTable::boardAuction(board)) {
            if (const QStringList lines = auctionLines(*auction, style); !lines.isEmpty())
                out << QString() << lines;
        }
        // Shown whether or not an auction table was printed: the board may carry a contract
        // without an auction.
        if (const QString contract = AuctionTable::contractLine(board, style); !contract.isEmpty())
            out << QString() << contract;
    }

    QString text;
    // Strips the blanks left by leftJustified padding and by empty suit lines; a line that is only
    // indent, as under a hidden hand, becomes empty.
    for (const QString &line : std::as_const(out)) {
        QString trimmed = line;
        while (trimmed.endsWith(u' '))
            trimmed.chop(1);
        text += trimmed + u'\n';
    }
    return text;
}

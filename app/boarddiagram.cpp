/*
 * Paints one board with a QPainter on a three-by-three grid. The board's number, dealer and
 * vulnerability go in the top-left cell, and the four hands go in the edge cells as at the table.
 * The centre cell holds a square table with the seat letters: red for a vulnerable side, bold and
 * underlined for the dealer. Each hand is headed by its seat and, when it has cards, its high-card
 * points. spokenText gives the same facts as sentences, and preferredSize gives the grid's size
 * for a font.
 */
#include "boarddiagram.h"

#include "cards.h"
#include "handfacts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// A hand's lines: its name and points, then one line per suit.
constexpr int HandLines = 5;
// Hands are laid out on a grid of three columns and three rows.
constexpr qreal ColumnChars = 16;

// A value outside the four cases falls through to an empty string.
QString spokenVulnerability(Deck::Vulnerability vulnerability)
{
    switch (vulnerability) {
    case Deck::Vulnerability::None: return QStringLiteral("none");
    case Deck::Vulnerability::NS: return QStringLiteral("North-South");
    case Deck::Vulnerability::EW: return QStringLiteral("East-West");
    case Deck::Vulnerability::All: return QStringLiteral("both");
    }
    return QString();
}

QString holding(const Pbn::Deal &deal, int seat, int suit)
{
    const QString text = Deck::holdingText(deal.holding(seat, suit)).trimmed();
    // A void is drawn as an em dash so that the line is never blank.
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

void paintHand(QPainter &painter, QPointF at, qreal lineHeight, const std::optional<Pbn::Deal> &deal, int seat)
{
    const QFontMetricsF metrics(painter.font());
    QString heading = Deck::seatName(seat);
    // A seat with no cards gets a heading without points and suit symbols with nothing after them.
    const bool dealt = deal && deal->cardCount(seat) > 0;
    if (dealt)
        heading += QStringLiteral("  %1").arg(HandFacts::highCardPoints(*deal, seat));
    QFont bold = painter.font();
    bold.setBold(true);
    // The bold font is saved and restored so that it does not carry over to the suit lines.
    painter.save();
    painter.setFont(bold);
    painter.drawText(at + QPointF(0, metrics.ascent()), heading);
    painter.restore();
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        // Suit lines sit one line height apart below the heading. The ascent moves each baseline
        // down so the text's top lands at the line's top.
        const QPointF line = at + QPointF(0, lineHeight * (suit + 1) + metrics.ascent());
        painter.save();
        painter.setPen(Deck::isRedSuit(suit) ? QColor(0xc0, 0, 0) : QColor(Qt::black));
        painter.drawText(line, Deck::suitSymbol(suit));
        painter.restore();
        // The holding starts at the width of a spade and a space, so the ranks line up across all
        // four suits.
        painter.drawText(line + QPointF(metrics.horizontalAdvance(QStringLiteral("\u2660 ")), 0),
                         dealt ? holding(*deal, seat, suit) : QString());
    }
}

}

QString BoardDiagram::spokenText(const RecordBoard &board)
{
    // A number of zero or less gives just "Board".
    QString text = board.number() > 0 ? QStringLiteral("Board %1").arg(board.number()) : QStringLiteral("Board");
    text += QStringLiteral(", dealer %1, vulnerable: %2.")
                .arg(Deck::seatName(board.dealer()), spokenVulnerability(board.vulnerability()));
    const std::optional<Pbn::Deal> deal = board.deal();
    for (int seat : {Deck::North, Deck::East, Deck::South, Deck::West}) {
        if (!deal || deal->cardCount(seat) == 0) {
            text += QStringLiteral(" %1: no cards.").arg(Deck::seatName(seat));
            continue;
        }
        QStringList suits;
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            const QString ranks = Deck::holdingText(deal->holding(seat, suit)).trimmed();
            // Each suit reads as, for example, "Spades A K 5" or "Hearts void", depending on
            // holdingText's spacing.
            suits << Deck::suitName(suit) + u' ' + (ranks.isEmpty() ? QStringLiteral("void") : ranks);
        }
        text += QStringLiteral(" %1, %2 points: %3.")
                    .arg(Deck::seatName(seat))
                    .arg(HandFacts::highCardPoints(*deal, seat))
                    .arg(suits.join(QStringLiteral("; ")));
    }
    return text;
}

QSizeF BoardDiagram::preferredSize(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal column = metrics.averageCharWidth() * ColumnChars;
    // Example: an average character width of 7 and a line spacing of 15 give columns of 112, so
    // the size is 336 by 225.
    return {column * 3, metrics.lineSpacing() * HandLines * 3};
}

void BoardDiagram::paint(QPainter &painter, const QRectF &area, const RecordBoard &board)
{
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const qreal lineHeight = metrics.lineSpacing();
    const qreal column = area.width() / 3;
    // A row is never shorter than five lines, so the hands do not overlap even when the area is
    // short. They may then run past its bottom.
    const qreal row = qMax(area.height() / 3, lineHeight * HandLines);
    const std::optional<Pbn::Deal> deal = board.deal();

    // The board's facts in the free corner, top left.
    const QString facts[3] = {
        board.number() > 0 ? QStringLiteral("Board %1").arg(board.number()) : QStringLiteral("Board"),
        QStringLiteral("Dealer: %1").arg(Deck::seatName(board.dealer())),
        QStringLiteral("Vul: %1").arg(Deck::vulnerabilityText(board.vulnerability())),
    };
    for (int i = 0; i < 3; ++i)
        painter.drawText(area.topLeft() + QPointF(0, lineHeight * i + metrics.ascent()), facts[i]);

    paintHand(painter, area.topLeft() + QPointF(column, 0), lineHeight, deal, Deck::North);
    paintHand(painter, area.topLeft() + QPointF(0, row), lineHeight, deal, Deck::West);
    paintHand(painter, area.topLeft() + QPointF(column * 2, row), lineHeight, deal, Deck::East);
    paintHand(painter, area.topLeft() + QPointF(column, row * 2), lineHeight, deal, Deck::South);

    // The table in the middle: the vulnerable sides in red, the dealer marked.
    const qreal side = qMin(column, row) * 0.7;
    const QRectF table(area.left() + column * 1.5 - side / 2, area.top() + row * 1.5 - side / 2, side, side);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawRect(table);
    const Deck::Vulnerability vul = board.vulnerability();
    const bool nsVulnerable = vul == Deck::Vulnerability::NS || vul == Deck::Vulnerability::All;
    const bool ewVulnerable = vul == Deck::Vulnerability::EW || vul == Deck::Vulnerability::All;
    const QRectF letters = table.adjusted(4, 2, -4, -2);
    const struct {
        int seat;
        Qt::Alignment align;
        bool vulnerable;
    } marks[4] = {
        {Deck::North, Qt::AlignTop | Qt::AlignHCenter, nsVulnerable},
        {Deck::South, Qt::AlignBottom | Qt::AlignHCenter, nsVulnerable},
        {Deck::West, Qt::AlignLeft | Qt::AlignVCenter, ewVulnerable},
        {Deck::East, Qt::AlignRight | Qt::AlignVCenter, ewVulnerable},
    };
    for (const auto &mark : marks) {
        QFont font = painter.font();
        // The font is set again for every mark, because the previous mark may have left it bold.
        // The restore below brings back the caller's font and pen.
        font.setBold(mark.seat == board.dealer());
        font.setUnderline(mark.seat == board.dealer());
        painter.setFont(font);
        painter.setPen(mark.vulnerable ? QColor(0xc0, 0, 0) : QColor(Qt::black));
        painter.drawText(letters, mark.align, Deck::seatLetter(mark.seat));
    }
    painter.restore();
}

/*
 * Lays out and paints one board as a diagram. The four hands sit around a compass table, with the
 * board's facts top left and the trick table bottom right. Under them come the auction, its notes,
 * the contract, any extra lines and the commentary. The constructor measures everything once, in
 * design units that the fonts are also sized in, and stores the column widths, row height and
 * total size. Painting only scales the painter and reads these stored values. paint, paintCentred
 * and paintSpread all go through draw, which can push the parts apart by a spread.
 */
#include "boarddiagram.h"

#include "contract.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// A hand's lines: its name and points, then one line per suit.
constexpr int HandLines = 5;
// The text is 10 points; the table and the compass letters a little smaller.
constexpr int TextUnits = 100;
// Used for the compass letters, the trick table, the par line and the note and alert marks.
constexpr int SmallUnits = 85;
// Narrowest column, so that short hands still stand apart.
constexpr qreal MinimumColumn = 800;

// Used for red suits when the style is Colour, and for vulnerable bands in that style.
const QColor Red(0xc0, 0, 0);

QFont diagramFont(const QString &family, int units, bool bold = false)
{
    QFont font(family);
    // The size is in design units, not screen pixels; draw's scale turns it into device size.
    font.setPixelSize(units);
    font.setBold(bold);
    // Hinting would fit the glyphs to one resolution's pixels; the drawing
    // is scaled to every resolution, so it uses the outlines as designed.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QString holding(const Deal &deal, int seat, int suit)
{
    const QString text = Deck::holdingText(deal.holding(seat, suit)).trimmed();
    // A void shows as an em dash, so an empty line never suggests a missing suit.
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// The table's cells: the declarer's letter, then five of tricks.
qreal labelCell(const QFontMetricsF &metrics)
{
    // The seat-letter cell is one and a half widths of the widest letter, W.
    return metrics.horizontalAdvance(u'W') * 1.5;
}

qreal trickCell(const QFontMetricsF &metrics)
{
    // Each strain cell is as wide as the wider of the no-trump label and "13", the largest trick
    // count, plus two spaces of padding.
    return qMax(metrics.horizontalAdvance(Deck::strainText(Deck::NoTrump)), metrics.horizontalAdvance(QStringLiteral("13")))
        + metrics.horizontalAdvance(QStringLiteral("  "));
}

qreal tableWidth(const QFontMetricsF &metrics)
{
    // The seat-letter cell plus five strain cells; this is the width paintTable draws across and
    // underlines.
    return labelCell(metrics) + trickCell(metrics) * 5;
}

// A mark beside a call: raised, in the small font.
constexpr qreal MarkRise = 0.4;

QString heading(const std::optional<Deal> &deal, int seat)
{
    QString text = Deck::seatName(seat);
    // Points are added only for a seat that holds cards, e.g. "North  12"; an undealt seat shows
    // its name alone.
    if (deal && deal->cardCount(seat) > 0)
        text += QStringLiteral("  %1").arg(deal->hand(seat).highCardPoints());
    return text;
}

}

BoardDiagram::BoardDiagram(const RecordBoard &board, DiagramOptions options, QStringList extraLines)
    : m_board(board)
    , m_options(options)
    , m_deal(BoardFacts::shownDeal(board, options))
    , m_table(BoardFacts::shownTrickTable(board, options))
    , m_text(diagramFont(QStringLiteral("Liberation Sans"), TextUnits))
    , m_bold(diagramFont(QStringLiteral("Liberation Sans"), TextUnits, true))
    , m_symbols(diagramFont(QStringLiteral("DejaVu Sans"), TextUnits))
    , m_small(diagramFont(QStringLiteral("Liberation Sans"), SmallUnits))
    , m_smallSymbols(diagramFont(QStringLiteral("DejaVu Sans"), SmallUnits))
{
    // Par writes its suits as the table above it does.
    if (m_table && m_options.suits != SuitStyle::Letters)
        m_table->par = Deck::contractTextInStyle(m_table->par, m_options.suits);
    // Every measurement below is taken from these fonts, unscaled, so the stored layout holds at
    // any scale.
    const QFontMetricsF text(m_text);
    const QFontMetricsF bold(m_bold);
    const QFontMetricsF symbols(m_symbols);
    const QFontMetricsF small(m_small);
    m_line = text.lineSpacing();

    qreal symbolWidth = 0;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        const QString mark = Deck::suitText(suit, m_options.suits);
        symbolWidth = qMax(symbolWidth, m_options.suits == SuitStyle::Letters ? text.horizontalAdvance(mark)
                                                                             : symbols.horizontalAdvance(mark));
    }
    // Holdings start one space after the widest suit mark in the chosen style, so all four suits
    // of a hand line up.
    m_symbolColumn = symbolWidth + text.horizontalAdvance(u' ');

    // Each column as wide as the widest thing in it: a long suit widens the
    // diagram instead of running into the next hand.
    auto handWidth = [&](int seat) {
        // A column without a deal is only as wide as its heading.
        qreal width = bold.horizontalAdvance(heading(m_deal, seat));
        for (int suit = 0; m_deal && suit < Deck::SuitCount; ++suit)
            width = qMax(width, m_symbolColumn + text.horizontalAdvance(holding(*m_deal, seat, suit)));
        return width;
    };
    qreal left = handWidth(Deck::West);
    // The left column must also hold the board, dealer and vulnerability captions drawn above
    // West.
    for (const QString &fact : {BoardFacts::boardCaption(board), BoardFacts::dealerCaption(board),
                                BoardFacts::vulnerabilityCaption(board)})
        left = qMax(left, text.horizontalAdvance(fact));
    // North and South share the middle column, so it fits the wider of the two.
    const qreal middle = qMax(handWidth(Deck::North), handWidth(Deck::South));
    qreal right = handWidth(Deck::East);
    qreal tableHeight = 0;
    if (m_table) {
        right = qMax(right, qMax(small.horizontalAdvance(m_table->par), tableWidth(small)));
        // The table takes five small lines, or six when there is a par line; paintTable draws par
        // on the sixth.
        tableHeight = small.lineSpacing() * (m_table->par.isEmpty() ? 5 : 6);
    }
    const qreal gap = text.horizontalAdvance(QStringLiteral("  "));
    // The left and middle columns get a two-space gap after them. The right column needs none,
    // since nothing lies beyond it. Each column is at least MinimumColumn wide.
    m_columns = {qMax(MinimumColumn, left + gap), qMax(MinimumColumn, middle + gap), qMax(MinimumColumn, right)};
    const qreal hand = m_line * HandLines;
    // A row is a hand's five lines plus 0.6 line of space, which separates North from West/East
    // and West/East from South.
    m_row = hand + m_line * 0.6;
    m_hidden = BoardFacts::hiddenSeats(board, options);
    // The bottom row holds South in the middle and the trick table on the right, so its height is
    // the taller of the two.
    m_size = QSizeF(m_columns[0] + m_columns[1] + m_columns[2], m_row * 2 + qMax(hand, tableHeight));

    // Under the hands: the auction, its notes, the contract and the lines
    // given, then the commentary.
    m_under = m_size.height() + m_line * 0.6;
    qreal under = 0;
    // The auction is read even when it is not shown, because the commentary filter below compares
    // against its explanations.
    const std::optional<Auction> auction = AuctionTable::boardAuction(board);
    if (m_options.auction) {
        if (auction)
            m_auction = AuctionTable::layout(*auction);
        if (!m_auction.rows.isEmpty()) {
            for (int seat : AuctionTable::Columns)
                m_callColumn = qMax(m_callColumn, bold.horizontalAdvance(Deck::seatName(seat)));
            for (const auto &row : std::as_const(m_auction.rows)) {
                for (const AuctionTable::Cell &cell : row)
                    m_callColumn = qMax(m_callColumn, callWidth(cell));
            }
            // Every call column is as wide as the widest seat name or call, plus the same gap as
            // the hands. The diagram is widened if four such columns do not fit.
            m_callColumn += gap;
            m_size.setWidth(qMax(m_size.width(), m_callColumn * Deck::SeatCount));
            // One line for the seat names over the columns, plus one line per row of calls.
            under += m_line * (1 + m_auction.rows.size());
        }
        if (const QString contract = AuctionTable::contractLine(board, m_options.suits); !contract.isEmpty())
            m_lines << contract;
    }
    // Extra lines are wrapped only now, after the width is final, because wrapped reads m_size.
    for (const QString &line : std::as_const(extraLines))
        m_lines << wrapped(line, m_text);
    if (!m_auction.notes.isEmpty()) {
        // The indent fits the widest note number, that of the last note, plus a space, so every
        // note's text starts at the same x.
        m_noteIndent = small.horizontalAdvance(QString::number(m_auction.notes.size())) + text.horizontalAdvance(u' ');
        for (int i = 0; i < m_auction.notes.size(); ++i) {
            const QStringList lines = wrapped(m_auction.notes.at(i), m_text, m_noteIndent);
            for (int j = 0; j < lines.size(); ++j)
                m_notes.append({j == 0 ? QString::number(i + 1) : QString(), lines.at(j)});
        }
        under += m_line * m_notes.size();
    }
    under += m_line * m_lines.size();
    if (m_options.commentary) {
        // Commentary on a call's line is that call's explanation, among the
        // notes already.
        QStringList explanations;
        // A commentary paragraph equal to a call's explanation, with the explanation's whitespace
        // simplified, is skipped.
        for (const MadeCall &call : auction ? auction->calls() : QList<MadeCall>())
            explanations << call.explanation.simplified();
        for (const QString &paragraph : BoardFacts::commentary(board)) {
            if (explanations.contains(paragraph))
                continue;
            // An empty line goes between paragraphs, not before the first.
            if (!m_commentary.isEmpty())
                m_commentary << QString();
            m_commentary << wrapped(paragraph, m_text);
        }
        if (!m_commentary.isEmpty())
            under += m_line * (m_commentary.size() + (under > 0 ? 0.6 : 0));
    }
    // Without anything under the hands, the height stays at the hands' height and m_under is
    // unused.
    if (under > 0)
        m_size.setHeight(m_under + under);
}

QStringList BoardDiagram::wrapped(const QString &text, const QFont &font, qreal indent) const
{
    const QFontMetricsF metrics(font);
    // Lines fill the diagram's width less any indent, but never narrower than MinimumColumn.
    const qreal width = qMax(m_size.width() - indent, MinimumColumn);
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // Wrapping is greedy, word by word at spaces. A word wider than the line still goes on a
        // line of its own, unbroken, and text with no words gives no lines.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

qreal BoardDiagram::callWidth(const AuctionTable::Cell &cell) const
{
    const QFontMetricsF text(m_text);
    qreal width = 0;
    if (cell.allPass) {
        width = text.horizontalAdvance(QStringLiteral("All Pass"));
    } else if (cell.call) {
        // This must measure the way paintCall draws: a suit bid in a symbol style is the level in
        // the text font followed by the suit in the symbol font.
        if (cell.call->isBid() && cell.call->strain != Deck::NoTrump && m_options.suits != SuitStyle::Letters) {
            width = text.horizontalAdvance(QString::number(cell.call->level))
                + QFontMetricsF(m_symbols).horizontalAdvance(Deck::strainText(cell.call->strain, m_options.suits));
        } else {
            width = text.horizontalAdvance(Deck::callText(*cell.call, m_options.suits));
        }
    }
    if (!cell.mark.isEmpty())
        width += QFontMetricsF(m_small).horizontalAdvance(cell.mark);
    return width;
}

qreal BoardDiagram::scaleToFit(const QSizeF &space) const
{
    // The smaller ratio keeps the shape and fits both ways. For example, a 4000 by 3000 diagram in
    // 800 by 800 gives min(0.2, 0.267) = 0.2.
    return qMin(space.width() / m_size.width(), space.height() / m_size.height());
}

void BoardDiagram::paintCentred(QPainter &painter, const QRectF &area) const
{
    const qreal scale = scaleToFit(area.size());
    const QSizeF drawn = m_size * scale;
    paint(painter, area.center() - QPointF(drawn.width() / 2, drawn.height() / 2), scale);
}

void BoardDiagram::paintSpread(QPainter &painter, const QRectF &area, qreal scale) const
{
    constexpr qreal MostSpread = 1.5;
    // The room is measured in design units, so the spread needs no further scaling.
    const QSizeF room = area.size() / scale;
    auto extra = [](qreal room, qreal natural) {
        // Each of the two gaps gets half of the room beyond the natural size, up to half a natural
        // size each, so the diagram grows at most 1.5 times. A natural 4000 in a room of 5000
        // gives (5000 - 4000) / 2 = 500. A room of 8000 is capped to (6000 - 4000) / 2 = 1000, and
        // a room smaller than the natural size gives 0.
        return qBound(0.0, qMin(room, natural * MostSpread) - natural, natural) / 2;
    };
    draw(painter, area.topLeft(), scale, QSizeF(extra(room.width(), m_size.width()), extra(room.height(), m_size.height())));
}

void BoardDiagram::paint(QPainter &painter, QPointF topLeft, qreal scale) const
{
    draw(painter, topLeft, scale, QSizeF(0, 0));
}

void BoardDiagram::draw(QPainter &painter, QPointF topLeft, qreal scale, QSizeF spread) const
{
    painter.save();
    painter.translate(topLeft);
    // The painter is translated first, then scaled, so every position below is in design units
    // measured from topLeft.
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The board's facts in the free corner, top left.
    painter.setPen(Qt::black);
    painter.setFont(m_text);
    const qreal ascent = QFontMetricsF(m_text).ascent();
    int line = 0;
    for (const QString &fact : {BoardFacts::boardCaption(m_board), BoardFacts::dealerCaption(m_board),
                                BoardFacts::vulnerabilityCaption(m_board)}) {
        // Empty captions are skipped, so the captions that remain stack without gaps.
        if (fact.isEmpty())
            continue;
        painter.drawText(QPointF(0, m_line * line++ + ascent), fact);
    }

    const qreal middle = m_columns[0] + spread.width();
    // The middle column moves by one spread and the right column by two; each row moves down by
    // one spread.
    const qreal right = m_columns[0] + m_columns[1] + spread.width() * 2;
    const qreal row = m_row + spread.height();
    paintHand(painter, QPointF(middle, 0), Deck::North);
    paintHand(painter, QPointF(0, row), Deck::West);
    paintHand(painter, QPointF(right, row), Deck::East);
    paintHand(painter, QPointF(middle, row * 2), Deck::South);
    paintCompass(painter, spread);
    if (m_table)
        paintTable(painter, QPointF(right, row * 2));
    // Both gaps between the three rows lie above the text, so it moves down by two spreads.
    paintUnder(painter, m_under + spread.height() * 2);
    painter.restore();
}

void BoardDiagram::paintCall(QPainter &painter, QPointF base, const AuctionTable::Cell &cell) const
{
    painter.setPen(Qt::black);
    painter.setFont(m_text);
    qreal x = base.x();
    if (cell.allPass) {
        painter.drawText(base, QStringLiteral("All Pass"));
        return;
    }
    if (!cell.call)
        return;
    const Call &call = *cell.call;
    if (call.isBid() && call.strain != Deck::NoTrump && m_options.suits != SuitStyle::Letters) {
        const QString level = QString::number(call.level);
        // The level and the suit are drawn separately so the suit can take the symbol font and, in
        // Colour style, red.
        painter.drawText(QPointF(x, base.y()), level);
        x += QFontMetricsF(m_text).horizontalAdvance(level);
        const QString suit = Deck::strainText(call.strain, m_options.suits);
        painter.setFont(m_symbols);
        if (m_options.suits == SuitStyle::Colour && Deck::isRedSuit(call.strain))
            painter.setPen(Red);
        painter.drawText(QPointF(x, base.y()), suit);
        x += QFontMetricsF(m_symbols).horizontalAdvance(suit);
        painter.setPen(Qt::black);
    } else {
        const QString text = Deck::callText(call, m_options.suits);
        painter.drawText(QPointF(x, base.y()), text);
        x += QFontMetricsF(m_text).horizontalAdvance(text);
    }
    if (!cell.mark.isEmpty()) {
        painter.setFont(m_small);
        // The mark is raised by 0.4 of the text ascent above the call's baseline.
        painter.drawText(QPointF(x, base.y() - QFontMetricsF(m_text).ascent() * MarkRise), cell.mark);
    }
}

// The auction with the seats over its columns, the notes, the contract,
// then the commentary.
void BoardDiagram::paintUnder(QPainter &painter, qreal top) const
{
    const qreal ascent = QFontMetricsF(m_text).ascent();
    // y is always a baseline, starting one ascent below top.
    qreal y = top + ascent;
    painter.setPen(Qt::black);
    if (!m_auction.rows.isEmpty()) {
        painter.setFont(m_bold);
        for (int column = 0; column < Deck::SeatCount; ++column)
            painter.drawText(QPointF(m_callColumn * column, y), Deck::seatName(AuctionTable::Columns[column]));
        y += m_line;
        for (const auto &row : m_auction.rows) {
            for (int column = 0; column < Deck::SeatCount; ++column)
                paintCall(painter, QPointF(m_callColumn * column, y), row[column]);
            y += m_line;
        }
    }
    for (const auto &[number, line] : m_notes) {
        painter.setFont(m_small);
        // Each note number is raised like the marks beside the calls it refers to.
        painter.drawText(QPointF(0, y - ascent * MarkRise), number);
        painter.setFont(m_text);
        painter.drawText(QPointF(m_noteIndent, y), line);
        y += m_line;
    }
    painter.setFont(m_text);
    for (const QString &line : m_lines) {
        painter.drawText(QPointF(0, y), line);
        y += m_line;
    }
    // The gap before the commentary appears only if something was drawn above it, matching the
    // height the constructor reserved.
    if (!m_commentary.isEmpty() && y > top + ascent)
        y += m_line * 0.6;
    painter.setFont(m_text);
    for (const QString &line : m_commentary) {
        painter.drawText(QPointF(0, y), line);
        y += m_line;
    }
}

void BoardDiagram::paintHand(QPainter &painter, QPointF at, int seat) const
{
    const qreal ascent = QFontMetricsF(m_text).ascent();
    painter.setPen(Qt::black);
    painter.setFont(m_bold);
    painter.drawText(at + QPointF(0, ascent), heading(m_deal, seat));
    // A hidden hand is its seat's name alone, so that nothing, not even a
    // void's dash, tells of its cards.
    if (m_hidden & seatBit(seat))
        return;
    const bool dealt = m_deal && m_deal->cardCount(seat) > 0;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        const QPointF base = at + QPointF(0, m_line * (suit + 1) + ascent);
        const bool letters = m_options.suits == SuitStyle::Letters;
        // Letter marks are drawn bold in the text family; symbol marks use the symbol font.
        painter.setFont(letters ? m_bold : m_symbols);
        painter.setPen(m_options.suits == SuitStyle::Colour && Deck::isRedSuit(suit) ? Red : QColor(Qt::black));
        painter.drawText(base, Deck::suitText(suit, m_options.suits));
        painter.setPen(Qt::black);
        painter.setFont(m_text);
        // A seat that is neither hidden nor dealt shows its suit marks with no holdings.
        if (dealt)
            painter.drawText(base + QPointF(m_symbolColumn, 0), holding(*m_deal, seat, suit));
    }
}

// The table in the middle: the vulnerable sides on a dark band, the dealer's
// letter underlined.
void BoardDiagram::paintCompass(QPainter &painter, QSizeF spread) const
{
    // The compass square is 0.7 of the smaller of the middle column's width and the row height.
    const qreal side = qMin(m_columns[1], m_row) * 0.7;
    const QRectF table(m_columns[0] + spread.width() + m_columns[1] / 2 - side / 2,
                       (m_row + spread.height()) * 1.5 - side / 2, side, side);
    const QFontMetricsF metrics(m_small);
    // A side's band is 1.25 times the small font's height, along the edge facing that seat.
    const qreal band = metrics.height() * 1.25;
    const Deck::Vulnerability vul = m_board.vulnerability();
    const QColor vulnerableColour = m_options.suits == SuitStyle::Colour ? Red : QColor(0x40, 0x40, 0x40);
    const struct {
        int seat;
        QRectF strip;
        // The West and East strips run the full height of the square, so they overlap the North
        // and South strips in the corners.
        bool vulnerable;
    } sides[4] = {
        {Deck::North, QRectF(table.left(), table.top(), side, band), Deck::isVulnerable(vul, Deck::North)},
        {Deck::South, QRectF(table.left(), table.bottom() - band, side, band), Deck::isVulnerable(vul, Deck::South)},
        {Deck::West, QRectF(table.left(), table.top(), band, side), Deck::isVulnerable(vul, Deck::West)},
        {Deck::East, QRectF(table.right() - band, table.top(), band, side), Deck::isVulnerable(vul, Deck::East)},
    };
    for (const auto &s : sides) {
        if (s.vulnerable)
            painter.fillRect(s.strip, vulnerableColour);
    }
    painter.setPen(QPen(Qt::black, 8));
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn after the bands so that it stays on top of them.
    painter.drawRect(table);
    for (const auto &s : sides) {
        QFont font = m_small;
        font.setBold(true);
        font.setUnderline(s.seat == m_board.dealer());
        painter.setFont(font);
        // Letters are white on a vulnerable band and black elsewhere.
        painter.setPen(s.vulnerable ? QColor(Qt::white) : QColor(Qt::black));
        painter.drawText(s.strip, Qt::AlignCenter, Deck::seatLetter(s.seat));
    }
}

// Declarers down, strains across, then the par line.
void BoardDiagram::paintTable(QPainter &painter, QPointF at) const
{
    const QFontMetricsF metrics(m_small);
    const qreal line = metrics.lineSpacing();
    const qreal label = labelCell(metrics);
    const qreal cell = trickCell(metrics);
    const bool letters = m_options.suits == SuitStyle::Letters;
    // Row 0 is the strain headings and column 0 is the seat letters; the trick cells follow in
    // those same positions.
    auto cellRect = [&](int row, int column) {
        return column == 0 ? QRectF(at.x(), at.y() + line * row, label, line)
                           : QRectF(at.x() + label + cell * (column - 1), at.y() + line * row, cell, line);
    };

    painter.setPen(Qt::black);
    for (int column = 0; column < m_table->strains.size(); ++column) {
        const int strain = m_table->strains.at(column);
        const bool symbol = strain != 4 && !letters;
        painter.setFont(symbol ? m_smallSymbols : m_small);
        painter.setPen(symbol && m_options.suits == SuitStyle::Colour && Deck::isRedSuit(strain) ? Red
                                                                                                  : QColor(Qt::black));
        // Headings and trick counts are right-aligned, so the numbers line up under their strains.
        painter.drawText(cellRect(0, column + 1), Qt::AlignRight | Qt::AlignVCenter,
                         Deck::strainText(strain, m_options.suits));
    }
    painter.setPen(Qt::black);
    painter.setFont(m_small);
    for (int row = 0; row < m_table->seats.size(); ++row) {
        painter.drawText(cellRect(row + 1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         Deck::seatLetter(m_table->seats.at(row)));
        for (int column = 0; column < m_table->strains.size(); ++column)
            painter.drawText(cellRect(row + 1, column + 1), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(m_table->tricks[row][column]));
    }
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 4));
    // A grey rule under the heading row runs the full table width.
    painter.drawLine(QPointF(at.x(), at.y() + line), QPointF(at.x() + tableWidth(metrics), at.y() + line));
    if (!m_table->par.isEmpty()) {
        painter.setPen(Qt::black);
        // The par line is drawn on the baseline of the sixth line, below the heading row and the
        // seat rows.
        painter.drawText(QPointF(at.x(), at.y() + line * 5 + metrics.ascent()), m_table->par);
    }
}

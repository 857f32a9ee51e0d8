// The diagram of one board as players read it: board number, dealer and
// vulnerability, the four hands as at the table, each with its high-card
// points, and the double-dummy table and par when the board carries them;
// under them the auction in four columns with its notes, the contract, and
// the board's commentary.
//
// A plain painter, so that the window, the printed page, the PDF and the
// images all show the same drawing. It is laid out in its own unit, a tenth
// of a point, with the fonts the program ships with (Liberation Sans for
// text, DejaVu Sans for the suit symbols), so it comes out the same on every
// machine; a caller only chooses where and how large.
#pragma once

#include "auctiontable.h"
#include "boardfacts.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <array>

class QPainter;

class BoardDiagram {
public:
    // The diagram's units per inch: 720, a tenth of a point each.
    static constexpr qreal UnitsPerInch = 720;

    // extraLines: lines said under the contract ("Opening lead: ♦K").
    explicit BoardDiagram(const RecordBoard &board, DiagramOptions options = {}, QStringList extraLines = {});

    // The size of the whole drawing in the diagram's units.
    QSizeF size() const { return m_size; }
    // The largest scale at which the drawing fits the size.
    qreal scaleToFit(const QSizeF &space) const;

    // Paints with the drawing's top-left corner at the point, each unit
    // scale of the painter's.
    void paint(QPainter &painter, QPointF topLeft, qreal scale) const;
    // Paints as large as fits the rectangle, in its middle.
    void paintCentred(QPainter &painter, const QRectF &area) const;
    // Paints at the scale from the area's top-left corner, the hands drawn
    // apart so that the drawing spans the area, up to half as wide and high
    // again as it is: a page's cells are seldom the drawing's shape.
    void paintSpread(QPainter &painter, const QRectF &area, qreal scale) const;

private:
    // spread: what is added between the columns and between the rows.
    void draw(QPainter &painter, QPointF topLeft, qreal scale, QSizeF spread) const;
    void paintHand(QPainter &painter, QPointF at, int seat) const;
    void paintCompass(QPainter &painter, QSizeF spread) const;
    void paintTable(QPainter &painter, QPointF at) const;
    void paintUnder(QPainter &painter, qreal top) const;
    qreal callWidth(const AuctionTable::Cell &cell) const;
    void paintCall(QPainter &painter, QPointF base, const AuctionTable::Cell &cell) const;
    // The text in lines no wider than the drawing from the indent on.
    QStringList wrapped(const QString &text, const QFont &font, qreal indent = 0) const;

    RecordBoard m_board;
    DiagramOptions m_options;
    std::optional<Deal> m_deal;
    std::optional<BoardFacts::TrickTable> m_table;
    QFont m_text;
    QFont m_bold;
    QFont m_symbols;
    QFont m_small;
    QFont m_smallSymbols;
    qreal m_line = 0;          // the text's line spacing
    qreal m_symbolColumn = 0;  // where a holding starts after its suit
    std::array<qreal, 3> m_columns{};  // West's, North and South's, East's
    qreal m_row = 0;           // height of the first two rows
    qreal m_under = 0;         // where what stands under the hands starts
    SeatSet m_hidden = 0;
    AuctionTable::Table m_auction;
    qreal m_callColumn = 0;
    // The notes wrapped: each line with its note's number on its first.
    QList<std::pair<QString, QString>> m_notes;
    qreal m_noteIndent = 0;
    QStringList m_lines;       // the contract and the extra lines
    QStringList m_commentary;  // wrapped
    QSizeF m_size;
};

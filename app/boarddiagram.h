#pragma once

#include "handrecord.h"

#include <QRectF>
#include <QSizeF>

class QFont;
class QPainter;

// The diagram of one board as players read it: board number, dealer and
// vulnerability, and the four hands as at the table, each with its
// high-card points. A plain painter, so that any surface can show it.
class BoardDiagram {
public:
    // The size the diagram wants at the painter's font, in its units.
    static QSizeF preferredSize(const QFont &font);
    // Paints the board into the rectangle.
    static void paint(QPainter &painter, const QRectF &area, const RecordBoard &board);
    // The same diagram in words, in the order players read a hand record:
    // the board's facts, then North, East, South and West.
    static QString spokenText(const RecordBoard &board);
};

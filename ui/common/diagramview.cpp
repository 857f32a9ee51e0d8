#include "diagramview.h"

#include "boarddiagram.h"
#include "boardfacts.h"

#include <QPainter>

DiagramView::DiagramView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Diagram"));
    setAccessibleName(QStringLiteral("Board diagram"));
    // Reached with Tab, so that a screen reader reads the board's hands in
    // words (its description).
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // A board of short suits at the size of the window's own text.
    const QSizeF usual =
        BoardDiagram(RecordBoard::fresh(1, Deal())).size() * logicalDpiX() / BoardDiagram::UnitsPerInch;
    setMinimumSize(usual.toSize() + QSize(24, 24));
}

void DiagramView::setBoard(const std::optional<RecordBoard> &board)
{
    m_board = board;
    setAccessibleDescription(board ? BoardFacts::spokenText(*board) : QStringLiteral("No board is selected."));
    update();
}

void DiagramView::paintEvent(QPaintEvent *)
{
    if (!m_board)
        return;
    QPainter painter(this);
    BoardDiagram(*m_board).paintCentred(painter, QRectF(rect()).adjusted(12, 12, -12, -12));
}

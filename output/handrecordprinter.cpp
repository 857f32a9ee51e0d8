#include "handrecordprinter.h"

#include "boarddiagram.h"
#include "safefile.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <limits>

namespace {

// Space below the title line, and between boards, in diagram units: each
// board's hands stand apart already, so that little tells one from the next.
constexpr qreal Gutter = 240;
constexpr qreal BoardGap = 160;
constexpr qreal MarginMillimetres = 15;

// A board is wider than it is tall, about four to three: one board, and
// four in two rows of two, fill a page on its side; two above each other and
// six in three rows of two fill it upright.
struct Grid {
    int columns;
    int rows;
    QPageLayout::Orientation orientation;
};

Grid gridFor(int perPage)
{
    switch (perPage) {
    case 1: return {1, 1, QPageLayout::Landscape};
    case 2: return {1, 2, QPageLayout::Portrait};
    case 4: return {2, 2, QPageLayout::Landscape};
    default: return {2, 3, QPageLayout::Portrait};
    }
}

}

QPageSize::PageSizeId HandRecordPrinter::defaultPaper()
{
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

QPageLayout HandRecordPrinter::pageLayout(QPageSize::PageSizeId paper, int perPage)
{
    return QPageLayout(QPageSize(paper), gridFor(perPage).orientation,
                       QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
                       QPageLayout::Millimeter);
}

HandRecordPrinter::HandRecordPrinter(QList<RecordBoard> boards, QString title, int perPage, DiagramOptions options)
    : m_boards(std::move(boards))
    , m_title(std::move(title))
    , m_perPage(perPageChoices().contains(perPage) ? perPage : DefaultPerPage)
    , m_options(options)
{
}

int HandRecordPrinter::pageCount() const
{
    return int((m_boards.size() + m_perPage - 1) / m_perPage);
}

QList<RecordBoard> HandRecordPrinter::boardsOnPage(int page) const
{
    return m_boards.mid(qsizetype(page) * m_perPage, m_perPage);
}

QString HandRecordPrinter::print(QPagedPaintDevice &device) const
{
    if (m_boards.isEmpty())
        return QStringLiteral("There are no boards to print.");
    QPainter painter;
    // The print system gives no reason of its own when a job cannot start
    // (an output file that cannot be written, a printer gone away).
    if (!painter.begin(&device))
        return QStringLiteral("The printer could not be started.");

    // The page in diagram units, so that the title and the boards share
    // one scale whatever the device's resolution.
    const qreal toUnits = BoardDiagram::UnitsPerInch / device.logicalDpiX();
    const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QSizeF page(printable.width() * toUnits, printable.height() * toUnits);
    painter.scale(1 / toUnits, 1 / toUnits);

    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPixelSize(110);
    titleFont.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal top = titleMetrics.lineSpacing() + Gutter;
    const Grid grid = gridFor(m_perPage);
    const QSizeF cell((page.width() - BoardGap * (grid.columns - 1)) / grid.columns,
                      (page.height() - top - BoardGap * (grid.rows - 1)) / grid.rows);

    const int pages = pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !device.newPage()) {
            painter.end();
            return QStringLiteral("The printer could not start page %1.").arg(p + 1);
        }
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        const QRectF titleLine(0, 0, page.width(), titleMetrics.lineSpacing());
        const QString pageText = QStringLiteral("page %1 of %2").arg(p + 1).arg(pages);
        const qreal pageTextWidth = titleMetrics.horizontalAdvance(pageText);
        painter.drawText(titleLine.adjusted(0, 0, -pageTextWidth - Gutter, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_title, Qt::ElideRight, page.width() - pageTextWidth - Gutter));
        painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, pageText);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 4));
        painter.drawLine(QPointF(0, titleLine.bottom() + Gutter / 3), QPointF(page.width(), titleLine.bottom() + Gutter / 3));

        // The boards of a page share one scale, the largest at which each
        // fits its cell, so that they read alike.
        const QList<RecordBoard> boards = boardsOnPage(p);
        QList<BoardDiagram> diagrams;
        qreal scale = std::numeric_limits<qreal>::max();
        for (const RecordBoard &board : boards) {
            diagrams.append(BoardDiagram(board, m_options));
            scale = qMin(scale, diagrams.last().scaleToFit(cell));
        }
        // Each board starts in its cell's top-left corner, so that the boards
        // of a column share their left edge and those of a row their top,
        // and spreads its hands over the room its cell has left.
        for (int i = 0; i < diagrams.size(); ++i) {
            const int column = i % grid.columns;
            const int row = i / grid.columns;
            const QPointF corner(column * (cell.width() + BoardGap), top + row * (cell.height() + BoardGap));
            diagrams.at(i).paintSpread(painter, QRectF(corner, cell), scale);
        }
    }
    if (!painter.end())
        return QStringLiteral("The printer could not finish.");
    return {};
}

QString HandRecordPrinter::writePdf(const QString &path, QPageSize::PageSizeId paper) const
{
    SafeFile::Writer file(path);
    if (const QString error = file.begin(); !error.isEmpty())
        return error;
    QString error;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tetrahand"));
        writer.setTitle(m_title);
        writer.setPageLayout(pageLayout(paper, m_perPage));
        error = print(writer);
    }
    if (!error.isEmpty()) {
        // A full disk stops the printer too; the disk's reason is the one to give.
        const QString failure = file.failure();
        file.cancel();
        return failure.isEmpty() ? error : failure;
    }
    return file.commit();
}

#include "helpprinter.h"

#include "help.h"
#include "toolkit.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

namespace HelpPrinter {

namespace {

// The page is laid out in points on a nominal 7.5 by 10 inch page; the
// painter works in the printer's device units, so every position is mapped
// and the pages look the same at any resolution.
constexpr qreal BlockLeft = 36, BlockTop = 36, BlockWidth = 492, BlockHeight = 672;
constexpr qreal FooterBaseline = 720, PageNumberLeft = 40, StampLeft = 100;
constexpr int PageFontSize = 10;
// In device units, well under a line.
constexpr qreal EdgeTolerance = 0.5;

class PagePoints {
public:
    explicit PagePoints(const QPaintDevice &device)
        : m_x(device.logicalDpiX() / 72.0)
        , m_y(device.logicalDpiY() / 72.0)
    {
    }
    QPointF at(qreal x, qreal y) const { return {x * m_x, y * m_y}; }
    QSizeF size(qreal width, qreal height) const { return {width * m_x, height * m_y}; }

private:
    qreal m_x;
    qreal m_y;
};

// Draws a styled text in blocks of one size, each block going on where the
// previous one stopped. The text is laid out for the printer with the
// document's own pagination, which never splits a line between two blocks
// and always moves on, even past a line taller than a block.
class StyledTextPrinter {
public:
    StyledTextPrinter(const QTextDocument &source, QPaintDevice *device, QSizeF blockSize)
        : m_doc(source.clone())
        , m_blockSize(blockSize)
    {
        m_doc->documentLayout()->setPaintDevice(device);
        m_doc->setDocumentMargin(0);
        m_doc->setPageSize(blockSize);
        m_blockCount = m_doc->isEmpty() ? 0 : m_doc->pageCount();
    }

    bool eof() const { return m_drawn >= m_blockCount; }

    void drawBlock(QPainter &painter, QPointF topLeft)
    {
        const QRectF block(QPointF(0, m_drawn * m_blockSize.height()), m_blockSize);
        painter.save();
        painter.translate(topLeft - block.topLeft());
        painter.setClipRect(block);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout draws the lines that meet the clip, edges included; a
        // line that only touches the block's bottom belongs to the next
        // block and, though clipped away, would leave its text in the page
        // over the footer.
        context.clip = block.adjusted(0, EdgeTolerance, 0, -EdgeTolerance);
        // Paper is white whatever the screen's colours are.
        context.palette.setColor(QPalette::Text, Qt::black);
        m_doc->documentLayout()->draw(&painter, context);
        painter.restore();
        ++m_drawn;
    }

private:
    std::unique_ptr<QTextDocument> m_doc;
    QSizeF m_blockSize;
    int m_blockCount = 0;
    int m_drawn = 0;
};

void setPageFont(QPainter &graphics, const QString &family, bool bold)
{
    graphics.setFont(QFont(family, PageFontSize, bold ? QFont::Bold : QFont::Normal));
}

// The page graphics carry Courier bold while a block is drawn; the text
// itself keeps the help text area's own font.
void setBlockFont(QPainter &graphics)
{
    setPageFont(graphics, QStringLiteral("Courier"), true);
}

void drawFooter(QPainter &graphics, const PagePoints &points, int page, const QString &stamp)
{
    setPageFont(graphics, QStringLiteral("Arial"), false);
    graphics.drawText(points.at(PageNumberLeft, FooterBaseline), QStringLiteral("page %1").arg(page));
    graphics.drawText(points.at(StampLeft, FooterBaseline), stamp);
}

void reportFailure(Toolkit &toolkit)
{
    toolkit.messageBox(QStringLiteral("The help could not be printed."));
}

}

QString timeStamp(const QDateTime &moment)
{
    const QLocale locale;
    return locale.toString(moment.time(), QLocale::ShortFormat) + QStringLiteral(", ")
        + locale.toString(moment.date(), QLocale::ShortFormat);
}

bool _FilePrintHelp_Action(Toolkit &toolkit, QPrinter &printer, OneWindow<Help> &helpWindow)
{
    // Taken before the dialog: the pages show when the command was chosen.
    const QString stamp = timeStamp(toolkit.now());
    int page = 1;

    if (!toolkit.printDialog(printer, nullptr))
        return true;

    // The print system gives no reason of its own when a job cannot start
    // (an output file that cannot be written, a printer gone away).
    QPainter graphics;
    if (!graphics.begin(&printer)) {
        reportFailure(toolkit);
        return true;
    }
    const PagePoints points(printer);
    graphics.setPen(Qt::black);
    setBlockFont(graphics);

    const Help *help = helpWindow.instance();
    StyledTextPrinter body(*help->textArea()->document(), &printer, points.size(BlockWidth, BlockHeight));
    while (!body.eof()) {
        body.drawBlock(graphics, points.at(BlockLeft, BlockTop));
        if (!body.eof()) {
            drawFooter(graphics, points, page, stamp);
            setBlockFont(graphics);
            if (!printer.newPage()) {
                graphics.end();
                reportFailure(toolkit);
                return true;
            }
            ++page;
        }
    }
    drawFooter(graphics, points, page, stamp);

    if (!graphics.end())
        reportFailure(toolkit);
    return true;
}

}

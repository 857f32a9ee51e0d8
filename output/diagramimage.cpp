/*
 * Renders one board's diagram as a PNG image, as SVG bytes, as a file, or as clipboard data, each
 * time with a margin of a tenth of an inch around it. Sizes are worked out in the diagram's units,
 * 720 to the inch, and become pixels at dpi / 720. pixelSize and render therefore agree on the
 * canvas. save picks the format from the file's extension and hands the bytes to SafeFile::write.
 * mimeData pairs the image with the text diagram.
 */
#include "diagramimage.h"

#include "boarddiagram.h"
#include "safefile.h"
#include "textdiagram.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QSvgGenerator>
#include <cmath>

namespace DiagramImage {

namespace {

// 72 units, a tenth of an inch.
constexpr qreal Margin = BoardDiagram::UnitsPerInch / 10;

QSizeF unitsSize(const BoardDiagram &diagram)
{
    return diagram.size() + QSizeF(Margin * 2, Margin * 2);
}

}

qreal defaultDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen, 96 is assumed, which gives 192.
    return 2 * (screen ? screen->logicalDotsPerInch() : 96);
}

QSize pixelSize(const RecordBoard &board, DiagramOptions options, qreal dpi)
{
    const QSizeF units = unitsSize(BoardDiagram(board, options));
    const qreal scale = dpi / BoardDiagram::UnitsPerInch;
    // Rounded up so that nothing is clipped. At 192 dpi the scale is about 0.2667, so 3744 × 2844
    // units become 998.4 → 999 by 758.4 → 759 pixels.
    return QSize(int(std::ceil(units.width() * scale)), int(std::ceil(units.height() * scale)));
}

QImage render(const RecordBoard &board, DiagramOptions options, qreal dpi)
{
    const BoardDiagram diagram(board, options);
    const QSize size = pixelSize(board, options, dpi);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Inches to metres: at 192 dpi, 192 / 0.0254 ≈ 7559 dots per metre.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    const qreal scale = dpi / BoardDiagram::UnitsPerInch;
    diagram.paint(painter, QPointF(Margin * scale, Margin * scale), scale);
    return image;
}

QByteArray svg(const RecordBoard &board, DiagramOptions options)
{
    const BoardDiagram diagram(board, options);
    const QSizeF units = unitsSize(diagram);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // One SVG unit is one of the diagram's; the resolution gives the file its
    // size on paper.
    generator.setResolution(int(BoardDiagram::UnitsPerInch));
    // The size is in whole units; the view box keeps the exact fractional extent.
    generator.setSize(units.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), units));
    generator.setTitle(BoardFacts::boardCaption(board).isEmpty() ? QStringLiteral("Board")
                                                                 : BoardFacts::boardCaption(board));
    generator.setDescription(QStringLiteral("Made by Tetrahand"));
    QPainter painter(&generator);
    painter.fillRect(QRectF(QPointF(0, 0), units), Qt::white);
    diagram.paint(painter, QPointF(Margin, Margin), 1);
    // The painter is ended before the buffer is read, so the SVG is complete.
    painter.end();
    return buffer.data();
}

QString save(const QString &path, const RecordBoard &board, DiagramOptions options, qreal dpi)
{
    // The match ignores case, as with ".SVG". Any other name gets a PNG.
    const bool asSvg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    QByteArray bytes;
    if (asSvg) {
        bytes = svg(board, options);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!render(board, options, dpi).save(&buffer, "PNG"))
            return QStringLiteral("The picture could not be made.");
    }
    return SafeFile::write(path, bytes);
}

QMimeData *mimeData(const RecordBoard &board, DiagramOptions options, qreal dpi)
{
    // This function does not delete the object; whoever receives it takes ownership.
    auto *data = new QMimeData;
    data->setImageData(render(board, options, dpi));
    data->setText(textDiagram(board, options));
    return data;
}

}

// One board as an image: PNG at a chosen resolution, SVG, and both forms for
// the clipboard.
#pragma once

#include "boardfacts.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QMimeData;

namespace DiagramImage {

// Twice the screen's resolution, so that the picture stays sharp when it is
// shown larger.
qreal defaultDpi();

// The picture's size in pixels at the resolution: the drawing and a margin
// of a tenth of an inch around it.
QSize pixelSize(const RecordBoard &board, DiagramOptions options, qreal dpi);
// On white, its resolution recorded in the image.
QImage render(const RecordBoard &board, DiagramOptions options, qreal dpi);
QByteArray svg(const RecordBoard &board, DiagramOptions options);

// Writes a PNG or, for a name ending in .svg, an SVG; the file is replaced
// only once it is complete. Empty on success, else what went wrong.
QString save(const QString &path, const RecordBoard &board, DiagramOptions options, qreal dpi);

// The image and, as text, the text diagram.
QMimeData *mimeData(const RecordBoard &board, DiagramOptions options, qreal dpi);

}

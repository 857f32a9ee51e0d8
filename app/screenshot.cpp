#include "screenshot.h"

#include "folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace Screenshot {

QString fileName(int n)
{
    return QStringLiteral("%1 %2.jpg").arg(QLatin1String(Folders::ProductFolder)).arg(n);
}

int firstFreeNumber(const QString &folder)
{
    const QDir dir(folder);
    int n = 1;
    while (QFileInfo::exists(dir.filePath(fileName(n))))
        ++n;
    return n;
}

SaveResult saveNumbered(const QImage &image, const QString &folder, int n)
{
    const QDir dir(folder);
    for (;; ++n) {
        const QString path = dir.filePath(fileName(n));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;   // taken since the search: try the next number
            return {false, {}, file.errorString()};
        }
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(JpegQuality);
        if (!writer.write(image)) {
            const QString error = writer.errorString();
            file.remove();
            return {false, {}, error};
        }
        if (!file.flush()) {
            const QString error = file.errorString();
            file.remove();
            return {false, {}, error};
        }
        file.close();
        if (file.error() != QFileDevice::NoError) {
            const QString error = file.errorString();
            file.remove();
            return {false, {}, error};
        }
        return {true, path, {}};
    }
}

QImage captureTableView(QWidget *content, int scale)
{
    scale = qMax(1, scale);
    QPixmap pixmap(TableView.size() * scale);
    pixmap.setDevicePixelRatio(scale);
    // JPEG has no transparency: start from the window's own background.
    pixmap.fill(content->palette().color(content->backgroundRole()));
    content->render(&pixmap, QPoint(), QRegion(TableView),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return pixmap.toImage();
}

}

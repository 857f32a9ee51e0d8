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

namespace {

// Any item of the name takes it: a link that leads nowhere too, since an
// exclusive create fails on it.
bool taken(const QString &path)
{
    const QFileInfo item(path);
    return item.exists() || item.isSymLink();
}

// Removes a file this program has just created and failed to fill. QFile's
// own remove() first closes the file, and when that close fails, as its
// flush does on a full disk, it leaves the file in place; so the file is
// closed, whatever that gives, and removed by name. Returns what is to be
// added to the error when even that fails.
QString discard(QFile &file)
{
    file.close();
    QFile partial(file.fileName());
    if (partial.remove())
        return QString();
    return QStringLiteral(" The part written, \"%1\", could not be removed: %2")
        .arg(QDir::toNativeSeparators(partial.fileName()), partial.errorString());
}

}

int firstFreeNumber(const QString &folder)
{
    const QDir dir(folder);
    int n = 1;
    while (taken(dir.filePath(fileName(n))))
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
            if (taken(path))
                continue;   // taken since the search: try the next number
            return {false, {}, file.errorString()};
        }
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(JpegQuality);
        QString error;
        if (!writer.write(image)) {
            // When the file refused the bytes, the writer knows only that
            // it failed ("Unknown error"); the file knows why.
            error = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        } else if (!file.flush()) {
            error = file.errorString();
        } else {
            file.close();
            if (file.error() != QFileDevice::NoError)
                error = file.errorString();
        }
        if (!error.isEmpty())
            return {false, {}, error + discard(file)};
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

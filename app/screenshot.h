#pragma once

#include <QRect>
#include <QString>

class QImage;
class QWidget;

namespace Screenshot {

// The table-top view within the main window's content area.
inline constexpr QRect TableView{58, 350, 470, 364};
inline constexpr int JpegQuality = 100;

// "Tetrahand 1.jpg", "Tetrahand 2.jpg", ...
QString fileName(int n);
// The smallest n from 1 whose name is free in the folder; any item with the
// name counts as taken, a folder or a link that leads nowhere too.
int firstFreeNumber(const QString &folder);

struct SaveResult {
    bool ok = false;
    QString path;    // the file written, when ok
    QString error;   // why not, when not ok
};

// Writes the image as a JPEG under the first free name from n upwards. The
// file is created exclusively, so an existing file is never overwritten: a
// name taken since the search moves on to the next number. A failed write
// leaves no partial file behind.
SaveResult saveNumbered(const QImage &image, const QString &folder, int n);

// Renders the table view of the content widget at the given scale, from the
// window's own painting rather than from the screen, so a covered window or
// a session that may not read the screen still gives the right picture.
QImage captureTableView(QWidget *content, int scale);

}

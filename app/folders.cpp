#include "folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Folders {

QString ensureFolder(const QString &parent, const QString &name)
{
    // No known folder (no home folder at all): never fall back to wherever
    // the program happens to have been started.
    if (parent.isEmpty())
        return {};
    const QString path = QDir(parent).filePath(name);
    // Any item of that name counts, a plain file too: it is not ours to touch.
    if (!QFileInfo::exists(path))
        QDir().mkpath(path);
    return path;
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

}

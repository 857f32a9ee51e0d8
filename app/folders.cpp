#include "folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Folders {

QString itemIn(const QString &parent, const QString &name)
{
    return parent.isEmpty() ? QString() : QDir(parent).filePath(name);
}

QString ensureFolder(const QString &parent, const QString &name)
{
    const QString path = itemIn(parent, name);
    if (path.isEmpty())
        return {};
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

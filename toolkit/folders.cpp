#include "folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

namespace Folders {

QString itemIn(const QString &parent, const QString &name)
{
    return parent.isEmpty() ? QString() : QDir(parent).filePath(name);
}

Made ensureFolder(const QString &parent, const QString &name)
{
    const QString path = itemIn(parent, name);
    if (path.isEmpty())
        return {};
    // Any item of that name counts, a plain file too: it is not ours to touch.
    if (QFileInfo::exists(path))
        return {path, {}};
    // QDir::mkpath says only that it failed; the system's reason is what a
    // person needs to mend it (no space, no permission).
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()), error);
    if (error) {
        return {path, QStringLiteral("The folder \"%1\" could not be created: %2")
                          .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error.message().c_str()))};
    }
    return {path, {}};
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

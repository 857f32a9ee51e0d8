#include "safefile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace SafeFile {

QString commit(QSaveFile &file)
{
    QString error;
    bool written = file.flush();
    if (!written)
        error = file.errorString();
    // EINVAL: a file that cannot be synced (a pipe, a special file); its
    // bytes went where they go.
    if (written && ::fsync(file.handle()) != 0 && errno != EINVAL) {
        written = false;
        error = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!written) {
        // Not committed, the temporary file goes with the QSaveFile.
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    return commit(file);
}

}

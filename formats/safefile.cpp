#include "safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

Opened openRegular(const QString &path, QFile &file)
{
    using Problem = Opened::Problem;
    const auto systemReason = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return {Problem::NotRegular, {}, 0};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {Problem::CannotOpen, systemReason(), 0};
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {Problem::CannotOpen, file.errorString(), 0};
    }
    // The open item itself, which may not be the one looked at above.
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return {Problem::CannotRead, systemReason(), 0};
    if (!S_ISREG(status.st_mode))
        return {Problem::NotRegular, {}, 0};
    return {Problem::None, {}, qint64(status.st_size)};
}

}

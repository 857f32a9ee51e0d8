#include "safefile.h"

#include <QDir>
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
    Writer file(path);
    if (QString error = file.begin(); !error.isEmpty())
        return error;
    // A failed write is told by commit().
    file.write(bytes);
    return file.commit();
}

namespace {

// What the writer gathers before it writes: large enough that a PDF's many
// small pieces do not each cost a system call.
constexpr qsizetype BufferBytes = 64 * 1024;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The program's own open file a path names, as shells and other programs
// spell it: /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N. -1 for
// any other path.
int ownDescriptor(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == QLatin1String("/dev/stdout"))
        return STDOUT_FILENO;
    if (clean == QLatin1String("/dev/stderr"))
        return STDERR_FILENO;
    for (const QLatin1String folder : {QLatin1String("/dev/fd/"), QLatin1String("/proc/self/fd/")}) {
        if (!clean.startsWith(folder))
            continue;
        bool ok = false;
        const int fd = clean.mid(folder.size()).toInt(&ok);
        return ok && fd >= 0 ? fd : -1;
    }
    return -1;
}

}

Writer::Writer(const QString &path)
    : m_path(path)
{
}

Writer::~Writer()
{
    cancel();
}

QString Writer::begin()
{
    cancel();
    m_failure.clear();
    const QByteArray name = QFile::encodeName(m_path);
    const int own = ownDescriptor(m_path);
    struct stat status;
    int fd = -1;
    if (own >= 0) {
        fd = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return systemReason(errno);
    } else if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        // A FIFO waits here for its reader, as it does for any writer.
        fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return systemReason(errno);
    }
    // Unbuffered: the writer gathers the bytes itself, and Qt's buffer would
    // tell a write that stopped part way as "Unknown error".
    if (fd >= 0) {
        m_inPlaceFile = std::make_unique<QFile>();
        if (!m_inPlaceFile->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            const QString error = m_inPlaceFile->errorString();
            m_inPlaceFile.reset();
            return error;
        }
        m_file = m_inPlaceFile.get();
    } else {
        m_replacement = std::make_unique<QSaveFile>(m_path);
        if (!m_replacement->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const QString error = m_replacement->errorString();
            m_replacement.reset();
            return error;
        }
        m_file = m_replacement.get();
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return {};
}

qint64 Writer::readData(char *, qint64)
{
    return -1;
}

qint64 Writer::writeData(const char *data, qint64 size)
{
    if (!m_file || !m_failure.isEmpty())
        return -1;
    m_buffer.append(data, size);
    if (m_buffer.size() >= BufferBytes && !drain())
        return -1;
    return size;
}

bool Writer::drain()
{
    qint64 done = 0;
    while (done < m_buffer.size()) {
        errno = 0;
        const qint64 written = m_file->write(m_buffer.constData() + done, m_buffer.size() - done);
        if (written <= 0) {
            // A write that stopped part way leaves Qt without a reason; the
            // next one, with nothing written, has the system's.
            const int error = errno;
            m_failure = error != 0 ? systemReason(error) : m_file->errorString();
            setErrorString(m_failure);
            m_buffer.clear();
            return false;
        }
        done += written;
    }
    m_buffer.clear();
    return true;
}

QString Writer::commit()
{
    if (!m_file)
        return m_failure.isEmpty() ? QStringLiteral("The file is not open.") : m_failure;
    if (m_failure.isEmpty())
        drain();
    QString error = m_failure;
    if (error.isEmpty() && m_replacement) {
        error = SafeFile::commit(*m_replacement);
        m_replacement.reset();
    }
    cancel();
    return error;
}

void Writer::cancel()
{
    // A replacement not committed goes with its temporary file.
    m_replacement.reset();
    m_inPlaceFile.reset();
    m_file = nullptr;
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

bool sameFile(const QString &first, const QString &second)
{
    struct stat one;
    struct stat other;
    return ::stat(QFile::encodeName(first).constData(), &one) == 0
        && ::stat(QFile::encodeName(second).constData(), &other) == 0 && one.st_dev == other.st_dev
        && one.st_ino == other.st_ino;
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

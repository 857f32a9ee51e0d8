#include "tinydisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace TestSupport {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The first tiny disk moves the main thread into a mount namespace of its
// own; later ones reuse it.
bool privateMounts(QString &why)
{
    static bool done = false;
    static QString failure;
    if (done) {
        why = failure;
        return failure.isEmpty();
    }
    done = true;
    if (unshare(CLONE_NEWNS) != 0) {
        failure = QStringLiteral("no mount namespace of its own: %1").arg(systemError());
    } else {
        // Keeps the tiny disks out of the namespace the test came from. Within
        // a changed root the root is no mount point and this fails; the disk
        // is then seen from outside until the test unmounts it.
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    }
    why = failure;
    return failure.isEmpty();
}

}

TinyDisk::TinyDisk(int kib)
{
    if (!m_dir.isValid()) {
        m_whyNot = m_dir.errorString();
        return;
    }
    if (!privateMounts(m_whyNot))
        return;
    const QByteArray target = QFile::encodeName(m_dir.path());
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0700";
    if (mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              options.constData())
        != 0) {
        m_whyNot = QStringLiteral("mount: %1").arg(systemError());
        return;
    }
    m_mounted = true;
}

TinyDisk::~TinyDisk()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString TinyDisk::fill()
{
    if (!m_mounted)
        return m_whyNot;
    QFile filler(filePath(QStringLiteral("filler")));
    // Unbuffered, so every write meets the file system at once.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return filler.errorString();
    const QByteArray block(1024, 'f');
    while (filler.write(block) == block.size()) {
    }
    // The last block may have taken part of a page: top it up byte by byte.
    while (filler.write("f", 1) == 1) {
    }
    filler.close();
    struct statvfs fs;
    if (statvfs(QFile::encodeName(m_dir.path()).constData(), &fs) != 0)
        return systemError();
    if (fs.f_bavail != 0)
        return QStringLiteral("%1 blocks are still free").arg(fs.f_bavail);
    return QString();
}

}

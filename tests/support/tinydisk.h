#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// A folder on a file system of its own, a few KiB large, to see what the
// program does when the disk is full. Mounting needs the superuser, or a
// user namespace of the test's own (see privatemounts.sh); the mount is made
// in a mount namespace private to the test's main thread, so nobody else sees
// it and it goes when the test ends, however it ends.
class TinyDisk {
public:
    explicit TinyDisk(int kib = 64);
    ~TinyDisk();
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool isValid() const { return m_mounted; }
    // Why there is no tiny disk, when there is none.
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Fills the file system to its last block with a file named "filler".
    // Returns an error text, empty when the disk is full.
    QString fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};

}

// Skips the test, with the reason, where no tiny disk can be had.
#define TETRAHAND_REQUIRE_TINY_DISK(disk)                                                          \
    do {                                                                                           \
        if (!(disk).isValid())                                                                     \
            QSKIP(qPrintable(QStringLiteral("no small file system could be mounted (%1); the "    \
                                            "*_fulldisk test runs this in a user namespace")      \
                                 .arg((disk).whyNot())));                                          \
    } while (false)

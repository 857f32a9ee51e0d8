#pragma once

#include <QByteArray>
#include <QString>

class QFile;
class QSaveFile;

// Every file the program writes replaces the old one only once the new bytes
// are on the disk. QSaveFile alone is not enough: its write only fills a
// buffer, and in Qt 6.4 commit() puts the temporary file in place even when
// flushing that buffer fails (a full disk), leaving an empty file behind.
namespace SafeFile {

// Flushes the open file, syncs it to the disk and commits it; on any failure
// the temporary file is dropped and the old file stays as it was. Returns an
// empty text on success, else the reason.
QString commit(QSaveFile &file);

// Writes the bytes to path as above; empty on success, else the reason.
QString write(const QString &path, const QByteArray &bytes);

// Opens path for reading only when it is a regular file, without ever
// blocking: a FIFO or a device, also one put there between a look and the
// open, cannot hold the program.
struct Opened {
    enum class Problem { None, NotRegular, CannotOpen, CannotRead };
    Problem problem = Problem::None;
    QString error;   // the system's reason, for CannotOpen and CannotRead
    qint64 size = 0;
};
Opened openRegular(const QString &path, QFile &file);

}

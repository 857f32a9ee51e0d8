#pragma once

#include <QByteArray>
#include <QString>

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

}

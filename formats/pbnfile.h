// Whole PBN files: reading a hand record as other programs wrote it, and
// writing it back without losing what we do not use.
//
// Reading is lenient, as real files need: any tag order, commentary in braces
// (over several lines too) and ";" comments are not tags, CRLF, LF and CR
// line ends, a byte order mark, a declared charset, else UTF-8 when the bytes
// are valid UTF-8, else ISO-8859-1. A broken board is reported with its line
// and kept; it never costs the others.
#pragma once

#include "handrecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace PbnFile {

struct Problem {
    int line = 0;            // from 1
    QString text;
};

struct ReadResult {
    HandRecord record;
    QList<Problem> problems;
    QString error;           // the file could not be read at all
    bool ok() const { return error.isEmpty(); }
};

// A file larger than this is refused before it is read.
inline constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

ReadResult parse(const QByteArray &bytes);
// The bytes of a file of deals, any kind: only a regular file no larger
// than MaxFileBytes is read. Returns an empty text, else what went wrong.
QString readBytes(const QString &path, QByteArray &bytes);
// Only regular files are opened, so a pipe or a device never blocks.
ReadResult readFile(const QString &path);

// The file's bytes: the header and every board's text, in the file's own
// encoding. A hand record read and not changed gives back the same bytes.
QByteArray serialize(const HandRecord &record);
// Writes through a temporary file that replaces the old one only when
// complete. Returns an empty text on success, else what went wrong.
QString saveFile(const QString &path, const HandRecord &record);

// "line 12: ..." lines, one per problem.
QString problemList(const QList<Problem> &problems);

}

// Any hand-record file, PBN or LIN, read one way. Every window and every
// command reads hand records here: the kind of file is told by its content
// (tags in brackets for PBN, "key|value|" pairs for LIN), and only when the
// content does not tell, by the file's extension.
#pragma once

#include "handrecord.h"
#include "pbnfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace RecordFile {

enum class Format { Pbn, Lin };

struct ReadResult {
    HandRecord record;                  // in PBN, as the program keeps every record
    QList<PbnFile::Problem> problems;   // line numbers in the file as read
    QString error;                      // the file could not be read at all
    Format format = Format::Pbn;
    bool ok() const { return error.isEmpty(); }
};

// What the bytes hold; the path's extension decides only when they do not
// tell (an empty file, a file of commentary alone).
Format formatOf(const QByteArray &bytes, const QString &path = QString());
// Whether the path names a LIN file by its extension.
bool hasLinExtension(const QString &path);

// Which boards a reader keeps. A command that needs one board says so, and
// the boards it does not keep are never held in memory together.
struct ReadOptions {
    // Whether to keep a board; every board when empty.
    std::function<bool(const RecordBoard &)> keep;
    // Reading stops once this many boards are kept; below 0, never.
    int limit = -1;
};

// Reads bytes already in memory; path only names them in messages and
// breaks a tie between the formats.
ReadResult parse(const QByteArray &bytes, const QString &path = QString(), const ReadOptions &options = {});
// Reads the file: only a regular file no larger than PbnFile::MaxFileBytes
// is read, so a pipe or a device never blocks.
ReadResult read(const QString &path, const ReadOptions &options = {});

}

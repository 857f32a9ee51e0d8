// Any hand-record file, PBN or LIN, read one way. Every window and every
// command reads hand records here: the kind of file is told by its content
// (tags in brackets for PBN, "key|value|" pairs for LIN), and only when the
// content does not tell, by the file's extension.
//
// A file is read a piece at a time and each board is handed on as soon as
// it is complete: a reader that keeps one board holds one board, and a whole
// hand record takes little more memory than its text as PBN.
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
    // Why a file could not be read, for a caller that words it its own way.
    enum class Failure { None, Missing, NotAFile, TooLarge, Unreadable, NoLinDeal };

    HandRecord record;                  // in PBN, as the program keeps every record
    QList<PbnFile::Problem> problems;   // line numbers in the file as read
    QString error;                      // the file could not be read at all
    Failure failure = Failure::None;
    Format format = Format::Pbn;
    // The boards met, kept or not; all of the file's unless reading stopped
    // at the limit.
    qsizetype boardsRead = 0;
    bool ok() const { return error.isEmpty(); }
};

// What the bytes hold; the path's extension decides only when they do not
// tell (an empty file, a file of commentary alone).
Format formatOf(const QByteArray &bytes, const QString &path = QString());
// Whether the path names a LIN file by its extension.
bool hasLinExtension(const QString &path);

// Which boards a reader keeps. A command that needs one board says so, and
// the boards it does not keep are never held in memory together. The boards
// are offered in the file's order; when a file turns out not to be in the
// encoding tried first, it is read again from its start with a fresh copy
// of the options.
struct ReadOptions {
    // Whether to keep a board; every board when empty.
    std::function<bool(const RecordBoard &)> keep;
    // Reading stops once this many boards are kept; below 0, never.
    int limit = -1;
};

// Reads bytes already in memory; path only names them in messages and
// breaks a tie between the formats.
ReadResult parse(const QByteArray &bytes, const QString &path = QString(), const ReadOptions &options = {});
// Reads bytes as the format given, whatever they look like.
ReadResult parseAs(Format format, const QByteArray &bytes, const ReadOptions &options = {});
// Reads the file: only a regular file no larger than PbnFile::MaxFileBytes
// is read, so a pipe or a device never blocks.
ReadResult read(const QString &path, const ReadOptions &options = {});

// The deal a person opens from a file or pastes, as the main window shows
// one: the first board's that has a deal, else, for a short text without
// tags, a bare deal value. The file is read once, keeping that board only.
struct FirstDeal {
    Pbn::ParseResult parsed;
    qsizetype boards = 0;          // in the file or text
    BoardConditions conditions;    // of the board the deal comes from
};
FirstDeal firstDeal(const QString &path);
FirstDeal firstDealOfText(const QString &text);

}

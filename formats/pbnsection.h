// The words of a board's sections ([Auction], [Play]) as PBN writes them:
// calls or cards, with the annotations, notes and commentary between them.
// The auction's reader and the play's reader split a section here.
#pragma once

#include "handrecord.h"

#include <QList>
#include <QString>

namespace PbnSection {

struct Word {
    QString text;
    int line = 0;            // in the board's text, from 1
    bool startsLine = false; // nothing but blanks before it on its line
};

// The words that follow the tag at `tagIndex` up to the next tag, split at
// blanks, without ";" comments. A commentary is one word, in its braces.
QList<Word> words(const RecordBoard &board, const QList<RecordBoard::Tag> &tags, qsizetype tagIndex);

// The index of the first tag of the name, either case; -1 when none.
qsizetype tagIndex(const QList<RecordBoard::Tag> &tags, const QString &name);
// The text of the [Note "n:text"] among the notes that follow a section's tag.
QString note(const QList<RecordBoard::Tag> &tags, qsizetype sectionTag, const QString &number);

// "!", "?", "!!", "??", "!?", "?!": how good a call or card was.
bool isAnnotation(QStringView word);
// A word without the annotation written onto its end ("2H?" is "2H").
QString withoutSuffix(QString word);
// "-", no call or no card where a seat had none; some programs write "--".
bool isNoEntry(const QString &word);
bool isCommentary(const QString &word);
// "=1=": a reference to the section's note 1; its number, else empty.
QString noteReference(const QString &word);

}

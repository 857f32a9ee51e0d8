// The hands a board keeps from the reader: a PBN [Hidden "EW"] tag names
// the seats whose cards a student must not see. Printing, images and the
// text diagram ask here which hands to leave out.
#pragma once

#include "handrecord.h"

#include <QList>
#include <QString>

namespace HiddenHands {

// The seats named by letters such as "EW", "nS", "W", in the order N E S W;
// nothing when a character is neither a seat's letter nor a blank.
std::optional<QList<int>> seatsOfLetters(const QString &letters);
// "EW": the seats' letters in the order N E S W.
QString letters(const QList<int> &seats);

// The seats the board hides, in the order N E S W; none without the tag.
QList<int> seats(const RecordBoard &board);
bool hides(const RecordBoard &board, int seat);
// Sets the tag, or takes it off when no seat is hidden.
void setSeats(RecordBoard &board, const QList<int> &seats);

}

/*
 * Turns a board's "Hidden" tag into seats and back: letters are read into a set of seats, and
 * seats are written as letters, both in Deck::Clockwise order. setSeats takes the tag off when no
 * letter results, and rewrites it only when the seats it names differ from those wanted, so a
 * value such as "we" that already names them stays as written.
 */
#include "hiddenhands.h"

#include "seat.h"

namespace HiddenHands {

namespace {

const QString HiddenTag = QStringLiteral("Hidden");

}

std::optional<QList<int>> seatsOfLetters(const QString &letters)
{
    // Indexed by seat number, so a letter given twice counts once.
    bool named[Deck::SeatCount + 1] = {};
    for (const QChar c : letters) {
        if (c.isSpace())
            continue;
        const int seat = Deck::seatOfLetter(QString(c));
        if (!seat)
            return std::nullopt;
        named[seat] = true;
    }
    QList<int> seats;
    for (int seat : Deck::Clockwise) {
        if (named[seat])
            seats << seat;
    }
    return seats;
}

QString letters(const QList<int> &seats)
{
    QString text;
    for (int seat : Deck::Clockwise) {
        if (seats.contains(seat))
            text += Deck::seatLetter(seat);
    }
    return text;
}

QList<int> seats(const RecordBoard &board)
{
    // A value that is not all seats' letters hides nothing rather than a guess.
    return seatsOfLetters(board.value(HiddenTag)).value_or(QList<int>());
}

bool hides(const RecordBoard &board, int seat)
{
    return seats(board).contains(seat);
}

void setSeats(RecordBoard &board, const QList<int> &seats)
{
    if (letters(seats).isEmpty())
        board.removeTag(HiddenTag);
    else if (seatsOfLetters(board.value(HiddenTag)) != HiddenHands::seatsOfLetters(letters(seats)))
        board.setValue(HiddenTag, letters(seats));
}

}

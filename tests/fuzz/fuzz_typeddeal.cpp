// Feeds arbitrary bytes, as the four lines of the Type Deal window, through
// the typed-deal reader, and checks what its answers promise:
//  - a hand written back in the first typed form reads as the same hand;
//  - a deal is given only when nothing is wrong, and then holds every card
//    where the lines put it, and reads back the same from its own lines;
//  - a line filled with the cards left holds thirteen;
//  - what is said about the lines is printable.
// The first byte chooses the line being edited; the rest, split at line
// breaks, are the lines.
#include "fuzzcheck.h"
#include "printable.h"
#include "typeddeal.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int edited = int(data[0] % (TypedDeal::LineCount + 1)) - 1;
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split('\n');
    std::array<QString, TypedDeal::LineCount> lines;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString &line = lines[qMin<qsizetype>(i, TypedDeal::LineCount - 1)];
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromUtf8(parts[i]);
    }

    const TypedDeal::Check checked = TypedDeal::check(lines, edited);
    for (int line = 0; line < TypedDeal::LineCount; ++line) {
        const int seat = TypedDeal::LineSeats[line];
        const TypedDeal::Hand &hand = checked.hands[line];
        const TypedDeal::Hand again = TypedDeal::parseHand(TypedDeal::handText(hand.suits), seat);
        check(again.suits == hand.suits && again.errors.isEmpty(), "a hand written back reads differently");
        for (const QString &message : checked.messages[line])
            check(printable(message) == message, "a message is not printable");
        TypedDeal::spokenCounts(hand);
    }
    TypedDeal::unplacedText(checked.unplaced);
    TypedDeal::spokenUnplaced(checked.unplaced);
    if (checked.filledLine >= 0) {
        check(checked.filledLine != edited, "the line being edited was filled");
        check(checked.hands[checked.filledLine].cardCount() == Deck::HandSize, "a filled line is not a hand");
    }
    if (!checked.ok())
        return 0;
    const Deal &deal = *checked.deal;
    check(deal.isComplete() && !checked.hasMessages() && checked.unplaced.isEmpty(), "a deal with something wrong");
    for (int line = 0; line < TypedDeal::LineCount; ++line) {
        for (int card = 1; card <= Deck::CardCount; ++card)
            check(checked.hands[line].holds(card) == (deal.seatOfCard[card] == TypedDeal::LineSeats[line]),
                  "a card is not where its line puts it");
    }
    const TypedDeal::Check again = TypedDeal::check(TypedDeal::linesOf(deal));
    check(again.ok() && *again.deal == deal, "a deal's own lines read as another");
    return 0;
}

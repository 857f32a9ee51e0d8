/*
 * Reads calls and bids from text, writes calls back, and works out the contract an auction
 * reaches. readBid is the shared reader: readCall accepts its result only when the bid fills the
 * whole word, and skipBlanks is exported so other readers can go on after a bid. contractOfAuction
 * makes one pass over the calls from the dealer, keeping the last bid, its doubling, the first
 * seat of each side to name each strain, and a run of passes, and it fails as soon as a call comes
 * after the end.
 */
#include "call.h"

#include "contract.h"
#include "printable.h"

#include <array>

namespace Deck {

qsizetype skipBlanks(QStringView text, qsizetype at)
{
    // Returns text.size() when only blanks remain; a position already past the end comes back
    // unchanged.
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

namespace {

bool startsWithWord(QStringView text, qsizetype at, QLatin1StringView word)
{
    return text.mid(at).startsWith(word, Qt::CaseInsensitive);
}

}

std::optional<BidRead> readBid(QStringView text, qsizetype from)
{
    if (from < 0 || from >= text.size())
        return std::nullopt;
    const char16_t digit = text.at(from).unicode();
    // Only one digit from 1 to 7 starts a bid, so "8S" gives nothing, and "10C" gives nothing
    // because '0' is no strain.
    if (digit < u'1' || digit > u'7')
        return std::nullopt;
    BidRead bid;
    bid.level = digit - u'0';
    // Blanks are allowed between the level and the strain, as in "2 ♥".
    const qsizetype at = skipBlanks(text, from + 1);
    if (at >= text.size())
        return std::nullopt;
    // NT is tried before the single N, so "3NT" ends after the T; "3N" falls through to the next
    // branch and ends one character earlier.
    if (startsWithWord(text, at, QLatin1StringView("NT"))) {
        bid.strain = NoTrump;
        bid.end = at + 2;
    } else if (text.at(at).toUpper() == u'N') {
        bid.strain = NoTrump;
        bid.end = at + 1;
    } else if (const int suit = suitOfMarker(text.at(at)); suit >= 0) {
        bid.strain = suit;
        bid.end = at + 1;
    } else {
        return std::nullopt;
    }
    return bid;
}

std::optional<Call> readCall(QStringView text, QString *error)
{
    const QStringView word = text.trimmed();
    auto is = [&word](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (word.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    if (is({"Pass", "P"}))
        return Call{};
    if (is({"X", "D", "Dbl", "Double"}))
        return Call{Call::Kind::Double};
    if (is({"XX", "R", "Rdbl", "Redouble"}))
        return Call{Call::Kind::Redouble};
    // The bid must end exactly at the end of the word: for "3NTS" the bid ends at 3 while the word
    // has 4 characters, so it is refused.
    if (const auto bid = readBid(word); bid && bid->end == word.size())
        return Call::bid(bid->level, bid->strain);
    if (error) {
        *error = QStringLiteral("\"%1\" is not a call: a call is Pass, X to double, XX to redouble, or a bid "
                                "of a level 1 to 7 and a strain, as 1C or 3NT.")
                     .arg(printable(word, QuotedChars));
    }
    return std::nullopt;
}

QString callText(const Call &call, SuitStyle style)
{
    switch (call.kind) {
    case Call::Kind::Pass: return QStringLiteral("Pass");
    case Call::Kind::Double: return QStringLiteral("X");
    case Call::Kind::Redouble: return QStringLiteral("XX");
    case Call::Kind::Bid: return bidText(call.level, call.strain, style);
    }
    return {};
}

std::optional<Contract> contractOfAuction(const QList<Call> &calls, int dealer)
{
    Contract contract;
    // The first player of each side to name each strain: that side's
    // declarer if the strain is played.
    std::array<std::array<int, StrainCount>, 2> firstToName{};
    int seat = dealer;
    int passes = 0;
    bool bid = false;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const Call &call = calls[i];
        if (call.isBid()) {
            if (call.level < 1 || call.level > 7 || !isStrain(call.strain))
                return std::nullopt;
            contract.level = call.level;
            contract.strain = call.strain;
            // A new bid clears any double or redouble made earlier.
            contract.doubling = Doubling::Undoubled;
            // Row 0 holds North-South and row 1 East-West. Seats are never 0, so a 0 entry means
            // that side has not named the strain yet.
            int &first = firstToName[isNorthSouth(seat) ? 0 : 1][call.strain];
            if (!first)
                first = seat;
            contract.declarer = first;
            bid = true;
            passes = 0;
        } else if (call.kind == Call::Kind::Pass) {
            ++passes;
        } else {
            // A double or redouble before any bid ends the reading with nothing.
            if (!bid)
                return std::nullopt;
            contract.doubling = call.kind == Call::Kind::Double ? Doubling::Doubled : Doubling::Redoubled;
            passes = 0;
        }
        seat = nextSeat(seat);
        // After a bid, three passes in a row end the auction; with no bid it takes four. For P 1S
        // P P P, passes drops to 0 at 1S and reaches 3 at the fifth call.
        const bool over = bid ? passes == 3 : passes == 4;
        if (over) {
            // A call after the end spoils the whole auction, not just the extra call.
            if (i + 1 != calls.size())
                return std::nullopt;
            return bid ? contract : Contract{};
        }
    }
    // Calls that run out before the end, including an empty list, mean the auction is still going
    // on.
    return std::nullopt;
}

}

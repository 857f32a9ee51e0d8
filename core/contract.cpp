/*
 * Reads contracts from text, writes them in several forms, and rewrites bids that appear inside
 * free text. readContract builds on readBid from the call reader, then counts the doublings and,
 * in the WithDeclarer form, reads a seat; it returns either a contract or a message that explains
 * the expected form. rewriteBids scans a text for bids that stand alone, with up to two X after
 * them, and passes each one to a writer; contractTextInStyle and spokenContractText supply those
 * writers.
 */
#include "contract.h"

#include "call.h"
#include "printable.h"

#include <QRegularExpression>

namespace Deck {

namespace {

// The seat whose letter or name starts the text, and how long it is.
int seatAt(QStringView text, qsizetype *length)
{
    // Full seat names are tried first, so "North" takes all five characters; only when no name
    // matches is the first character read as a seat letter.
    for (int seat = North; seat <= South; ++seat) {
        const QString name = seatName(seat);
        if (text.startsWith(name, Qt::CaseInsensitive)) {
            *length = name.size();
            return seat;
        }
    }
    *length = 1;
    // An empty text gives 0, and the caller turns that into an error before it uses *length.
    return text.isEmpty() ? 0 : seatOfLetter(text.first(1).toString());
}

}

ContractReading readContract(QStringView text, ContractForm form)
{
    const bool withDeclarer = form == ContractForm::WithDeclarer;
    // The message is built only when a reading fails, and it describes the form that was asked
    // for.
    auto wrong = [&] {
        return ContractReading{std::nullopt,
                               withDeclarer
                                   ? QStringLiteral("\"%1\" is not a contract: a contract is a level 1 to 7, a strain "
                                                    "(C, D, H, S or NT), X or XX when doubled, and the declarer "
                                                    "(N, E, S or W), as 3NTS, 4SX by N or Pass.")
                                         .arg(printable(text, QuotedChars))
                                   : QStringLiteral("\"%1\" is not a contract: a contract is a level 1 to 7, a strain "
                                                    "(C, D, H, S or NT), and X or XX when doubled, as 4S, 3NTX or Pass.")
                                         .arg(printable(text, QuotedChars))};
    };
    const QStringView trimmed = text.trimmed();
    // Only the whole word "Pass" gives the passed-out contract.
    if (trimmed.compare(QLatin1StringView("Pass"), Qt::CaseInsensitive) == 0)
        return {Contract{}, {}};
    const std::optional<BidRead> bid = readBid(trimmed);
    if (!bid)
        return wrong();
    Contract contract;
    contract.level = bid->level;
    contract.strain = bid->strain;
    qsizetype at = skipBlanks(trimmed, bid->end);
    int doublings = 0;
    // The loop stops at three X's: "4SXX" is redoubled, while "4SXXX" reaches 3 and is refused
    // below.
    while (at < trimmed.size() && trimmed.at(at).toUpper() == u'X' && doublings < 3) {
        ++doublings;
        ++at;
    }
    if (doublings > 2)
        return wrong();
    // The number of X's becomes the Doubling by value, the same value contractCode turns back into
    // that many X's.
    contract.doubling = Doubling(doublings);
    at = skipBlanks(trimmed, at);
    if (withDeclarer) {
        const QStringView rest = trimmed.mid(at);
        // "by" comes before a seat; "BYS" reads as "by S".
        if (rest.size() > 2 && rest.startsWith(QLatin1StringView("by"), Qt::CaseInsensitive))
            at = skipBlanks(trimmed, at + 2);
        qsizetype length = 0;
        contract.declarer = seatAt(trimmed.mid(at), &length);
        if (!contract.declarer)
            return wrong();
        at += length;
    }
    // Anything left over, such as a declarer in the form without one, or text after the seat,
    // makes the reading fail.
    if (at != trimmed.size())
        return wrong();
    return {contract, {}};
}

std::optional<Contract> parseContract(const QString &text)
{
    return readContract(text).contract;
}

QString contractCode(const Contract &contract)
{
    if (contract.passedOut())
        return QStringLiteral("Pass");
    // Writes one X for each level of doubling; contractText below uses a lowercase x and adds the
    // declarer.
    return bidText(contract.level, contract.strain) + QString(int(contract.doubling), u'X');
}

QString contractText(const Contract &contract, SuitStyle style)
{
    if (contract.passedOut())
        return QStringLiteral("Pass");
    return QStringLiteral("%1%2 by %3")
        .arg(bidText(contract.level, contract.strain, style), QString(int(contract.doubling), u'x'),
             seatName(contract.declarer));
}

namespace {

// The text with each bid in it ("4S", "3NTx", "5♥xx") written anew by
// write(level, strain, doublings); the rest as it was.
template <typename Write>
QString rewriteBids(const QString &written, Write write)
{
    QString text = written;
    // Done across the whole text, so a suit symbol outside any bid is replaced too.
    for (int suit = 0; suit < SuitCount; ++suit)
        text.replace(suitSymbol(suit), strainText(suit));
    auto isLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A bid must start a word: a digit right after a letter or a digit is skipped, so "A4S"
        // holds no bid.
        if (at > 0 && (isLetter(text.at(at - 1)) || text.at(at - 1).isDigit()))
            continue;
        const std::optional<BidRead> bid = readBid(text, at);
        if (!bid)
            continue;
        qsizetype end = bid->end;
        int doublings = 0;
        // At most two X's belong to the bid; a third is left in place.
        while (doublings < 2 && end < text.size() && text.at(end).toUpper() == u'X') {
            ++doublings;
            ++end;
        }
        // A bid stands alone: "4SN" and "3Nx7" are no bids in a text.
        if (end < text.size() && isLetter(text.at(end)))
            continue;
        // Copies the untouched text since the last bid, then the rewritten bid, which is passed
        // its X's as written; setting at to end - 1 makes the loop go on just after the bid and
        // its X's.
        out += QStringView(text).mid(copied, at - copied);
        out += write(bid->level, bid->strain, text.mid(bid->end, end - bid->end));
        copied = end;
        at = end - 1;
    }
    // Adds the text after the last bid, or the whole text when there was no bid.
    out += QStringView(text).mid(copied);
    return out;
}

}

QString contractTextInStyle(const QString &written, SuitStyle style)
{
    return rewriteBids(written, [style](int level, int strain, const QString &doublings) {
        return bidText(level, strain, style) + doublings;
    });
}

QString spokenContractText(const QString &written)
{
    QString spoken = rewriteBids(written, [](int level, int strain, const QString &doublings) {
        QString words = QString::number(level) + u' ' + strainName(strain);
        // Two X's read as redoubled and one as doubled.
        if (!doublings.isEmpty())
            words += doublings.size() == 2 ? QStringLiteral(" redoubled") : QStringLiteral(" doubled");
        return words;
    });
    // The word boundaries leave NS inside a longer word untouched; the patterns are static, so
    // each is compiled once.
    static const QRegularExpression northSouth(QStringLiteral("\\bNS\\b"));
    static const QRegularExpression eastWest(QStringLiteral("\\bEW\\b"));
    spoken.replace(northSouth, QStringLiteral("North-South"));
    spoken.replace(eastWest, QStringLiteral("East-West"));
    spoken.replace(u'+', QStringLiteral(" plus "));
    // simplified folds the double blanks that " plus " leaves next to existing blanks, and trims
    // both ends.
    return spoken.simplified();
}

}

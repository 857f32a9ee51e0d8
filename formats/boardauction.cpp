#include "boardauction.h"

#include "pbnsection.h"
#include "pbntags.h"
#include "printable.h"

#include <QRegularExpression>
#include <functional>

namespace BoardAuction {

namespace {

const QString AuctionTag = QStringLiteral("Auction");

int lineOf(const RecordBoard &board, qsizetype offset)
{
    const QByteArrayView before = QByteArrayView(board.utf8()).first(offset);
    return 1 + int(board.utf8().contains('\n') ? before.count('\n') : before.count('\r'));
}

// The annotation written onto the end of a word ("!", "?!"), and the word
// before it.
std::pair<QString, QString> splitSuffix(const QString &word)
{
    qsizetype at = word.size();
    while (at > 1 && (word.at(at - 1) == u'!' || word.at(at - 1) == u'?'))
        --at;
    return {word.left(at), word.mid(at)};
}

bool isUnknown(const QString &value)
{
    return value.isEmpty() || value == QLatin1String("?");
}

// The [Note] tags that follow the [Auction] tag are its notes.
QList<RecordBoard::Tag> auctionNotes(const RecordBoard &board)
{
    const QList<RecordBoard::Tag> tags = board.tags();
    QList<RecordBoard::Tag> notes;
    for (qsizetype i = PbnSection::tagIndex(tags, AuctionTag) + 1; i > 0 && i < tags.size(); ++i) {
        if (tags[i].name.compare(QLatin1String("Note"), Qt::CaseInsensitive) != 0)
            break;
        notes << tags[i];
    }
    return notes;
}

}

namespace {

// Reads the calls of a section's words from the first seat; `note` gives a
// note's text by its number.
void readWords(Reading &reading, const QList<PbnSection::Word> &words, int first,
               const std::function<QString(const QString &)> &note)
{
    int dealer = first;
    for (const PbnSection::Word &word : words) {
        if (!PbnSection::isNoEntry(word.text))
            break;
        ++reading.skippedSeats;
        dealer = Deck::nextSeat(dealer);
    }
    Auction auction(dealer);
    int lastCallLine = 0;
    auto keep = [&](const QString &text, bool attached = false) {
        const qsizetype after = auction.calls().size() - 1;
        reading.kept << Kept{after, after >= 0 ? auction.calls().last().call : Call(), text, attached};
    };
    auto fail = [&](const PbnSection::Word &word, const QString &error) {
        reading.error = error;
        reading.line = word.line;
    };
    for (qsizetype i = reading.skippedSeats; i < words.size() && reading.ok(); ++i) {
        const PbnSection::Word &word = words[i];
        const QString &text = word.text;
        const qsizetype made = auction.calls().size();
        if (text == QLatin1String("*") || text == QLatin1String("+")) {
            reading.ending = text == QLatin1String("+") ? Ending::Continued : Ending::Unfinished;
            break;
        }
        const QString number = PbnSection::noteReference(text);
        if (!number.isEmpty()) {
            const QString explanation = note(number);
            if (made > 0 && auction.calls().last().explanation.isEmpty() && !explanation.isEmpty())
                auction.setExplanation(made - 1, explanation);
            else
                keep(text);
            continue;
        }
        if (PbnSection::isCommentary(text)) {
            // On the line of the call before it, it explains that call.
            const QString inner = text.mid(1, text.endsWith(u'}') ? text.size() - 2 : -1).trimmed();
            if (made > 0 && word.line == lastCallLine && auction.calls().last().explanation.isEmpty()
                && !inner.isEmpty() && !inner.contains(u'}'))
                auction.setExplanation(made - 1, inner);
            else
                keep(text);
            continue;
        }
        if (PbnSection::isNoEntry(text) || text.startsWith(u'$') || text.startsWith(u'^')
            || PbnSection::isAnnotation(text)) {
            keep(text);
            continue;
        }
        if (text.compare(QLatin1String("AP"), Qt::CaseInsensitive) == 0) {
            while (!auction.isOver())
                auction.add(Call());
            lastCallLine = word.line;
            continue;
        }
        const auto [base, suffix] = splitSuffix(text);
        const std::optional<Call> call = Deck::readCall(base);
        if (!call) {
            fail(word, QStringLiteral("\"%1\" in the auction is not a call.").arg(printable(text, QuotedChars)));
            break;
        }
        QString why;
        if (!auction.add(MadeCall{*call, suffix == QLatin1String("!"), {}}, &why)) {
            fail(word, QStringLiteral("Call %1 of the auction is refused: %2").arg(QString::number(made + 1), why));
            break;
        }
        lastCallLine = word.line;
        if (!suffix.isEmpty() && suffix != QLatin1String("!"))
            keep(suffix, true);
    }
    if (auction.isOver())
        reading.ending = Ending::Complete;
    reading.auction = auction;
}

}

namespace {

Reading readWithTags(const RecordBoard &board, const QList<RecordBoard::Tag> &tags)
{
    Reading reading;
    const qsizetype at = PbnSection::tagIndex(tags, AuctionTag);
    if (at < 0)
        return reading;
    reading.present = true;
    reading.tagLine = lineOf(board, tags[at].start);
    const int first = Deck::seatOfLetter(tags[at].value);
    if (!first) {
        reading.error = QStringLiteral("The auction starts with \"%1\", which is no seat.")
                            .arg(printable(tags[at].value, QuotedChars));
        reading.line = reading.tagLine;
        return reading;
    }
    readWords(reading, PbnSection::words(board, tags, at), first,
              [&](const QString &number) { return PbnSection::note(tags, at, number); });
    return reading;
}

QString disagreementWithTags(const RecordBoard &board, const QList<RecordBoard::Tag> &tags, const Reading &reading);

}

Reading read(const RecordBoard &board)
{
    return readWithTags(board, board.tags());
}

Checked check(const RecordBoard &board)
{
    // The board's tags are looked through once: the file's reader checks
    // every board it reads.
    const QList<RecordBoard::Tag> tags = board.tags();
    Checked checked{readWithTags(board, tags), {}};
    checked.disagreement = disagreementWithTags(board, tags, checked.reading);
    return checked;
}

Reading fromText(const QString &calls, int dealer)
{
    Reading reading;
    reading.present = true;
    QList<PbnSection::Word> words;
    for (const QString &word : calls.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
        words << PbnSection::Word{word, 1, false};
    readWords(reading, words, dealer, [](const QString &) { return QString(); });
    return reading;
}

QStringList sectionLines(const Auction &auction, const QList<Kept> &kept)
{
    const QList<MadeCall> &calls = auction.calls();
    auto keptAfter = [&](qsizetype index, bool attached) {
        QString words;
        for (const Kept &k : kept) {
            if (k.after == index && k.attached == attached && (index < 0 || calls[index].call == k.call))
                words += attached ? k.word : u' ' + k.word;
        }
        return words;
    };
    // The passes that end the auction are "AP", unless one of them carries
    // more than itself.
    qsizetype allPass = calls.size();
    if (auction.isOver()) {
        allPass = calls.size() - (auction.passedOut() ? 4 : 3);
        for (qsizetype i = allPass; i < calls.size(); ++i) {
            if (calls[i].alerted || !calls[i].explanation.isEmpty() || !keptAfter(i, false).isEmpty()
                || !keptAfter(i, true).isEmpty())
                allPass = calls.size();
        }
    }
    QStringList items;
    QStringList notes;
    for (qsizetype i = 0; i < allPass; ++i) {
        QString item = Deck::callText(calls[i].call) + (calls[i].alerted ? QStringLiteral("!") : QString())
            + keptAfter(i, true);
        if (!calls[i].explanation.isEmpty()) {
            notes << QString::fromUtf8(PbnTags::tagText(
                QStringLiteral("Note"), QStringLiteral("%1:%2").arg(QString::number(notes.size() + 1), calls[i].explanation)));
            item += QStringLiteral(" =%1=").arg(notes.size());
        }
        items << item + keptAfter(i, false);
    }
    if (allPass < calls.size())
        items << QStringLiteral("AP");
    if (!auction.isOver())
        items << QStringLiteral("*");
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); i += Deck::SeatCount)
        lines << items.mid(i, Deck::SeatCount).join(u' ');
    const QString before = keptAfter(-1, false).trimmed();
    if (!before.isEmpty()) {
        if (lines.isEmpty())
            lines << before;
        else
            lines.first().prepend(before + u' ');
    }
    return lines + notes;
}

void write(RecordBoard &board, const Auction &auction, const QList<Kept> &kept)
{
    QList<RecordBoard::Tag> notes = auctionNotes(board);
    std::sort(notes.begin(), notes.end(), [](const auto &a, const auto &b) { return a.start > b.start; });
    for (const RecordBoard::Tag &note : std::as_const(notes))
        board.removeTagAt(note.start);
    auto setIfPresent = [&](const QString &name, const QString &value) {
        if (board.hasTag(name))
            board.setValue(name, value);
    };
    if (auction.isEmpty() && kept.isEmpty()) {
        board.removeTag(AuctionTag);
        setIfPresent(QStringLiteral("Contract"), QStringLiteral("?"));
        setIfPresent(QStringLiteral("Declarer"), QStringLiteral("?"));
        return;
    }
    board.setTagWithSection(AuctionTag, Deck::seatLetter(auction.dealer()), sectionLines(auction, kept));
    const std::optional<Contract> contract = auction.contract();
    if (!contract) {
        setIfPresent(QStringLiteral("Contract"), QStringLiteral("?"));
        setIfPresent(QStringLiteral("Declarer"), QStringLiteral("?"));
    } else if (contract->passedOut()) {
        board.setValue(QStringLiteral("Contract"), Deck::contractCode(*contract));
        setIfPresent(QStringLiteral("Declarer"), QString());
    } else {
        board.setValue(QStringLiteral("Contract"), Deck::contractCode(*contract));
        board.setValue(QStringLiteral("Declarer"), Deck::seatLetter(contract->declarer));
    }
}

QString disagreement(const RecordBoard &board)
{
    return disagreement(board, read(board));
}

QString disagreement(const RecordBoard &board, const Reading &reading)
{
    return disagreementWithTags(board, board.tags(), reading);
}

namespace {

QString disagreementWithTags(const RecordBoard &board, const QList<RecordBoard::Tag> &tags, const Reading &reading)
{
    if (!reading.present || !reading.ok())
        return {};
    auto value = [&](const QString &name) {
        const qsizetype at = PbnSection::tagIndex(tags, name);
        if (at < 0)
            return QString();
        return tags[at].value == QLatin1String("#") ? board.value(name).trimmed() : tags[at].value.trimmed();
    };
    QStringList differ;
    const QString dealer = value(QStringLiteral("Dealer"));
    if (!isUnknown(dealer) && Deck::seatOfLetter(dealer) != reading.auction.dealer()) {
        return QStringLiteral("The auction starts with %1, but the dealer is \"%2\".")
            .arg(Deck::seatName(reading.auction.dealer()), printable(dealer, QuotedChars));
    }
    const std::optional<Contract> reached = reading.auction.contract();
    if (!reached)
        return {};
    const QString contract = value(QStringLiteral("Contract"));
    if (!isUnknown(contract)) {
        const Deck::ContractReading written = Deck::readContract(contract, Deck::ContractForm::WithoutDeclarer);
        const bool same = written.ok() && written.contract->passedOut() == reached->passedOut()
            && (reached->passedOut()
                || (written.contract->level == reached->level && written.contract->strain == reached->strain
                    && written.contract->doubling == reached->doubling));
        if (!same)
            differ << QStringLiteral("[Contract \"%1\"]").arg(printable(contract, QuotedChars));
    }
    const QString declarer = value(QStringLiteral("Declarer"));
    if (!reached->passedOut() && !isUnknown(declarer) && Deck::seatOfLetter(declarer) != reached->declarer)
        differ << QStringLiteral("[Declarer \"%1\"]").arg(printable(declarer, QuotedChars));
    if (differ.isEmpty())
        return {};
    const QString ends = reached->passedOut()
        ? QStringLiteral("which passes the board out")
        : QStringLiteral("which ends in %1").arg(Deck::contractText(*reached, SuitStyle::Letters));
    return QStringLiteral("%1 %2 the auction, %3.")
        .arg(differ.join(QStringLiteral(" and ")),
             differ.size() > 1 ? QStringLiteral("disagree with") : QStringLiteral("disagrees with"), ends);
}

}

}

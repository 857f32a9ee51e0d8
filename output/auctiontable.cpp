#include "auctiontable.h"

#include "contract.h"
#include "recordedplay.h"

#include <QRegularExpression>

namespace AuctionTable {

namespace {

bool isPass(const MadeCall &made)
{
    return made.call.kind == Call::Kind::Pass && !made.alerted;
}

}

Table layout(const Auction &auction)
{
    Table table;
    const QList<MadeCall> &calls = auction.calls();
    if (calls.isEmpty())
        return table;
    // An auction that ends in a contract ends in "All Pass", unless one of
    // those passes was alerted and has its mark to show.
    qsizetype shown = calls.size();
    const bool endsInAllPass = auction.isOver() && !auction.passedOut() && calls.size() >= 3
        && isPass(calls.at(calls.size() - 1)) && isPass(calls.at(calls.size() - 2)) && isPass(calls.at(calls.size() - 3));
    if (endsInAllPass)
        shown -= 3;

    std::array<Cell, Deck::SeatCount> row{};
    int column = int(std::find(Columns.begin(), Columns.end(), auction.dealer()) - Columns.begin());
    auto place = [&](const Cell &cell) {
        row[column] = cell;
        if (++column == Deck::SeatCount) {
            table.rows.append(row);
            row = {};
            column = 0;
        }
    };
    for (qsizetype i = 0; i < shown; ++i) {
        const MadeCall &made = calls.at(i);
        Cell cell;
        cell.call = made.call;
        if (!made.explanation.isEmpty()) {
            table.notes.append(made.explanation);
            cell.mark = QString::number(table.notes.size());
        } else if (made.alerted) {
            cell.mark = QStringLiteral("!");
        }
        place(cell);
    }
    if (endsInAllPass) {
        Cell cell;
        cell.allPass = true;
        place(cell);
    }
    if (column > 0)
        table.rows.append(row);
    return table;
}

// Until the board's own reader of its auction: the calls of the section,
// alerts and notes.
std::optional<Auction> boardAuction(const RecordBoard &board)
{
    if (!board.hasTag(QStringLiteral("Auction")))
        return std::nullopt;
    const int dealer = Deck::seatOfLetter(board.value(QStringLiteral("Auction")));
    if (!dealer)
        return std::nullopt;
    QHash<int, QString> notes;
    for (const RecordBoard::Tag &tag : board.tags()) {
        if (tag.name != QLatin1String("Note"))
            continue;
        const qsizetype colon = tag.value.indexOf(u':');
        if (colon > 0)
            notes.insert(tag.value.left(colon).toInt(), tag.value.mid(colon + 1));
    }
    QList<MadeCall> calls;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    auto it = word.globalMatch(board.sectionLines(QStringLiteral("Auction")).join(u' '));
    while (it.hasNext()) {
        QString token = it.next().captured();
        if (token == QLatin1String("AP")) {
            for (int i = 0; i < 3; ++i)
                calls.append(MadeCall{Call{}, false, {}});
            break;
        }
        if (token.startsWith(u'=') && token.endsWith(u'=') && token.size() > 2 && !calls.isEmpty()) {
            calls.last().alerted = true;
            calls.last().explanation = notes.value(token.mid(1, token.size() - 2).toInt());
            continue;
        }
        if (token == QLatin1String("!") && !calls.isEmpty()) {
            calls.last().alerted = true;
            continue;
        }
        bool alerted = false;
        if (token.endsWith(u'!')) {
            alerted = true;
            token.chop(1);
        }
        if (const auto call = Deck::readCall(token))
            calls.append(MadeCall{*call, alerted, {}});
    }
    return Auction::fromCalls(calls, dealer).auction;
}

std::optional<Contract> boardContract(const RecordBoard &board)
{
    if (const std::optional<Auction> auction = boardAuction(board); auction && auction->isOver())
        return auction->contract();
    return RecordedPlay::readContract(board).contract;
}

QString contractLine(const RecordBoard &board, SuitStyle style)
{
    const std::optional<Contract> contract = boardContract(board);
    if (!contract) {
        const std::optional<Auction> auction = boardAuction(board);
        return auction && !auction->isEmpty() ? QStringLiteral("Contract: not yet reached") : QString();
    }
    if (contract->passedOut())
        return QStringLiteral("Contract: passed out");
    return QStringLiteral("Contract: %1 by %2")
        .arg(Deck::contractTextInStyle(Deck::contractCode(*contract), style), Deck::seatName(contract->declarer));
}

}

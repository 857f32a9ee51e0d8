/*
 * Turns a recorded auction into the grid its diagrams draw, and turns the board's auction and
 * contract into text. layout puts each call in its caller's column, starting at the dealer's
 * column. It numbers explanations in call order and folds the three closing passes into one All
 * Pass cell. cellText and noteLines then write the cells and notes with those same numbers.
 * boardAuction and boardContract read the board, and contractLine words what they return.
 */
#include "auctiontable.h"

#include "boardauction.h"
#include "contract.h"
#include "recordedplay.h"

namespace AuctionTable {

namespace {

bool isPass(const MadeCall &made)
{
    // An alerted pass stays a cell of its own so that its mark can be shown; for that reason it
    // never counts toward All Pass.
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
    // A passed-out auction keeps all its passes as separate cells. For example, 1NT Pass Pass Pass
    // shows 1NT, then a single All Pass cell in the next column.
    const bool endsInAllPass = auction.isOver() && !auction.passedOut() && calls.size() >= 3
        && isPass(calls.at(calls.size() - 1)) && isPass(calls.at(calls.size() - 2)) && isPass(calls.at(calls.size() - 3));
    if (endsInAllPass)
        shown -= 3;

    std::array<Cell, Deck::SeatCount> row{};
    // The first call goes at the dealer's position among Columns. With North dealing, it goes in
    // column 1, and West's cell in the first row stays empty.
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
        // An explanation takes precedence over the bare alert mark: an alerted call with an
        // explanation gets its note number, "1" for the first such call.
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
    // A row left partly filled at the end is still kept, with its remaining cells empty.
    if (column > 0)
        table.rows.append(row);
    return table;
}

QString cellText(const Cell &cell, SuitStyle style)
{
    QString text = cell.allPass ? QStringLiteral("All Pass") : cell.call ? Deck::callText(*cell.call, style) : QString();
    // For example, "1NT!" for a bare alert and "2♥(1)" for the first note.
    if (cell.mark == QLatin1String("!"))
        text += cell.mark;
    else if (!cell.mark.isEmpty())
        text += QStringLiteral("(%1)").arg(cell.mark);
    return text;
}

QStringList noteLines(const Table &table)
{
    QStringList lines;
    for (qsizetype i = 0; i < table.notes.size(); ++i)
        lines << QStringLiteral("(%1) %2").arg(QString::number(i + 1), table.notes.at(i));
    return lines;
}

std::optional<Auction> boardAuction(const RecordBoard &board)
{
    // The calls up to one the file gets wrong are the auction as far as it
    // can be drawn.
    BoardAuction::Reading reading = BoardAuction::read(board);
    if (!reading.present)
        return std::nullopt;
    return std::move(reading.auction);
}

std::optional<Contract> boardContract(const RecordBoard &board)
{
    // A finished auction takes precedence over the contract the tags give; an auction still
    // running falls through to the tags.
    if (const std::optional<Auction> auction = boardAuction(board); auction && auction->isOver())
        return auction->contract();
    return RecordedPlay::readContract(board).contract;
}

QString contractLine(const RecordBoard &board, SuitStyle style)
{
    const std::optional<Contract> contract = boardContract(board);
    if (!contract) {
        const std::optional<Auction> auction = boardAuction(board);
        // Calls made but no contract means the auction is still under way. No calls and no
        // contract give an empty line.
        return auction && !auction->isEmpty() ? QStringLiteral("Contract: not yet reached") : QString();
    }
    if (contract->passedOut())
        return QStringLiteral("Contract: passed out");
    return QStringLiteral("Contract: %1 by %2")
        .arg(Deck::contractTextInStyle(Deck::contractCode(*contract), style), Deck::seatName(contract->declarer));
}

}

/*
 * Fills the Play window's auction group from a board. setBoard lays the auction out through
 * AuctionTable into a read-only grid, sizes the grid to show every call without scrolling, and
 * builds spoken versions of the calls and the contract. setBoard clears any played contract, so
 * setPlayedContract must follow each new board to show one. showContract writes the contract label
 * from the state these two leave.
 */
#include "auctionpanel.h"

#include "auctiontable.h"
#include "suitink.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

// Starts hidden; setBoard shows it only when the laid-out auction has rows.
AuctionPanel::AuctionPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("Auction"), parent)
{
    setObjectName(QStringLiteral("PlayAuctionPanel"));
    // The column order follows AuctionTable::Columns, and each header names the seat of its
    // column.
    m_calls = new QTableWidget(0, Deck::SeatCount, this);
    m_calls->setObjectName(QStringLiteral("PlayAuction"));
    m_calls->setAccessibleName(QStringLiteral("Auction"));
    QStringList seats;
    for (int seat : AuctionTable::Columns)
        seats << Deck::seatName(seat);
    m_calls->setHorizontalHeaderLabels(seats);
    m_calls->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_calls->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_calls->horizontalHeader()->setSectionsClickable(false);
    m_calls->verticalHeader()->hide();
    m_calls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_calls->setSelectionMode(QAbstractItemView::NoSelection);
    m_calls->setShowGrid(false);
    m_calls->setWordWrap(false);
    m_calls->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_calls->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_calls->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("PlayAuctionNotes"));
    m_notes->setWordWrap(true);
    // TabFocus lets keyboard and screen-reader users reach the notes and contract lines, which
    // labels otherwise skip.
    m_notes->setFocusPolicy(Qt::TabFocus);
    m_contract = new QLabel(this);
    m_contract->setObjectName(QStringLiteral("PlayAuctionContract"));
    m_contract->setWordWrap(true);
    m_contract->setFocusPolicy(Qt::TabFocus);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calls);
    layout->addWidget(m_notes);
    layout->addWidget(m_contract);
    hide();
}

void AuctionPanel::setBoard(const RecordBoard &board)
{
    const std::optional<Auction> auction = AuctionTable::boardAuction(board);
    const AuctionTable::Table table = auction ? AuctionTable::layout(*auction) : AuctionTable::Table();
    m_calls->clearContents();
    m_calls->clearSpans();
    m_calls->setRowCount(int(table.rows.size()));
    // The cells hold the calls in order, so each is read as the call it shows.
    qsizetype next = 0;
    int widest = 0;
    for (int row = 0; row < table.rows.size(); ++row) {
        for (int column = 0; column < Deck::SeatCount; ++column) {
            const AuctionTable::Cell &cell = table.rows.at(row)[column];
            auto *item = new QTableWidgetItem(AuctionTable::cellText(cell, SuitStyle::Colour));
            item->setFlags(Qt::ItemIsEnabled);
            if (cell.allPass)
                item->setData(Qt::AccessibleTextRole, QStringLiteral("All pass."));
            else if (cell.call && auction && next < auction->calls().size())
                item->setData(Qt::AccessibleTextRole,
                              Deck::spokenMadeCall(AuctionTable::Columns[column], auction->calls().at(next++)));
            // Only suit bids are tinted; notrump bids and every non-bid call keep the default
            // colour.
            if (cell.call && cell.call->isBid() && cell.call->strain != Deck::NoTrump)
                item->setForeground(suitInk(cell.call->strain));
            m_calls->setItem(row, column, item);
            // "All Pass" runs on into the empty cells after it, as it does
            // on the printed diagram.
            const int span = cell.allPass ? Deck::SeatCount - column : 1;
            if (span > 1)
                m_calls->setSpan(row, column, 1, span);
            // A spanning cell's width is shared over its columns, rounded up: "All Pass" 60 pixels
            // wide over three columns needs (60 + 2) / 3 = 20 per column.
            widest = qMax(widest, (m_calls->fontMetrics().horizontalAdvance(item->text()) + span - 1) / span);
        }
    }
    // Every call in full: a column no narrower than its widest call, or
    // than its seat's name.
    for (int seat : AuctionTable::Columns)
        widest = qMax(widest, m_calls->fontMetrics().horizontalAdvance(Deck::seatName(seat)));
    // Each side of a column gets the focus frame's margin plus one pixel, and the column gets 4
    // pixels more.
    const int margin = 2 * (m_calls->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_calls) + 1) + 4;
    m_calls->horizontalHeader()->setMinimumSectionSize(widest + margin);
    // The table's minimum width is SeatCount such columns plus the frame on both sides.
    m_calls->setMinimumWidth((widest + margin) * Deck::SeatCount + 2 * m_calls->frameWidth());
    // As tall as its calls: the panel never scrolls an auction out of sight.
    int height = m_calls->horizontalHeader()->sizeHint().height() + 2 * m_calls->frameWidth();
    for (int row = 0; row < m_calls->rowCount(); ++row)
        height += m_calls->rowHeight(row);
    m_calls->setFixedHeight(height);

    const QStringList notes = AuctionTable::noteLines(table);
    m_notes->setText(notes.join(u'\n'));
    m_notes->setVisible(!notes.isEmpty());

    m_boardContract = AuctionTable::boardContract(board);
    m_contractLine = AuctionTable::contractLine(board, SuitStyle::Colour);
    // The spoken line is built from the letters form of the contract line and ends in a period
    // when it is not empty, so the description and label read as sentences.
    m_spokenContractLine = Deck::spokenContractText(AuctionTable::contractLine(board, SuitStyle::Letters));
    if (!m_spokenContractLine.isEmpty())
        m_spokenContractLine += u'.';
    // The whole auction in words, for a reader that comes to the table.
    QStringList spoken;
    // Each call is spoken with its own seat from seatOfCall, in auction order.
    for (qsizetype i = 0; auction && i < auction->calls().size(); ++i)
        spoken << Deck::spokenMadeCall(auction->seatOfCall(i), auction->calls().at(i));
    spoken << m_spokenContractLine;
    // trimmed drops the trailing space the join leaves when the contract line is empty.
    m_calls->setAccessibleDescription(spoken.join(u' ').trimmed());
    // A new board forgets any played contract.
    m_played.reset();
    showContract();
    setVisible(!table.rows.isEmpty());
}

void AuctionPanel::setPlayedContract(const Contract &contract)
{
    m_played = contract;
    showContract();
}

void AuctionPanel::showContract()
{
    QString text = m_contractLine;
    QString spoken = m_spokenContractLine;
    // An unset board contract differs from any played one, so the played line also appears when
    // the board gives no contract.
    if (m_played && m_played != m_boardContract) {
        const QString played = QStringLiteral("Played here: %1.");
        text += u'\n' + played.arg(Deck::contractText(*m_played, SuitStyle::Colour));
        spoken += u' ' + Deck::spokenContractText(played.arg(Deck::contractText(*m_played, SuitStyle::Letters)));
    }
    m_contract->setText(text);
    // The label's accessible name carries the spoken version, so a screen reader reads words
    // rather than suit symbols.
    m_contract->setAccessibleName(spoken);
}

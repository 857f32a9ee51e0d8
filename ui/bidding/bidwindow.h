#pragma once

#include "handrecord.h"

#include <QWidget>
#include <optional>

class BiddingBox;
class DiagramView;

// The main window's deal bid in a window of its own: the board's diagram
// above the bidding box. The auction is the board's; each call hands the
// board back with it written in, so that the main window's diagram, link
// and Play carry it for as long as the deal stays.
class BidWindow : public QWidget {
    Q_OBJECT
public:
    explicit BidWindow(QWidget *parent = nullptr);

    // The board to bid, with the auction it has.
    void setBoard(const RecordBoard &board);
    const std::optional<RecordBoard> &board() const { return m_board; }
    BiddingBox *biddingBox() const { return m_bidding; }

signals:
    // The board with the auction as bid: [Auction], its notes, [Contract]
    // and [Declarer].
    void boardBid(const RecordBoard &board);

private:
    std::optional<RecordBoard> m_board;
    DiagramView *m_diagram = nullptr;
    BiddingBox *m_bidding = nullptr;
};

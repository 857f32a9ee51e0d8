#include "bidwindow.h"

#include "biddingbox.h"
#include "diagramview.h"

#include <QLineEdit>
#include <QVBoxLayout>

BidWindow::BidWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("BidWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Bid"));
    m_diagram = new DiagramView(this);
    m_bidding = new BiddingBox(this);
    connect(m_bidding, &BiddingBox::auctionEdited, this, [this](const Auction &after) {
        if (!m_board)
            return;
        BiddingBox::writeAuction(*m_board, after);
        m_diagram->setBoard(m_board);
        emit boardBid(*m_board);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_diagram, 1);
    layout->addWidget(m_bidding);
    // The calls are typed as the window opens; Tab goes on to the box's
    // other controls and the diagram, read in words.
    m_bidding->callLine()->setFocus();
    m_bidding->showBoard(nullptr);
}

void BidWindow::setBoard(const RecordBoard &board)
{
    m_board = board;
    m_diagram->setBoard(m_board);
    m_bidding->showBoard(&*m_board);
}

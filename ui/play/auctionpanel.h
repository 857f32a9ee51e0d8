// The board's auction beside the Play window's table: four columns, West
// North East South, the dealer's column filled first, each alerted call
// marked and its explanation among the notes under the calls, then the
// contract the auction ends in. The same layout as the printed diagram's,
// as a read-only table whose cells a screen reader reads call by call.
//
// The auction is the board's, whatever is played: when the window plays
// another contract, the panel says which, rather than let the auction seem
// to have reached it.
#pragma once

#include "contract.h"
#include "handrecord.h"

#include <QGroupBox>
#include <optional>

class QLabel;
class QTableWidget;

class AuctionPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit AuctionPanel(QWidget *parent);

    // Shows the board's auction; hides the panel when the board has none.
    void setBoard(const RecordBoard &board);
    // The contract the window plays, said under the auction's when it is
    // not the one the auction ends in.
    void setPlayedContract(const Contract &contract);

private:
    void showContract();

    QTableWidget *m_calls = nullptr;
    QLabel *m_notes = nullptr;
    QLabel *m_contract = nullptr;
    // Where the board's auction ends, and the line that says so.
    std::optional<Contract> m_boardContract;
    QString m_contractLine;
    QString m_spokenContractLine;
    std::optional<Contract> m_played;
};

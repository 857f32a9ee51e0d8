// The main window's rules. Module1 keeps the state of the deal between
// events: which cards are left for South, whether the selection is in error
// and whether the four hands are on show. The entered hands themselves live
// only in the ticks of the board's boxes (see Board); every rule reads them
// afresh. What a rule finds that the person must be told goes to the board
// as a report, at the moment it is found.
//
// The main window owns one Module1 on its own board. The rules run on the
// user-interface thread, one event at a time.
#pragma once

#include <QtGlobal>
#include <array>

class Board;

class Module1 {
public:
    explicit Module1(Board &board) : m_board(board) {}
    Module1(const Module1 &) = delete;
    Module1 &operator=(const Module1 &) = delete;

    Board &board() const { return m_board; }

    // Entry c is 1 while card c is ticked for no seat (it belongs to South),
    // 0 while it is ticked for one. Entry 0 is unused.
    std::array<qint32, 53> Cards{};
    // Some hand held more than 13 ticks at the last recount.
    bool ErrorFlag = false;
    // The four hands are on show (set by Show Hands, cleared by a recount
    // that is not 39).
    bool HandsDisplayed = false;

    // Clears the board: no ticks, every box enabled, all cards with South,
    // hand fields empty, the count "0", and the deal back to selecting.
    void Initialize();
    // The recount after a click: reports each hand over 13, shows the total
    // and enables Show Hands at exactly 39.
    void CountChecks();

    // The person toggled a card box; it already shows its new value.
    void cardClicked(int box);
    // "Show Hands": refuses while the selection is in error, otherwise
    // completes South and writes out all four hands.
    void showHands();
    // Writes the four holding texts of an entered seat (1 to 3) from its
    // ticks.
    void writeEnteredHand(int seat);

private:
    void clearHands();

    Board &m_board;
};

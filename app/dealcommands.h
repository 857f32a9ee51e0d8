#pragma once

#include <QString>
#include <functional>

class Window1;
namespace DoubleDummy {
class SolverConnection;
}

// The Deal menu: a deal in and out as Portable Bridge Notation. A failure is
// told to the user in one message and leaves the board as it was. A deal
// that comes from a board brings the board's dealer and vulnerability.
namespace DealCommands {

// Puts the clipboard's deal on the main window's board.
void pasteDeal(Window1 &window);
// Asks for a file and reads it on a worker thread, so a large or slow file
// never holds the window; once read, the deal is put on the board on the
// user-interface thread. A file of several boards is offered to be opened
// as a hand record instead (openAsHandRecord). Nothing happens when the
// dialog is cancelled, nor after the window is gone.
void openDeal(Window1 &window, std::function<void(const QString &path)> openAsHandRecord);
// Fills North, West and East up to 13 cards each from the cards not ticked,
// and shows the hands.
void dealRestAtRandom(Window1 &window);
// Fills the hands as Deal the Rest at Random does, in the background, so
// that the script (that of Deal to Conditions) holds, the cards ticked
// predealt as the script's own predeal would be; tricks() is solved through
// the connection. Without a script, or with one that has a problem, the
// Deal to Conditions window is shown instead. A deal found after the ticks
// have changed is dropped; chosen again while it searches, it stops.
void dealRestToConditions(Window1 &window, const QString &script, DoubleDummy::SolverConnection &solver,
                          const std::function<void()> &showConditionsWindow);
// The deal on show in the window, out as PBN; each returns true, as menu
// handlers do.
bool copyDeal(const Window1 &window);
bool saveDealAs(const Window1 &window);

// Opens Type Deal over the window, starting from the deal on show, else from
// the cards ticked; OK puts the typed deal on the board as Paste Deal does.
void typeDeal(Window1 &window);

}

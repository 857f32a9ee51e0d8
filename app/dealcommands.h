#pragma once

#include <functional>

class QObject;

// The Deal menu: a deal in and out as Portable Bridge Notation. A failure is
// told to the user in one message and leaves the board as it was.
namespace DealCommands {

// Puts the clipboard's deal on the board; true when it did.
bool pasteDeal();
// Asks for a file and reads it on a worker thread, so a large or slow file
// never holds the window; once read, the deal is put on the board on the
// user-interface thread and done is called with whether the board changed.
// Nothing happens when the dialog is cancelled, nor after context is gone.
void openDeal(QObject *context, std::function<void(bool boardChanged)> done);
// Fills North, West and East up to 13 cards each from the cards not ticked,
// and shows the hands; true when it did.
bool dealRestAtRandom();
// Each returns true, as menu handlers do.
bool copyDeal();
bool saveDealAs();

// Copy, Save and Analysis need a deal on show.
bool dealShown();

}

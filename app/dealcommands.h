#pragma once

// The Deal menu: a deal in and out as Portable Bridge Notation, and its
// double-dummy analysis. Each returns true, as menu handlers do; a failure is
// told to the user in one message and leaves the board as it was.
namespace DealCommands {

bool pasteDeal();
bool openDeal();
bool copyDeal();
bool saveDealAs();
bool analyse();

// Copy, Save and Analysis need a deal on show.
bool dealShown();

}

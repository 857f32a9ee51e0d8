#pragma once

#include <QIcon>

// The program's icon (the four suits on a card), drawn from its SVG at the
// usual sizes so that every window and the window list show it.
QIcon appIcon();

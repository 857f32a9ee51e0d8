// The board as monospace text for e-mail and forums: the board's line, the
// four hands as at the table, and the double-dummy table and par when the
// board carries them.
#pragma once

#include "boardfacts.h"

#include <QString>

// Lines end in "\n", none has trailing blanks. With SuitStyle::Letters the
// text is plain ASCII; Outline counts as symbols, as text has no colour.
QString textDiagram(const RecordBoard &board, SuitStyle suits = SuitStyle::Colour);

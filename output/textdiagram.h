// The board as monospace text for e-mail and forums: the board's line, the
// four hands as at the table, the double-dummy table and par when the
// board carries them, the auction in four columns with its notes, and, last,
// the contract when the board has an auction or a contract.
#pragma once

#include "boardfacts.h"

#include <QString>

// Lines end in "\n", none has trailing blanks. With SuitStyle::Letters the
// text is plain ASCII; Outline counts as symbols, as text has no colour.
// Hidden hands (the options' and the board's [Hidden]) show their seat's
// name alone, and leave the double-dummy table out.
QString textDiagram(const RecordBoard &board, DiagramOptions options);
inline QString textDiagram(const RecordBoard &board, SuitStyle suits = SuitStyle::Colour)
{
    DiagramOptions options;
    options.suits = suits;
    return textDiagram(board, options);
}

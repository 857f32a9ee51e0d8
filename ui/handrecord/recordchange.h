#pragma once

#include "handrecord.h"

#include <QUndoCommand>
#include <functional>

// One undoable change of a hand record: the whole record before and after,
// and the board selected with each. Boards share their text with the
// copies, so a copy costs a pointer per board.
//
// The figures of one analysis run arrive in many pieces; consecutive pieces
// of the same run make one step of undo.
class RecordChange : public QUndoCommand {
public:
    // Puts a record on show, with a board selected (-1 for none).
    using Show = std::function<void(const HandRecord &record, int select)>;

    RecordChange(Show show, const QString &what, HandRecord before, HandRecord after, int selectBefore,
                 int selectAfter, int analysisRun = 0);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    Show m_show;
    HandRecord m_before;
    HandRecord m_after;
    int m_selectBefore;
    int m_selectAfter;
    int m_analysisRun;
};

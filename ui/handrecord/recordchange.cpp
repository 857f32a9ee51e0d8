/*
 * Undo and redo hand a whole stored record and its selection to the show callback, so nothing is
 * patched in place; changes of one analysis run share an id and merge into one step, each keeping
 * its own before.
 */
#include "recordchange.h"

RecordChange::RecordChange(Show show, const QString &what, HandRecord before, HandRecord after, int selectBefore,
                           int selectAfter, int analysisRun)
    : QUndoCommand(what)
    , m_show(std::move(show))
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_selectBefore(selectBefore)
    , m_selectAfter(selectAfter)
    , m_analysisRun(analysisRun)
{
}

void RecordChange::undo()
{
    m_show(m_before, m_selectBefore);
}

void RecordChange::redo()
{
    m_show(m_after, m_selectAfter);
}

int RecordChange::id() const
{
    // Id 1 lets QUndoStack offer each analysis change to the one before it; -1 never merges.
    return m_analysisRun > 0 ? 1 : -1;
}

bool RecordChange::mergeWith(const QUndoCommand *other)
{
    const auto *later = static_cast<const RecordChange *>(other);
    // Pieces of different runs stay separate steps even when adjacent.
    if (later->m_analysisRun != m_analysisRun)
        return false;
    m_after = later->m_after;
    m_selectAfter = later->m_selectAfter;
    return true;
}

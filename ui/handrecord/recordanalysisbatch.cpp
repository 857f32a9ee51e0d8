/*
 * Chooses the boards of a record to analyse, remembers each sent board's place, number and deal,
 * and gathers the solver's answers until keep writes them into a copy of the record. start begins
 * a run, dropping the answers and errors of the last one; take collects answers by their place in
 * the run; keep finds each answer's board by deal first, then number, then place, so boards that
 * were moved or renumbered meanwhile still get their figures.
 */
#include "recordanalysisbatch.h"

#include "analysistags.h"

QList<int> RecordAnalysisBatch::boardsToAnalyse(const HandRecord &record, bool again)
{
    QList<int> boards;
    for (int i = 0; i < record.boards.size(); ++i) {
        const RecordBoard &board = record.boards.at(i);
        if (!completeDeal(board))
            continue;
        const std::optional<BoardAnalysis> kept = AnalysisTags::read(board);
        // Sent when asked again, when no analysis is kept, or when the kept one has no par.
        if (again || !kept || !kept->hasPar())
            boards << i;
    }
    return boards;
}

std::optional<Deal> RecordAnalysisBatch::completeDeal(const RecordBoard &board)
{
    const std::optional<Deal> deal = board.deal();
    return deal && deal->isComplete() ? deal : std::nullopt;
}

QList<Deal> RecordAnalysisBatch::start(const HandRecord &record, const QList<int> &boards)
{
    m_sent.clear();
    QList<Deal> deals;
    for (int index : boards) {
        const RecordBoard &board = record.boards.at(index);
        // Dereferenced unchecked: every board given must have all four hands, as boardsToAnalyse
        // ensures.
        m_sent.append({index, board.number(), *completeDeal(board)});
        deals << m_sent.last().deal;
    }
    m_waiting.clear();
    m_errors.clear();
    // Counts from 0, so the first run is 1; RecordChange merges only changes of the same run.
    ++m_run;
    return deals;
}

bool RecordAnalysisBatch::take(int index, const DoubleDummy::Analysis &analysis)
{
    if (index < 0 || index >= m_sent.size())
        return false;
    // A failed answer is only counted, never waits to be kept.
    if (!analysis.ok()) {
        m_errors << analysis.error;
        return false;
    }
    m_waiting.insert(index, analysis);
    // True only for the first answer since the last keep, so the caller needs one keep per burst;
    // an index given twice overwrites its answer.
    return m_waiting.size() == 1;
}

int RecordAnalysisBatch::boardFor(const HandRecord &record, int index) const
{
    const Sent &sent = m_sent.at(index);
    int found = -1;
    int best = -1;
    for (int i = 0; i < record.boards.size(); ++i) {
        const RecordBoard &board = record.boards.at(i);
        // A board whose deal changed, or lost a hand, is never chosen.
        if (completeDeal(board) != sent.deal)
            continue;
        // Its number says most surely that it is the same board; its place
        // tells boards of the same deal and number apart.
        const int score = (board.number() == sent.number ? 2 : 0) + (i == sent.index ? 1 : 0);
        if (score > best) {
            found = i;
            best = score;
        }
    }
    return found;
}

std::optional<HandRecord> RecordAnalysisBatch::keep(const HandRecord &record)
{
    HandRecord after = record;
    bool changed = false;
    for (auto answer = m_waiting.cbegin(); answer != m_waiting.cend(); ++answer) {
        // An answer whose deal no board holds any more is dropped.
        const int index = boardFor(after, answer.key());
        if (index < 0)
            continue;
        RecordBoard &board = after.boards[index];
        AnalysisTags::write(board, DoubleDummy::boardAnalysis(answer.value(), board.conditions()));
        changed = true;
    }
    m_waiting.clear();
    return changed ? std::optional<HandRecord>(after) : std::nullopt;
}

QString RecordAnalysisBatch::endText(int done, bool cancelled) const
{
    // Answers that failed are not counted: 10 done with 2 failed reads "8 of" the total.
    const int analysed = done - failed();
    return cancelled ? QStringLiteral("Analysis cancelled: %1 of %2 boards analysed.").arg(analysed).arg(total())
                     : QStringLiteral("%1 of %2 boards analysed.").arg(analysed).arg(total());
}

QString RecordAnalysisBatch::failureMessage() const
{
    if (m_errors.isEmpty())
        return QString();
    const int count = failed();
    // Only the first failure's text is shown, whatever the count.
    return QStringLiteral("%1 could not be analysed: %2")
        .arg(count == 1 ? QStringLiteral("One board") : QStringLiteral("%1 boards").arg(count), m_errors.first());
}

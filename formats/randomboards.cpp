#include "randomboards.h"

RandomBoards::RandomBoards(std::optional<quint64> seed, qint64 firstNumber, QList<std::pair<QString, QString>> tags,
                           QString newLine)
    : m_dealer(seed)
    , m_number(firstNumber)
    , m_tags(std::move(tags))
    , m_newLine(std::move(newLine))
{
}

RecordBoard RandomBoards::next()
{
    RecordBoard board = RecordBoard::fresh(int(m_number++), m_dealer.deal(), m_newLine);
    for (const auto &[name, value] : m_tags)
        board.setValue(name, value);
    return board;
}

void RandomBoards::skip(qint64 count)
{
    for (qint64 i = 0; i < count; ++i)
        m_dealer.deal();
    m_number += count;
}

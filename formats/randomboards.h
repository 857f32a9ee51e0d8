// Random boards as the window and the deal command deal them: numbered on
// from the first, dealer and vulnerability by the usual cycle, and the same
// boards for the same seed and first number, whoever deals them.
#pragma once

#include "handrecord.h"
#include "randomdeal.h"

#include <QList>
#include <optional>
#include <utility>

class RandomBoards {
public:
    // tags: set on every board, in place of the new board's "?".
    RandomBoards(std::optional<quint64> seed, qint64 firstNumber,
                 QList<std::pair<QString, QString>> tags = {}, QString newLine = QStringLiteral("\r\n"));

    RecordBoard next();
    // Passes over the next `count` boards, as if they had been dealt.
    void skip(qint64 count);

private:
    RandomDealer m_dealer;
    qint64 m_number;
    QList<std::pair<QString, QString>> m_tags;
    QString m_newLine;
};

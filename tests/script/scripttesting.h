// What the script tests share: deals written as the one-line action writes
// them, and the classic dealing program run on a script.
#pragma once

#include "scriptevaluator.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace ScriptTesting {

// "AKQ2.T98.765.432": spades to clubs, T for the ten.
inline std::array<Deck::RankSet, Deck::SuitCount> handOf(const QString &text)
{
    static const QString Letters = QStringLiteral("AKQJT98765432");
    std::array<Deck::RankSet, Deck::SuitCount> hand{};
    const QStringList suits = text.split(u'.');
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        for (QChar letter : suits.value(suit))
            hand[size_t(suit)] = Deck::withRank(hand[size_t(suit)], int(Letters.indexOf(letter)) + 1);
    }
    return hand;
}

// "n K32.AKQJ96.53.K7 e AQJT7.43.JT87.84 s 4.872.AQ642.J532 w 9865.T5.K9.AQT96",
// or the four hands alone, North, East, South, West.
inline std::optional<DealScript::Holdings> holdingsOfLine(const QString &line)
{
    QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    words.removeIf([](const QString &word) { return word.size() == 1 && QStringLiteral("nesw").contains(word); });
    if (words.size() < 4)
        return std::nullopt;
    DealScript::Holdings holdings{};
    const int seats[] = {Deck::North, Deck::East, Deck::South, Deck::West};
    for (int i = 0; i < 4; ++i) {
        if (words.at(i).count(u'.') != 3)
            return std::nullopt;
        holdings[size_t(seats[i] - 1)] = handOf(words.at(i));
    }
    return holdings;
}

inline QString classicProgram()
{
    const QString installed = QStringLiteral("/usr/games/dealer");
    return QFile::exists(installed) ? installed : QStandardPaths::findExecutable(QStringLiteral("dealer"));
}

// Runs the classic program on the script with its arguments; its standard
// output.
inline QByteArray runClassic(const QString &script, const QStringList &arguments)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.dl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0)
        return {};
    file.close();
    QProcess process;
    process.start(classicProgram(), arguments + QStringList{path});
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}

}

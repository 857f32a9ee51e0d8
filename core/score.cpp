#include "score.h"

#include <QRegularExpression>
#include <algorithm>

namespace Deck {

namespace {

// What each trick bid and made scores undoubled; notrump's first is 40.
int trickValue(int strain)
{
    return strain == NoTrump || strain == 0 || strain == 1 ? 30 : 20;
}

int madeScore(const Contract &contract, bool vulnerable, int overTricks)
{
    const int times = 1 << int(contract.doubling);
    const int trickScore = times * (contract.level * trickValue(contract.strain) + (contract.strain == NoTrump ? 10 : 0));
    int score = trickScore;
    score += trickScore >= 100 ? (vulnerable ? 500 : 300) : 50;
    if (contract.level == 6)
        score += vulnerable ? 750 : 500;
    else if (contract.level == 7)
        score += vulnerable ? 1500 : 1000;
    // For making a doubled or redoubled contract.
    score += 50 * int(contract.doubling);
    if (contract.doubling == Doubling::Undoubled)
        score += overTricks * trickValue(contract.strain);
    else
        score += overTricks * (vulnerable ? 200 : 100) * int(contract.doubling);
    return score;
}

int penalty(const Contract &contract, bool vulnerable, int underTricks)
{
    if (contract.doubling == Doubling::Undoubled)
        return underTricks * (vulnerable ? 100 : 50);
    // Doubled: not vulnerable 100, 200, 200, then 300 each; vulnerable 200,
    // then 300 each. Redoubled twice that.
    int doubled = 0;
    if (vulnerable)
        doubled = 200 + 300 * (underTricks - 1);
    else
        doubled = 100 + 200 * std::min(underTricks - 1, 2) + 300 * std::max(underTricks - 3, 0);
    return doubled * int(contract.doubling);
}

}

int contractScore(const Contract &contract, bool vulnerable, int tricks)
{
    if (contract.passedOut())
        return 0;
    const int over = std::clamp(tricks, 0, HandSize) - contract.tricksNeeded();
    return over >= 0 ? madeScore(contract, vulnerable, over) : -penalty(contract, vulnerable, -over);
}

int northSouthScore(const Contract &contract, Vulnerability vulnerability, int tricks)
{
    const int score = contractScore(contract, isVulnerable(vulnerability, contract.declarer), tricks);
    return isNorthSouth(contract.declarer) ? score : -score;
}

QString resultText(const Contract &contract, bool vulnerable, int tricks, SuitStyle style)
{
    if (contract.passedOut())
        return QStringLiteral("Passed out");
    const int over = std::clamp(tricks, 0, HandSize) - contract.tricksNeeded();
    QString how;
    if (over < 0)
        how = QStringLiteral("went %1 down").arg(-over);
    else if (over == 0)
        how = QStringLiteral("made exactly");
    else if (over == 1)
        how = QStringLiteral("made with an overtrick");
    else
        how = QStringLiteral("made with %1 overtricks").arg(over);
    const int score = contractScore(contract, vulnerable, tricks);
    return QStringLiteral("%1 %2: %3%4").arg(contractText(contract, style), how, score > 0 ? QStringLiteral("+") : QString(),
                                            QString::number(score));
}

int imps(int scoreDifference)
{
    // The upper end of each step of the table, 0 IMPs to 23.
    static constexpr int StepEnds[] = {10,   40,   80,   120,  160,  210,  260,  310,  360,  420,  490,  590,
                                       740,  890,  1090, 1290, 1490, 1740, 1990, 2240, 2490, 2990, 3490, 3990};
    const qint64 size = qAbs(qint64(scoreDifference));
    const int steps = int(std::upper_bound(std::begin(StepEnds), std::end(StepEnds), size - 1) - std::begin(StepEnds));
    return scoreDifference < 0 ? -steps : steps;
}

QString sideScoreText(int northSouthScore)
{
    return northSouthScore < 0 ? QStringLiteral("EW %1").arg(-northSouthScore)
                               : QStringLiteral("NS %1").arg(northSouthScore);
}

std::optional<int> northSouthScoreOfText(const QString &text)
{
    static const QRegularExpression score(QStringLiteral("^\\s*(NS|EW)\\s*(-?\\d+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = score.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int points = m.captured(2).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return m.captured(1).compare(QLatin1String("EW"), Qt::CaseInsensitive) == 0 ? -points : points;
}

}

#include "analysistags.h"

#include <QRegularExpression>
#include <QStringList>

namespace AnalysisTags {

namespace {

const QString TableTag = QStringLiteral("OptimumResultTable");
const QString ScoreTag = QStringLiteral("OptimumScore");
const QString ParTag = QStringLiteral("ParContract");
const QString OlderTricksTag = QStringLiteral("DoubleDummyTricks");

// The standard's order of the rows and of the older tag's digits.
const auto &DeclarerOrder = Deck::SidesOrder;
const auto &StrainOrder = Deck::TableStrains;

std::optional<BoardAnalysis> tableFromRows(const QStringList &rows)
{
    static const QRegularExpression row(QStringLiteral("^\\s*([NESWnesw])\\s+(NT|[NSHDCnshdc]|nt)\\s+(\\d{1,2})\\s*$"));
    BoardAnalysis analysis;
    std::array<std::array<bool, Deck::South + 1>, 5> seen{};
    int count = 0;
    for (const QString &line : rows) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch())
            continue;
        const int seat = Deck::seatOfLetter(m.captured(1));
        const int strain = Deck::strainOfText(m.capturedView(2));
        const int tricks = m.captured(3).toInt();
        if (strain < 0 || tricks > 13 || seen[strain][seat])
            continue;
        seen[strain][seat] = true;
        analysis.tricks[strain][seat] = tricks;
        ++count;
    }
    if (count != 20)
        return std::nullopt;
    return analysis;
}

std::optional<BoardAnalysis> tableFromDigits(const QString &digits)
{
    const QString d = digits.trimmed();
    if (d.size() != 20)
        return std::nullopt;
    BoardAnalysis analysis;
    for (int i = 0; i < 20; ++i) {
        bool ok = false;
        const int tricks = QString(d.at(i)).toInt(&ok, 16);
        if (!ok || tricks > 13)
            return std::nullopt;
        analysis.tricks[StrainOrder[i % 5]][DeclarerOrder[i / 5]] = tricks;
    }
    return analysis;
}

}

std::optional<BoardAnalysis> read(const RecordBoard &board)
{
    std::optional<BoardAnalysis> analysis;
    if (board.hasTag(TableTag))
        analysis = tableFromRows(board.sectionLines(TableTag));
    if (!analysis && board.hasTag(OlderTricksTag))
        analysis = tableFromDigits(board.value(OlderTricksTag));
    if (!analysis)
        return std::nullopt;
    analysis->optimumScore = board.value(ScoreTag).trimmed();
    analysis->parContract = board.value(ParTag).trimmed();
    return analysis;
}

void write(RecordBoard &board, const BoardAnalysis &analysis)
{
    QStringList rows;
    for (int seat : DeclarerOrder) {
        for (int strain : StrainOrder) {
            rows << QStringLiteral("%1 %2 %3")
                        .arg(Deck::seatLetter(seat))
                        .arg(Deck::strainText(strain), 2)
                        .arg(analysis.tricks[strain][seat], 2);
        }
    }
    board.setTagWithSection(TableTag, QStringLiteral("Declarer;Denomination\\2R;Result\\2R"), rows);
    board.removeTag(OlderTricksTag);
    if (analysis.hasPar()) {
        // After the table, where analysis programs put them; the values
        // are our own and need no escaping.
        board.setTagWithSection(ScoreTag, analysis.optimumScore, {});
        board.setTagWithSection(ParTag, analysis.parContract, {});
    } else {
        removePar(board);
    }
}

void remove(RecordBoard &board)
{
    board.removeTag(TableTag);
    board.removeTag(OlderTricksTag);
    removePar(board);
}

void removePar(RecordBoard &board)
{
    board.removeTag(ScoreTag);
    board.removeTag(ParTag);
}

}

/*
 * Turns a compiled script's actions into text. write() renders the per-deal prints of one deal,
 * count() gathers what is printed only at the end, and finish() prints those pages, averages and
 * frequency tables. The constructor builds a Statistic for each average and frequency and a Page
 * for each print action, in action order. count() and finish() walk the actions in that same order
 * with running indices, which is how each action finds its own record. Hands are laid out side by
 * side by columns(), and single hands by the two holding formatters.
 */
#include "scriptactions.h"

#include <QDate>
#include <cstdio>

namespace DealScript {

namespace {

// The width to which every hand's column but the last is padded, in per-deal prints and in print
// pages alike.
constexpr int ColumnWidth = 20;

QString padded(const QString &text)
{
    return text.leftJustified(ColumnWidth, u' ');
}

// Formats one integer with a printf format that must take a single long long, such as "%7lld".
QString number(const char *format, qint64 value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(value));
    return QString::fromLatin1(buffer);
}

// Hands side by side, a suit a line; every column but the last padded.
// Written into one buffer: printing every deal of a large run is mostly this.
QString columns(const QList<std::array<Deck::RankSet, Deck::SuitCount>> &hands)
{
    // A holding takes at most 26 characters, so a line at most this many.
    char line[Deck::SuitCount * 32 + 1];
    QString text;
    text.reserve(Deck::SuitCount * (hands.size() * 32 + 1));
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        int at = 0;
        for (qsizetype i = 0; i < hands.size(); ++i) {
            const int start = at;
            const Deck::RankSet ranks = hands.at(i)[size_t(suit)];
            // A void suit is written as a dash, so the column still lines up.
            if (ranks == 0) {
                line[at++] = '-';
                line[at++] = ' ';
            }
            for (int rank = 1; rank <= Deck::RankCount; ++rank) {
                if (Deck::hasRank(ranks, rank)) {
                    line[at++] = Deck::rankLetter(rank);
                    line[at++] = ' ';
                }
            }
            // Pads to the column width, counted from this hand's start, except after the last
            // hand, so lines carry no trailing padding.
            while (i + 1 < hands.size() && at < start + ColumnWidth)
                line[at++] = ' ';
        }
        line[at++] = '\n';
        text += QLatin1String(line, at);
    }
    return text;
}

}

QString spacedHolding(Deck::RankSet ranks)
{
    // A void is "- ", as in columns(); otherwise each rank letter is followed by a space, so the
    // text always ends in one.
    if (ranks == 0)
        return QStringLiteral("- ");
    QString text;
    for (int rank = 1; rank <= Deck::RankCount; ++rank) {
        if (Deck::hasRank(ranks, rank)) {
            text += QLatin1Char(Deck::rankLetter(rank));
            text += u' ';
        }
    }
    return text;
}

// Suits are joined by dots with no spaces, so a void shows as two dots side by side (or a leading
// or trailing dot).
QString compactHand(const std::array<Deck::RankSet, Deck::SuitCount> &hand)
{
    QString text;
    for (int suit = 0; suit < Deck::SuitCount; ++suit) {
        if (suit > 0)
            text += u'.';
        for (int rank = 1; rank <= Deck::RankCount; ++rank) {
            if (Deck::hasRank(hand[size_t(suit)], rank))
                text += QLatin1Char(Deck::rankLetter(rank));
        }
    }
    return text;
}

ActionPrinter::ActionPrinter(std::shared_ptr<const Script> script, const QString &file, quint64 seed)
    : m_script(std::move(script))
    , m_actions(m_script->actions)
{
    // The classic program's layout: every deal from North, the names and
    // the site "-", no Scoring tag.
    m_roster.event = QStringLiteral("Hand simulated by tetrahand with file %1, seed %2")
                         .arg(file, QString::number(seed))
                         .toUtf8();
    m_roster.site = "-";
    m_roster.date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toLatin1();
    m_roster.setPlayers("-");
    // A dealer of 0 means the script did not say, so North is used; an unset vulnerability
    // likewise becomes none.
    m_roster.dealer = Deck::seatLetter(m_script->dealer ? m_script->dealer : Deck::North).toLatin1();
    m_roster.vulnerable = Deck::vulnerabilityWord(m_script->vulnerability.value_or(Deck::Vulnerability::None)).toLatin1();
    m_roster.dealFirst = Deck::North;
    m_roster.scoring = false;
    // A script without actions prints every deal.
    if (m_actions.isEmpty())
        m_actions << Action{};
    // The Statistic and Page records keep pointers into m_actions, so m_actions must not be
    // appended to after this loop.
    for (const Action &action : std::as_const(m_actions)) {
        if (action.kind == ActionKind::Average) {
            m_statistics << Statistic{&action, 0, 0, {}};
        } else if (action.kind == ActionKind::Frequency) {
            m_statistics << Statistic{&action, 0, 0, {}};
        } else if (action.kind == ActionKind::Print) {
            m_pages << Page{&action, {}};
        }
    }
}

void ActionPrinter::write(Evaluator &evaluator, qint64 numberOfDeal, QByteArray &out) const
{
    const Holdings &holdings = evaluator.holdings();
    // Holdings are indexed from 0 and seats from 1, hence seat - 1.
    auto hand = [&holdings](int seat) { return holdings[size_t(seat - 1)]; };
    QString text;
    for (const Action &action : std::as_const(m_actions)) {
        switch (action.kind) {
        case ActionKind::PrintAll:
            // The deal number right-aligned in four places, then the four hands in columns, North
            // first.
            text += number("%4lld.\n", numberOfDeal);
            text += columns({hand(Deck::North), hand(Deck::East), hand(Deck::South), hand(Deck::West)});
            text += u'\n';
            break;
        case ActionKind::PrintEastWest:
            text += columns({hand(Deck::West), hand(Deck::East)});
            text += u'\n';
            break;
        case ActionKind::PrintPbn: {
            // Copied because write() is const and the board tag differs for each deal.
            PbnBoard::Roster roster = m_roster;
            roster.board = QByteArray::number(numberOfDeal);
            QByteArray board;
            PbnBoard::append(board, roster, holdings, "\n");
            text += QString::fromUtf8(board);
            break;
        }
        case ActionKind::PrintCompact:
            for (int seat : Deck::Clockwise)
                text += QStringLiteral("%1 %2\n").arg(Deck::seatLetter(seat).toLower(), compactHand(hand(seat)));
            // An expression of -1 means the action prints the hands only.
            if (action.expression >= 0)
                text += QStringLiteral("%1\n").arg(evaluator.value(action.expression));
            break;
        case ActionKind::PrintOneLine:
            for (int seat : Deck::Clockwise)
                text += QStringLiteral("%1 %2 ").arg(Deck::seatLetter(seat).toLower(), compactHand(hand(seat)));
            if (action.expression >= 0)
                text += QString::number(evaluator.value(action.expression));
            text += u'\n';
            break;
        case ActionKind::PrintText:
            // Each item is either literal text or, when it names an expression, that expression's
            // value for this deal.
            for (const PrintItem &item : action.items)
                text += item.expression >= 0 ? QString::number(evaluator.value(item.expression)) : item.text;
            break;
        // These produce nothing per deal: count() collects them and finish() prints them.
        case ActionKind::Print:
        case ActionKind::Average:
        case ActionKind::Frequency:
            break;
        }
    }
    // The whole deal's text is built in one QString and converted once, then appended to the
    // caller's buffer.
    out += text.toUtf8();
}

void ActionPrinter::count(Evaluator &evaluator, qint64 numberOfDeal)
{
    // Running indices into m_statistics and m_pages; they advance in action order, matching the
    // order in which the constructor created the records.
    qsizetype statistic = 0;
    qsizetype page = 0;
    for (const Action &action : std::as_const(m_actions)) {
        switch (action.kind) {
        case ActionKind::Print:
            // The whole deal is kept, since a page may print several seats of it.
            m_pages[page++].deals.append({numberOfDeal, evaluator.holdings()});
            break;
        case ActionKind::Average: {
            Statistic &s = m_statistics[statistic++];
            ++s.count;
            // Summed as a double; finish() divides by the count.
            s.sum += double(evaluator.value(action.expression));
            break;
        }
        case ActionKind::Frequency: {
            Statistic &s = m_statistics[statistic++];
            ++s.count;
            if (s.cells.empty()) {
                // Sized on first use: one row for values below low, one for each value from low to
                // high, and one above. For example, low 0 and high 3 give 6 rows.
                const qint64 rows = action.high - action.low + 3;
                const qint64 columns = action.expression2 < 0 ? 1 : action.high2 - action.low2 + 3;
                s.cells.assign(size_t(rows * columns), 0);
            }
            // Row 0 and column 0 count values below the range, the last
            // ones values above it.
            auto place = [](qint64 value, qint64 low, qint64 high) {
                // With low 0 and high 3, the value -1 goes to 0, 2 goes to 3, and 9 goes to 5, the
                // last row.
                return value < low ? 0 : value > high ? high - low + 2 : value - low + 1;
            };
            const qint64 row = place(evaluator.value(action.expression), action.low, action.high);
            qint64 cell = row;
            if (action.expression2 >= 0) {
                const qint64 columnsCount = action.high2 - action.low2 + 3;
                // Row-major: a pair lands at its row times the column count plus its column.
                cell = row * columnsCount + place(evaluator.value(action.expression2), action.low2, action.high2);
            }
            ++s.cells[size_t(cell)];
            break;
        }
        case ActionKind::PrintAll:
        case ActionKind::PrintEastWest:
        case ActionKind::PrintPbn:
        case ActionKind::PrintCompact:
        case ActionKind::PrintOneLine:
        case ActionKind::PrintText:
            break;
        }
    }
}

QByteArray ActionPrinter::finish() const
{
    QString text;
    qsizetype statistic = 0;
    qsizetype page = 0;
    for (const Action &action : std::as_const(m_actions)) {
        if (action.kind == ActionKind::Print) {
            const Page &p = m_pages.at(page++);
            for (int seat : action.seats) {
                text += QStringLiteral("\n\n%1 hands:\n\n\n\n").arg(Deck::seatName(seat));
                // Deals are printed four to a row, each under its number, padded to the column
                // width so the labels line up with the hands.
                for (qsizetype first = 0; first < p.deals.size(); first += 4) {
                    QList<std::array<Deck::RankSet, Deck::SuitCount>> hands;
                    for (qsizetype i = first; i < std::min(first + 4, p.deals.size()); ++i) {
                        text += padded(number("%4lld.", p.deals.at(i).first));
                        hands << p.deals.at(i).second[size_t(seat - 1)];
                    }
                    text += u'\n';
                    text += columns(hands);
                    text += u'\n';
                }
                // A form feed ends each seat's page.
                text += u'\f';
            }
        } else if (action.kind == ActionKind::Average) {
            const Statistic &s = m_statistics.at(statistic++);
            if (!action.label.isEmpty())
                text += action.label + QStringLiteral(": ");
            // An average over no deals would divide by zero, so it says so instead.
            if (s.count == 0) {
                text += QStringLiteral("no deals\n");
            } else {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%g\n", s.sum / double(s.count));
                text += QString::fromLatin1(buffer);
            }
        } else if (action.kind == ActionKind::Frequency) {
            const Statistic &s = m_statistics.at(statistic++);
            text += QStringLiteral("Frequency %1:\n").arg(action.label);
            const qint64 rows = action.high - action.low + 3;
            if (action.expression2 < 0) {
                // The Low and High rows appear only when some value fell outside the range; every
                // in-range value is listed, even with a count of 0.
                if (s.cell(0) > 0)
                    text += number("Low\t%8lld\n", s.cell(0));
                for (qint64 row = 1; row + 1 < rows; ++row)
                    text += number("%5lld", action.low + row - 1) + number("\t%8lld\n", s.cell(row));
                if (s.cell(rows - 1) > 0)
                    text += number("High\t%8lld\n", s.cell(rows - 1));
                // A one-dimensional table ends here; the rest builds the two-dimensional one.
                continue;
            }
            const qint64 cols = action.high2 - action.low2 + 3;
            // The header holds Low, each value of the second range, High and Sum, all seven wide.
            text += QStringLiteral("    ") + QStringLiteral("Low").rightJustified(7);
            for (qint64 c = 1; c + 1 < cols; ++c)
                text += number("%7lld", action.low2 + c - 1);
            text += QStringLiteral("High").rightJustified(7) + QStringLiteral("Sum").rightJustified(7) + u'\n';
            std::vector<qint64> columnSums(size_t(cols), 0);
            qint64 total = 0;
            // Each row prints its cells and its sum, while columnSums and total build the final
            // Sum line.
            for (qint64 r = 0; r < rows; ++r) {
                text += r == 0 ? QStringLiteral("Low ")
                      : r + 1 == rows ? QStringLiteral("High")
                                      : number("%4lld", action.low + r - 1);
                qint64 rowSum = 0;
                for (qint64 c = 0; c < cols; ++c) {
                    const qint64 value = s.cell(r * cols + c);
                    rowSum += value;
                    columnSums[size_t(c)] += value;
                    text += number("%7lld", value);
                }
                total += rowSum;
                text += number("%7lld\n", rowSum);
            }
            text += QStringLiteral("Sum ");
            for (qint64 sum : columnSums)
                text += number("%7lld", sum);
            text += number("%7lld\n\n", total);
        }
    }
    return text.toUtf8();
}

}

/*
 * Presents a hand record's boards as a flat table, reading the record through a pointer it does
 * not own. Each row's texts are built from its board the first time they are asked for, and kept
 * until refresh clears them. The repeated board numbers are worked out again on each refresh, so
 * the warning on the number cells stays true. Edits are checked here and handed on as
 * editRequested signals; the record changes only when its owner applies them and calls refresh.
 */
#include "boardlistmodel.h"

#include "boardfacts.h"
#include "cards.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

namespace {

// The seat columns run from NorthPoints in this order: a column's seat is ColumnSeats[column -
// NorthPoints].
const auto &ColumnSeats = Deck::Clockwise;
// The dealer editor lists the seats clockwise from North.
const auto &DealerOrder = Deck::Clockwise;

}

BoardListModel::BoardListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void BoardListModel::setRecord(const HandRecord *record)
{
    // m_record is set before rowCount is read, since rowCount goes through it. Every cached row
    // starts empty and is built on first asking.
    beginResetModel();
    m_record = record;
    m_rows = rowCount();
    m_repeated = m_record ? repeatedNumbers(*m_record) : QList<int>();
    m_shown = QList<QStringList>(m_rows);
    endResetModel();
}

void BoardListModel::refresh(int first, int last)
{
    // The same number of rows is changed in place, which keeps the view's
    // editor and selection; only a change of rows starts the list afresh.
    const QList<int> repeated = m_record ? repeatedNumbers(*m_record) : QList<int>();
    // A number repeated or no longer repeated marks rows elsewhere.
    if (repeated != m_repeated) {
        // Renumbering board 3 to the number of board 1 puts that number on the repeated list, so
        // board 1's row gains the warning too; the whole range is read again.
        first = 0;
        last = -1;
    }
    m_repeated = repeated;
    if (m_rows == rowCount()) {
        // A negative `last` means to the end of the list. When takeRecord finds no board changed
        // it passes `first` equal to the row count and `last` -1. `last` then becomes the final
        // row and `first` lies past it, so nothing is cleared or signalled.
        last = last < 0 ? m_rows - 1 : qMin(last, m_rows - 1);
        for (int row = qMax(first, 0); row <= last; ++row)
            m_shown[row].clear();
        if (m_rows > 0 && first <= last)
            emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
        return;
    }
    // A changed row count resets the model and empties every cached row, which drops the view's
    // editor and selection.
    beginResetModel();
    m_rows = rowCount();
    m_shown = QList<QStringList>(m_rows);
    endResetModel();
}

int BoardListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: an index with a parent has no rows, and neither does a model without a record.
    return parent.isValid() || !m_record ? 0 : int(m_record->boards.size());
}

int BoardListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QStringList BoardListModel::dealerChoices()
{
    QStringList choices;
    for (int seat : DealerOrder)
        choices << Deck::seatName(seat);
    return choices;
}

QStringList BoardListModel::vulnerabilityChoices()
{
    QStringList choices;
    // The vulnerabilities are listed for values 0 to 3 in order, so an entry's index is its
    // Deck::Vulnerability, which setData relies on.
    for (int v = 0; v < 4; ++v)
        choices << Deck::vulnerabilityText(Deck::Vulnerability(v));
    return choices;
}

QVariant BoardListModel::data(const QModelIndex &index, int role) const
{
    if (!m_record || !index.isValid() || index.row() >= m_record->boards.size())
        return {};
    const RecordBoard &board = m_record->boards.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role == Qt::AccessibleTextRole)
        return spokenCell(board, index.column());
    // Only the number cell of a board whose number another board shares gets the warning's
    // tooltip, spoken description and icon. Other roles fall through to the usual texts.
    if (index.column() == Number && m_repeated.contains(board.number())) {
        const QString note = QStringLiteral("Another board has the number %1 too.").arg(board.number());
        switch (role) {
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            return note;
        case Qt::DecorationRole:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        default:
            break;
        }
    }
    // The number's edit value is the int, not its text, so its editor works with a number. For
    // Dealer and Vulnerable the edit value is the shown text, which their choice lists match word
    // for word.
    if (role == Qt::EditRole && index.column() == Number)
        return board.number();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return shownText(index.row(), index.column());
}

QString BoardListModel::shownText(int row, int column) const
{
    // A row beyond the cache, as after a record grows without a refresh, grows the cache rather
    // than reading past its end.
    if (row >= m_shown.size())
        m_shown.resize(row + 1);
    QStringList &cells = m_shown[row];
    if (cells.isEmpty()) {
        const RecordBoard &board = m_record->boards.at(row);
        const auto deal = board.deal();
        // The cells follow the Column order. The number is blank when it is 0 or less; then come
        // dealer and vulnerability; then the four point counts, each blank when the board has no
        // deal or that seat no cards; and last the par.
        cells << (board.number() > 0 ? QString::number(board.number()) : QString())
              << Deck::seatName(board.dealer()) << Deck::vulnerabilityText(board.vulnerability());
        for (int seat : ColumnSeats) {
            cells << (!deal || deal->cardCount(seat) == 0 ? QString()
                                                           : QString::number(deal->hand(seat).highCardPoints()));
        }
        cells << BoardFacts::parText(board);
    }
    // value() gives an empty string for a column past the list, not an out-of-range read.
    return cells.value(column);
}

QString BoardListModel::spokenCell(const RecordBoard &board, int column)
{
    switch (column) {
    case Number:
        return board.number() > 0 ? QStringLiteral("Board %1").arg(board.number()) : QStringLiteral("No number");
    case Dealer:
        return QStringLiteral("Dealer %1").arg(Deck::seatName(board.dealer()));
    case Vulnerable: {
        static const char *const Words[4] = {"None vulnerable", "North-South vulnerable", "East-West vulnerable",
                                             "Both vulnerable"};
        // The words are indexed by the Vulnerability value, in the same 0 to 3 order as
        // vulnerabilityChoices.
        return QString::fromLatin1(Words[int(board.vulnerability())]);
    }
    case Par: {
        const QString par = BoardFacts::parText(board);
        return par.isEmpty() ? QStringLiteral("Not analysed") : QStringLiteral("Par %1").arg(par);
    }
    default: {
        // Every column not named above is one of the four point columns, which index ColumnSeats.
        const int seat = ColumnSeats[column - NorthPoints];
        const auto deal = board.deal();
        if (!deal || deal->cardCount(seat) == 0)
            return QStringLiteral("%1, no cards").arg(Deck::seatName(seat));
        return QStringLiteral("%1, %2 points").arg(Deck::seatName(seat)).arg(deal->hand(seat).highCardPoints());
    }
    }
}

QVariant BoardListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Screen readers get the columns' full names, while the header shows short ones: "Vul", and a
    // seat's letter for the point columns.
    if (role == Qt::AccessibleTextRole && orientation == Qt::Horizontal) {
        switch (section) {
        case Number: return QStringLiteral("Board");
        case Dealer: return QStringLiteral("Dealer");
        case Vulnerable: return QStringLiteral("Vulnerable");
        case Par: return QStringLiteral("Par");
        default: return QStringLiteral("%1's points").arg(Deck::seatName(ColumnSeats[section - NorthPoints]));
        }
    }
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Number: return QStringLiteral("Board");
    case Dealer: return QStringLiteral("Dealer");
    case Vulnerable: return QStringLiteral("Vul");
    case Par: return QStringLiteral("Par");
    default: return Deck::seatLetter(ColumnSeats[section - NorthPoints]);
    }
}

Qt::ItemFlags BoardListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Number, Dealer and Vulnerable are the first three columns, so "up to Vulnerable" makes
    // exactly those editable.
    if (index.column() <= Vulnerable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool BoardListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Nothing is changed here: true means only that the edit was accepted and handed on, and the
    // cell shows the new value once the owner applies it and refreshes.
    if (!m_record || role != Qt::EditRole || !index.isValid())
        return false;
    switch (index.column()) {
    case Number: {
        bool ok = false;
        const int number = value.toInt(&ok);
        // Text that is not a number, or a number below 1, is refused and the editor keeps its old
        // value.
        if (!ok || number < 1)
            return false;
        emit editRequested(index.row(), Number, number);
        return true;
    }
    case Dealer: {
        const qsizetype at = dealerChoices().indexOf(value.toString());
        if (at < 0)
            return false;
        // The text's index in dealerChoices is its index in DealerOrder, since both come from the
        // same list, so it maps straight to the seat.
        emit editRequested(index.row(), Dealer, DealerOrder[at]);
        return true;
    }
    case Vulnerable: {
        const qsizetype at = vulnerabilityChoices().indexOf(value.toString());
        if (at < 0)
            return false;
        emit editRequested(index.row(), Vulnerable, int(at));
        return true;
    }
    default:
        return false;
    }
}

// Boards numbered 0 or less are left out. Numbers 3, 1, 3, 3, 2, 1 sort to 1, 1, 2, 3, 3, 3; each
// run of equal neighbours adds its number once, giving 1 and 3.
QList<int> BoardListModel::repeatedNumbers(const HandRecord &record)
{
    QList<int> numbers;
    for (const RecordBoard &board : record.boards) {
        if (board.number() > 0)
            numbers << board.number();
    }
    std::sort(numbers.begin(), numbers.end());
    QList<int> repeated;
    for (qsizetype i = 1; i < numbers.size(); ++i) {
        if (numbers.at(i) == numbers.at(i - 1) && (repeated.isEmpty() || repeated.last() != numbers.at(i)))
            repeated << numbers.at(i);
    }
    return repeated;
}

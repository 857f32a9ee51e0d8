#pragma once

#include "handrecord.h"

#include <QAbstractTableModel>

// The boards of a hand record as rows: number, dealer, vulnerability, each
// hand's high-card points and the par, once analysed. A number more than one
// board carries is marked in its cell. Number, dealer and vulnerability can be edited in
// place; an edit is not made here but asked for (editRequested), so that the
// window can make it undoable.
class BoardListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Dealer, Vulnerable, NorthPoints, EastPoints, SouthPoints, WestPoints, Par, ColumnCount };

    explicit BoardListModel(QObject *parent = nullptr);

    // The record shown; it must outlive the model or be replaced first.
    void setRecord(const HandRecord *record);
    // The record changed: every row is read again, or only the rows from
    // first to last when no others changed (the number of rows the same).
    void refresh(int first = 0, int last = -1);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // What a screen reader says for a cell: "Board 5", "Dealer East",
    // "North-South vulnerable", "North, 12 points".
    static QString spokenCell(const RecordBoard &board, int column);
    // The numbers more than one board of the record carries, in order.
    static QList<int> repeatedNumbers(const HandRecord &record);

    // The choices of the dealer and vulnerability editors, in order.
    static QStringList dealerChoices();
    static QStringList vulnerabilityChoices();

signals:
    // Dealer is a seat, vulnerability a Deck::Vulnerability, number an int.
    void editRequested(int row, int column, int value);

private:
    const HandRecord *m_record = nullptr;
    int m_rows = 0;   // as the view last learnt it
    QList<int> m_repeated;
    // Each row's cells as shown, read from its board when first asked for:
    // a view that sizes its columns to their contents asks for every row
    // whenever one changes.
    mutable QList<QStringList> m_shown;
    QString shownText(int row, int column) const;
};

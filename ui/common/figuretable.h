#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;

// A small table of figures drawn as a grid of labels: a header row, a header
// column and a figure in each cell. Sighted users see the labels as they are;
// assistive technology sees one table, with header cells and cells that say
// their row, column and figure ("North, spades, 9 tricks"), instead of a
// row of loose labels. Tab reaches the table and the arrow keys move from
// cell to cell, each cell spoken as it is reached.
class FigureTable : public QWidget {
public:
    // What a cell says, from its row's and column's spoken names and the
    // figure shown; an empty figure is one not known yet.
    using Phrase = std::function<QString(const QString &row, const QString &column, const QString &figure)>;

    FigureTable(const QString &name, Phrase phrase, QWidget *parent = nullptr);

    // Each header label is placed in the header row or column; the spoken
    // name is what a screen reader says for it.
    void addColumn(QLabel *header, const QString &spokenName);
    void addRow(QLabel *header, const QString &spokenName);
    // The figure of a row and column, added after both.
    void setCell(int row, int column, QLabel *figure);

    int rowCount() const { return int(m_rowNames.size()); }
    int columnCount() const { return int(m_columnNames.size()); }
    QString rowName(int row) const { return m_rowNames.at(row); }
    QString columnName(int column) const { return m_columnNames.at(column); }
    QLabel *columnHeader(int column) const { return m_columnHeaders.at(column); }
    QLabel *rowHeader(int row) const { return m_rowHeaders.at(row); }
    QLabel *cell(int row, int column) const;
    QString cellText(int row, int column) const;
    // The cell the arrow keys are on.
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    void setCurrentCell(int row, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QGridLayout *m_grid = nullptr;
    Phrase m_phrase;
    QStringList m_rowNames;
    QStringList m_columnNames;
    QList<QLabel *> m_rowHeaders;
    QList<QLabel *> m_columnHeaders;
    QList<QList<QLabel *>> m_cells;   // [row][column]
    int m_currentRow = 0;
    int m_currentColumn = 0;
    // Tells a screen reader that the current cell has the focus.
    void announceCurrent();
};

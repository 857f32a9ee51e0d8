/*
 * Gives a FigureTable, a grid of labels, the accessibility tree of a table with header cells and
 * cells, and moves a current cell with the keys. A factory, installed once when the first table is
 * built, makes a TableAccessible for each FigureTable. That interface makes a CellAccessible for a
 * position only when first asked through at(), registers it with QAccessible, keeps its id and
 * deletes it when the table's interface goes. Cells own no object and read their text, place and
 * state from the widget through a QPointer. Moving the current cell, or gaining the focus, sends a
 * Focus event naming that cell's child index, and paintEvent outlines it.
 */
#include "figuretable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

// Declared ahead because a cell keeps a pointer to its table, and parent(), table() and the header
// lists are defined once TableAccessible is complete.
class TableAccessible;

// One cell or header cell of the table. It has no object of its own: the
// label it stands for is only its picture.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // row -1 is the header row, column -1 the header column.
    CellAccessible(TableAccessible *table, FigureTable *widget, int row, int column)
        : m_table(table)
        , m_widget(widget)
        , m_row(row)
        , m_column(column)
    {
    }

    // The QPointer turns null when the FigureTable is destroyed, so a reader still holding a cell
    // sees it as gone instead of reading a freed widget.
    bool isValid() const override { return !m_widget.isNull(); }
    // With no object, the cell is known to the platform only by the id at() registers for it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

    // Only the name is given. A header row cell gives its column's spoken name, a header column
    // cell its row's, and a cell goes through the phrase: row "North", column "spades" and label
    // "9" give phrase("North", "spades", "9").
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !m_widget)
            return QString();
        if (m_row < 0)
            return m_widget->columnName(m_column);
        if (m_column < 0)
            return m_widget->rowName(m_row);
        return m_widget->cellText(m_row, m_column);
    }

    // In screen coordinates, as childAt compares. A hidden or unset label gives an empty rect,
    // which contains no point.
    QRect rect() const override
    {
        const QLabel *label = this->label();
        if (!label || !label->isVisible())
            return QRect();
        return QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    }

    QAccessible::Role role() const override
    {
        if (m_row < 0)
            return QAccessible::ColumnHeader;
        if (m_column < 0)
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    // Header cells are never focusable. A cell is focused only while the widget has the focus and
    // its position is the current cell, so exactly one cell reads as focused at a time.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        if (m_row >= 0 && m_column >= 0) {
            s.focusable = true;
            s.focused = m_widget && m_widget->hasFocus() && m_widget->currentRow() == m_row
                && m_widget->currentColumn() == m_column;
        }
        if (!m_widget || !m_widget->isVisible())
            s.invisible = true;
        if (m_widget && !m_widget->isEnabled())
            s.disabled = true;
        return s;
    }

    // Header cells give no table cell interface, since their row or column index is -1.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && m_row >= 0 && m_column >= 0)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // Table cell
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

private:
    // Null once the widget is gone, or for a cell whose label was never set.
    QLabel *label() const
    {
        if (!m_widget)
            return nullptr;
        if (m_row < 0)
            return m_widget->columnHeader(m_column);
        if (m_column < 0)
            return m_widget->rowHeader(m_row);
        return m_widget->cell(m_row, m_column);
    }

    TableAccessible *m_table;
    QPointer<FigureTable> m_widget;
    int m_row;
    int m_column;
};

// The table. Its children, in reading order: the column headers, then each
// row's header followed by its cells.
class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableAccessible(FigureTable *table)
        : QAccessibleWidget(table, QAccessible::Table)
    {
    }

    // Deletes every cell interface this table registered, so none outlives it.
    ~TableAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    FigureTable *figures() const { return static_cast<FigureTable *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Column headers, then one header plus the cells for each row: 3 columns and 2 rows give 3 + 2
    // × 4 = 11.
    int childCount() const override { return columnCount() + rowCount() * (columnCount() + 1); }

    // After the column headers, each row takes a block of columnCount() + 1, whose first slot is
    // its header. With 3 columns, index 7 becomes 4 after the headers, so row 4 / 4 = 1 and column
    // 4 % 4 - 1 = -1, that row's header.
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (index < columnCount())
            return at(-1, index);
        index -= columnCount();
        return at(index / (columnCount() + 1), index % (columnCount() + 1) - 1);
    }

    // Comparing pointers works because at() hands out one interface per position. The search makes
    // the interface of every position before the one found.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }

    // The first child, in reading order, whose screen rect holds the point.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (child(i)->rect().contains(x, y))
                return child(i);
        }
        return nullptr;
    }

    // Table
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Only body cells; header cells are reached through at() directly.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return at(row, column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return figures()->columnName(column); }
    QString rowDescription(int row) const override { return figures()->rowName(row); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return figures()->columnCount(); }
    int rowCount() const override { return figures()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // The interface of a cell, made once and kept until the table goes.
    QAccessibleInterface *at(int row, int column) const
    {
        // Shifting by one makes the header index -1 zero, so every key is unique: row -1 and
        // column 2 give (0 << 32) | 3 = 3.
        const qint64 key = (qint64(row + 1) << 32) | quint32(column + 1);
        auto found = m_ids.constFind(key);
        if (found != m_ids.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *cell = new CellAccessible(const_cast<TableAccessible *>(this), figures(), row, column);
        m_ids.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

private:
    // Mutable because const methods such as child() fill it lazily.
    mutable QHash<qint64, QAccessible::Id> m_ids;
};

QAccessibleInterface *CellAccessible::parent() const
{
    return m_table;
}

QAccessibleInterface *CellAccessible::table() const
{
    return m_table;
}

QList<QAccessibleInterface *> CellAccessible::columnHeaderCells() const
{
    return {m_table->at(-1, m_column)};
}

QList<QAccessibleInterface *> CellAccessible::rowHeaderCells() const
{
    return {m_table->at(m_row, -1)};
}

// Any other object yields null, leaving it to Qt's own interfaces.
QAccessibleInterface *tableFactory(const QString &, QObject *object)
{
    if (auto *table = dynamic_cast<FigureTable *>(object))
        return new TableAccessible(table);
    return nullptr;
}

}

FigureTable::FigureTable(const QString &name, Phrase phrase, QWidget *parent)
    : QWidget(parent)
    , m_phrase(std::move(phrase))
{
    // Before any interface of a table can have been asked for.
    static const bool installed = [] {
        // A static is initialised once, so the factory is installed once however many tables are
        // built.
        QAccessible::installFactory(tableFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    // Grid row 0 holds the column headers and grid column 0 the row headers, so a table cell sits
    // one row and one column further on.
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
}

void FigureTable::addColumn(QLabel *header, const QString &spokenName)
{
    // Placed at the index it is about to take. Each existing row gets an empty slot so every row
    // stays as long as the column list.
    m_grid->addWidget(header, 0, 1 + columnCount());
    m_columnHeaders << header;
    m_columnNames << spokenName;
    for (QList<QLabel *> &row : m_cells)
        row << nullptr;
}

void FigureTable::addRow(QLabel *header, const QString &spokenName)
{
    m_grid->addWidget(header, 1 + rowCount(), 0);
    m_rowHeaders << header;
    m_rowNames << spokenName;
    // A new row has an empty slot for each column so far.
    m_cells << QList<QLabel *>(columnCount(), nullptr);
}

// The row and column must already be added; setCell grows nothing.
void FigureTable::setCell(int row, int column, QLabel *figure)
{
    m_grid->addWidget(figure, 1 + row, 1 + column);
    m_cells[row][column] = figure;
}

QLabel *FigureTable::cell(int row, int column) const
{
    return m_cells.at(row).at(column);
}

QString FigureTable::cellText(int row, int column) const
{
    const QLabel *figure = cell(row, column);
    // An unset cell passes an empty figure, which the phrase takes as not known yet.
    return m_phrase(m_rowNames.at(row), m_columnNames.at(column), figure ? figure->text() : QString());
}

void FigureTable::setCurrentCell(int row, int column)
{
    // On an empty table the current cell stays where it is.
    if (rowCount() == 0 || columnCount() == 0)
        return;
    // Clamping keeps the keys on the edge: Left from column 0 asks for -1 and stays on 0.
    m_currentRow = qBound(0, row, rowCount() - 1);
    m_currentColumn = qBound(0, column, columnCount() - 1);
    update();
    // Without the focus nothing is announced; focusInEvent announces the cell when the table is
    // reached.
    if (hasFocus())
        announceCurrent();
}

void FigureTable::announceCurrent()
{
    // The factory makes this the TableAccessible. With 3 columns, row 1, column 2 is child 3 + 1 ×
    // 4 + 2 + 1 = 10.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(table->indexOfChild(table->tableInterface()->cellAt(m_currentRow, m_currentColumn)));
    QAccessible::updateAccessibility(&event);
}

// Home and End move within the current row. Other keys go to QWidget's own handling.
void FigureTable::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentCell(m_currentRow, m_currentColumn - 1);
        break;
    case Qt::Key_Right:
        setCurrentCell(m_currentRow, m_currentColumn + 1);
        break;
    case Qt::Key_Up:
        setCurrentCell(m_currentRow - 1, m_currentColumn);
        break;
    case Qt::Key_Down:
        setCurrentCell(m_currentRow + 1, m_currentColumn);
        break;
    case Qt::Key_Home:
        setCurrentCell(m_currentRow, 0);
        break;
    case Qt::Key_End:
        // On an empty table this asks for column -1, which setCurrentCell ignores.
        setCurrentCell(m_currentRow, columnCount() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FigureTable::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaints so that the outline of the current cell appears.
    update();
    // After the table's own focus event, so that the reader lands on the
    // cell and reads it.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the deferred call runs.
        if (hasFocus())
            announceCurrent();
    });
}

void FigureTable::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Repaints so that the outline goes away.
    update();
}

void FigureTable::paintEvent(QPaintEvent *)
{
    // The keyboard's place, drawn only while the table has the focus.
    if (!hasFocus() || rowCount() == 0 || columnCount() == 0)
        return;
    // No outline for a cell whose label was never set.
    const QLabel *figure = cell(m_currentRow, m_currentColumn);
    if (!figure)
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The label's geometry is in this widget's coordinates, as the grid lays it out here; the
    // one-pixel inset keeps the two-pixel pen inside the label's area.
    painter.drawRect(figure->geometry().adjusted(1, 1, -1, -1));
}

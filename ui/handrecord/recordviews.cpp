#include "recordviews.h"

#include "boarddiagram.h"
#include "boardfacts.h"

#include <QComboBox>
#include <QPainter>

ChoiceDelegate::ChoiceDelegate(QStringList choices, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_choices(std::move(choices))
{
}

QWidget *ChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->addItems(m_choices);
    // A choice is the whole edit: it takes effect as it is made. Qt makes
    // the editor in a const function; its signals are not const.
    auto *self = const_cast<ChoiceDelegate *>(this);
    connect(combo, &QComboBox::activated, self, [self, combo] {
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    return combo;
}

void ChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
}

void ChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
}

DiagramView::DiagramView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Diagram"));
    setAccessibleName(QStringLiteral("Board diagram"));
    // Reached with Tab after the list, so that a screen reader reads the
    // board's hands in words (its description).
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // A board of short suits at the size of the window's own text.
    const QSizeF usual =
        BoardDiagram(RecordBoard::fresh(1, Deal())).size() * logicalDpiX() / BoardDiagram::UnitsPerInch;
    setMinimumSize(usual.toSize() + QSize(24, 24));
}

void DiagramView::setBoard(const std::optional<RecordBoard> &board)
{
    m_board = board;
    setAccessibleDescription(board ? BoardFacts::spokenText(*board) : QStringLiteral("No board is selected."));
    update();
}

void DiagramView::paintEvent(QPaintEvent *)
{
    if (!m_board)
        return;
    QPainter painter(this);
    BoardDiagram(*m_board).paintCentred(painter, QRectF(rect()).adjusted(12, 12, -12, -12));
}

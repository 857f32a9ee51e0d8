// What the Hand Record window shows beside its menus: the editor of the
// list's choices and the diagram of the selected board.
#pragma once

#include "handrecord.h"

#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <optional>

// Dealer and vulnerability are chosen from a list, not typed.
class ChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChoiceDelegate(QStringList choices, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_choices;
};

// The diagram of the selected board.
class DiagramView : public QWidget {
    Q_OBJECT
public:
    explicit DiagramView(QWidget *parent);
    void setBoard(const std::optional<RecordBoard> &board);
    const std::optional<RecordBoard> &board() const { return m_board; }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::optional<RecordBoard> m_board;
};

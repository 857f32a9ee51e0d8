// A board's diagram in a window: the Hand Record's selected board, the
// board being bid.
#pragma once

#include "handrecord.h"

#include <QWidget>
#include <optional>

// The diagram of a board, read by a screen reader as its facts and hands.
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

#pragma once

#include <QLineEdit>

// The "Cards Checked" field. It looks and behaves as the read-only field it
// always was; to a screen reader it is also a value between 0 and 156 that
// announces each change, so the count is heard while the boxes are ticked
// without moving the focus to it.
class CountField : public QLineEdit {
public:
    explicit CountField(const QString &text, QWidget *parent = nullptr);

    // Shows the count and announces it when it changed.
    void setCount(const QString &text);
};

// Speech for what changes away from the focus. A screen reader speaks what
// happens to the object in focus and ignores the rest: the count beside
// the boxes being ticked, a message under the line being typed. A
// notification that appears is spoken wherever it is, so the announcer is
// an invisible notification that appears afresh with each text.
#pragma once

#include <QString>
#include <QWidget>

class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    // Has the text spoken now; the same text again is spoken again.
    void announce(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

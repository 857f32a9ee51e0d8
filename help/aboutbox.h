#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class Toolkit;

// The About box: the product name, the running version, a few words of
// credit, and buttons that write to the author and open the maker's site.
// There is at most one; it has no OK button and goes away with its close
// button.
class AboutBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int ContentWidth = 291;
    static constexpr int ContentHeight = 266;

    // The buttons hand their addresses to the toolkit.
    explicit AboutBox(Toolkit &toolkit);

public slots:
    void PushButton1_Action();
    void PushButton2_Action();

private:
    void StaticText4_Open();
    QPushButton *addButton(const char *name, int top, const QString &text);
    QLabel *addLabel(const char *name, const QRect &geometry, const QString &text, const QFont &font,
                     Qt::Alignment alignment);

    Toolkit &m_toolkit;
    QLabel *StaticText4 = nullptr;
};

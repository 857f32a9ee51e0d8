#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Shows the running version and starts an update check with its one button.
// There is at most one; it is destroyed when it closes.
class selfTest : public QWidget {
    Q_OBJECT
public:
    static constexpr int ContentWidth = 212;
    static constexpr int ContentHeight = 102;

    selfTest();

public slots:
    void PushButton1_Action();

signals:
    // Check for Updates was pressed.
    void updateCheckRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void StaticText2_Open();

    QLabel *m_versionLabel = nullptr;
    QPushButton *m_checkButton = nullptr;
    bool m_opened = false;
};

#pragma once

#include "onewindow.h"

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

    // The open Self Test window brought to the front, or a new one, shown.
    static selfTest *sharedInstance();
    // The open Self Test window, or null; never creates one.
    static selfTest *openInstance();
    // Closes the open Self Test window; nothing happens when none is open.
    static void closeShared();

public slots:
    void PushButton1_Action();

protected:
    void showEvent(QShowEvent *event) override;

private:
    selfTest();
    friend class OneWindow<selfTest>;
    void StaticText2_Open();

    QLabel *m_versionLabel = nullptr;
    QPushButton *m_checkButton = nullptr;
    bool m_opened = false;
};

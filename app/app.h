// Tetrahand: enter three bridge hands by ticking cards, complete the fourth
// and show all four as at the table.
//
//   app/     start-up (App), the toolkit layer, the main window, menus and
//            the screenshot
//   deal/    the deal engine: numbering, Module1's state, the rules of a click
//            and of Show Hands, holding texts
//   update/  the update check and its windows
//   help/    the help window, printing the help, the About box
//
// Everything runs on the one user-interface thread. Operations that wait for
// a person or leave the program go through Toolkit (toolkit.h).
#pragma once

#include <QMenuBar>
#include <QObject>
#include <memory>

class App : public QObject {
    Q_OBJECT
public:
    explicit App(QObject *parent = nullptr);

    // Runs once the event loop has started: the Documents folder, the main
    // screen's scale factor, and the main window.
    void Event_Open();

    // Device pixels per point as an integer. A fractional ratio (1.25, 1.5 on
    // some laptops) is rounded up, so a screenshot never has fewer pixels than
    // the screen shows.
    static qint32 scaleFactorFrom(double devicePixelRatio);

private:
    // Print Help serves whichever window is in front.
    bool _FilePrintHelp_Action();

    std::unique_ptr<QMenuBar> m_menuBar;   // macOS only: the global menu bar
};

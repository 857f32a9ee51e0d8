/*
 * Wires the two one-of-a-kind windows: Self Test's button shows the Update window, whose checkOver
 * closes Self Test. Each new Update window takes the current feed address and timeout.
 */
#include "updatewindows.h"

UpdateWindows::UpdateWindows(Toolkit &toolkit)
    : selfTestWindow([this] {
        auto *window = new selfTest;
        QObject::connect(window, &selfTest::updateCheckRequested, window, [this] { checkWindow.show(); });
        return window;
    })
    , checkWindow([this, &toolkit] {
        auto *window = new updateWindow(toolkit, feedUrl, timeoutMs);
        QObject::connect(window, &updateWindow::checkOver, window, [this] { selfTestWindow.close(); });
        if (whenCheckMade)
            whenCheckMade(window);
        return window;
    })
{
}

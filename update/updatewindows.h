// The windows of the update check, each one of a kind: Self Test, whose
// button starts a check, and the Update window that runs it. The application
// keeps one of these; a test keeps its own, pointed at a feed of its own.
#pragma once

#include "onewindow.h"
#include "selftest.h"
#include "updatewindow.h"

#include <QUrl>
#include <functional>

class Toolkit;

class UpdateWindows {
public:
    explicit UpdateWindows(Toolkit &toolkit);
    UpdateWindows(const UpdateWindows &) = delete;
    UpdateWindows &operator=(const UpdateWindows &) = delete;

    // Where the feed is fetched from and how long the whole check may take;
    // both apply to Update windows opened afterwards.
    QUrl feedUrl = updateWindow::defaultFeedUrl();
    int timeoutMs = updateWindow::DefaultTimeoutMs;
    // Runs on every new Update window before it shows; empty for none.
    std::function<void(updateWindow *)> whenCheckMade;

    OneWindow<selfTest> selfTestWindow;
    OneWindow<updateWindow> checkWindow;
};

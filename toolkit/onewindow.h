// Keeping one window of a kind. Every window but the main one is a shared
// instance: the open window of its class, or a new one that shows itself.
// OneWindow<W> is that rule in one place; the application object connects
// each new window to the rest of the program before it shows (whenMade).
#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

namespace OneWindowSetup {

// The title bar of the program's small windows: title, system menu and close
// box, a minimise box only where asked; never a maximise box.
Qt::WindowFlags titleBarFlags(bool minimise = false);

// Names the window, gives it its title, the flags above (with any extra,
// such as Qt::Dialog) and a fixed size, and has it deleted when it closes.
void setUpFixed(QWidget *window, const QString &name, const QString &title, QSize size, bool minimise = false,
                Qt::WindowFlags extra = {});

}

template<typename W>
class OneWindow {
public:
    using Wiring = std::function<void(W *)>;

    // The open window; null when there is none. A window that has closed
    // stops counting at once, although Qt deletes it only later.
    static W *open()
    {
        return s_window && !s_window->isHidden() ? s_window.data() : nullptr;
    }

    // The open window as it is, or a new one made and shown.
    static W *instance()
    {
        if (W *window = open())
            return window;
        W *window = new W;
        s_window = window;
        if (s_wiring)
            s_wiring(window);
        window->show();
        return window;
    }

    // The open window, or a new one, brought to the front.
    static W *show()
    {
        W *window = instance();
        window->raise();
        window->activateWindow();
        return window;
    }

    static void close()
    {
        if (W *window = open())
            window->close();
    }

    // Deletes the window at once, open or closing; for the end of the program.
    static void destroy() { delete s_window.data(); }

    // Runs on every new window before it shows; empty for none.
    static void whenMade(Wiring wiring) { s_wiring = std::move(wiring); }

private:
    static inline QPointer<W> s_window;
    static inline Wiring s_wiring;
};

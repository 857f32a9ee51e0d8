// Keeping one window of a kind: the open window of its class, or a new one
// that shows itself. OneWindow<W> is that rule in one place; the application
// object keeps one for each such window and makes each new window, connected
// to the rest of the program, before it shows.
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
    // Makes a new window, connected to the rest of the program; it shows
    // only once made.
    using Make = std::function<W *()>;

    explicit OneWindow(Make make)
        : m_make(std::move(make))
    {
    }
    OneWindow(const OneWindow &) = delete;
    OneWindow &operator=(const OneWindow &) = delete;

    // The open window; null when there is none. A window that has closed
    // stops counting at once, although Qt deletes it only later.
    W *open() const { return m_window && !m_window->isHidden() ? m_window.data() : nullptr; }

    // The open window as it is, or a new one made and shown.
    W *instance()
    {
        if (W *window = open())
            return window;
        W *window = m_make();
        m_window = window;
        window->show();
        return window;
    }

    // The open window, or a new one, brought to the front.
    W *show()
    {
        W *window = instance();
        window->raise();
        window->activateWindow();
        return window;
    }

    void close()
    {
        if (W *window = open())
            window->close();
    }

    // Deletes the window at once, open or closing; for the end of the program.
    void destroy() { delete m_window.data(); }

private:
    Make m_make;
    QPointer<W> m_window;
};

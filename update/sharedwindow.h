#pragma once

#include <QPointer>

// At most one open window of a class W, created on demand. A closed window
// stops counting as open at once, although Qt deletes it only later.
// W must be destroyed on close and call closed(this) from its closeEvent.
template<typename W>
class SharedWindow {
public:
    // The open window brought to the front, or a new one, shown.
    static W *show()
    {
        if (s_open) {
            s_open->raise();
            s_open->activateWindow();
            return s_open;
        }
        s_open = new W;
        s_open->show();
        return s_open;
    }
    static W *open() { return s_open; }
    static void close()
    {
        if (s_open)
            s_open->close();
    }
    static void closed(const W *window)
    {
        if (s_open == window)
            s_open = nullptr;
    }

private:
    static inline QPointer<W> s_open;
};

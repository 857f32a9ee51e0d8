// The small secondary windows (help, About) share one shape: a top-level
// window of fixed size with a close button only, destroyed when closed, and
// at most one open at a time.
#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

namespace FixedWindow {

// Names and sizes the window, keeps it from being resized, minimised or
// zoomed, and has it deleted when the user closes it.
void setUp(QWidget *window, const QString &name, const QString &title, QSize contentSize);

// The open window kept in slot, or a new one, shown at once. A window that
// has been closed but not yet deleted no longer counts as open.
template<typename W>
W *sharedInstance(QPointer<W> &slot)
{
    if (!slot || slot->isHidden()) {
        slot = new W;
        slot->show();
    }
    return slot;
}

}

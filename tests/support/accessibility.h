#pragma once

#include <QAccessible>
#include <QStringList>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace TestSupport {

// Qt sends accessibility events only while an assistive technology listens.
// The offscreen platform has none, so the test says it listens, the way
// Qt's own accessibility tests do, and takes every event in the handler.
inline bool listenToAccessibility(QAccessible::UpdateHandler handler)
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility *accessibility = integration ? integration->accessibility() : nullptr;
    if (!accessibility)
        return false;
    accessibility->setActive(true);
    QAccessible::installUpdateHandler(handler);
    return true;
}

// Stops listening: without a listener Qt sends no events, and the tests
// after run at their usual speed.
inline void stopListening()
{
    QAccessible::installUpdateHandler(nullptr);
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility *accessibility = integration ? integration->accessibility() : nullptr)
        accessibility->setActive(false);
}

// What a screen reader would speak for the event when it is a notification
// appearing (the program's announcements), else nothing.
inline QString announcement(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ObjectShow)
        return QString();
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface || iface->role() != QAccessible::Notification)
        return QString();
    return iface->text(QAccessible::Name);
}

// Listens while it lives and keeps what the windows announce, in order.
class Announcements {
public:
    Announcements()
    {
        s_heard = &m_heard;
        m_listening = listenToAccessibility([](QAccessibleEvent *event) {
            const QString text = announcement(event);
            if (s_heard && !text.isEmpty())
                *s_heard << text;
        });
    }
    ~Announcements()
    {
        stopListening();
        s_heard = nullptr;
    }
    Announcements(const Announcements &) = delete;
    Announcements &operator=(const Announcements &) = delete;

    bool listening() const { return m_listening; }
    const QStringList &heard() const { return m_heard; }

private:
    // Qt's handler is a plain function: it finds the list here.
    inline static QStringList *s_heard = nullptr;
    QStringList m_heard;
    bool m_listening = false;
};

}

#include "toolkit.h"

#include <QtGlobal>

namespace {
Toolkit *g_toolkit = nullptr;
}

Toolkit &toolkit()
{
    Q_ASSERT_X(g_toolkit, "toolkit()", "no toolkit installed");
    return *g_toolkit;
}

void setToolkit(Toolkit *kit)
{
    g_toolkit = kit;
}

namespace {
std::function<bool()> g_quitGuard;
}

bool mayQuit()
{
    return !g_quitGuard || g_quitGuard();
}

void setQuitGuard(std::function<bool()> guard)
{
    g_quitGuard = std::move(guard);
}

QString unopenedUrlMessage(const QUrl &url)
{
    if (url.scheme() == QLatin1String("mailto")) {
        return QStringLiteral("No mail program could be started. You can write to %1 from any mail program.")
            .arg(url.path());
    }
    return QStringLiteral("No web browser could be started. The address is %1").arg(url.toString());
}

void openUrlOrTell(const QUrl &url)
{
    if (!toolkit().openUrl(url))
        toolkit().messageBox(unopenedUrlMessage(url));
}

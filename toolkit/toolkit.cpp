#include "toolkit.h"

QString unopenedUrlMessage(const QUrl &url)
{
    if (url.scheme() == QLatin1String("mailto")) {
        return QStringLiteral("No mail program could be started. You can write to %1 from any mail program.")
            .arg(url.path());
    }
    return QStringLiteral("No web browser could be started. The address is %1").arg(url.toString());
}

void openUrlOrTell(Toolkit &toolkit, const QUrl &url)
{
    if (!toolkit.openUrl(url))
        toolkit.messageBox(unopenedUrlMessage(url));
}

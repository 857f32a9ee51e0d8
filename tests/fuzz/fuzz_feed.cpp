// Feeds arbitrary bytes, as a page from the web server, through everything
// that reads the update feed: the element extraction, the version comparison
// and the upgrade offer's text.
#include "tetrahand_version.h"
#include "updatewindow.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString version = updateWindow::returnValue(page, QStringLiteral("CurrentVersion"));
    const QString description = updateWindow::returnValue(page, QStringLiteral("Description"));
    const bool isFree =
        updateWindow::returnValue(page, QStringLiteral("Free")).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    const bool current = updateWindow::isCurrentVersion(version, AppVersion::Major, AppVersion::Minor, AppVersion::BugFix);
    const QString message = updateWindow::upgradeMessage(version, QString::fromLatin1(AppVersion::ShortText), isFree);
    // The extracted texts are pieces of the page, and the offer quotes the
    // version whole.
    if (version.size() > page.size() || description.size() > page.size() || !message.contains(version))
        __builtin_trap();
    (void)current;
    return 0;
}

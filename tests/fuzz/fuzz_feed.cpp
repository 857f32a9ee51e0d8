// Feeds arbitrary bytes, as a page from the web server, through everything
// that reads the update feed: the element extraction, the decision on the
// outcome and the upgrade offer's text.
#include "tetrahand_version.h"
#include "updatefeed.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString page = QString::fromUtf8(body);

    // The extracted texts are pieces of the page.
    const QString version = UpdateFeed::returnValue(page, QStringLiteral("CurrentVersion"));
    const QString description = UpdateFeed::returnValue(page, QStringLiteral("Description"));
    if (version.size() > page.size() || description.size() > page.size())
        __builtin_trap();

    using Kind = UpdateFeed::Outcome::Kind;
    const UpdateFeed::Outcome outcome = UpdateFeed::classify(200, 0, body);
    if ((outcome.kind == Kind::EmptyPage) != body.isEmpty())
        __builtin_trap();
    switch (outcome.kind) {
    case Kind::Upgrade: {
        // Only a version made of numbers is ever offered, and the offer
        // quotes it whole; the description stays within what fits.
        if (!UpdateFeed::isVersion(outcome.version) || outcome.version != outcome.version.trimmed()
            || outcome.description.size() > UpdateFeed::MaxDescriptionChars)
            __builtin_trap();
        const QString message = UpdateFeed::upgradeMessage(outcome.version,
                                                            QString::fromLatin1(AppVersion::ShortText), outcome.isFree);
        if (!message.contains(outcome.version))
            __builtin_trap();
        break;
    }
    case Kind::Current:
        if (!UpdateFeed::isVersion(version))
            __builtin_trap();
        break;
    case Kind::Failed:
        if (outcome.message.isEmpty())
            __builtin_trap();
        break;
    case Kind::EmptyPage:
        break;
    }

    // Any page cut to any small length stays within it.
    const qsizetype limit = size > 0 ? data[0] : 0;
    if (UpdateFeed::shortDescription(page, limit).size() > qMax<qsizetype>(limit, 0))
        __builtin_trap();
    return 0;
}

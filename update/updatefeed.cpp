#include "updatefeed.h"

#include "tetrahand_version.h"

#include <QStringList>

namespace UpdateFeed {

QString startTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString endTag(const QString &name)
{
    return QStringLiteral("</") + name + QLatin1Char('>');
}

std::optional<QString> element(const QString &source, const QString &name)
{
    const QString start = startTag(name);
    const qsizetype p = source.indexOf(start, 0, Qt::CaseInsensitive);
    if (p < 0)
        return std::nullopt;
    const qsizetype s = p + start.size();
    const qsizetype e = source.indexOf(endTag(name), s, Qt::CaseInsensitive);
    if (e < 0)
        return std::nullopt;
    return source.mid(s, e - s);
}

QString returnValue(const QString &source, const QString &name)
{
    return element(source, name).value_or(QString());
}

namespace {

QStringList versionNumbers(const QString &versionText)
{
    const QStringList pieces = versionText.trimmed().split(QLatin1Char('.'));
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            return {};
        for (const QChar c : piece) {
            if (c < u'0' || c > u'9')
                return {};
        }
    }
    return pieces;
}

}

bool isVersion(const QString &versionText)
{
    return !versionNumbers(versionText).isEmpty();
}

bool isCurrentVersion(const QString &versionText, int major, int minor, int bugFix)
{
    const QStringList numbers = versionNumbers(versionText);
    if (numbers.isEmpty())
        return false;
    const int running[3] = {major, minor, bugFix};
    for (int i = 0; i < 3; ++i) {
        // Compared as digits, so that a number too long for any integer type
        // is simply another version.
        QString number = numbers.value(i, QStringLiteral("0"));
        while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
            number.remove(0, 1);
        if (number != QString::number(running[i]))
            return false;
    }
    return true;
}

QString upgradeMessage(const QString &versionText, const QString &runningVersion, bool isFree)
{
    QString message = QStringLiteral("Version ") + versionText + QStringLiteral(" is now available. ");
    message += QStringLiteral("(You are using version ") + runningVersion + QStringLiteral(".) ");
    message += isFree ? QStringLiteral("This is a free upgrade. ") : QStringLiteral("This is a paid upgrade. ");
    message += QStringLiteral("Would you like to automatically download ");
    message += isFree ? QStringLiteral("this update (using your web browser)?")
                      : QStringLiteral("the trial version (using your web browser)?");
    return message;
}

QString communicationErrorMessage(int code)
{
    return QStringLiteral("There was a communication error ") + QStringLiteral("with the website. Please try ")
        + QStringLiteral("again later. (Code: ") + QString::number(code) + QLatin1Char(')');
}

QString notAFeedMessage()
{
    return QStringLiteral("The website did not send usable update information. Please try again later.");
}

QString shortDescription(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    if (maxChars < 1)
        return {};
    // Room for the ellipsis.
    qsizetype cut = maxChars - 1;
    // Back to the last blank, so no word is cut in two, unless the text has
    // no blank in the second half of what is kept (one long word, or a link).
    qsizetype blank = cut;
    while (blank > 0 && !text.at(blank).isSpace())
        --blank;
    if (blank > cut / 2)
        cut = blank;
    else if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    QString kept = text.left(cut);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept + QChar(0x2026);
}

Outcome Outcome::failed(const QString &message)
{
    Outcome outcome;
    outcome.kind = Kind::Failed;
    outcome.message = message;
    return outcome;
}

Outcome classify(int httpStatus, int networkError, const QByteArray &body)
{
    return classify(httpStatus, networkError, body, AppVersion::Major, AppVersion::Minor, AppVersion::BugFix);
}

Outcome classify(int httpStatus, int networkError, const QByteArray &body, int major, int minor, int bugFix)
{
    // A 404 page or a server error page is no feed, whatever it contains.
    const bool success = httpStatus >= 200 && httpStatus <= 299;
    const bool redirect = httpStatus >= 300 && httpStatus <= 399;
    if (httpStatus != 0 && !success && !redirect)
        return Outcome::failed(communicationErrorMessage(httpStatus));
    if (networkError != 0)
        return Outcome::failed(communicationErrorMessage(networkError));
    // A redirect that was not followed and yet reports no error.
    if (redirect)
        return Outcome::failed(communicationErrorMessage(httpStatus));

    Outcome outcome;
    if (body.isEmpty()) {
        outcome.kind = Outcome::Kind::EmptyPage;
        return outcome;
    }
    const QString content = QString::fromUtf8(body);
    // Without a version there is nothing to compare, and reading one out of
    // unrelated text would offer a version that does not exist.
    const std::optional<QString> version = element(content, QStringLiteral("CurrentVersion"));
    if (!version || !isVersion(*version))
        return Outcome::failed(notAFeedMessage());

    if (isCurrentVersion(*version, major, minor, bugFix)) {
        outcome.kind = Outcome::Kind::Current;
        return outcome;
    }
    outcome.kind = Outcome::Kind::Upgrade;
    outcome.version = version->trimmed();
    outcome.description = shortDescription(returnValue(content, QStringLiteral("Description")));
    // A feed written over several lines puts line breaks around the word.
    outcome.isFree =
        returnValue(content, QStringLiteral("Free")).trimmed().compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    return outcome;
}

bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    const QString before = from.scheme().toLower();
    const QString after = to.scheme().toLower();
    // A relative address stays with the scheme it came from.
    if (after.isEmpty() || after == before)
        return true;
    return before == QLatin1String("http") && after == QLatin1String("https");
}

}

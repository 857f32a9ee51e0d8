// Reading the update feed and deciding what a check comes to, apart from any
// window or network code, so that tests and the fuzzer call it directly.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace UpdateFeed {

QString startTag(const QString &name);
QString endTag(const QString &name);

// The text between the first start tag of the element and the end tag that
// follows it, both found ignoring letter case, taken as it stands: entities,
// blanks and line breaks included. Nothing when either tag is missing.
std::optional<QString> element(const QString &source, const QString &name);
// The same, with a missing element read as the empty text.
QString returnValue(const QString &source, const QString &name);

// A version the feed can name: numbers separated by ".", major first, with
// blanks and line breaks around it allowed ("1.2.0", "2", "1.0.0.7").
// Anything else ("", "abc", "-1.2", "1.x.0") is no version.
bool isVersion(const QString &versionText);
// True when the text is a version whose first three numbers equal the
// running major, minor and bug-fix numbers; missing numbers read as 0 and
// later ones are ignored, so 1.0 and 1.0.0.7 both equal 1.0.0.
bool isCurrentVersion(const QString &versionText, int major, int minor, int bugFix);

// The upgrade offer's main text.
QString upgradeMessage(const QString &versionText, const QString &runningVersion, bool isFree);
QString communicationErrorMessage(int code);
// What the user is told when the server answers with something other than
// a feed.
QString notAFeedMessage();

// The feed's description as the offer shows it: at most maxChars characters,
// a longer one cut at a word and ended with an ellipsis. A release note of a
// hundred lines would push the offer's buttons off the screen and a huge one
// would stall the dialog's layout.
inline constexpr qsizetype MaxDescriptionChars = 3000;
QString shortDescription(const QString &text, qsizetype maxChars = MaxDescriptionChars);

// What one check comes to.
struct Outcome {
    enum class Kind {
        Current,    // the feed names the running version
        Upgrade,    // the feed names another version: the offer
        Failed,     // no usable answer: message says why
        EmptyPage,  // an empty page: the check ends without a word
    };
    Kind kind = Kind::Failed;
    QString version;       // Upgrade: the version as the feed names it, without the blanks around it
    QString description;   // Upgrade: shortened for showing
    bool isFree = false;   // Upgrade
    QString message;       // Failed

    static Outcome failed(const QString &message);
};

// The outcome of a finished request: httpStatus is 0 when no HTTP answer
// came, networkError the code the transfer failed with (QNetworkReply's
// numbering, 0 for none), body the bytes received. The running version is
// the application's own.
Outcome classify(int httpStatus, int networkError, const QByteArray &body);
// The same against a given running version.
Outcome classify(int httpStatus, int networkError, const QByteArray &body, int major, int minor, int bugFix);

// Whether the check follows a redirect from one address to another: only to
// the same scheme, or from http up to https. A feed that could be sent on to
// a file: or ftp: address, or from https down to http, would be read from
// somewhere the maker's server never meant.
bool redirectAllowed(const QUrl &from, const QUrl &to);

}

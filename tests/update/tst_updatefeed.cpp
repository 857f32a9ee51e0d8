/*
 * Checks UpdateFeed's pure functions with no network or GUI. They pull an element's text out of
 * raw markup, read and compare version strings, and sort an HTTP status, a network error code and
 * a body into Current, Upgrade, EmptyPage or Failed. They also shorten descriptions, build the
 * user messages and decide which redirects may be followed. Each function gets a data slot of rows
 * and a slot that runs it on every row. Error codes are plain ints equal to QNetworkReply's, so
 * the test links Qt Core only; classify always receives 1, 0, 0 as the running version.
 */
#include "updatefeed.h"

#include <QtTest>

using UpdateFeed::Outcome;
// Registers the enum with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Outcome::Kind)

namespace {

// QNetworkReply's codes for the errors below; this test links Qt Core only.
constexpr int ConnectionRefused = 1;
constexpr int RemoteHostClosed = 2;
constexpr int HostNotFound = 3;
constexpr int Timeout = 4;
constexpr int InsecureRedirect = 11;
constexpr int ContentNotFound = 203;
constexpr int InternalServerError = 401;

// Same raw field pasting as the window tests' builder, with a shorter XML declaration.
QByteArray feed(const QByteArray &version, const QByteArray &description = "Faster deals",
                const QByteArray &free = "Yes")
{
    return "<?xml version=\"1.0\"?>\n<Update>\n  <CurrentVersion>" + version + "</CurrentVersion>\n  <Description>"
        + description + "</Description>\n  <Free>" + free + "</Free>\n</Update>\n";
}

// The bare message, without the kit's "messageBox: " prefix used in the window tests.
QString failure(int code)
{
    return UpdateFeed::communicationErrorMessage(code);
}

}

class TestUpdateFeed : public QObject {
    Q_OBJECT
private slots:
    void returnValue_data();
    void returnValue();
    void versions_data();
    void versions();
    void classify_data();
    void classify();
    void shortDescription_data();
    void shortDescription();
    void upgradeMessage_data();
    void upgradeMessage();
    void communicationErrorMessage_data();
    void communicationErrorMessage();
    void redirectAllowed_data();
    void redirectAllowed();
};

void TestUpdateFeed::returnValue_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    const QString feed = QStringLiteral("<?xml version=\"1.0\"?>\n<Update><CurrentVersion>1.2.0</CurrentVersion>"
                                        "<Description>Faster deals</Description><Free>Yes</Free></Update>");
    QTest::newRow("element") << feed << "CurrentVersion" << true << "1.2.0";
    QTest::newRow("another element") << feed << "Description" << true << "Faster deals";
    // The first start tag and the first end tag after it win.
    QTest::newRow("first wins") << "<V>1</V><V>2</V>" << "V" << true << "1";
    // Nesting is not tracked: the text runs to the first end tag, an inner start tag included.
    QTest::newRow("nested ends at first end tag") << "<V>a<V>b</V>c</V>" << "V" << true << "a<V>b";
    // Tag names match without regard to case, even when the start and end tags differ from each
    // other.
    QTest::newRow("tags in other case") << "<currentversion>1.1</CURRENTVERSION>" << "CurrentVersion" << true << "1.1";
    QTest::newRow("empty element") << "<Free></Free>" << "Free" << true << "";
    // The text comes back untrimmed, blanks and line breaks included.
    QTest::newRow("blanks and breaks kept") << "<D>\n  two lines \n</D>" << "D" << true << "\n  two lines \n";
    // Entities and CDATA come back verbatim, not decoded.
    QTest::newRow("entity undecoded") << "<D>Fish &amp; chips</D>" << "D" << true << "Fish &amp; chips";
    QTest::newRow("CDATA kept") << "<D><![CDATA[x]]></D>" << "D" << true << "<![CDATA[x]]>";
    // Only the bare form of the start tag counts, so an element with attributes is not found.
    QTest::newRow("attributes hide the tag") << "<V id=\"1\">2</V>" << "V" << false << "";
    QTest::newRow("missing start tag") << "abc</V>" << "V" << false << "";
    // Text in front of an end tag that has no start tag is not taken as the value.
    QTest::newRow("missing start tag, text before end tag") << "0123456789</Free>" << "Free" << false << "";
    QTest::newRow("missing end tag") << "<V>1.0.0" << "V" << false << "";
    // An end tag before the start tag does not count, and none follows the start tag, so nothing
    // is found.
    QTest::newRow("end tag only before start tag") << "</V><V>1" << "V" << false << "";
    // End tags of other names are just text inside the value.
    QTest::newRow("end tag after a missing one") << "<V>1</W></V>" << "V" << true << "1</W>";
    QTest::newRow("empty source") << "" << "V" << false << "";
}

void TestUpdateFeed::returnValue()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, expected);
    // returnValue gives an empty string when nothing is found. The "empty element" and "missing"
    // rows therefore differ only through element().
    QCOMPARE(UpdateFeed::returnValue(source, name), expected);
    const std::optional<QString> element = UpdateFeed::element(source, name);
    QCOMPARE(element.has_value(), found);
}

void TestUpdateFeed::versions_data()
{
    QTest::addColumn<QString>("version");
    // major, minor and bugFix are the running version that the string is compared against; usable
    // says whether isVersion accepts it.
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("bugFix");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("current");

    QTest::newRow("same") << "1.0.0" << 1 << 0 << 0 << true << true;
    // Missing fields count as zero, so "1.0" and "2" compare as 1.0.0 and 2.0.0.
    QTest::newRow("missing third field") << "1.0" << 1 << 0 << 0 << true << true;
    QTest::newRow("major only") << "2" << 2 << 0 << 0 << true << true;
    // Fields after the third are ignored.
    QTest::newRow("fourth field ignored") << "1.0.0.7" << 1 << 0 << 0 << true << true;
    // Leading zeros are accepted and do not change the value.
    QTest::newRow("leading zeros") << "01.00.00" << 1 << 0 << 0 << true << true;
    QTest::newRow("two digit fields") << "12.10.11" << 12 << 10 << 11 << true << true;
    // Whitespace of any kind around the whole string is trimmed before parsing.
    QTest::newRow("blanks around") << " 1.0.0 " << 1 << 0 << 0 << true << true;
    QTest::newRow("line breaks around") << "\n  1.0.0  \n" << 1 << 0 << 0 << true << true;
    QTest::newRow("tabs and CR LF around") << "\r\n\t1.0.0\t\r\n" << 1 << 0 << 0 << true << true;
    QTest::newRow("newer minor") << "1.1.0" << 1 << 0 << 0 << true << false;
    QTest::newRow("older") << "0.9.0" << 1 << 0 << 0 << true << false;
    QTest::newRow("newer bug-fix") << "1.0.1" << 1 << 0 << 0 << true << false;
    QTest::newRow("newer major") << "2.0.0" << 1 << 0 << 0 << true << false;
    // All three fields must match, not only the last one.
    QTest::newRow("minor differs, third equal") << "1.2.3" << 1 << 3 << 3 << true << false;
    // A field too large for any integer still makes a usable version, and it simply differs from
    // the running 0.
    QTest::newRow("beyond any integer") << "1.0.100000000000000000000" << 1 << 0 << 0 << true << false;
    // The largest int in a field is read exactly, with no overflow.
    QTest::newRow("largest running number") << "2147483647.0.0" << 2147483647 << 0 << 0 << true << true;
    QTest::newRow("empty") << "" << 0 << 0 << 0 << false << false;
    QTest::newRow("blanks only") << " \n " << 0 << 0 << 0 << false << false;
    QTest::newRow("letters") << "abc" << 0 << 0 << 0 << false << false;
    // A minus sign makes the string unusable, and an unusable string is never current even when
    // its numbers would match.
    QTest::newRow("negative numbers") << "-1.-2.-3" << -1 << -2 << -3 << false << false;
    QTest::newRow("letter in a field") << "1.x.0" << 1 << 0 << 0 << false << false;
    // Trailing text, an empty field, an inner blank and a plus sign each make the whole string
    // unusable.
    QTest::newRow("trailing text") << "1.0.0b2" << 1 << 0 << 0 << false << false;
    QTest::newRow("empty field") << "1..0" << 1 << 0 << 0 << false << false;
    QTest::newRow("trailing dot") << "1.0." << 1 << 0 << 0 << false << false;
    QTest::newRow("blank inside") << "1. 0.0" << 1 << 0 << 0 << false << false;
    QTest::newRow("plus sign") << "+1.0.0" << 1 << 0 << 0 << false << false;
    // Digits from other scripts are rejected.
    QTest::newRow("other digits") << QString::fromUtf8("\u0661.0.0") << 1 << 0 << 0 << false << false;
    QTest::newRow("a sentence") << "Page not found" << 0 << 0 << 0 << false << false;
}

void TestUpdateFeed::versions()
{
    QFETCH(QString, version);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, bugFix);
    QFETCH(bool, usable);
    QFETCH(bool, current);
    QCOMPARE(UpdateFeed::isVersion(version), usable);
    // The running version reaches isCurrentVersion as three ints.
    QCOMPARE(UpdateFeed::isCurrentVersion(version, major, minor, bugFix), current);
}

void TestUpdateFeed::classify_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Outcome::Kind>("kind");
    QTest::addColumn<QString>("version");        // Upgrade
    QTest::addColumn<QString>("description");    // Upgrade
    QTest::addColumn<bool>("isFree");            // Upgrade
    QTest::addColumn<QString>("message");        // Failed

    const auto current = Outcome::Kind::Current;
    const auto upgrade = Outcome::Kind::Upgrade;
    const auto failed = Outcome::Kind::Failed;
    const QString notAFeed = UpdateFeed::notAFeedMessage();
    // A null QString stands for each field this kind of outcome leaves unset.
    const QString none;

    // The running version is 1.0.0 throughout.
    QTest::newRow("current") << 200 << 0 << feed("1.0.0") << current << none << none << false << none;
    // Whitespace around the version is trimmed before comparing.
    QTest::newRow("current, pretty-printed")
        << 200 << 0 << feed("\n    1.0.0  \n  ") << current << none << none << false << none;
    QTest::newRow("current, two fields") << 200 << 0 << feed("1.0") << current << none << none << false << none;
    // Newer and older versions are both offered: any version that differs from the running one is
    // an upgrade.
    QTest::newRow("newer, free") << 200 << 0 << feed("1.2.0") << upgrade << "1.2.0" << "Faster deals" << true
                                 << none;
    QTest::newRow("older, paid") << 200 << 0 << feed("0.9.0", "Old", "No") << upgrade << "0.9.0" << "Old" << false
                                 << none;
    // The offered version comes back trimmed.
    QTest::newRow("offered without the line breaks")
        << 200 << 0 << feed("\n  1.2.0\n") << upgrade << "1.2.0" << "Faster deals" << true << none;
    // Free is compared without regard to case and after trimming.
    QTest::newRow("free in small letters") << 200 << 0 << feed("1.2.0", "x", "yes") << upgrade << "1.2.0" << "x"
                                           << true << none;
    QTest::newRow("free over lines") << 200 << 0 << feed("1.2.0", "x", "\n    Yes\n  ") << upgrade << "1.2.0" << "x"
                                     << true << none;
    // Only the word yes counts as free; "Y" reads as paid.
    QTest::newRow("Y is paid") << 200 << 0 << feed("1.2.0", "x", "Y") << upgrade << "1.2.0" << "x" << false << none;
    // The Update root is not needed. A missing Free element means paid, and a missing Description
    // gives an empty one.
    QTest::newRow("no Free element, no Description")
        << 200 << 0 << QByteArray("<CurrentVersion>2</CurrentVersion>") << upgrade << "2" << "" << false << none;
    // Only the first CurrentVersion counts: 1.2 differs from 1.0.0, so it is an upgrade even
    // though the second element matches.
    QTest::newRow("first version wins")
        << 200 << 0 << QByteArray("<CurrentVersion>1.2</CurrentVersion><CurrentVersion>1.0.0</CurrentVersion>")
        << upgrade << "1.2" << "" << false << none;
    QTest::newRow("tags in other case") << 200 << 0 << QByteArray("<currentversion>1.0.0</CURRENTVERSION>")
                                        << current << none << none << false << none;
    QTest::newRow("description undecoded") << 200 << 0 << feed("1.2.0", "Fish &amp; <b>chips</b>") << upgrade
                                           << "1.2.0" << "Fish &amp; <b>chips</b>" << true << none;
    // The body is decoded as UTF-8.
    QTest::newRow("UTF-8 description") << 200 << 0 << feed("1.2.0", "Schnellere Ausgabe f\xc3\xbcr Turniere")
                                       << upgrade << "1.2.0" << QString::fromUtf8("Schnellere Ausgabe für Turniere")
                                       << true << none;
    // 150 lines of about 30 characters each come to roughly 4,500 characters, past the
    // 3000-character default limit, so the description is shortened.
    QByteArray lines;
    for (int i = 1; i <= 150; ++i)
        lines += "Line " + QByteArray::number(i) + " of the release notes.\n";
    QTest::newRow("long description shortened")
        << 200 << 0 << feed("1.2.0", lines) << upgrade << "1.2.0"
        << UpdateFeed::shortDescription(QString::fromLatin1(lines)) << true << none;

    // An unusable version makes the page count as no feed.
    QTest::newRow("empty version") << 200 << 0 << feed("") << failed << none << none << false << notAFeed;
    QTest::newRow("letters for a version") << 200 << 0 << feed("abc") << failed << none << none << false << notAFeed;
    QTest::newRow("negative numbers") << 200 << 0 << feed("-1.-2.-3") << failed << none << none << false << notAFeed;
    QTest::newRow("letter in a field") << 200 << 0 << feed("1.x.0") << failed << none << none << false << notAFeed;
    // Without its end tag the version element is missing, even though a later end tag of another
    // name follows.
    QTest::newRow("start tag without end tag")
        << 200 << 0 << QByteArray("<Update><CurrentVersion>1.2.0<Description>x</Description></Update>") << failed
        << none << none << false << notAFeed;
    QTest::newRow("cut off inside the version") << 200 << 0 << QByteArray("<Update>\n  <CurrentVersion>1.2")
                                                << failed << none << none << false << notAFeed;
    QTest::newRow("no version element") << 200 << 0 << QByteArray("<html><body>Sign in</body></html>") << failed
                                        << none << none << false << notAFeed;
    QTest::newRow("only an end tag") << 200 << 0 << QByteArray("1.0.0</CurrentVersion>") << failed << none << none
                                     << false << notAFeed;
    QTest::newRow("attributes hide the tag") << 200 << 0 << QByteArray("<CurrentVersion id=\"a\">1.2</CurrentVersion>")
                                             << failed << none << none << false << notAFeed;

    // A 200 response with no body is its own kind; the window treats it silently.
    QTest::newRow("empty page") << 200 << 0 << QByteArray() << Outcome::Kind::EmptyPage << none << none << false
                                << none;
    // For 4xx and 5xx statuses the message carries the HTTP status, not Qt's error code.
    QTest::newRow("404") << 404 << ContentNotFound << QByteArray("<html>Not here</html>") << failed << none << none
                         << false << failure(404);
    // Even a valid feed inside an error page is ignored.
    QTest::newRow("404 with a feed in it") << 404 << ContentNotFound << feed("1.2.0") << failed << none << none
                                           << false << failure(404);
    QTest::newRow("500") << 500 << InternalServerError << QByteArray("oops") << failed << none << none << false
                         << failure(500);
    // A failing status fails the check even when Qt reports no error.
    QTest::newRow("empty 503") << 503 << 0 << QByteArray() << failed << none << none << false << failure(503);
    // When the redirect is refused, Qt's error code is reported rather than the 302.
    QTest::newRow("redirect refused") << 302 << InsecureRedirect << QByteArray() << failed << none << none << false
                                      << failure(InsecureRedirect);
    // A 301 that was not followed, with no Qt error, is reported by its status.
    QTest::newRow("redirect not followed") << 301 << 0 << QByteArray() << failed << none << none << false
                                           << failure(301);
    // Status 0 means no answer came, and Qt's code is reported.
    QTest::newRow("time-out before an answer") << 0 << Timeout << QByteArray() << failed << none << none << false
                                               << failure(Timeout);
    QTest::newRow("time-out inside the body") << 200 << Timeout << QByteArray("<CurrentVersion>1.0.0</Curr")
                                              << failed << none << none << false << failure(Timeout);
    // A time-out fails the check even after a whole, current feed has arrived.
    QTest::newRow("time-out after a whole feed") << 200 << Timeout << feed("1.0.0") << failed << none << none
                                                 << false << failure(Timeout);
    QTest::newRow("connection refused") << 0 << ConnectionRefused << QByteArray() << failed << none << none << false
                                        << failure(ConnectionRefused);
    QTest::newRow("host not found") << 0 << HostNotFound << QByteArray() << failed << none << none << false
                                    << failure(HostNotFound);
    // left(20) cuts the feed off inside its XML declaration.
    QTest::newRow("dropped inside the body") << 200 << RemoteHostClosed << feed("1.0.0").left(20) << failed << none
                                             << none << false << failure(RemoteHostClosed);
}

void TestUpdateFeed::classify()
{
    QFETCH(int, status);
    QFETCH(int, error);
    QFETCH(QByteArray, body);
    QFETCH(Outcome::Kind, kind);
    QFETCH(QString, version);
    QFETCH(QString, description);
    QFETCH(bool, isFree);
    QFETCH(QString, message);

    // Running version 1.0.0, which every row's kind assumes.
    const Outcome outcome = UpdateFeed::classify(status, error, body, 1, 0, 0);
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.version, version);
    QCOMPARE(outcome.description, description);
    QCOMPARE(outcome.isFree, isFree);
    QCOMPARE(outcome.message, message);
}

void TestUpdateFeed::shortDescription_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("expected");

    // One character, so it counts as one place toward maxChars.
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("short") << "Faster deals" << 20 << "Faster deals";
    QTest::newRow("exactly the limit") << "Faster deals" << 12 << "Faster deals";
    // Limit 15 leaves 14 places, "Faster deals a". The cut falls inside "and", so it backs up to
    // the blank after "deals" and drops it: 12 characters plus the ellipsis.
    QTest::newRow("cut at a word") << "Faster deals and more" << 15 << "Faster deals" + ellipsis;
    // Limit 13 leaves exactly "Faster deals", and the next character is a blank, so the word is
    // kept whole.
    QTest::newRow("word ends at the cut") << "Faster deals and more" << 13 << "Faster deals" + ellipsis;
    // Limit 16 leaves "Faster deals" and three blanks; the blanks are dropped before the ellipsis.
    QTest::newRow("blanks before the cut dropped") << "Faster deals    and more" << 16 << "Faster deals" + ellipsis;
    // Limit 10 leaves "Faster\nde". The cut backs up to the line break, which counts as a blank.
    QTest::newRow("line break counts as a blank") << "Faster\ndeals and more" << 10 << "Faster" + ellipsis;
    // With no blank to back up to, the text is cut hard after 9 characters.
    QTest::newRow("one long word") << "abcdefghijklmnopqrstuvwxyz" << 10 << "abcdefghi" + ellipsis;
    // The only blank sits at index 1, too early to cut at, so the hard cut after 9 characters is
    // kept.
    QTest::newRow("blank too early to cut at") << "a bcdefghijklmnopqrstuvwxyz" << 10 << "a bcdefgh" + ellipsis;
    // U+1F0A1 is two UTF-16 units; a cut between them would leave half a character.
    QTest::newRow("no half character") << QString::fromUtf8("abcdefgh\U0001F0A1\U0001F0A1") << 10
                                       << "abcdefgh" + ellipsis;
    // A limit of 1 leaves room for the ellipsis alone.
    QTest::newRow("limit of one") << "abc" << 1 << ellipsis;
    // A limit of 0 leaves no room even for the ellipsis, so the result is empty.
    QTest::newRow("limit of zero") << "abc" << 0 << "";
    QTest::newRow("empty") << "" << 5 << "";
    // Words of four letters: the blank after the 600th word falls on the
    // last place before the ellipsis.
    const QString words = QStringLiteral("deal ").repeated(60000);
    // 60000 words make 300000 characters. The 3000-character default leaves 2999 places for text,
    // which 599 "deal " plus a final "deal" fill exactly, so the blank falls where the ellipsis
    // goes.
    QTest::newRow("300 KB at the default limit")
        << words << int(UpdateFeed::MaxDescriptionChars)
        << QStringLiteral("deal ").repeated(599) + QStringLiteral("deal") + ellipsis;
}

void TestUpdateFeed::shortDescription()
{
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QString, expected);
    const QString shown = UpdateFeed::shortDescription(text, maxChars);
    QCOMPARE(shown, expected);
    // Whatever the input, the result, ellipsis included, never exceeds maxChars.
    QVERIFY(shown.size() <= maxChars);
}

void TestUpdateFeed::upgradeMessage_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("isFree");
    QTest::addColumn<QString>("expected");

    // Free and paid differ in the kind of upgrade named and in what would be downloaded.
    QTest::newRow("free") << "1.2.0" << true
                          << "Version 1.2.0 is now available. (You are using version 1.0.0.) This is a free "
                             "upgrade. Would you like to automatically download this update (using your web browser)?";
    QTest::newRow("paid") << "1.2.0" << false
                          << "Version 1.2.0 is now available. (You are using version 1.0.0.) This is a paid "
                             "upgrade. Would you like to automatically download the trial version (using your web "
                             "browser)?";
}

void TestUpdateFeed::upgradeMessage()
{
    QFETCH(QString, version);
    QFETCH(bool, isFree);
    QFETCH(QString, expected);
    // The running version is passed as text here, unlike isCurrentVersion.
    QCOMPARE(UpdateFeed::upgradeMessage(version, QStringLiteral("1.0.0"), isFree), expected);
}

void TestUpdateFeed::communicationErrorMessage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("102") << 102
                         << "There was a communication error with the website. Please try again later. (Code: 102)";
    // Negative codes are printed with their sign.
    QTest::newRow("negative") << -7
                              << "There was a communication error with the website. Please try again later. (Code: -7)";
    // The code is printed without locale digit grouping.
    QTest::newRow("no grouping") << 100000
                                 << "There was a communication error with the website. Please try again later. "
                                    "(Code: 100000)";
}

void TestUpdateFeed::communicationErrorMessage()
{
    QFETCH(int, code);
    QFETCH(QString, expected);
    QCOMPARE(UpdateFeed::communicationErrorMessage(code), expected);
}

void TestUpdateFeed::redirectAllowed_data()
{
    QTest::addColumn<QUrl>("from");
    QTest::addColumn<QUrl>("to");
    QTest::addColumn<bool>("allowed");
    const QUrl feed(QStringLiteral("http://www.tetrahand.example/Updates/tetrahand.xml"));
    const QUrl secureFeed(QStringLiteral("https://www.tetrahand.example/Updates/tetrahand.xml"));
    // The same scheme may go to any host.
    QTest::newRow("same scheme, other host") << feed << QUrl(QStringLiteral("http://mirror.example/t.xml")) << true;
    // A relative target keeps the original scheme, so it is allowed.
    QTest::newRow("relative") << feed << QUrl(QStringLiteral("/moved.xml")) << true;
    // Schemes are compared without regard to case.
    QTest::newRow("scheme in capitals") << feed << QUrl(QStringLiteral("HTTP://mirror.example/t.xml")) << true;
    // Moving from http to https is allowed, but moving from https back to http is refused.
    QTest::newRow("http up to https") << feed << secureFeed << true;
    QTest::newRow("https to https") << secureFeed << QUrl(QStringLiteral("https://mirror.example/t.xml")) << true;
    QTest::newRow("https down to http") << secureFeed << feed << false;
    // Any target scheme other than http or https is refused, whatever the rest of the URL holds.
    QTest::newRow("to file:") << feed << QUrl(QStringLiteral("file:///etc/passwd")) << false;
    QTest::newRow("to ftp:") << feed << QUrl(QStringLiteral("ftp://mirror.example/t.xml")) << false;
    QTest::newRow("to data:") << feed << QUrl(QStringLiteral("data:text/xml,<CurrentVersion>9</CurrentVersion>"))
                              << false;
}

void TestUpdateFeed::redirectAllowed()
{
    QFETCH(QUrl, from);
    QFETCH(QUrl, to);
    QFETCH(bool, allowed);
    QCOMPARE(UpdateFeed::redirectAllowed(from, to), allowed);
}

// A test main without a GUI application, matching the Qt Core only linking.
QTEST_GUILESS_MAIN(TestUpdateFeed)
#include "tst_updatefeed.moc"

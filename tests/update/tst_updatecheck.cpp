#include "feedserver.h"
#include "selftest.h"
#include "tetrahand_site.h"
#include "tetrahand_version.h"
#include "testmain.h"
#include "updatefeed.h"
#include "updatewindow.h"
#include "updatewindows.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>

using TestSupport::kit;

namespace {

// Spelled out rather than taken from UpdateFeed, so the "current" rows pin the wording itself and
// not only the choice of message.
const QString CurrentMessage = QStringLiteral("You are using the current version. No update is available.");
// Message for a page that arrives but holds no usable feed. It is taken from UpdateFeed, so these
// tests check only which message is chosen.
const QString NotAFeed = UpdateFeed::notAFeedMessage();

// Builds a minimal feed with the three fields pasted in raw, so callers can inject blanks,
// entities or markup into any of them; feed("1.1.0") is a free upgrade to 1.1.0 described as
// Faster deals.
QByteArray feed(const QByteArray &version, const QByteArray &description = "Faster deals",
                const QByteArray &free = "Yes")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Update>\n  <CurrentVersion>" + version
        + "</CurrentVersion>\n  <Description>" + description + "</Description>\n  <Free>" + free
        + "</Free>\n</Update>\n";
}

// Wraps a body in a complete 200 OK HTTP response.
QByteArray ok(const QByteArray &body)
{
    return FeedServer::page(200, "OK", body);
}

// Expected kit line for the offer dialog, built from UpdateFeed's own wording and the running
// short version, so it follows whatever version the build carries.
QString offer(const QString &version, bool isFree)
{
    return QStringLiteral("messageDialog: ")
        + UpdateFeed::upgradeMessage(version, QString::fromLatin1(AppVersion::ShortText), isFree);
}

// Expected kit line for the message box that reports a network or HTTP failure with this code.
QString failure(int code)
{
    return QStringLiteral("messageBox: ") + UpdateFeed::communicationErrorMessage(code);
}

// Visible top-level windows of that name: what a person would see.
int openWindows(const char *name)
{
    int n = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        n += w->isVisible() && w->objectName() == QLatin1String(name);
    return n;
}

// Looks a child up by object name and aborts the whole run if it is absent, so a renamed control
// fails at once instead of crashing later on a null pointer.
template<typename T = QWidget>
T *control(const QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

}

// Each slot is one QtTest case. A slot ending in _data supplies the rows for the case of the same
// name, and init and cleanup wrap every row.
class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windows();
    void sharedInstances();
    void outcomes_data();
    void outcomes();
    void labelBeforeCurrentMessage();
    void goToWebsiteThenCancel();
    void abandon_data();
    void abandon();
    void transfers_data();
    void transfers();

private:
    // Opens the Self Test window and presses "Check for Updates".
    updateWindow *startCheck();
    // A check counts as ended once the kit has recorded any effect or the Update window is gone;
    // the empty-body row records nothing, so it ends only through the window closing.
    bool checkEnded() const { return !kit().calls.isEmpty() || !m_windows.checkWindow.open(); }
    // The request of the open check; once it is gone, nothing of it can
    // arrive any more.
    static QPointer<QNetworkReply> request(const updateWindow *update)
    {
        // A null window gives null. The QPointer clears itself when the reply is destroyed, which
        // is how tests see that the request was torn down.
        return update ? update->findChild<QNetworkReply *>() : nullptr;
    }

    // Local HTTP server whose mode, response, extra pages and request log each test sets or reads;
    // init calls reset() on it before every test.
    FeedServer server;
    // Created and shown once in initTestCase and shared by every test.
    QWidget *mainWindow = nullptr;
    // Holds the shared Self Test and Update windows, the feed URL, the time-out and the hook run
    // for each new Update window, all built over the kit the tests read.
    UpdateWindows m_windows{kit()};
};

void TestUpdateCheck::initTestCase()
{
    // The feed server is on this machine: no proxy from the environment.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // If the server cannot start, the whole run stops with the server's own error text.
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Every check in this run fetches from the local server.
    m_windows.feedUrl = server.feedUrl();

    // Stands in for the main window, which the failed check hands the focus
    // to; wired as the application wires the real one.
    mainWindow = new QWidget;
    mainWindow->resize(200, 100);
    mainWindow->show();
    // Waiting until the window is exposed makes it a real, activatable window before any check
    // tries to hand the focus back to it.
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    // Runs for each new Update window, so each check window gets its own connection to the focus
    // hand-back.
    m_windows.whenCheckMade = [this](updateWindow *update) {
        connect(update, &updateWindow::mainWindowFocusWanted, mainWindow, [this](bool activate) {
            // outcomes later compares focusWidget and activeWindow against this window.
            mainWindow->setFocus(Qt::OtherFocusReason);
            if (activate)
                mainWindow->activateWindow();
        });
    };
}

void TestUpdateCheck::init()
{
    // Clears the kit, the server and the time-out, because outcomes and transfers lower the
    // time-out per row and queue dialog answers.
    kit().clear();
    server.reset();
    m_windows.timeoutMs = updateWindow::DefaultTimeoutMs;
}

void TestUpdateCheck::cleanup()
{
    // Closing through the holders empties them (sharedInstances shows open() turning null), so the
    // next test's show() builds fresh windows.
    m_windows.checkWindow.close();
    m_windows.selfTestWindow.close();
    // Closed windows are deleted before the next test looks for windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

updateWindow *TestUpdateCheck::startCheck()
{
    // show() returns the existing Self Test window when one is already open.
    selfTest *test = m_windows.selfTestWindow.show();
    // The click starts the check; open() then returns the new Update window, or null if none
    // opened.
    control<QPushButton>(test, "PushButton1")->click();
    return m_windows.checkWindow.open();
}

void TestUpdateCheck::windows()
{
    // Silent mode keeps the check waiting, so the window stays in its checking state while it is
    // inspected.
    server.mode = FeedServer::Mode::Silent;
    selfTest *test = m_windows.selfTestWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(test));
    QCOMPARE(test->objectName(), QStringLiteral("selfTest"));
    QCOMPARE(test->windowTitle(), QStringLiteral("Self Test"));
    QCOMPARE(test->size(), QSize(212, 102));
    QCOMPARE(control<QLabel>(test, "StaticText1")->text(), QStringLiteral("Version:"));
    QCOMPARE(control<QLabel>(test, "StaticText2")->text(), QString::fromLatin1(AppVersion::LongText));
    QCOMPARE(control(test, "PushButton1")->geometry(), QRect(28, 61, 157, 21));

    // Return presses "Check for Updates".
    QTest::keyClick(test, Qt::Key_Return);
    updateWindow *update = m_windows.checkWindow.open();
    QVERIFY(update);
    QVERIFY(QTest::qWaitForWindowExposed(update));
    QCOMPARE(update->windowTitle(), QStringLiteral("Update"));
    QCOMPARE(update->size(), QSize(300, 120));
    QCOMPARE(update->windowModality(), Qt::ApplicationModal);
    QCOMPARE(control<QLabel>(update, "StaticText1")->text(), QStringLiteral("Checking for update..."));
    auto *bar = control<QProgressBar>(update, "ProgressBar1");
    QVERIFY(bar->isVisible());
    // A maximum of 0, with the default minimum of 0, turns the bar into a busy indicator with no
    // progress value.
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(bar->geometry(), QRect(20, 46, 260, 12));
    QCOMPARE(control<QPushButton>(update, "PushButton1")->text(), QStringLiteral("Cancel"));
    // The network manager is a child of the window, so Qt deletes it together with the window.
    QVERIFY(update->findChild<QNetworkAccessManager *>(QStringLiteral("hp")));

    // One plain GET of the feed's path.
    QTRY_COMPARE(server.requests.size(), 1);
    // If the check fails, the message prints the request line the server actually received.
    QVERIFY2(server.requests.first().startsWith("GET /Updates/tetrahand.xml HTTP/1.1\r\n"),
             server.requests.first().constData());
    // Opening a check leaves the focus on the main window.
    QCOMPARE(mainWindow->focusWidget(), mainWindow);
}

void TestUpdateCheck::sharedInstances()
{
    server.mode = FeedServer::Mode::Silent;
    selfTest *test = m_windows.selfTestWindow.show();
    // A second show() returns the same instance, and no second window appears.
    QCOMPARE(m_windows.selfTestWindow.show(), test);
    QCOMPARE(openWindows("selfTest"), 1);

    updateWindow *first = startCheck();
    QVERIFY(first);
    QCOMPARE(m_windows.checkWindow.show(), first);
    QTRY_COMPARE(server.requests.size(), 1);
    // The open window holds exactly one reply object.
    QCOMPARE(first->findChildren<QNetworkReply *>().size(), 1);

    // A closed window's result is never reused: a new window, a new request.
    first->close();
    // Closing the window empties the holder at once, before any deferred delete.
    QCOMPARE(m_windows.checkWindow.open(), nullptr);
    updateWindow *second = startCheck();
    QVERIFY(second);
    QVERIFY(second != first);
    QTRY_COMPARE(server.requests.size(), 2);
    // The first window must really be gone from the screen, not merely replaced in the holder.
    QCOMPARE(openWindows("updateWindow"), 1);
}

void TestUpdateCheck::outcomes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("answer");          // the offer's button, -1 for none
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("withSelfTest");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("updateOpen");
    QTest::addColumn<bool>("selfTestOpen");

    const int respond = int(FeedServer::Mode::Respond);
    const int none = -1;
    const int timeout = updateWindow::DefaultTimeoutMs;
    const QString beep = QStringLiteral("beep");
    const QString download = QStringLiteral("openUrl: ") + QString::fromLatin1(Site::DownloadUrl);
    const QString website = QStringLiteral("openUrl: ") + QString::fromLatin1(Site::WebSiteUrl);
    const QString notAFeed = QStringLiteral("messageBox: ") + NotAFeed;

    // Feed version equal to the running short text: one message box, and both windows close.
    QTest::newRow("current") << respond << ok(feed(AppVersion::ShortText)) << none << timeout << true
                             << QStringList{QStringLiteral("messageBox: ") + CurrentMessage} << false << false;
    // "1.0" counts as current because missing fields read as zero. Opening the Update window
    // without Self Test must close it the same way.
    QTest::newRow("current without Self Test") << respond << ok(feed("1.0")) << none << timeout << false
                                               << QStringList{QStringLiteral("messageBox: ") + CurrentMessage}
                                               << false << false;
    // Cancel on an offer closes the Update window but leaves Self Test open.
    QTest::newRow("offer cancelled") << respond << ok(feed("1.1.0")) << int(DialogButton::Cancel) << timeout << true
                                     << QStringList{offer("1.1.0", true)} << false << true;
    // Free "No" gives the paid wording, and Action then opens the download page.
    QTest::newRow("offer, download") << respond << ok(feed("0.9.0", "x", "No")) << int(DialogButton::Action)
                                     << timeout << true << QStringList{offer("0.9.0", false), download} << false
                                     << true;
    // "yes" in small letters still counts as free. Alternate opens the web site and leaves the
    // Update window open.
    QTest::newRow("offer, web site") << respond << ok(feed("1.1.0", "x", "yes")) << int(DialogButton::Alternate)
                                     << timeout << true << QStringList{offer("1.1.0", true), website} << true
                                     << true;
    // An empty 200 body shows nothing at all: the Update window closes silently and Self Test
    // stays.
    QTest::newRow("empty body") << respond << ok("") << none << timeout << true << QStringList{} << false << true;
    // An HTTP error status beeps and reports the status code itself.
    QTest::newRow("404 page") << respond << FeedServer::page(404, "Not Found", "<html>Not here</html>") << none
                              << timeout << true << QStringList{beep, failure(404)} << false << false;
    // A captive login page is a 200 response without a feed, so it gets the not-a-feed message.
    QTest::newRow("login page") << respond << ok("<html><body>Sign in to use this network</body></html>") << none
                                << timeout << true << QStringList{beep, notAFeed} << false << false;
    QTest::newRow("login page without Self Test")
        << respond << ok("<html>Sign in</html>") << none << timeout << false << QStringList{beep, notAFeed} << false
        << false;
    // A feed followed by MaxFeedBytes blanks is over the limit by the feed's own length. The two
    // rows differ only in whether the page declares its length, so the limit must hold either way.
    const QByteArray huge = feed("1.1.0") + QByteArray(updateWindow::MaxFeedBytes, ' ');
    QTest::newRow("over the bound, declared") << respond << ok(huge) << none << timeout << true
                                              << QStringList{beep, notAFeed} << false << false;
    QTest::newRow("over the bound, undeclared")
        << respond << FeedServer::page(200, "OK", huge, false) << none << timeout << true
        << QStringList{beep, notAFeed} << false << false;
    // The feed stays under 200 bytes, so this body is just below MaxFeedBytes and must still be
    // read whole and parsed.
    QTest::newRow("just under the bound")
        << respond << ok(feed(AppVersion::ShortText) + QByteArray(updateWindow::MaxFeedBytes - 200, ' ')) << none
        << timeout << true << QStringList{QStringLiteral("messageBox: ") + CurrentMessage} << false << false;
    // The server never answers, and the 300 ms time-out ends the check with TimeoutError.
    QTest::newRow("never answers") << int(FeedServer::Mode::Silent) << QByteArray() << none << 300 << true
                                   << QStringList{beep, failure(QNetworkReply::TimeoutError)} << false
                                   << false;
    // The server closes the connection before sending anything.
    QTest::newRow("dropped before answering")
        << int(FeedServer::Mode::Drop) << QByteArray() << none << timeout << true
        << QStringList{beep, failure(QNetworkReply::RemoteHostClosedError)} << false << false;
    QByteArray cut = ok(feed(AppVersion::ShortText));
    // The inserted 9 turns the declared length into one far larger than the body, for example 160
    // into 9160. The server then closes mid-body and Qt reports the remote close.
    cut.replace("Content-Length: ", "Content-Length: 9");
    QTest::newRow("dropped in the body") << respond << cut << none << timeout << true
                                         << QStringList{beep, failure(QNetworkReply::RemoteHostClosedError)} << false
                                         << false;
}

void TestUpdateCheck::outcomes()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, response);
    QFETCH(int, answer);
    QFETCH(int, timeoutMs);
    QFETCH(bool, withSelfTest);
    QFETCH(QStringList, calls);
    QFETCH(bool, updateOpen);
    QFETCH(bool, selfTestOpen);

    server.mode = FeedServer::Mode(mode);
    server.response = response;
    m_windows.timeoutMs = timeoutMs;
    // Queues the answer for the single offer dialog this row expects.
    if (answer >= 0)
        kit().dialogAnswers << DialogButton(answer);

    // Opening the Update window directly also starts a check, which the "without Self Test" rows
    // rely on.
    updateWindow *update = withSelfTest ? startCheck() : m_windows.checkWindow.show();
    QVERIFY(update);
    const QPointer<QNetworkReply> reply = request(update);
    // The request must exist as soon as the window opens.
    QVERIFY(reply);
    // Ten seconds caps the wait whatever the row's time-out is.
    QTRY_VERIFY_WITH_TIMEOUT(checkEnded(), 10000);
    // Every ending must also destroy the reply, so nothing from this check can arrive later.
    QTRY_VERIFY(!reply);

    QCOMPARE(kit().calls, calls);
    QCOMPARE(openWindows("updateWindow"), int(updateOpen));
    // The holder and the screen must agree on whether the Update window is still there.
    QCOMPARE(m_windows.checkWindow.open() != nullptr, updateOpen);
    QCOMPARE(openWindows("selfTest"), int(selfTestOpen));

    // After a failure (a beep followed by a message) the hook wired in initTestCase must have
    // activated the main window and given it the focus.
    if (calls.size() > 1 && calls.first() == QLatin1String("beep")) {
        QCOMPARE(QApplication::activeWindow(), mainWindow);
        QCOMPARE(mainWindow->focusWidget(), mainWindow);
    }
}

void TestUpdateCheck::labelBeforeCurrentMessage()
{
    server.response = ok(feed(AppVersion::ShortText));
    QString label;
    bool barVisible = true;
    // Runs when the message box is shown and captures the window at that moment. This proves the
    // label and bar changed before the message, not after it.
    kit().onMessage = [&](const QString &) {
        const updateWindow *update = m_windows.checkWindow.open();
        QVERIFY(update);
        label = control<QLabel>(update, "StaticText1")->text();
        barVisible = control(update, "ProgressBar1")->isVisible();
    };
    startCheck();
    QTRY_VERIFY(checkEnded());
    QCOMPARE(label, QStringLiteral("This version is current."));
    QVERIFY(!barVisible);
}

void TestUpdateCheck::goToWebsiteThenCancel()
{
    // Feed texts reach the offer exactly as written: no entity decoding.
    server.response = ok(feed("2.0", "Fish &amp; <b>chips</b>", "No"));
    // Answers the offer with Go to Website.
    kit().dialogAnswers << DialogButton::Alternate;
    updateWindow *update = startCheck();
    QTRY_VERIFY(checkEnded());
    QCOMPARE(kit().dialogs.size(), 1);
    const MessageDialogRequest &request = kit().dialogs.first();
    QCOMPARE(request.title, QStringLiteral("New version available!"));
    QCOMPARE(request.explanation, QStringLiteral("Fish &amp; <b>chips</b>"));
    QCOMPARE(request.icon, MessageDialogRequest::Icon::Question);
    QVERIFY(request.cancelVisible);
    QVERIFY(request.alternateVisible);
    QCOMPARE(request.alternateCaption, QStringLiteral("Go to Website"));
    QVERIFY(request.actionCaption.isEmpty());

    // After Go to Website the window stays registered and shows the checking label again, with the
    // bar hidden.
    QCOMPARE(m_windows.checkWindow.open(), update);
    QCOMPARE(control<QLabel>(update, "StaticText1")->text(), QStringLiteral("Checking for update..."));
    QVERIFY(control(update, "ProgressBar1")->isHidden());
    // Cancel then closes it and returns the user to Self Test.
    control<QPushButton>(update, "PushButton1")->click();
    QCOMPARE(openWindows("updateWindow"), 0);
    QCOMPARE(openWindows("selfTest"), 1);
}

void TestUpdateCheck::abandon_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Return") << "Return";
    QTest::newRow("close box") << "close";
    // Closes through the UpdateWindows holder instead of the window itself.
    QTest::newRow("closed through the class") << "shared";
}

void TestUpdateCheck::abandon()
{
    QFETCH(QString, how);
    // Silent mode lets the server hold the request, so the window can close while an answer is
    // still in flight.
    server.mode = FeedServer::Mode::Silent;
    server.response = ok(feed("1.1.0"));
    updateWindow *update = startCheck();
    QVERIFY(QTest::qWaitForWindowExposed(update));
    const QPointer<QNetworkReply> reply = request(update);
    QVERIFY(reply);
    // Waits until the server is holding exactly one request.
    QTRY_COMPARE(server.openHeld(), 1);
    // The answer is on its way when the window closes.
    server.answerHeld();

    if (how == QLatin1String("Cancel"))
        control<QPushButton>(update, "PushButton1")->click();
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(update, Qt::Key_Escape);
    else if (how == QLatin1String("Return"))
        QTest::keyClick(update, Qt::Key_Return);
    else if (how == QLatin1String("close"))
        update->close();
    else
        m_windows.checkWindow.close();

    QCOMPARE(openWindows("updateWindow"), 0);
    QCOMPARE(m_windows.checkWindow.open(), nullptr);
    // The request is dropped, and the answer reaches nobody.
    QTRY_COMPARE(server.openHeld(), 0);
    QTRY_VERIFY(!reply);
    // One more event pass gives any late reply signal a chance to fire before the test checks that
    // nothing was recorded.
    QCoreApplication::processEvents();
    QCOMPARE(kit().calls, QStringList());
    // Abandoning a check never closes Self Test.
    QCOMPARE(openWindows("selfTest"), 1);
}

void TestUpdateCheck::transfers_data()
{
    QTest::addColumn<QByteArrayList>("pages");   // path, response, path, response...
    QTest::addColumn<int>("mode");               // for every other path
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QStringList>("calls");

    const QByteArray feedPath = "/Updates/tetrahand.xml";
    const int respond = int(FeedServer::Mode::Respond);
    const QStringList current{QStringLiteral("messageBox: ") + CurrentMessage};
    // Expected ending both for a silent redirect target and for a trickled page. The time-out
    // therefore covers the whole transfer, not only gaps with no data.
    const QStringList timedOut{QStringLiteral("beep"), failure(QNetworkReply::TimeoutError)};

    // A relative redirect is followed, and the moved page is read as the feed.
    QTest::newRow("redirect followed")
        << QByteArrayList{feedPath, FeedServer::redirect("/moved.xml"), "/moved.xml", ok(feed(AppVersion::ShortText))}
        << respond << QByteArray() << current;
    // The redirect target has no entry in pages, so the Silent mode applies to it and the check
    // times out.
    QTest::newRow("redirect to a silent server")
        << QByteArrayList{feedPath, FeedServer::redirect("/silent.xml")} << int(FeedServer::Mode::Silent)
        << QByteArray() << timedOut;
    // The head at once, then a byte of the body now and then: the server is
    // never silent for long, yet the whole page would take minutes.
    QTest::newRow("a byte at a time") << QByteArrayList{} << int(FeedServer::Mode::Trickle)
                                      << ok(feed(AppVersion::ShortText)) << timedOut;
    // Qt refuses these itself, before the check is asked; a scheme it would
    // follow is refused by the check (see the feed tests).
    const QStringList unknown{QStringLiteral("beep"), failure(QNetworkReply::ProtocolUnknownError)};
    // Qt rejects the file scheme while following the redirect, so the check reports
    // ProtocolUnknownError.
    QTest::newRow("redirect to file:") << QByteArrayList{feedPath, FeedServer::redirect("file:///etc/hostname")}
                                       << respond << QByteArray() << unknown;
    // The ftp target names the local server's own host, so only the scheme differs from an allowed
    // redirect.
    QTest::newRow("redirect to ftp:")
        << QByteArrayList{feedPath, FeedServer::redirect("ftp://" + server.host().toLatin1() + "/feed.xml")}
        << respond << QByteArray() << unknown;
}

void TestUpdateCheck::transfers()
{
    QFETCH(QByteArrayList, pages);
    QFETCH(int, mode);
    QFETCH(QByteArray, response);
    QFETCH(QStringList, calls);
    // Reads the list as path and response pairs; the i + 1 bound stops before an unpaired last
    // entry.
    for (qsizetype i = 0; i + 1 < pages.size(); i += 2)
        server.pages.insert(pages.at(i), pages.at(i + 1));
    server.mode = FeedServer::Mode(mode);
    server.response = response;
    // Short, so that the test is quick; long enough for a loopback server.
    m_windows.timeoutMs = 1500;

    updateWindow *update = startCheck();
    QVERIFY(update);
    const QPointer<QNetworkReply> reply = request(update);
    QTRY_VERIFY_WITH_TIMEOUT(checkEnded(), 10000);
    QTRY_VERIFY(!reply);
    QCOMPARE(kit().calls, calls);
    // Each row here ends in a message box, and that closes both windows.
    QCOMPARE(openWindows("updateWindow"), 0);
    QCOMPARE(openWindows("selfTest"), 0);
}

TETRAHAND_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"

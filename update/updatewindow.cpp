/*
 * Runs one update check per window. The first show calls Event_Open, which sends a GET whose
 * redirects wait for checkRedirect and starts one deadline timer. Oversize, refused-redirect and
 * deadline handlers only record a reason through stopTransfer and abort the reply. Every path ends
 * in replyFinished, which turns that reason into an error code and passes status, error and body
 * to UpdateFeed::classify. The outcome goes to hp_Error or hp_PageReceived, and the second hands
 * an upgrade to askUpgrade. closeEvent and the destructor drop a pending request without reporting
 * anything.
 */
#include "updatewindow.h"

#include "onewindow.h"
#include "tetrahand_site.h"
#include "tetrahand_version.h"
#include "toolkit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

// Only the warnings for stopped or failed checks go to this category.
Q_LOGGING_CATEGORY(lcUpdate, "tetrahand.update")

updateWindow::updateWindow(Toolkit &toolkit, const QUrl &feedUrl, int timeoutMs)
    : QWidget(nullptr)
    , m_toolkit(toolkit)
    , m_feedUrl(feedUrl)
    , m_timeoutMs(timeoutMs)
{
    OneWindowSetup::setUpFixed(this, QStringLiteral("updateWindow"), QStringLiteral("Update"),
                               QSize(ContentWidth, ContentHeight), true, Qt::Dialog);
    // While the check runs, input to every other window of the program is blocked.
    setWindowModality(Qt::ApplicationModal);

    m_status = new QLabel(QStringLiteral("Checking for update..."), this);
    m_status->setObjectName(QStringLiteral("StaticText1"));
    m_status->setGeometry(20, 19, 266, 20);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(QFont(QStringLiteral("Arial"), 12));
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(pal);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(20, 46, 260, 12);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    // The manager belongs to the window, but the destructor abandons the reply before the manager
    // is torn down with it.
    hp = new QNetworkAccessManager(this);
    hp->setObjectName(QStringLiteral("hp"));

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("PushButton1"));
    m_cancel->setGeometry(208, 80, 72, 20);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &updateWindow::PushButton1_Action);

    // Cancel is both the default and the cancel button. This is not a
    // QDialog, whose Escape would only hide the window, so the keys are
    // wired to the button.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        auto *shortcut = new QShortcut(key, this);
        // All three keys click Cancel, so each one closes the window through PushButton1_Action.
        connect(shortcut, &QShortcut::activated, m_cancel, &QPushButton::click);
    }

    QWidget::setTabOrder(m_status, m_progress);
    QWidget::setTabOrder(m_progress, m_cancel);

    m_deadline.setSingleShot(true);
    // If the deadline fires when no reply is pending or a stop is already recorded, stopTransfer
    // does nothing.
    connect(&m_deadline, &QTimer::timeout, this, [this] { stopTransfer(Stop::Deadline); });
}

updateWindow::~updateWindow()
{
    // Also when the program ends with the window open: the manager's
    // teardown must not report to a half-destroyed window.
    abandonRequest();
}

QUrl updateWindow::defaultFeedUrl()
{
    return QUrl(QString::fromLatin1(Site::FeedUrl));
}

void updateWindow::askUpgrade(const QString &versionText, const QString &descriptionText,
                              const QString &downloadAddress, bool isFree)
{
    MessageDialogRequest request;
    request.title = QStringLiteral("New version available!");
    request.message = UpdateFeed::upgradeMessage(versionText, QString::fromLatin1(AppVersion::ShortText), isFree);
    request.explanation = descriptionText;
    request.cancelVisible = true;
    request.alternateCaption = QStringLiteral("Go to Website");
    request.alternateVisible = true;
    request.icon = MessageDialogRequest::Icon::Question;

    // Cancel and Action close the window, while Alternate opens the site and leaves it open. None
    // of the three emits checkOver, so Self Test stays open after an upgrade offer.
    switch (m_toolkit.messageDialog(request)) {
    case DialogButton::Cancel:
        close();
        break;
    case DialogButton::Action:
        openUrlOrTell(m_toolkit, QUrl(downloadAddress));
        close();
        break;
    case DialogButton::Alternate:
        openUrlOrTell(m_toolkit, QUrl(QString::fromLatin1(Site::WebSiteUrl)));
        break;
    }
}

void updateWindow::PushButton1_Action()
{
    close();
}

void updateWindow::Event_Open()
{
    // With both ends of the range at 0, the bar shows a busy indicator instead of a percentage.
    m_progress->setMaximum(0);

    QNetworkRequest request(m_feedUrl);
    // Each redirect is looked at before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // The reply stays with the manager until replyFinished or abandonRequest schedules its
    // deletion.
    m_reply = hp->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &updateWindow::watchSize);
    connect(m_reply, &QNetworkReply::redirected, this, &updateWindow::checkRedirect);
    connect(m_reply, &QNetworkReply::finished, this, &updateWindow::replyFinished);
    // Qt's transfer time-out counts only silence, which a server sending a
    // byte now and then, or a redirect to a new server, starts afresh: one
    // deadline covers the whole check.
    m_deadline.start(m_timeoutMs);

    // Only where the focus goes back to: this modal window stays active.
    emit mainWindowFocusWanted(false);
}

void updateWindow::watchSize(qint64 received, qint64 total)
{
    // Qt reports total as -1 when the size is unknown, and then only the received count can trip
    // the limit. A server that announces 2,000,000 bytes is stopped at its first report, because
    // the limit is 1,048,576.
    if (received > MaxFeedBytes || total > MaxFeedBytes)
        stopTransfer(Stop::TooLarge);
}

void updateWindow::checkRedirect(const QUrl &url)
{
    // A redirect reported after the reply was let go is ignored.
    if (!m_reply)
        return;
    // The reply's current address is the hop being left. An http to https redirect is followed,
    // but https to http or any move to file: stops the transfer.
    if (UpdateFeed::redirectAllowed(m_reply->url(), url))
        emit m_reply->redirectAllowed();
    else
        stopTransfer(Stop::Redirect);
}

void updateWindow::stopTransfer(Stop why)
{
    // Only the first reason counts, so a deadline that fires after a size stop does not replace
    // it.
    if (!m_reply || m_stopped != Stop::None)
        return;
    m_stopped = why;
    // Finishes the reply, which reports through replyFinished.
    m_reply->abort();
}

void updateWindow::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Exactly one outcome per check: nothing the reply does later gets here.
    m_reply = nullptr;
    m_deadline.stop();
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();

    // The status is 0 when no HTTP answer came, because an absent attribute converts to 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    int error = reply->error();
    switch (m_stopped) {
    case Stop::None:
        break;
    case Stop::TooLarge:
        // This skips classify, because a truncated body proves nothing either way.
        qCWarning(lcUpdate, "update feed over %lld bytes, abandoned", MaxFeedBytes);
        hp_Error(UpdateFeed::notAFeedMessage());
        return;
    case Stop::Deadline:
        qCWarning(lcUpdate, "update check took over %d ms, abandoned", m_timeoutMs);
        // classify reports this code unless a 4xx or 5xx HTTP status came with the reply, which
        // takes precedence.
        error = QNetworkReply::TimeoutError;
        break;
    case Stop::Redirect:
        qCWarning(lcUpdate, "update feed: redirect away from %s refused", qPrintable(reply->url().scheme()));
        error = QNetworkReply::InsecureRedirectError;
        break;
    }
    // Stops are logged above, so only errors the window did not cause are logged here.
    if (error != QNetworkReply::NoError && m_stopped == Stop::None)
        qCWarning(lcUpdate, "update feed: %s", qPrintable(reply->errorString()));

    // An aborted reply has nothing left to read.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const UpdateFeed::Outcome outcome = UpdateFeed::classify(status, error, body);
    if (outcome.kind == UpdateFeed::Outcome::Kind::Failed)
        hp_Error(outcome.message);
    else
        hp_PageReceived(outcome);
}

void updateWindow::hp_PageReceived(const UpdateFeed::Outcome &outcome)
{
    // An empty page ends the check with no message and no checkOver.
    if (outcome.kind == UpdateFeed::Outcome::Kind::EmptyPage) {
        close();
        return;
    }
    m_progress->hide();

    if (outcome.kind == UpdateFeed::Outcome::Kind::Current) {
        m_status->setText(QStringLiteral("This version is current."));
        // The new text is drawn at once, before the message box appears.
        m_status->repaint();
        m_toolkit.messageBox(QStringLiteral("You are using the current version. No update is available."));
        close();
        // The window closes before checkOver, which UpdateWindows uses to close Self Test.
        emit checkOver();
        return;
    }
    askUpgrade(outcome.version, outcome.description, QString::fromLatin1(Site::DownloadUrl), outcome.isFree);
}

void updateWindow::hp_Error(const QString &message)
{
    m_toolkit.beep();
    m_toolkit.messageBox(message);
    close();
    emit checkOver();
    // The main window is activated after a failure, unlike the quiet focus change at the start.
    emit mainWindowFocusWanted(true);
}

void updateWindow::abandonRequest()
{
    // The timer is stopped even when no reply is pending, so a late deadline cannot reach a
    // closing window.
    m_deadline.stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // The signals are disconnected before the abort, because abort finishes the reply and would
    // otherwise report through replyFinished.
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void updateWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The check starts only on the first show, not when a minimized window is shown again.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void updateWindow::closeEvent(QCloseEvent *event)
{
    // The window may live on until the event loop deletes it; its request
    // must not outlive the close.
    abandonRequest();
    event->accept();
}
